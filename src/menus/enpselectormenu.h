// The equipment and power selector (slot 8, "enp_selector"): what the
// three equipment and three power quick slots hold.
#pragma once

#include "menus/menu.h"

#include <array>

enum ENPSELECTORMENU_ID {
    EEI_BASE_B = 101,
    EEI_E1_B,
    EEI_E2_B,
    EEI_E3_B,
    EEI_P1_B,
    EEI_P2_B,
    EEI_P3_B,
    EEI_GRENADE_B,
    EEI_MEDPAK_B,
    EEI_EXPLOSIVE_B,
    EEI_NVG_B,
    EEI_XRAY_B,
    EEI_RADAR_B,
    EEI_ANALYZER_B,
    EEI_STOPTIME_B,
    EEI_INVISIBLE_B,
    EEI_TELEPORT_B,
    EEI_REMOVE_B,
    EEI_QLIST_B,
    EEI_QMENU_B,
    EEI_COUNT
};

class EnPSelectorMenu : public Menu {
public:
    explicit EnPSelectorMenu(Zarvel* zarvel);
    ~EnPSelectorMenu() override;

    void load() override;
    void draw() override;
    void handle_event(int event) override;

private:
    // The menu starts afresh next time.
    void leave() override;
    void drawRow(int firstSlot, int y, int labelY, const wchar_t* label);
    void drawChoices();
    void drawTooltip();
    bool editingEquipment() const { return _slot >= 1 && _slot <= 3; }
    bool editingPower() const { return _slot >= 4 && _slot <= 6; }

    int _slot;
    std::array<irr::video::ITexture*, 9> _eqpTex;
    std::array<irr::video::ITexture*, 4> _pwrTex;
};
