#include "player/player.h"

#include "core/game.h"
#include "core/zarvel.h"

Player::Player(Zarvel* zarvel)
    : _zarvel(zarvel), _game(zarvel->getGame()),
      _inv(_game ? _game->getInventory() : nullptr), _device(zarvel->getDevice()),
      _driver(_device->getVideoDriver()), _smgr(_device->getSceneManager()),
      _config(zarvel->getConfig()), _active(true), _cinematicMode(false), _canKill(true)
{
}

Player::~Player() = default;

// The hero's model and rig are not built yet: he has no nodes.
void Player::load()
{
}

void Player::setScene(Scene* scene)
{
}
