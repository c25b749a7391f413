/*
 * Keeps one AI record per registered character and runs the records once per frame. Setting a
 * scene empties the list, and the junction network has to be set before characters register for
 * their records to carry it. The frame counts down the alarm, then sends each active, conscious
 * character down a creature path or a human path. Both refresh what the character perceives of the
 * hero, serve out a reaction pause and only then dispatch to its routine. A character's id is its
 * index in the list, which is how the steps find the shared record.
 */
#include "ai/aimanager.h"

#include "ai/object_npc.h"
#include "core/game.h"
#include "core/saturating.h"
#include "core/libs.h"
#include "core/zarvel.h"
#include "objects/object_door.h"
#include "player/player.h"
#include "scene/path.h"
#include "scene/scene.h"

#include <string>

using namespace irr;

AIManager::AIManager(Zarvel* zarvel)
    : _zarvel(zarvel), _player(nullptr), _device(zarvel->getDevice()),
      _smgr(_device->getSceneManager()), _driver(_device->getVideoDriver()), _inv(nullptr),
      _mapSelector(nullptr), _scene(nullptr), _gPath(nullptr), _currentBehavior(BH_NEUTRAL),
      _time(0), _dTime(0), _alarm(-1.0f), _playerSeen(false), _knifeAttack(false),
      _stunAttack(false), _actionHeld(false)
{
    log("Grabbing Player");
    if (Game* game = zarvel->getGame()) {
        _player = game->getPlayer();
        _inv = game->getInventory();
    }
}

AIManager::~AIManager()
{
    delete _gPath;
}

// Only the lists are emptied: the characters and doors they point to are not deleted here, and the
// network and alarm carry over until they are set again.
void AIManager::setScene(Scene* scene)
{
    log("Clear routine...");
    _routine.clear();
    log("Clear doors...");
    _door.clear();
    _scene = scene;
    _mapSelector = scene ? scene->getSelector() : nullptr;
}

void AIManager::setPath(Path* gPath)
{
    // Handing the held network in again must not free it.
    if (gPath == _gPath)
        return;
    // Records hold this raw pointer too, so the network may be replaced only when no registered
    // routine will use the old one again.
    delete _gPath;
    _gPath = gPath;
}

void AIManager::addRoutine(object::NPC* object, ROUTINE_TYPE rtnType, int startJunction)
{
    if (!object) {
        log("AIManager::addRoutine() -> no character", true);
        return;
    }
    if (rtnType < 0 || rtnType >= RT_COUNT) {
        log("AIManager::addRoutine() -> unknown routine type " + std::to_string(rtnType) +
                " for " + object->getName(),
            true);
        return;
    }
    Routine r;
    r.npc = object;
    r.path = _gPath;
    r.type = rtnType;
    r.behavior = _currentBehavior;
    r.junction = r.lastJunction = r.startJunction = startJunction;
    r.startAngle = object->getNode() ? saturatingInt(object->getNode()->getRotation().Y) : 0;
    r.lastHp = object->getMaxHp();
    switch (rtnType) {
    case RT_SCOUT:
        // A scout is kept as an elite with a flag, so code that tests the type must look at the
        // flag to tell them apart.
        r.type = RT_ELITE;
        r.scout = true;
        break;
    case RT_SPAWNER:
        // A spawner starts out already searching along the path, with the hero counted as just
        // noticed and no start junction to return to (-1).
        r.state = AS_SEARCH;
        r.type = RT_FOLLOWPATH;
        r.bodySeen = true;
        r.lastSeenTimer = 0;
        r.startJunction = -1;
        r.searchAnimPlayed = true;
        break;
    case RT_CAMP:
    case RT_CAMP_CROUCH:
    case RT_CAMP_LYING_DOWN:
        // The three camp types follow one another in the enum, so the difference gives 0 for
        // RT_CAMP, 1 for crouching and 2 for lying down.
        r.campStance = rtnType - RT_CAMP;
        r.type = RT_CAMP;
        break;
    default:
        break;
    }
    // Known from the registration on, not only from the first AI frame: the
    // character memory restores moods before the AI has run.
    object->setRoutineId(static_cast<int>(_routine.size()));
    _routine.push_back(r);
}

void AIManager::addDoor(object::Door* door)
{
    if (door)
        _door.push_back(door);
}

const Routine* AIManager::findRoutine(int id) const
{
    if (id < 0 || id >= static_cast<int>(_routine.size()))
        return nullptr;
    return &_routine[id];
}

// Guards the per-routine methods: unlike findRoutine, it logs the failed operation's name.
bool AIManager::known(int i, const char* operation) const
{
    if (findRoutine(i))
        return true;
    log(std::string("AIManager::") + operation + "() -> no routine " + std::to_string(i), true);
    return false;
}

Routine AIManager::getRoutine(int id) const
{
    if (const Routine* r = findRoutine(id))
        return *r;
    log("AIManager::getRoutine() -> no routine " + std::to_string(id), true);
    return Routine();
}

Routine* AIManager::getPointerToRoutine(int id)
{
    if (findRoutine(id))
        return &_routine[id];
    log("AIManager::getPointerToRoutine() -> no routine " + std::to_string(id), true);
    return nullptr;
}

bool AIManager::getShots() const
{
    for (const Routine& r : _routine)
        if (r.npc && r.npc->shot())
            return true;
    return false;
}

float AIManager::frameTime() const
{
    return _zarvel->getDeltaTime();
}

void AIManager::draw()
{
    if (_alarm > 0) {
        _alarm -= frameTime();
        // Stops at exactly 0, because a negative alarm means that none was raised: 10 ms left
        // minus a 16 ms frame gives 0, not -6.
        if (_alarm < 0)
            _alarm = 0;
    }

    const f32 now = static_cast<f32>(_device->getTimer()->getTime());
    // Seconds from the device timer, unlike frameTime(), which the timers here count in ms: 1000
    // to 1016 gives 0.016.
    _dTime = (now - _time) * 0.001f;
    _time = now;

    _playerSeen = false;

    for (int i = 0; i < static_cast<int>(_routine.size()); ++i) {
        object::NPC* npc = _routine[i].npc;
        if (npc && npc->getActive() && npc->getAi() && !npc->getKilled() && !npc->getStunned()) {
            npc->setRoutineId(i);
            // Depends on the enum order: types up to and including RT_HUMAN, the follower among
            // them, take the creature path, and RT_ASLEEP onwards the human one.
            if (_routine[i].type <= RT_HUMAN)
                monsterAI(i);
            else
                humanAI(i);
            // Stored after the routine has run, so that the next frame can tell a loss of health
            // since this one.
            _routine[i].lastHp = npc->getHp();
        } else {
            _routine[i].playerVisible = 0;
        }
    }
}

void AIManager::humanAI(int i)
{
    if (!known(i, "humanAI"))
        return;
    Routine& r = _routine[i];
    object::NPC* npc = r.npc;
    scene::ISceneNode* hero = _player ? _player->getNode() : nullptr;

    r.playerVisible = isPlayerVisible(i);
    r.playerAudible = isPlayerAudible(i);
    handle_doors(i);
    handle_npc(i);

    if ((r.playerVisible > 0 || r.playerAudible > 0) && hero) {
        r.lastPlayerPosition = hero->getPosition();
        // The faintest sound without sight updates the hero's last known position but does not
        // restart the timer.
        if (!(r.playerAudible == 1 && r.playerVisible == 0))
            r.lastSeenTimer = 0;
        // An explosion draws attention to itself, so its position replaces the hero's set just
        // above.
        if (r.playerAudible == 5 && _scene) {
            r.lastPlayerPosition = _scene->getExplosionPosition();
            r.lastSeenTimer = 0;
        }
    }
    // Added after the resets, so a character that notices the hero now ends the frame at one
    // frame's time, not at 0.
    r.lastSeenTimer += frameTime();

    if (r.wait != 0) {
        if (((r.playerVisible > 0 || r.playerAudible > 1) && r.state > AS_NORMAL) ||
            r.heardSomething)
            npc->faceVector(r.lastPlayerPosition);
        r.wait -= frameTime();
        if (r.wait < 0)
            r.wait = 0;
        // A clear sighting cuts the pause short, but the routine still resumes only on the next
        // frame because of the return below.
        if (r.reactWhileWaiting && r.playerVisible == 2)
            r.wait = 0;
        if (npc->getStatus() != OS_ATTACK_NOLEGS)
            npc->setStatus(OS_STAND);
        return;
    }

    if (npc->getStatus() == OS_ATTACK_NOLEGS)
        r.type = RT_CAMP;
    // Applied again each frame, so a state set elsewhere does not outlast the wound.
    if (npc->getWounded(NBT_RIGHTARM)) {
        r.behavior = BH_NEUTRAL;
        r.state = AS_SCARED;
    }
    // Sight does not wake a sleeper; only a sound of level 3 or more does, and the type then
    // changes for good.
    if (r.type == RT_ASLEEP) {
        if (r.playerAudible <= 2)
            return;
        r.type = RT_STAND;
    }
    dispatchHuman(i);
}

void AIManager::monsterAI(int i)
{
    if (!known(i, "monsterAI"))
        return;
    Routine& r = _routine[i];
    scene::ISceneNode* hero = _player ? _player->getNode() : nullptr;

    r.playerVisible = isPlayerVisible(i);
    r.playerAudible = isPlayerAudible(i);
    handle_npc(i);
    if (r.type == RT_WRAITH)
        handle_doors(i);

    // Stricter than for humans: a glimpse or the faintest sound (level 1) leaves the last known
    // position alone.
    if ((r.playerVisible == 2 || r.playerAudible >= 2) && hero) {
        r.lastPlayerPosition = hero->getPosition();
        r.lastSeenTimer = 0;
    }
    r.lastSeenTimer += frameTime();

    if (r.wait != 0) {
        r.wait -= frameTime();
        if (r.wait < 0)
            r.wait = 0;
        r.npc->setStatus(OS_STAND);
        return;
    }
    dispatchMonster(i);
}

void AIManager::drawPath()
{
    video::SMaterial material;
    material.Lighting = false;
    _driver->setMaterial(material);
    _driver->setTransform(video::ETS_WORLD, core::IdentityMatrix);
    for (const Routine& r : _routine) {
        Path* path = pathOf(r);
        if (!path)
            continue;
        for (int id = 0; id < path->getSize(); ++id) {
            const Junction j = path->getJunction(id);
            // Draws a link from its lower id only, so a two-way link between 2 and 5 appears once,
            // while walking junction 2.
            for (int k = 0; k < j.numberWays && k < JUNCTION_LINK_COUNT; ++k)
                if (j.linked[k] > id)
                    _driver->draw3DLine(j.position, path->getJunction(j.linked[k]).position,
                                        video::SColor(255, 0, 0, 255));
        }
    }
}

Path* AIManager::pathOf(const Routine& r) const
{
    return r.path ? r.path : _gPath;
}

void AIManager::goTo(Routine& r, int c)
{
    r.lastJunction = r.junction;
    r.junction = c;
}

// The record stays in the list, so other ids do not shift; being inactive is what makes draw()
// pass it over.
void AIManager::leaveLevel(object::NPC* npc)
{
    npc->setActive(false);
    if (npc->getNode())
        npc->getNode()->setVisible(false);
    npc->removePlayerCollision();
}
