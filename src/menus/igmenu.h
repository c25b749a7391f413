// The pause menu (slot 0): resume, quit, and in mission levels back to the
// hub from the last auto-save; the last two ask first.
#pragma once

#include "menus/menu.h"

enum IGMENU_ID {
    IMI_QMENU_B = 201, // resume
    IMI_VUDIDOVE_B,    // back to the hub
    IMI_QGAME_B,       // quit
    IMI_YES_B,
    IMI_NO_B,
    IMI_COUNT
};

// The pause menu's screens.
enum IGMENU_STATE { IMS_PAUSE = 0, IMS_CONFIRM_HUB, IMS_CONFIRM_QUIT };

class IGMenu : public Menu {
public:
    explicit IGMenu(Zarvel* zarvel);
    ~IGMenu() override;

    void load() override;
    void draw() override;
    void handle_event(int event) override;

    int getState() const { return _state; }
    int getActiveButton() const { return _activeButton; }
    // Whether the box offers the way back to the hub: an auto-save exists
    // for the slot and the scene is a mission's (not the hub, the training
    // realm or the opening house).
    bool offersReturn() const;

private:
    void drawPauseBox();
};
