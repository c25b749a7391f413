#include "scene/scenehandler.h"

#include "cinematics/cinematics.h"
#include "core/libs.h"
#include "core/zarvel.h"
#include "scene/s_map.h"
#include "scene/scene.h"

#include <cstring>

namespace {

// Scene names are kept to what a 50-character field holds.
const std::size_t SCENE_NAME_LENGTH = 49;

template <class T>
Scene* createCutScene(Zarvel* zarvel)
{
    return new T(zarvel);
}

struct CutSceneEntry {
    const char* name;
    Scene* (*create)(Zarvel*);
};

// The names that select a cut-scene, compared exactly; every other name is
// a map level of that name.
const CutSceneEntry CUT_SCENES[] = {
    {"start", createCutScene<S_Start>},
    {"demointro", createCutScene<S_DemoIntro>},
    {"demoend", createCutScene<S_DemoEnd>},
    {"intro", createCutScene<S_Intro0>},
    {"intro1", createCutScene<S_Intro1>},
    {"intro2", createCutScene<S_Intro2>},
    {"testcn0", createCutScene<S_TestCn0>},
    {"testcn1", createCutScene<S_TestCn1>},
    {"testcn2", createCutScene<S_TestCn2>},
    {"testcn3", createCutScene<S_TestCn3>},
    {"1101end", createCutScene<S_1101End>},
    {"building_legionintro", createCutScene<S_Building_LegionIntro>},
    {"lyria01encounter", createCutScene<S_Lyria01Encounter>},
    {"stifencounter", createCutScene<S_StifEncounter>},
    {"towerunitproblem", createCutScene<S_TowerUnitProblem>},
    {"l01fight1_start", createCutScene<S_L01Fight1_Start>},
    {"l01fight1_end", createCutScene<S_L01Fight1_End>},
    {"haosintroduction", createCutScene<S_HaosIntroduction>},
    {"50_arrival", createCutScene<S_50_Arrival>},
    {"50_lyria01", createCutScene<S_50_Lyria01>},
    {"50_caught", createCutScene<S_50_Caught>},
    {"50_prison", createCutScene<S_50_Prison>},
    {"50_major", createCutScene<S_50_Major>},
    {"50_vision", createCutScene<S_50_Vision>},
    {"50_leaving", createCutScene<S_50_Leaving>},
    {"12_legion", createCutScene<S_12_Legion>},
};

int drawChangeTime()
{
    return random(SCENE_MASTER_RANDOM_MIN_TIME, SCENE_MASTER_RANDOM_MAX_TIME);
}

} // namespace

SceneHandler::SceneHandler(Zarvel* zarvel)
    : _zarvel(zarvel), _device(zarvel->getDevice()), _smgr(_device->getSceneManager()),
      _driver(_device->getVideoDriver()), _scene(nullptr), _sceneId("null"),
      _lastSceneId("null"), _masterRandom{0, 0, 0}, _mrTimer(0), _pTimer(0),
      _mrChangeTime(drawChangeTime()), _courseTimer(0), _npcStateActive(true)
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

    if (_mrTimer > static_cast<float>(_mrChangeTime)) {
        generateMasterRandom();
        _mrTimer = 0;
        _mrChangeTime = drawChangeTime();
    }

    // The game deletes the old scene first; one left over would otherwise
    // be lost with every entity it owns.
    delete _scene;
    _scene = nullptr;

    for (const CutSceneEntry& entry : CUT_SCENES)
        if (_sceneId == entry.name) {
            _scene = entry.create(_zarvel);
            return;
        }
    S_Map* map = new S_Map(_zarvel);
    map->setScene(_sceneId.c_str());
    _scene = map;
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
