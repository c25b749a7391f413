// The terminal computer in the hero's home (slot 10): mailbox, encyclopedia
// and tips. The mails' read flags travel with the saved game.
#pragma once

#include "menus/menu.h"

#include <array>

// Mails the mailbox can hold.
const int COMPUTER_MAIL_COUNT = 200;

struct MailStr {
    wchar_t subject[50];
    wchar_t body[400];
    wchar_t from[50];
    bool read;
};

class ComputerMenu : public Menu {
public:
    explicit ComputerMenu(Zarvel* zarvel);
    ~ComputerMenu() override;

    void load() override;
    void draw() override;
    void handle_event(int event) override;

    // Read flag of mail `id` (0 to 199). Other ids answer false and are
    // not stored, so a damaged save record cannot write past the mailbox.
    bool getMailRead(int id) const;
    void setMailRead(int id, bool r);

private:
    std::array<MailStr, COMPUTER_MAIL_COUNT> _mail;
};
