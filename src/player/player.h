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

    // Whether his state machine runs.
    bool getActive() const { return _active; }
    void setActive(bool b) { _active = b; }
    // In cinematic mode his input flags are ignored unless forced.
    bool getCinematicMode() const { return _cinematicMode; }
    void setCinematicMode(bool b) { _cinematicMode = b; }
    // Whether his weapons and equipment can be used.
    bool getCanKill() const { return _canKill; }
    void setCanKill(bool b) { _canKill = b; }

private:
    Zarvel* _zarvel;
    Game* _game;
    Inventory* _inv;
    irr::IrrlichtDevice* _device;
    irr::video::IVideoDriver* _driver;
    irr::scene::ISceneManager* _smgr;
    GameConfig* _config;
    bool _active;
    bool _cinematicMode;
    bool _canKill;
};
