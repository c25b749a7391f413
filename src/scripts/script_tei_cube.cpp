// Mission 12: the machine of the inn's room 4 and its generator in the
// cellar, which turn the room into the way into the cube; the cube's halls:
// the upside-down west hall and pit, the maze in slow motion under its
// flickering fog, the holes, the emptiness, and Legion's hall. One block
// per scene.
#include "scripts/script_tei.h"

#include "core/csound.h"
#include "core/game.h"
#include "core/gameconfig.h"
#include "core/libs.h"
#include "core/progressmanager.h"
#include "core/quest.h"
#include "core/zarvel.h"
#include "creatures/object_flyingsoul.h"
#include "creatures/object_stalker.h"
#include "hud/hudmanager.h"
#include "objects/object.h"
#include "objects/object_soundemitter.h"
#include "player/inventory.h"
#include "player/player.h"
#include "scripts/scripthelpers.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>
#include <vector>

using namespace irr;

namespace tei {

bool rightCombination(const Quest& machine)
{
    return machine.var[MACHINE_SWITCH] != 0 && machine.var[MACHINE_POWER] == RIGHT_POWER &&
           machine.var[MACHINE_CURSOR1] == RIGHT_CURSORS[0] &&
           machine.var[MACHINE_CURSOR2] == RIGHT_CURSORS[1] &&
           machine.var[MACHINE_CURSOR3] == RIGHT_CURSORS[2];
}

bool overloaded(const Quest& machine)
{
    const int notches = machine.var[MACHINE_CURSOR1] + machine.var[MACHINE_CURSOR2] +
                        machine.var[MACHINE_CURSOR3];
    return machine.var[MACHINE_POWER] != 0 && notches > NOTCHES_PER_POWER * machine.var[MACHINE_POWER];
}

} // namespace tei

namespace {

// The cursors' slots on the panel of room 4, and the switch's lever.
const float CURSOR_TOP = 56.0f;
const core::vector3df CURSOR_SLOT[3] = {{254, 0, 129.5f}, {254, 0, 123.5f}, {254, 0, 117.5f}};
const core::vector3df LEVER_ON(78, 35, -60);
const core::vector3df LEVER_OFF(78, 39, -60);

// The panel's pages: each moves one cursor one notch, up or down.
struct PanelPage {
    unsigned int page;
    int cursor;
    int step;
};
const PanelPage PANEL[] = {
    {6, tei::MACHINE_CURSOR1, 1},  {7, tei::MACHINE_CURSOR1, -1},
    {11, tei::MACHINE_CURSOR2, 1}, {12, tei::MACHINE_CURSOR2, -1},
    {16, tei::MACHINE_CURSOR3, 1}, {17, tei::MACHINE_CURSOR3, -1},
};
const int CURSOR_LOW = 1;
const int CURSOR_HIGH = 9;

// The view turns upside down once the hero is up in the west hall, or on
// the pit's ledge.
const float WEST_TURN_HEIGHT = 192.0f;
const float PIT_TURN_LOW = 512.0f;
const float PIT_TURN_HIGH = 2048.0f;

// The maze: its gates rise while the lever holds them, up to this height.
const float GATE_SPEED = 0.01f; // units per ms
const float GATE_TOP = 1144.0f;
const char* const GATES[] = {"cube0", "cube1", "cube2", "cube3"};
// Above this height the hero is out of the maze's spell.
const float MAZE_TOP = 512.0f;
// From its ledge the whole maze is in sight, its far corner farther than
// the camera sees by default (which the X-ray goggles set for their look).
const float MAZE_FAR = 4800.0f;
// Every so long a flicker may start, one time in six, for a random length.
const float FLICKER_TEST_PERIOD = 500.0f;
const video::SColor CALM_FOG(0x00C0FFFF);
const video::SColor FLICKER_FOG(0x00202020);
const float CALM_DENSITY = 0.001f;
const float FLICKER_DENSITY = 0.002f;
const float CALM_SPEED = 0.8f;
const float CALM_FOV = 1.2566371f;    // PI / 2.5
const float FLICKER_FOV = 0.8975979f; // PI / 3.5
const int MAZE_FILTER = 0;

// Legion's hall: the boss, its path and its bar; the ash round the hero.
const core::vector3df LEGION_AT(0, 128, 512);
const core::vector3df LEGION_PATH[] = {{-512, 128, 0},   {512, 128, 0},   {0, 128, -512},
                                       {0, 128, 512},    {-896, 128, -896}, {896, 128, -896},
                                       {-896, 128, 896}, {896, 128, 896}};
const char* const LEGION = "legion";
const char* const LEGION_BAR = "Legion";
const int FIGHT_FILTER = 3;
const video::SColor FIGHT_BACKGROUND(0x00202020);
const core::vector3df ASH_ABOVE(0, 256, 0);
// After its death the music fades over this long (ms), and the temple
// follows after the second.
const float MUSIC_FADE = 2000.0f;
const float TO_THE_TEMPLE = 5000.0f;

// The emptiness goes dark in its far corner.
const float EMPTINESS_DARK_X = -1536.0f;
const float EMPTINESS_DARK_Z = 3840.0f;
const video::SColor EMPTINESS_AMBIENT(0x00010201);
const video::SColor EMPTINESS_FOG(0x00202020);
const float EMPTINESS_DENSITY = 0.002f;

void playSound(S_Map* map, const char* name)
{
    if (object::SoundEmitter* s = map->sound(name))
        s->play();
}

void stopSound(S_Map* map, const char* name)
{
    if (object::SoundEmitter* s = map->sound(name))
        s->stop();
}

// The overload rule: too many notches for the power trip the breaker.
void tripBreaker(S_Map* map, Quest* machine)
{
    if (!tei::overloaded(*machine))
        return;
    machine->var[tei::MACHINE_POWER] = 0;
    playSound(map, "pdSound");
}

// The cube's haze reaches past the camera's far end: beyond it the picture
// shows the haze's own colour, as in Legion's hall, not a black hole in the
// haze. Without haze, the plain black.
void hazeToTheEdge(Game* game, video::IVideoDriver* driver)
{
    video::SColor colour;
    video::E_FOG_TYPE type;
    f32 start, end, density;
    bool pixel, range;
    driver->getFog(colour, type, start, end, density, pixel, range);
    game->setBackgroundColor(density > 0 ? colour : video::SColor(0));
}

// Upside down once the hero stands between the two heights, until the next
// scene change makes a new camera: the HUD keeps the sign whenever it sets
// the field of view.
void turnTheView(scene::ICameraSceneNode* camera, float heroY, float low, float high)
{
    if (camera && camera->getFOV() > 0 && heroY > low && heroY < high)
        camera->setFOV(-camera->getFOV());
}

} // namespace

// The cellar's generator: its breaker, and whether the machine is set.
template <>
void S_Map::sceneBlock<tei::MachineRoom>()
{
    Quest* machine = _pmgr->getQuest(tei::MISSION_ROOM4, false);
    if (machine->var[tei::MACHINE_SWITCH] != 0)
        tripBreaker(this, machine);
    machine->var[tei::MACHINE_ACTIVATED] = tei::rightCombination(*machine) ? 1 : 0;
}

// Room 4, plain or activated: the machine's hum, cursors and lever, the
// panel, and the switch between the room's two versions.
template <>
void S_Map::sceneBlock<tei::RoomFour>()
{
    Quest* machine = _pmgr->getQuest(tei::MISSION_ROOM4, false);
    auto& var = machine->var;
    if (!_load) {
        // The panel's dialog was read with the cursors as they were: read
        // again once a cursor never set is put on its first notch.
        for (int c : {tei::MACHINE_CURSOR1, tei::MACHINE_CURSOR2, tei::MACHINE_CURSOR3}) {
            if (var[c] == 0) {
                var[c] = CURSOR_LOW;
                reloadDialog();
            }
        }
    }
    if (var[tei::MACHINE_CURSOR1] > CURSOR_HIGH)
        var[tei::MACHINE_CURSOR1] = CURSOR_LOW;

    if (var[tei::MACHINE_POWER] != 0)
        playSound(this, "machineSound");
    else
        stopSound(this, "machineSound");

    const int cursors[3] = {tei::MACHINE_CURSOR1, tei::MACHINE_CURSOR2, tei::MACHINE_CURSOR3};
    const char* const names[3] = {"cursor1", "cursor2", "cursor3"};
    for (int k = 0; k < 3; ++k) {
        if (scene::ISceneNode* cursor = node(names[k])) {
            core::vector3df at = CURSOR_SLOT[k];
            at.Y = CURSOR_TOP - static_cast<float>(var[cursors[k]]);
            cursor->setPosition(at);
        }
    }

    scene::ISceneNode* lever = node("cursorf");
    if (var[tei::MACHINE_SWITCH] != 0) {
        if (lever)
            lever->setPosition(LEVER_ON);
        tripBreaker(this, machine);
    } else if (lever) {
        lever->setPosition(LEVER_OFF);
    }

    const bool activatedRoom = std::strcmp(_sceneId, "tei_higmrkt_h2_room4_ca") == 0;
    if (tei::rightCombination(*machine)) {
        if (!activatedRoom) {
            if (var[tei::MACHINE_ACTIVATED] == 0)
                playSound(this, "sparkSound");
            _game->setDestination("tei_higmrkt_h2_room4_ca", "fromActivation", 3);
            var[tei::MACHINE_ACTIVATED] = 1;
        }
    } else if (activatedRoom) {
        if (var[tei::MACHINE_ACTIVATED] != 0)
            playSound(this, "sparkSound");
        _game->setDestination("tei_higmrkt_h2_room4", "fromActivation", 3);
        var[tei::MACHINE_ACTIVATED] = 0;
    }

    Object* panel = object("settings");
    for (const PanelPage& p : PANEL) {
        if (!takeRead(panel, p.page))
            continue;
        int& cursor = var[p.cursor];
        if (p.step > 0 && cursor <= CURSOR_HIGH - 1)
            cursor += 1;
        else if (p.step < 0 && cursor > CURSOR_LOW)
            cursor -= 1;
        reloadDialog();
    }
}

template <>
void S_Map::sceneBlock<tei::CubeWest>()
{
    if (!_load) {
        _battleDustSystem = false;
        hazeToTheEdge(_game, _driver);
    }
    turnTheView(_smgr->getActiveCamera(), _player->getNode()->getPosition().Y, WEST_TURN_HEIGHT,
                std::numeric_limits<float>::infinity());
}

// The maze: its gates rise once the lever was pulled; below its rim, slow
// motion under a calm fog now and then broken by a dark flicker. _f0 keeps
// the configured volume, _f1 counts the time since the last flicker test
// (or since the flicker began) and _f2 is the flicker's length (0: calm).
template <>
void S_Map::sceneBlock<tei::Maze>()
{
    const float dt = _zarvel->getDeltaTime();
    GameConfig* config = _zarvel->getConfig();
    if (!_load) {
        _f0 = config->globalVolume;
        if (object::SoundEmitter* maze = sound("mazeSound"))
            maze->getSound()->setCustomGV(_f0);
    }

    if (_pmgr->getQuest(tei::MISSION_ROOM4, false)->status == 1) {
        scene::ISceneNode* first = node(GATES[0]);
        if (first && first->getPosition().Y < GATE_TOP) {
            playSound(this, "moveSound");
            for (const char* name : GATES) {
                if (scene::ISceneNode* gate = node(name)) {
                    core::vector3df at = gate->getPosition();
                    at.Y += GATE_SPEED * dt;
                    gate->setPosition(at);
                }
            }
        } else {
            stopSound(this, "moveSound");
        }
    }

    HUDManager* hud = _game->getHUD();
    scene::ICameraSceneNode* camera = _smgr->getActiveCamera();
    if (_inv->getUsedEquipment() != EQP_XRAY)
        if (scene::ICameraSceneNode* view = _player->getCameraNode())
            view->setFarValue(MAZE_FAR);
    if (_player->getNode()->getPosition().Y > MAZE_TOP) {
        _driver->setFog(video::SColor(0x00000000), video::EFT_FOG_EXP, 0, 0, 0, true, false);
        hazeToTheEdge(_game, _driver);
        config->globalVolume = _f0;
        _game->setSpeed(1.0f);
        hud->setFilterLevel(MAZE_FILTER);
        stopSound(this, "mazeSound");
        object::Stalker::setFast(_zarvel, false);
        return;
    }

    _f1 += dt;
    playSound(this, "mazeSound");
    config->globalVolume = 0;
    if (_f2 == 0) {
        _driver->setFog(CALM_FOG, video::EFT_FOG_EXP, 0, 0, CALM_DENSITY, true, false);
        _game->setSpeed(CALM_SPEED);
        if (camera)
            camera->setFOV(CALM_FOV);
        object::Stalker::setFast(_zarvel, false);
        if (_f1 > FLICKER_TEST_PERIOD) {
            if (random(0, 5) == 0)
                _f2 = static_cast<float>(random(250, 750));
            _f1 = 0;
        }
    } else {
        _driver->setFog(FLICKER_FOG, video::EFT_FOG_EXP, 0, 0, FLICKER_DENSITY, true, false);
        _game->setSpeed(1.0f);
        if (camera)
            camera->setFOV(FLICKER_FOV);
        object::Stalker::setFast(_zarvel, true);
        if (_f1 > _f2) {
            _f1 = 0;
            _f2 = 0;
        }
    }
    hazeToTheEdge(_game, _driver);
}

template <>
void S_Map::sceneBlock<tei::Pit>()
{
    if (!_load)
        hazeToTheEdge(_game, _driver);
    turnTheView(_smgr->getActiveCamera(), _player->getNode()->getPosition().Y, PIT_TURN_LOW,
                PIT_TURN_HIGH);
}

template <>
void S_Map::sceneBlock<tei::Holes>()
{
    if (!_load)
        hazeToTheEdge(_game, _driver);
    if (object("trigger0")->getTrigger())
        _pmgr->getQuest(tei::MISSION_ROOM4, false)->status = 2;
}

// The emptiness goes dark in its far corner, once.
template <>
void S_Map::sceneBlock<tei::Emptiness>()
{
    if (!_load)
        hazeToTheEdge(_game, _driver);
    const core::vector3df hero = _player->getNode()->getPosition();
    if (!_b0 && hero.X < EMPTINESS_DARK_X && hero.Z > EMPTINESS_DARK_Z) {
        setAmbientLight(EMPTINESS_AMBIENT);
        _driver->setFog(EMPTINESS_FOG, video::EFT_FOG_EXP, 0, 0, EMPTINESS_DENSITY, true, false);
        hazeToTheEdge(_game, _driver);
        _b0 = true;
    }
}

// Legion's hall. The scene owns the boss and finds it again by its name;
// _f0 counts the time since it died.
template <>
void S_Map::sceneBlock<tei::Fight>()
{
    HUDManager* hud = _game->getHUD();
    if (!_load) {
        hud->setFilterLevel(FIGHT_FILTER);
        tei::addFlakes(_smgr, _driver, _node, tei::blackFlakes("ashEffect"));
        auto* boss = new object::FlyingSoul(_zarvel);
        boss->setName(LEGION);
        boss->load(LEGION_AT, 0,
                   std::vector<core::vector3df>(std::begin(LEGION_PATH), std::end(LEGION_PATH)));
        _object.push_back(boss);
        _battleDustSystem = false;
    }
    node("ashEffect")->setPosition(_player->getNode()->getPosition() + ASH_ABOVE);
    _game->setBackgroundColor(FIGHT_BACKGROUND);
    auto* legion = dynamic_cast<object::FlyingSoul*>(object(LEGION, true));
    if (!legion)
        return;
    hud->setDrawBossHp(LEGION_BAR, legion->getHp(), legion->getMaxHp());
    if (!legion->getKilled())
        return;

    _f0 += _zarvel->getDeltaTime();
    _game->setMusic("legionfight.wav", std::max(0.0f, (MUSIC_FADE - _f0) / MUSIC_FADE));
    hud->setFilterLevel(0);
    Quest* mission = _pmgr->getQuest(tei::MISSION_ROOM4, false);
    mission->status = 3;
    mission->end = true;
    if (_f0 > TO_THE_TEMPLE)
        _game->setDestination("tei_thecube_temple", "fromBoss", 1);
}
