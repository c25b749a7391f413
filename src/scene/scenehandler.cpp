/*
 * Swaps the one live scene and keeps the clocks and values that outlive it. setScene files the
 * names, redraws the random values if they are due, then offers the name to the cut-scenes before
 * falling back to a map level. draw runs the scene first and then adds the frame time to both
 * timers, so neither advances unless it is called.
 */
#include "scene/scenehandler.h"

#include "cinematics/cutscenes.h"
#include "core/libs.h"
#include "core/zarvel.h"
#include "scene/s_map.h"
#include "scene/scene.h"

#include <cstring>

namespace {

// Scene names are kept to what a 50-character field holds.
const std::size_t SCENE_NAME_LENGTH = 49;

int drawChangeTime()
{
    return random(SCENE_MASTER_RANDOM_MIN_TIME, SCENE_MASTER_RANDOM_MAX_TIME);
}

} // namespace

// The initialisers of _smgr and _driver read _device, which works because the class declares
// _device before them; keep that order.
SceneHandler::SceneHandler(Zarvel* zarvel)
    : _zarvel(zarvel), _device(zarvel->getDevice()), _smgr(_device->getSceneManager()),
      _driver(_device->getVideoDriver()), _scene(nullptr), _sceneId("null"),
      _lastSceneId("null"), _masterRandom{0, 0, 0}, _mrTimer(0), _pTimer(0),
      _mrChangeTime(drawChangeTime()), _coldTimer(0), _courseTimer(0), _npcStateActive(true)
{
    generateMasterRandom();
}

SceneHandler::~SceneHandler()
{
    log("SceneHandler destructor");
    delete _scene;
    _scene = nullptr;
}

void SceneHandler::setScene(const char* sceneId)
{
    log("SceneHandler::setScene()");

    _lastSceneId = _sceneId;
    _sceneId = sceneId ? sceneId : "";
    if (_sceneId.size() > SCENE_NAME_LENGTH)
        _sceneId.resize(SCENE_NAME_LENGTH);

    // The timer is looked at only here, so time alone never changes the values in mid-scene: with
    // a change time of 90000, a scene change at 80000 ms keeps them and one at 100000 draws new
    // ones.
    if (_mrTimer > static_cast<float>(_mrChangeTime)) {
        generateMasterRandom();
        _mrTimer = 0;
        _mrChangeTime = drawChangeTime();
    }

    // The game deletes the old scene first; one left over would otherwise
    // be lost with every entity it owns.
    delete _scene;
    _scene = nullptr;

    _scene = createCutScene(_zarvel, _sceneId);
    if (_scene)
        return;
    S_Map* map = new S_Map(_zarvel);
    map->setScene(_sceneId.c_str());
    _scene = map;
}

bool SceneHandler::knows(irr::io::IFileSystem* files, const std::string& sceneId)
{
    // A longer name is refused here, since setScene would cut it and look for a different one.
    if (sceneId.empty() || sceneId.size() > SCENE_NAME_LENGTH)
        return false;
    return isCutScene(sceneId) || (files && files->existFile((sceneId + ".bsp").c_str()));
}

void SceneHandler::deleteScene()
{
    log("Deleting scene");
    delete _scene;
    _scene = nullptr;
}

void SceneHandler::draw()
{
    if (_scene)
        _scene->draw();

    const float dt = _zarvel->getDeltaTime();
    _mrTimer += dt;
    _pTimer += dt;
    if (_pTimer > SCENE_PLAY_TIME_CYCLE)
        _pTimer = 0;
    if (_npcStateActive)
        handleNPCState();
}

void SceneHandler::generateMasterRandom()
{
    for (int& value : _masterRandom)
        value = random(0, SCENE_MASTER_RANDOM_MAX);
}

int SceneHandler::getMasterRandom(int id) const
{
    if (id < 0 || id >= SCENE_MASTER_RANDOM_COUNT)
        return -1;
    return _masterRandom[id];
}

void SceneHandler::setMasterRandom(int id, int value)
{
    if (id < 0 || id >= SCENE_MASTER_RANDOM_COUNT)
        return;
    if (value < 0 || value > SCENE_MASTER_RANDOM_MAX)
        return;
    _masterRandom[id] = value;
}
