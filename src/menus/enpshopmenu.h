// The equipment shop (slot 7, "enp_shop"): grenades, medpaks and explosive
// charges one at a time up to nine held, and the analyzer bought once.
#pragma once

#include "menus/menu.h"

#include <array>

enum ENPSHOPMENU_ID {
    ESI_BASE_B = 101,
    ESI_GRENADE_B,
    ESI_MEDPAK_B,
    ESI_EXPLOSIVE_B,
    ESI_NVG_B,
    ESI_RADAR_B,
    ESI_ANALYZER_B,
    ESI_BUY_B,
    ESI_BACK_B,
    ESI_QMENU_B,
    ESI_COUNT
};

// A consumable is sold while fewer than this many are held.
const int ENPSHOP_MAX_HELD = 9;

class EnPShopMenu : public Menu {
public:
    explicit EnPShopMenu(Zarvel* zarvel);
    ~EnPShopMenu() override;

    void load() override;
    void draw() override;
    void handle_event(int event) override;

private:
    // The menu starts afresh next time.
    void leave() override;
    void drawConsumables();
    void drawDescription();
    bool deviceOffered() const;

    int _equipment;
    int _price;
    std::array<irr::video::ITexture*, 9> _eqpTex;
    irr::gui::IGUIStaticText* _info;
};
