// The owner of every module that exists only while a game runs.
#pragma once

#include "core/libs.h"

class Zarvel;
class Player;

enum GAME_STATE { GS_PLAY = 0, GS_INACTIVE, GS_MENU, GS_QMENU, GS_GAMEOVER, GS_LOADING, GS_COUNT };

class Game {
public:
    explicit Game(Zarvel* zarvel);
    ~Game();

    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    void load();
    void draw();

    Player* getPlayer() const { return _player; }
    float getSpeed() const { return _speed; }
    void setSpeed(float speed) { _speed = speed; }

private:
    Player* _player;
    Zarvel* _zarvel;
    irr::IrrlichtDevice* _device;
    irr::video::IVideoDriver* _driver;
    irr::scene::ISceneManager* _smgr;
    irr::gui::IGUIEnvironment* _gui;
    float _speed;
    int _state;
};
