// How well each character sees and hears the hero, and whether it sees a
// point.
#include "ai/aimanager.h"

#include "ai/npcrules.h"
#include "ai/object_npc.h"
#include "core/game.h"
#include "core/saturating.h"
#include "core/gameconfig.h"
#include "core/zarvel.h"
#include "objects/object_door.h"
#include "player/inventory.h"
#include "player/player.h"
#include "scene/scene.h"
#include "scene/scenehandler.h"

#include <cstring>

using namespace irr;

namespace {

// Added to the feet position at the character's end of a sight line.
const core::vector3df EYE(0, 50, 0);
const core::vector3df EAR(0, 32, 0);

// The hero's stance as the sight rule counts it: 0 upright, 1 crouching or
// against a wall, 2 lying down.
int sightStance(int stance, int gState)
{
    // Tested first, so a hero lying down beside a wall still counts as lying.
    if (stance == STA_C_LYING_DOWN)
        return 2;
    return stance == STA_C_CROUCHING || gState == STA_C_WALLING ? 1 : 0;
}

} // namespace

// True when something stands in the way. The map is tested first and the doors only on request:
// sight passes true, hearing and the junction searches pass false. Without a map selector the map
// blocks nothing.
bool AIManager::blocked(const core::line3df& segment, bool doors) const
{
    scene::ISceneCollisionManager* collision = _smgr->getSceneCollisionManager();
    core::vector3df point;
    core::triangle3df triangle;
    scene::ISceneNode* hit = nullptr;
    if (_mapSelector && collision->getCollisionPoint(segment, _mapSelector, point, triangle, hit))
        return true;
    if (!doors)
        return false;
    for (object::Door* door : _door) {
        // The door's own selector, made once with it: its triangles follow
        // the door where it stands now.
        scene::ITriangleSelector* selector = door ? door->getSelector() : nullptr;
        if (selector && collision->getCollisionPoint(segment, selector, point, triangle, hit))
            return true;
    }
    return false;
}

// Returns 2 for seen, 1 for glimpsed and 0 for unseen. The cheap conditions come first and the
// collision test last, as it may have to go through the map and every door.
int AIManager::isPlayerVisible(int i)
{
    if (!known(i, "isPlayerVisible"))
        return 0;
    Routine& r = _routine[i];
    scene::ISceneNode* body = r.npc ? r.npc->getNode() : nullptr;
    scene::ISceneNode* hero = _player ? _player->getNode() : nullptr;
    if (!body || !hero)
        return 0;
    if (_inv && _inv->getUsedPower() == PWR_INVISIBLE)
        return 0;

    // The snowman outfit fools a guard in the snow who has not seen him for
    // a while, as long as he keeps still and does not aim.
    if (_inv && _inv->getOutfit() == OF_SNOWMAN && _scene && _scene->getSkybox() &&
        r.lastSeenTimer > 1000) {
        Game* game = _zarvel->getGame();
        SceneHandler* handler = game ? game->getSceneHandler() : nullptr;
        if (handler && std::strstr(handler->getSceneId(), "tei_") && _player->getState(STA_STAND) &&
            _player->getGState() != STA_C_AIMING)
            return 0;
    }

    const core::vector3df eye = body->getPosition() + EYE;
    const int stance = _player->getStance();
    core::vector3df target = hero->getPosition();
    // The aim point follows the stance, so low cover can hide a crouching or lying hero and still
    // show an upright one.
    target.Y += stance == STA_C_LYING_DOWN ? 16 : stance == STA_C_CROUCHING ? 24 : 50;

    const f32 d = eye.getDistanceFrom(target);
    // Written before the cone, light and wall tests, so the routines also know the distance to a
    // hero they cannot see. The returns above leave the former value.
    r.distFrmPlayer = saturatingInt(d);

    // Without cone vision a character sees all round. The yaw difference may pass a full turn:
    // facing 350 with the hero at 10 gives 340, which the cone test accepts as 20 degrees off.
    if (r.npc->getConeVision() &&
        !npcrules::inSightCone(body->getRotation().Y - npcrules::yawTo(eye, target)))
        return 0;

    const int sightKind = sightStance(stance, _player->getGState());
    const bool keen = r.type == RT_CAMP || r.state == AS_ALERT || r.scout;
    // With light 15 and a crouching hero the base is (15 + 5) * 0.6 = 12, so he is seen up to 72
    // and glimpsed up to 120. A keen character has 18, hence 108 and 180: at distance 100 the
    // level rises from 1 to 2.
    const f32 base = npcrules::sightBase(r.npc->getNocturnalVision(), _player->getLightFactor(),
                                         sightKind, keen);
    const int level = npcrules::sightLevel(d, base, stance == STA_C_NORMAL);
    if (level == 0)
        return 0;
    if (blocked(core::line3df(eye, target), true))
        return 0;

    // The line is drawn only after every test has passed, so in debug mode it shows who sees the
    // hero at this moment, coloured by state.
    if (_zarvel->getConfig()->debug) {
        video::SColor colour;
        bool draw = true;
        switch (r.state) {
        case AS_NORMAL:
            colour = video::SColor(255, 0, 255, 0);
            break;
        case AS_SEARCH:
            colour = video::SColor(255, 255, 100, 0);
            break;
        case AS_ALERT:
            colour = video::SColor(255, 255, 0, 0);
            break;
        case AS_SCARED:
            colour = video::SColor(255, 128, 128, 255);
            break;
        default:
            draw = false;
        }
        if (draw) {
            video::SMaterial plain;
            plain.Lighting = false;
            _driver->setMaterial(plain);
            // Both ends are world coordinates, so the transform left by the node drawn before must
            // not apply to them.
            _driver->setTransform(video::ETS_WORLD, core::IdentityMatrix);
            _driver->draw3DLine(eye, target, colour);
        }
    }
    return level;
}

int AIManager::isPlayerAudible(int i)
{
    if (!known(i, "isPlayerAudible"))
        return 0;
    Routine& r = _routine[i];
    scene::ISceneNode* body = r.npc ? r.npc->getNode() : nullptr;
    scene::ISceneNode* hero = _player ? _player->getNode() : nullptr;
    // The position (0, -10000, 0) stands for no explosion. Any other gives the highest level,
    // whatever the distance, even when the hero has no node.
    if (_scene && !_scene->getExplosionPosition().equals(core::vector3df(0, -10000, 0), 0.000001f))
        return 5;
    if (!body || !hero)
        return 0;

    const core::vector3df ear = body->getPosition() + EAR;
    const core::vector3df source = hero->getPosition() + EAR;
    const f32 d = ear.getDistanceFrom(source);
    const int n = _player->getNoiseFactor();
    if (n < 1 || n > 5)
        return 0;
    // A gunshot carries through walls; only the bands of quieter noises
    // need the line test.
    if (n == 5 || npcrules::hearingLevel(n, d, true) == 0)
        return npcrules::hearingLevel(n, d, true);
    // Noise 3 at distance 100 gives 2 with or without a wall; at 150 a wall lowers it to 1, and at
    // 200 to 0. Closed doors do not muffle, since only the map is tested.
    return npcrules::hearingLevel(n, d, !blocked(core::line3df(ear, source), false));
}

// Unlike the test for the hero, this has no limit of distance or light and applies the cone to
// every character. `v` is a point at foot height: it is raised as the eye is, and doors block the
// view.
bool AIManager::isVectorVisible(int i, core::vector3df v)
{
    if (!known(i, "isVectorVisible"))
        return false;
    Routine& r = _routine[i];
    scene::ISceneNode* body = r.npc ? r.npc->getNode() : nullptr;
    if (!body)
        return false;
    const core::vector3df eye = body->getPosition() + EYE;
    const core::vector3df target = v + EYE;
    if (!npcrules::inSightCone(body->getRotation().Y - npcrules::yawTo(eye, target)))
        return false;
    return !blocked(core::line3df(eye, target), true);
}
