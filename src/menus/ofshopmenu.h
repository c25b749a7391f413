// The tailor (slot 4, "outfit_shop"): five outfits for score points. A
// bought outfit is only recorded as owned; the outfit selector puts it on.
#pragma once

#include "menus/menu.h"

#include <array>

enum OFSHOPMENU_ID {
    OSI_BASE_B = 101, // an outfit button's id minus 99 is its OUTFITS value
    OSI_BPVEST_B,
    OSI_BPVEST_MASK_B,
    OSI_STEALTH_B,
    OSI_TRAINING_B,
    OSI_WARM_B,
    OSI_BUY_B,
    OSI_QVIEWER_B,
    OSI_QMENU_B,
    OSI_COUNT
};

class OfShopMenu : public Menu {
public:
    explicit OfShopMenu(Zarvel* zarvel);
    ~OfShopMenu() override;

    void load() override;
    void draw() override;
    void handle_event(int event) override;

private:
    // The menu starts afresh next time.
    void leave() override;
    void drawViewer();
    bool offered() const;

    int _outfit;
    int _price;
    // The base outfit's picture, then those of the five goods.
    std::array<irr::video::ITexture*, 6> _tex;
    irr::gui::IGUIStaticText* _info;
};
