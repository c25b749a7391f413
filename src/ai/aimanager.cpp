#include "ai/aimanager.h"

#include "core/game.h"
#include "core/zarvel.h"

AIManager::AIManager(Zarvel* zarvel)
    : _zarvel(zarvel), _player(zarvel->getGame() ? zarvel->getGame()->getPlayer() : nullptr),
      _device(zarvel->getDevice()), _smgr(_device->getSceneManager()),
      _driver(_device->getVideoDriver()),
      _inv(zarvel->getGame() ? zarvel->getGame()->getInventory() : nullptr)
{
}

AIManager::~AIManager() = default;
