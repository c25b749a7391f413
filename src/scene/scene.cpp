#include "scene/scene.h"

#include "core/game.h"
#include "core/zarvel.h"

Scene::Scene(Zarvel* zarvel)
    : _zarvel(zarvel), _game(zarvel->getGame()), _device(zarvel->getDevice()),
      _driver(_device->getVideoDriver()), _smgr(_device->getSceneManager()),
      _player(_game ? _game->getPlayer() : nullptr)
{
}

Scene::~Scene() = default;
