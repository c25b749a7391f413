// The bank (slot 6): transfers between the score and the account.
#pragma once

#include "menus/menu.h"

class BankMenu : public Menu {
public:
    explicit BankMenu(Zarvel* zarvel);
    ~BankMenu() override;

    void load() override;
    void draw() override;
    void handle_event(int event) override;
};
