// The terminal computer in the hero's home (slot 10, "computer"): a small
// desktop with a mailbox whose mails appear as the campaign advances, an
// encyclopedia of the order's staff and the realms visited, and a tip of
// the day. The mails' read flags travel with the saved game.
#pragma once

#include "menus/menu.h"

#include <array>
#include <string>

// Mails the mailbox can hold.
const int COMPUTER_MAIL_COUNT = 200;
// Encyclopedia entries 1 to 19 and tips 0 to 15.
const int COMPUTER_ENTRY_COUNT = 19;
const int COMPUTER_TIP_COUNT = 16;

struct MailStr {
    wchar_t subject[50];
    wchar_t body[400];
    wchar_t from[50];
    bool read;
};

enum COMPUTERMENU_ID {
    CMI_MAILBOX_B = 101,
    CMI_ENCYCLOPEDIA_B,
    CMI_TIPS_B,
    CMI_MAIL0_B = 104, // .. CMI_MAIL10_B = 114: id = 104 + mail
    CMI_MAIL10_B = 114,
    CMI_MAILUP_B = 115,
    CMI_MAILDOWN_B,
    CMI_QMAIL_B,
    CMI_NEXTTIP_B,
    CMI_E_BACK_B,
    CMI_E_STAFF_B,
    CMI_E_ZARVEL_B,
    CMI_E_TEIRA_B,
    CMI_E_LESNA_B,
    CMI_E_XE89_B,
    CMI_E_SURAJA_B,
    CMI_E_REYK_B,
    CMI_E_MRSET_B,
    CMI_E_TOBAR_B,
    CMI_E_STIF_B,
    CMI_E_MORPHOS_B,
    CMI_E_MAGIC_B,
    CMI_E_NASHT_B,
    CMI_E_W_INFOS_B,
    CMI_E_W_INHABITANTS_B,
    CMI_E_W_ADVICE_B,
    CMI_QSUBMENU_B,
    CMI_QMENU_B,
    CMI_COUNT
};

// Applications, in Menu::_state.
enum { COMPUTER_DESKTOP = 0, COMPUTER_MAILBOX, COMPUTER_ENCYCLOPEDIA, COMPUTER_TIPS };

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

    // Entry n (1 to 19) in the configured language, else "null".
    const wchar_t* getEncInfo(int n) const;
    // The tip of the day, in the configured language; the one about the
    // x-ray goggles only once they were bought.
    const wchar_t* getTip();

private:
    // The menu starts afresh next time.
    void leave() override;
    // An application's window around the screen centre, with its cross
    // in the top-right corner and its title near the top.
    void drawWindow(int halfWidth, int halfHeight, int closeId, const wchar_t* title);
    void drawDesktop();
    void drawMailbox();
    void drawMail();
    void drawMailButton(int i);
    void drawEncyclopedia();
    void drawTips();
    // Back to the desktop, the encyclopedia and the list at their start.
    void leaveApplication();

    int _mailId;
    int _mailH;
    int _mailHValue;
    int _encPage;
    int _encInfo;
    int _encRealm;
    int _tip;
    int _maxTip;
    std::array<MailStr, COMPUTER_MAIL_COUNT> _mail;
    std::array<irr::video::ITexture*, 3> _hTex;
    irr::gui::IGUIStaticText* _mailBody;
    irr::gui::IGUIStaticText* _encText;
    irr::gui::IGUIStaticText* _tipText;
};
