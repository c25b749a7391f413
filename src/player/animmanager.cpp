#include "player/animmanager.h"

#include "core/game.h"
#include "core/zarvel.h"

AnimManager::AnimManager(Zarvel* zarvel)
    : _zarvel(zarvel), _player(zarvel->getGame() ? zarvel->getGame()->getPlayer() : nullptr),
      _device(zarvel->getDevice()), _driver(_device->getVideoDriver()),
      _smgr(_device->getSceneManager())
{
}

AnimManager::~AnimManager() = default;

// The takedowns and their sounds are not built yet: nothing to load.
void AnimManager::load()
{
}
