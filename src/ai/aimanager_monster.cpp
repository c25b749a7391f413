// The creatures' routines. Each decides once per frame what its creature is
// doing: it sets the status, walks or runs the creature along the junction
// network or straight at the hero, and keeps the little memory of the chase
// that the record holds. The creature's own draw plays the status.
#include "ai/aimanager.h"

#include "ai/object_npc.h"
#include "player/player.h"

using namespace irr;

namespace {

// Junction search from the creature itself.
const core::vector3df OWN_POSITION(0, -2, 0);
// Within this of the last known position the chase has arrived.
const f32 ARRIVED = 128;

} // namespace

void AIManager::dispatchMonster(int i)
{
    switch (_routine[i].type) {
    case RT_ARACNEA: aracneaAI(i); break;
    case RT_IARGATRICE: iargatriceAI(i); break;
    case RT_PHULRA: phulraAI(i); break;
    case RT_SOUL: soulAI(i); break;
    case RT_TRAI: traiAI(i); break;
    case RT_WRAITH: wraithAI(i); break;
    case RT_FOLLOWER: followerAI(i); break;
    default: break;
    }
}

bool AIManager::creatureMayGo(int i, const char* operation)
{
    if (!known(i, operation))
        return false;
    Routine& r = _routine[i];
    // A creature registered after this one is in its way: it stands for the
    // frame, and the later one goes on.
    if (r.blocked) {
        r.npc->setStatus(OS_STAND);
        return false;
    }
    return true;
}

f32 AIManager::distanceTo(const Routine& r, core::vector3df point)
{
    scene::ISceneNode* body = r.npc ? r.npc->getNode() : nullptr;
    return body ? body->getPosition().getDistanceFrom(point) : 0;
}

bool AIManager::aracneaAI(int i)
{
    if (!creatureMayGo(i, "aracneaAI"))
        return false;
    Routine& r = _routine[i];
    object::NPC* npc = r.npc;
    if (r.playerVisible != 0) {
        if (r.distFrmPlayer <= 127) {
            npc->setStatus(OS_ATTACK);
        } else if (r.distFrmPlayer <= 191) {
            getNearestJunction(i, true, OWN_POSITION, true);
            npc->moveTo(r.lastPlayerPosition, 150);
            npc->setStatus(OS_MOVE_FORWARD);
        } else {
            if (r.savedPath.empty())
                findPathTo(i, r.lastPlayerPosition, -1);
            if (followSavedPath(i, 150))
                npc->setStatus(OS_MOVE_FORWARD);
        }
    } else if (r.lastSeenTimer >= 5000) {
        npc->setStatus(OS_STAND);
    } else if (!r.savedPath.empty()) {
        if (followSavedPath(i, 150))
            npc->setStatus(OS_MOVE_FORWARD);
    } else if (distanceTo(r, r.lastPlayerPosition) > ARRIVED || r.lastSeenTimer < 500) {
        findPathTo(i, r.lastPlayerPosition, -1);
    } else {
        npc->setStatus(OS_STAND);
    }
    return true;
}

bool AIManager::iargatriceAI(int i)
{
    if (!creatureMayGo(i, "iargatriceAI"))
        return false;
    Routine& r = _routine[i];
    object::NPC* npc = r.npc;
    if (r.playerVisible != 0) {
        // The alert plays once per chase, at the first sight.
        if (r.var[0] == 0) {
            npc->setStatus(OS_ANIMATE);
            npc->animate(70, 103, 15, false);
            r.var[0] = 1;
            return false;
        }
        if (r.distFrmPlayer <= 95) {
            npc->setStatus(OS_ATTACK);
        } else if (r.distFrmPlayer <= 192) {
            getNearestJunction(i, true, OWN_POSITION, true);
            npc->moveTo(r.lastPlayerPosition, 250);
            npc->setStatus(OS_RUN);
        } else {
            if (r.savedPath.empty())
                findPathTo(i, r.lastPlayerPosition, -1);
            if (followSavedPath(i, 225))
                npc->setStatus(OS_RUN);
        }
    } else if (r.lastSeenTimer < 5000) {
        if (!r.savedPath.empty()) {
            if (followSavedPath(i, 210))
                npc->setStatus(OS_RUN);
        } else if (distanceTo(r, r.lastPlayerPosition) > ARRIVED) {
            findPathTo(i, r.lastPlayerPosition, -1);
        } else {
            npc->setStatus(OS_STAND);
        }
    } else if (r.lastSeenTimer < 10000) {
        if (r.savedPath.empty())
            findPathTo(i, r.lastPlayerPosition, -1);
        followSavedPath(i, 45);
    } else {
        followPath(i, 45);
        r.var[0] = 0;
    }
    return true;
}

bool AIManager::phulraAI(int i)
{
    if (!known(i, "phulraAI"))
        return false;
    Routine& r = _routine[i];
    if (r.lastSeenTimer < 5000)
        r.npc->setStatus(OS_ATTACK);
    else if (r.npc->getStatus() == OS_ATTACK)
        r.npc->setStatus(OS_STAND);
    return true;
}

bool AIManager::soulAI(int i)
{
    if (!creatureMayGo(i, "soulAI"))
        return false;
    Routine& r = _routine[i];
    object::NPC* npc = r.npc;
    if (r.playerVisible != 0) {
        npc->setStatus(OS_ATTACK);
        r.savedPath.clear();
        return true;
    }
    if (r.lastSeenTimer >= 15000) {
        followPath(i, 65);
        return true;
    }
    if (!r.savedPath.empty())
        followSavedPath(i, 85);
    else if (distanceTo(r, r.lastPlayerPosition) > ARRIVED)
        findPathTo(i, r.lastPlayerPosition, -1);
    else
        r.lastSeenTimer = 15000; // gives up at the last known position
    if (r.playerAudible >= 2)
        findPathTo(i, heroPosition(), -1);
    return true;
}

bool AIManager::traiAI(int i)
{
    if (!known(i, "traiAI"))
        return false;
    Routine& r = _routine[i];
    r.npc->setStatus(r.lastSeenTimer < 5000 ? OS_ATTACK : OS_STAND);
    return true;
}

bool AIManager::wraithAI(int i)
{
    if (!creatureMayGo(i, "wraithAI"))
        return false;
    Routine& r = _routine[i];
    object::NPC* npc = r.npc;
    // Close enough, the wraith strikes whether it sees the hero or not.
    if (r.distFrmPlayer <= 127) {
        npc->setStatus(OS_ATTACK);
        r.savedPath.clear();
        return true;
    }
    if (npc->getStatus() == OS_ATTACK) {
        if (r.distFrmPlayer > 192)
            npc->setStatus(OS_STAND);
        return true;
    }
    if (r.lastSeenTimer >= 15000) {
        npc->setStatus(OS_STAND);
        return true;
    }
    if (!r.savedPath.empty()) {
        followSavedPath(i, 120);
    } else if (distanceTo(r, r.lastPlayerPosition) > ARRIVED || r.lastSeenTimer < 500) {
        findPathTo(i, r.lastPlayerPosition, -1);
        npc->faceVector(r.lastPlayerPosition);
    } else {
        npc->faceVector(r.lastPlayerPosition);
        // At the last known position it gives up 2000 ms later.
        if (r.lastSeenTimer < 13000)
            r.lastSeenTimer = 13000;
    }
    if (r.playerAudible >= 2)
        findPathTo(i, heroPosition(), -1);
    return true;
}
