// The weapon shop (slot 1, "weapon_shop"): weapons, spare clips and weapon
// accessories for score points, listed page by page by kind. A bought weapon
// is only recorded as owned; the weapon selector puts it into a slot.
#pragma once

#include "menus/menu.h"

#include <array>
#include <memory>

class Weapon;

enum WSHOPMENU_ID {
    WSI_W1_B = 101, // .. WSI_W9_B = 109: the n-th weapon of the list
    WSI_W9_B = 109,
    WSI_P1_B = 110, // .. WSI_P5_B = 114: page tabs
    WSI_P5_B = 114,
    WSI_BUY_B = 115,
    WSI_BUY_AMMO_B,
    WSI_BUY_SUPPRESSOR_B,
    WSI_BUY_LASER_B,
    WSI_BUY_SCOPE_B,
    WSI_QVIEWER_B,
    WSI_QMENU_B,
    WSI_COUNT
};

// Every accessory costs the same.
const int WSHOP_ACCESSORY_PRICE = 15000;
const int WSHOP_PAGE_COUNT = 5;

class WShopMenu : public Menu {
public:
    explicit WShopMenu(Zarvel* zarvel);
    ~WShopMenu() override;

    void load() override;
    void draw() override;
    void handle_event(int event) override;

private:
    // The menu starts afresh next time.
    void leave() override;
    // What the weapon costs now: its price, less a fifth while the shop's
    // sale runs (the campaign's first completed mission).
    int askedPrice(int weaponId);
    void drawList();
    void drawViewer();
    void drawSale();
    void drawEquipment();
    // What the buy button `id` costs for the weapon in the viewer now, or -1
    // when it sells nothing (owned already, no such accessory).
    int priceOf(int id);
    // Whether the button `id` sells now: on sale, and the score reaches it.
    bool offered(int id);
    bool accessoryOnSale(int id);
    void buy(int id);
    // A "BUY" button when `id` is offered, else a disabled "X".
    void drawBuyOrX(irr::core::position2di at, int id);

    int _page;
    int _weaponId;
    int _lastWeaponId;
    std::unique_ptr<Weapon> _weapon;
    irr::video::ITexture* _wTex;
    // The weapon each list button showed in the last frame; 0 for none.
    std::array<int, 9> _listed;
};
