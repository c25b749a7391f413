// Lesna's building, upstairs: the machine whose three switches move the
// building's walls (its whole state is quest 20's var[1] position, var[2]
// the position before a change, var[3] the power), shown by three blue
// lamps and the power lamps; and the Legion room, five souls in a
// thickening fog, whose end opens the way out under a beam of light.
#include "scripts/script_les.h"

#include "ai/object_npc.h"
#include "core/game.h"
#include "core/progressmanager.h"
#include "core/quest.h"
#include "core/zarvel.h"
#include "hud/dialog.h"
#include "hud/hudmanager.h"
#include "objects/object.h"
#include "objects/object_soundemitter.h"
#include "player/inventory.h"
#include "player/player.h"
#include "player/weapon.h"

#include <cstring>

using namespace irr;

namespace {

enum { LAMP_A = 0, LAMP_B, LAMP_C, LAMP_ON, LAMP_OFF, LAMP_COUNT };

const video::SColor LAMP_BLUE(0xFF6AAAD8);
const video::SColor LAMP_GREEN(0xFF00FF00);
const video::SColor LAMP_RED(0xFFFF0000);
const core::vector3df PARKED(0, -10000, 0);

// Where the lamps stand in each room.
const core::vector3df MACHINERY_LAMPS[LAMP_COUNT] = {
    {-57, 95, -12}, {-57, 95, 0}, {-57, 95, 12}, {-28, 32, -68}, {-20, 32, -68}};
const core::vector3df SWITCHROOM_LAMPS[LAMP_COUNT] = {
    {-12, 95, 121}, {0, 95, 121}, {12, 95, 121}, PARKED, PARKED};

// The terminal rests this long while the walls move (ms).
const float WALLS_MOVING_TIME = 3000.0f;

// The double position of two single ones; 0 for a pair that makes none.
int combined(int a, int b)
{
    if ((a == 1 && b == 2) || (a == 2 && b == 1))
        return 4;
    if ((a == 2 && b == 3) || (a == 3 && b == 2))
        return 5;
    if ((a == 1 && b == 3) || (a == 3 && b == 1))
        return 6;
    return 0;
}

bool lit(int lamp, int a, int b)
{
    switch (lamp) {
    case LAMP_A:
        return a == 1 || a == 4 || a == 6 || b == 1;
    case LAMP_B:
        return a == 2 || a == 4 || a == 5 || b == 2;
    default:
        return a == 3 || a == 5 || a == 6 || b == 3;
    }
}

// The Legion room's fog and its steps.
const float FOG_START = 0.001f;
const float FOG_STEP = 0.0001f;
const float FOG_MAX = 0.004f;
const float FOG_WAIT = 5000.0f;
const float FOG_PERIOD = 500.0f;
const float SOULS_END_WAIT = 3000.0f;
const float SOUL_FLOOR = -768.0f;
const char* const SOULS[5] = {"soul0", "soul1", "soul2", "soul3", "soul4"};

} // namespace

// 24. The lamps of the machine room and the switch room, and the machine's
// rules.
template <>
void S_Map::sceneBlock<les::MachineLamps>()
{
    _game->getHUD()->setFilterLevel(0);
    Quest* machine = _pmgr->getQuest(les::MISSION_BUILDING, false);
    std::array<int, Quest::VAR_COUNT>& v = machine->var;

    if (!_load) {
        _f0 = 0;
        const bool machinery = std::strcmp(_sceneId, "les_building_machinery") == 0;
        video::ITexture* flash = _driver->getTexture("bbflash.png");
        for (int k = 0; k < LAMP_COUNT; ++k) {
            scene::IBillboardSceneNode* lamp = _smgr->addBillboardSceneNode(
                nullptr, core::dimension2df(10, 10), core::vector3df(0, 0, 0), -1,
                video::SColor(0xFFFFFFFF), video::SColor(0xFFFFFFFF));
            video::SMaterial plain;
            plain.MaterialType = video::EMT_TRANSPARENT_ALPHA_CHANNEL;
            plain.Lighting = false;
            plain.setTexture(0, flash);
            lamp->getMaterial(0) = plain;
            lamp->setSize(core::dimension2df(20, 20));
            lamp->setColor(k == LAMP_ON ? LAMP_GREEN : k == LAMP_OFF ? LAMP_RED : LAMP_BLUE);
            lamp->setPosition(machinery ? MACHINERY_LAMPS[k] : SWITCHROOM_LAMPS[k]);
            lamp->setName(les::LAMP_NODES[k]);
            _node.push_back(lamp);
        }
        if (v[3] != 0 && v[2] != 0)
            v[2] = 0;
        _i0 = v[1];
    }

    const int a = v[1];
    const int b = v[2];
    for (int k = LAMP_A; k <= LAMP_C; ++k)
        if (scene::ISceneNode* lamp = node(les::LAMP_NODES[k], true))
            lamp->setVisible(lit(k, a, b));
    if (scene::ISceneNode* on = node(les::LAMP_NODES[LAMP_ON], true))
        on->setVisible(v[3] != 0);
    if (scene::ISceneNode* off = node(les::LAMP_NODES[LAMP_OFF], true))
        off->setVisible(v[3] == 0);

    if (a != _i0) {
        v[2] = _i0;
        if (object::SoundEmitter* walls = dynamic_cast<object::SoundEmitter*>(
                object("wall_moving"))) {
            if (v[3] != 0)
                walls->play();
            else
                walls->stop();
        }
    }
    _i0 = a;

    Object* terminal = object("use_switch");
    if (a >= 4 && a <= 6) {
        if (v[3] != 0) {
            v[1] = v[2];
            v[2] = 0;
        }
    } else if (v[2] != 0) {
        terminal->setActive(false);
        _f0 += _zarvel->getDeltaTime();
        if (_f0 > WALLS_MOVING_TIME) {
            terminal->setActive(true);
            v[2] = 0;
            _f0 = 0;
        }
        if (v[3] == 0) {
            v[2] = a;
            if (const int both = combined(a, b))
                v[1] = both;
            terminal->setActive(true);
            _f0 = 0;
        }
    }
}

// 25. The machine room: its hum while the power is on, the lever's clack,
// and clips from the ammunition box.
template <>
void S_Map::sceneBlock<les::MachineRoom>()
{
    Quest* machine = _pmgr->getQuest(les::MISSION_BUILDING, false);
    const int power = machine->var[3];
    if (!_load)
        _i1 = power;
    if (auto* hum = dynamic_cast<object::SoundEmitter*>(object("machine_sound"))) {
        if (power == 0)
            hum->stop();
        else
            hum->play();
    }
    if (power != _i1)
        if (auto* lever = dynamic_cast<object::SoundEmitter*>(object("machine_lever")))
            lever->play();
    _i1 = power;

    Page* box = object("getAmmo")->getDialog(false)->getPage(2);
    if (box->read) {
        for (int slot = 0; slot < 3; ++slot)
            if (Weapon* weapon = _inv->getWeapon(slot))
                if (weapon->getWeapon() != W_NULL)
                    _inv->addClip(weapon->getWeapon(), 3);
        box->read = false;
    }
}

// 21. The Legion room.
template <>
void S_Map::sceneBlock<les::LegionRoom>()
{
    const float dt = _zarvel->getDeltaTime();
    Object* door = object("tDoor0");
    Quest* mission = _pmgr->getQuest(les::MISSION_BUILDING, false);
    if (!_load) {
        _f0 = 0;
        _f1 = FOG_START;
        _f2 = 0;
        door->setActive(false);
    }

    sceneBlock<les::SkyHover>();

    // The fog keeps the room's own for five seconds, then thickens.
    if (_f2 != -1) {
        if (_f1 == FOG_START) {
            _f0 += dt;
            if (_f0 > FOG_WAIT) {
                _f1 += FOG_STEP;
                _f0 = 0;
            }
        } else if (_f1 < FOG_MAX) {
            _f0 += dt;
            if (_f0 > FOG_PERIOD) {
                _f1 += FOG_STEP;
                _driver->setFog(video::SColor(0x00000000), video::EFT_FOG_EXP, 0, 0, _f1, true,
                                false);
                _f0 = 0;
            }
        }
    }

    // The souls' health together; one that fell out of the room is dead.
    int total = 0;
    int maxHp = 0;
    for (const char* name : SOULS) {
        auto* soul = dynamic_cast<object::NPC*>(object(name));
        if (!soul)
            continue;
        if (soul->getHp() >= 0)
            total += soul->getHp();
        if (soul->getNode() && soul->getNode()->getPosition().Y < SOUL_FLOOR)
            soul->setHp(0);
        maxHp = soul->getMaxHp();
    }
    if (mission->status != 3)
        _game->getHUD()->setDrawBossHp("Legion", total, 5 * maxHp);

    if (total == 0 && mission->status != 3) {
        Dialog* closing = object("dialog0")->getDialog(false);
        if (closing->getPage(0)->read) {
            door->setActive(true);
            mission->status = 3;
            _f1 = FOG_START;
            scene::IVolumeLightSceneNode* beam = _smgr->addVolumeLightSceneNode(
                nullptr, -1, 64, 64, video::SColor(0xFFFFFFFF), video::SColor(0x00000000));
            beam->setPosition(core::vector3df(-120, 192, 1280));
            beam->setRotation(core::vector3df(0, 0, 270));
            beam->setScale(core::vector3df(384, 128, 128));
            beam->getMaterial(0).setTexture(0, _driver->getTexture("white.jpg"));
        } else if (_f2 != -1) {
            _f2 += dt;
            if (_f2 > SOULS_END_WAIT) {
                closing->start(0);
                _f2 = -1;
            }
        }
    }
}
