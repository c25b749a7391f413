// The AI registry: one routine per AI-driven character of the current
// scene, run once per frame, and the alarm.
#pragma once

#include <irrlicht.h>

class Zarvel;
class Inventory;
class Player;

class AIManager {
public:
    // Starts with no routines.
    explicit AIManager(Zarvel* zarvel);
    ~AIManager();

    AIManager(const AIManager&) = delete;
    AIManager& operator=(const AIManager&) = delete;

private:
    Zarvel* _zarvel;
    Player* _player;
    irr::IrrlichtDevice* _device;
    irr::scene::ISceneManager* _smgr;
    irr::video::IVideoDriver* _driver;
    Inventory* _inv;
};
