// The weapon selector (slot 2, "weapon_selector"): which owned weapons the
// hero carries in his two handgun slots and his two-handed slot. A choice
// is kept pending by the click and applied at the start of the next frame.
#pragma once

#include "menus/menu.h"

#include <array>
#include <memory>

class Weapon;

enum WSELECTORMENU_ID {
    WEI_W1_B = 101, // .. WEI_W9_B = 109: weapon buttons of the list
    WEI_W9_B = 109,
    WEI_P1_B = 110, // .. WEI_P5_B = 114: page tabs, "1" to "4" drawn
    WEI_P5_B = 114,
    WEI_SLOT1_B = 115,
    WEI_SLOT2_B,
    WEI_SLOT3_B,
    WEI_REMOVE_B,
    WEI_QSELECTOR_B,
    WEI_QMENU_B,
    WEI_COUNT
};

class WSelectorMenu : public Menu {
public:
    explicit WSelectorMenu(Zarvel* zarvel);
    ~WSelectorMenu() override;

    void load() override;
    void draw() override;
    void handle_event(int event) override;

private:
    // The menu starts afresh next time.
    void leave() override;
    void applyPendingChoice();
    void loadSlotIcons();
    void drawSlots();
    void drawStats();
    void drawList();
    // The weapon of a list button by its id, with the current slot and
    // page; 0 for none.
    int listedWeapon(int id) const;
    bool inASlot(int weaponId) const;

    bool _load;
    int _slot;
    int _page;
    int _weaponId;
    int _overWeaponId;
    std::unique_ptr<Weapon> _weapon;
    irr::video::ITexture* _arrow;
    std::array<irr::video::ITexture*, 3> _wTex;
};
