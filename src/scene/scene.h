// Base of every place the hero can be in: map levels and, built on them,
// the cut-scenes. The scene handler owns the current one.
#pragma once

#include <irrlicht.h>

class Zarvel;
class Game;
class Player;

class Scene {
public:
    explicit Scene(Zarvel* zarvel);
    virtual ~Scene();

    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Loads the level: geometry, entities, dialogs.
    virtual void load() = 0;
    // One frame of the scene.
    virtual void draw() = 0;

protected:
    Zarvel* _zarvel;
    Game* _game;
    irr::IrrlichtDevice* _device;
    irr::video::IVideoDriver* _driver;
    irr::scene::ISceneManager* _smgr;
    Player* _player;
};
