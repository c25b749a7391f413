#include "hud/hudmanager.h"

#include "core/game.h"
#include "core/zarvel.h"

HUDManager::HUDManager(Zarvel* zarvel)
    : _zarvel(zarvel), _inv(zarvel->getGame() ? zarvel->getGame()->getInventory() : nullptr),
      _player(zarvel->getGame() ? zarvel->getGame()->getPlayer() : nullptr),
      _device(zarvel->getDevice()), _smgr(_device->getSceneManager()),
      _driver(_device->getVideoDriver()), _gui(_device->getGUIEnvironment())
{
}

HUDManager::~HUDManager() = default;
