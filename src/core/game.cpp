#include "core/game.h"

#include "core/zarvel.h"

Game::Game(Zarvel* zarvel)
    : _player(nullptr), _zarvel(zarvel), _device(zarvel->getDevice()),
      _driver(_device->getVideoDriver()), _smgr(_device->getSceneManager()),
      _gui(_device->getGUIEnvironment()), _speed(1.0f), _state(GS_PLAY)
{
}

Game::~Game()
{
    log("Game deleted.");
}

// Filled by the in-game modules as they arrive.
void Game::load()
{
}

void Game::draw()
{
}
