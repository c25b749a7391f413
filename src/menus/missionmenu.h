// The mission giver's screen (slot 3, "mission"): the eight realms, locked
// until the campaign has gone far enough, then a realm's unlocked missions
// with their objective and reward. Choosing one makes it the current
// mission in the campaign record; the transporter hall does the rest.
#pragma once

#include "menus/menu.h"

#include <array>

enum MISSIONMENU_ID {
    MMI_W1_B = 101, // .. MMI_W8_B = 108: realms 1 to 8
    MMI_W8_B = 108,
    MMI_M1_B = 109, // .. MMI_M10_B = 118: mission tabs 0 to 9
    MMI_M10_B = 118,
    MMI_BACK_B = 119,
    MMI_SELECT_B,
    MMI_QMENU_B,
    MMI_COUNT
};

const int MISSION_REALM_COUNT = 8;
const int MISSIONS_PER_REALM = 10;

class MissionMenu : public Menu {
public:
    explicit MissionMenu(Zarvel* zarvel);
    ~MissionMenu() override;

    void load() override;
    void draw() override;
    void handle_event(int event) override;

    // Whether realm r (1 to 8) can be chosen at this campaign level.
    static bool realmUnlocked(int realm, int campaignLevel);

private:
    // The menu starts afresh next time.
    void leave() override;
    void drawRealms();
    void drawRealm();
    int campaignLevel();

    int _realm;
    int _mission;
    // Realm icons 1 to 8, then the locked realm's.
    std::array<irr::video::ITexture*, 9> _wTex;
    irr::gui::IGUIStaticText* _objective;
};
