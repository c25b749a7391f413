// The wardrobe (slot 5, "outfit_selector"): the twelve outfits, the three
// first always at hand and the others once owned. Wearing one reloads the
// current scene, since the hero's model is built with the scene.
#pragma once

#include "menus/menu.h"

#include <array>

enum OFSELECTORMENU_ID {
    OEI_BASE_B = 101, // .. OEI_PRISONER_B = 112: id = 101 + outfit
    OEI_PRISONER_B = 112,
    OEI_SELECT_B = 113,
    OEI_QMENU_B,
    OEI_COUNT
};

// The outfits the wardrobe lists, OF_BASE to OF_PRISONER.
const int OFSELECTOR_OUTFIT_COUNT = 12;

class OfSelectorMenu : public Menu {
public:
    explicit OfSelectorMenu(Zarvel* zarvel);
    ~OfSelectorMenu() override;

    void load() override;
    void draw() override;
    void handle_event(int event) override;

    // "null" outside 0 to 11.
    static const wchar_t* getNameFromOutfitId(int id);
    // Puts the outfit's description, in the configured language, into the
    // description box.
    void setInfoFromOutfitId(int id);

private:
    // The menu starts afresh next time.
    void leave() override;
    bool _load;
    int _outfit;
    std::array<irr::video::ITexture*, OFSELECTOR_OUTFIT_COUNT> _tex;
    std::array<irr::video::ITexture*, 2> _arrow;
    irr::gui::IGUIStaticText* _info;
};
