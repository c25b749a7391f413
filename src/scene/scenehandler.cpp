#include "scene/scenehandler.h"

#include "core/libs.h"
#include "core/zarvel.h"
#include "scene/scene.h"

SceneHandler::SceneHandler(Zarvel* zarvel)
    : _zarvel(zarvel), _device(zarvel->getDevice()), _smgr(_device->getSceneManager()),
      _driver(_device->getVideoDriver()), _scene(nullptr)
{
}

SceneHandler::~SceneHandler()
{
    log("SceneHandler destructor");
    delete _scene;
    _scene = nullptr;
}

// There are no scene classes yet: no scene is created, so the current scene
// stays null and the game skips loading it.
void SceneHandler::setScene(const char* sceneId)
{
}
