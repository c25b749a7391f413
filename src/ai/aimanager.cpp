#include "ai/aimanager.h"

#include "core/game.h"
#include "core/zarvel.h"
#include "scene/path.h"

AIManager::AIManager(Zarvel* zarvel)
    : _zarvel(zarvel), _player(zarvel->getGame() ? zarvel->getGame()->getPlayer() : nullptr),
      _device(zarvel->getDevice()), _smgr(_device->getSceneManager()),
      _driver(_device->getVideoDriver()),
      _inv(zarvel->getGame() ? zarvel->getGame()->getInventory() : nullptr), _gPath(nullptr),
      _alarm(-1.0f)
{
}

AIManager::~AIManager()
{
    delete _gPath;
}

void AIManager::setPath(Path* gPath)
{
    // Handing the held network in again must not free it.
    if (gPath == _gPath)
        return;
    delete _gPath;
    _gPath = gPath;
}
