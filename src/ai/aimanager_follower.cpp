// The companion's routine: he follows the hero at his distance, walking
// or running, cowers while the hero aims, turns see-through in the way of
// the camera and is put back at the hero's side when left far behind.
#include "ai/aimanager.h"

#include "ai/object_follower.h"
#include "player/player.h"

using namespace irr;

namespace {

// Closer than this to the hero, or to the camera, the companion is drawn
// see-through.
const int FOLLOWER_SEE_THROUGH_HERO = 31;
const f32 FOLLOWER_SEE_THROUGH_CAMERA = 64;
// A companion whose chest is this close to the camera's line of sight to
// the hero, between the two, hides the hero: his body is about this wide.
const f32 FOLLOWER_SIGHT_LINE_REACH = 24;
const core::vector3df FOLLOWER_CHEST(0, 32, 0);

// True when `point` lies within `reach` of the segment from `from` to `to`,
// strictly between its ends.
bool besideSegment(const core::vector3df& from, const core::vector3df& to,
                   const core::vector3df& point, f32 reach)
{
    const core::vector3df along = to - from;
    const f32 length2 = along.getLengthSQ();
    if (length2 <= 0)
        return false;
    const f32 t = (point - from).dotProduct(along) / length2;
    if (t <= 0 || t >= 1)
        return false;
    return (from + along * t).getDistanceFrom(point) < reach;
}

} // namespace

void AIManager::followerAI(int i)
{
    if (!known(i, "followerAI"))
        return;
    Routine& r = _routine[i];
    auto* follower = dynamic_cast<object::Follower*>(r.npc);
    if (!follower || !follower->getNode() || !_player || !_player->getNode())
        return;
    const float D = follower->getDist();
    const float d = static_cast<float>(r.distFrmPlayer);

    if (_player->getGState() == STA_C_AIMING && _player->getCanKill()) {
        follower->setStatus(OS_SCARED);
    } else {
        switch (follower->getStatus()) {
        case OS_MOVE_FORWARD:
            follower->moveTo(r.lastPlayerPosition, 98);
            if (d < D)
                follower->setStatus(OS_STAND);
            else if (d > 2 * D)
                follower->setStatus(OS_RUN);
            break;
        case OS_STAND:
            if (d > 1.25f * D)
                follower->setStatus(OS_MOVE_FORWARD);
            break;
        case OS_SCARED: follower->setStatus(OS_STAND); break;
        case OS_RUN:
            follower->moveTo(r.lastPlayerPosition, 198);
            follower->setStatus(OS_RUN);
            if (d < D)
                follower->setStatus(OS_STAND);
            break;
        default: break;
        }
    }

    if (r.distFrmPlayer <= FOLLOWER_SEE_THROUGH_HERO) {
        follower->setTransparent(true);
    } else {
        scene::ISceneNode* camera = _player->getCameraNode();
        scene::ISceneNode* pivot = _player->getCameraCenterNode();
        const core::vector3df chest = follower->getNode()->getPosition() + FOLLOWER_CHEST;
        bool inTheWay = false;
        if (camera) {
            const core::vector3df eye = camera->getAbsolutePosition();
            // Near the camera, or standing in its line to the hero, who
            // follows him close: either way the hero is hidden.
            inTheWay = eye.getDistanceFrom(chest) < FOLLOWER_SEE_THROUGH_CAMERA ||
                       (pivot && besideSegment(eye, pivot->getAbsolutePosition(), chest,
                                               FOLLOWER_SIGHT_LINE_REACH));
        }
        follower->setTransparent(inTheWay);
    }

    if (d > 4 * D) {
        follower->removeSceneCollision();
        follower->getNode()->setPosition(_player->getNode()->getPosition());
        follower->addSceneCollision();
    }
}
