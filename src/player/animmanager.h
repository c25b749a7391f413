// The takedowns: the paired animations of the hero and a human character,
// kept in step frame by frame, with their sounds.
#pragma once

#include <irrlicht.h>

class Zarvel;
class Player;

class AnimManager {
public:
    // The hero must exist: the manager takes him from the game.
    explicit AnimManager(Zarvel* zarvel);
    ~AnimManager();

    AnimManager(const AnimManager&) = delete;
    AnimManager& operator=(const AnimManager&) = delete;

    // Loads the takedown sounds; again at every scene load.
    void load();

private:
    Zarvel* _zarvel;
    Player* _player;
    irr::IrrlichtDevice* _device;
    irr::video::IVideoDriver* _driver;
    irr::scene::ISceneManager* _smgr;
};
