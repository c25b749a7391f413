// The in-game heads-up display: gauges, radar, messages, dialog box, quick
// menu, screen effects and the full-screen fader.
#pragma once

#include <irrlicht.h>

class Zarvel;
class Inventory;
class Player;

class HUDManager {
public:
    // The hero and his inventory must exist: the HUD takes them from the game.
    explicit HUDManager(Zarvel* zarvel);
    ~HUDManager();

    HUDManager(const HUDManager&) = delete;
    HUDManager& operator=(const HUDManager&) = delete;

private:
    Zarvel* _zarvel;
    Inventory* _inv;
    Player* _player;
    irr::IrrlichtDevice* _device;
    irr::scene::ISceneManager* _smgr;
    irr::video::IVideoDriver* _driver;
    irr::gui::IGUIEnvironment* _gui;
};
