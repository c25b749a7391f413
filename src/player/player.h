// The hero: his scene nodes, health, input flags and condition state. The
// game creates him once per game and rebuilds his nodes at every scene.
#pragma once

#include <irrlicht.h>

class Zarvel;
class Game;
class Inventory;
class Scene;
struct GameConfig;

class Player {
public:
    // The inventory must exist: the hero takes it from the game.
    explicit Player(Zarvel* zarvel);
    ~Player();

    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Builds the hero's nodes, materials and sounds for the scene being
    // entered.
    void load();
    // Places the hero at the scene's start, with collision against it.
    void setScene(Scene* scene);

private:
    Zarvel* _zarvel;
    Game* _game;
    Inventory* _inv;
    irr::IrrlichtDevice* _device;
    irr::video::IVideoDriver* _driver;
    irr::scene::ISceneManager* _smgr;
    GameConfig* _config;
};
