/*
 * Draws the marker of a teleport target and moves the hero there in timed phases. In each frame
 * draw() checks that the power is selected, projects the target, fades its marker by distance and
 * claims the scene-wide selection if it is centred and still free. Using the power on the selected
 * target sets _phase to 1, and runPhase() then carries the jump through widening, suspended
 * collisions, the move, restored collisions and narrowing. The phases rely on their order, as the
 * hero may only be moved while his collisions are suspended.
 */
#include "objects/object_teleporttarget.h"

#include "core/csound.h"
#include "core/game.h"
#include "core/progressmanager.h"
#include "core/sceneshared.h"
#include "core/zarvel.h"
#include "hud/hudmanager.h"
#include "player/inventory.h"
#include "player/player.h"

#include <algorithm>
#include <cmath>

namespace object {


namespace {

const irr::core::vector3df NO_ARRIVAL(0, -10000, 0);
// The marker fades in and out by this much per ms, up to MAX_ALPHA.
const float ALPHA_RATE = 0.5f;
const float MAX_ALPHA = 192.0f;
// Half the side of the central aiming square, in pixels.
const int CENTRE_REACH = 127;
// How long the view widens before the jump and narrows after it (ms).
const float WIDEN_TIME = 500.0f;
const int TELEPORT_COST = 100;
// The hero's collision animators are made with this translation.
const irr::core::vector3df HERO_TRANSLATION(0, -32, 0);
// Puts the collision ellipsoid far away from the hero's node, so that the level cannot stop him on
// the way.
const irr::core::vector3df SUSPENDED_TRANSLATION(0, -10000, 0);
const irr::core::vector3df HERO_GRAVITY(0, -10, 0);
const float PI = 3.1415927f;
const char* const TELEPORT_SOUND = "teleportsound.wav";
const char* const TELEPORT_SOUND_KEY = "TeleportTarget teleportsound.wav";

} // namespace

// The inventory is fetched once, here; without a game it stays null and draw() does nothing.
TeleportTarget::TeleportTarget(Zarvel* zarvel)
    : Object(zarvel), _inv(zarvel->getGame() ? zarvel->getGame()->getInventory() : nullptr),
      _position(0, 0, 0), _tPosition(0, 0, 0), _phase(0), _activeTarget(false), _minDist(128),
      _maxDist(1024), _alpha(0)
{
}

void TeleportTarget::load(irr::core::vector3df position, float minDist, float maxDist,
                          irr::core::vector3df tPosition)
{
    _position = position;
    _tPosition = tPosition.equals(NO_ARRIVAL, 0.000001f) ? position : tPosition;
    _minDist = minDist;
    _maxDist = maxDist;
    // The first target to load adds the shared sound; later ones find it under the same key.
    if (!teleportSound())
        sceneShared().addSound(TELEPORT_SOUND_KEY, TELEPORT_SOUND)->setVolume(0.75f);
}

CSound* TeleportTarget::teleportSound() const
{
    return sceneShared().sound(TELEPORT_SOUND_KEY);
}

void TeleportTarget::draw()
{
    // Read before anything else, since both the marker's fade and runPhase() count with it.
    _dTime = _zarvel->getDeltaTime();
    // runPhase() is called at the end of draw(), so a jump advances only in frames that pass this
    // test.
    if (!_active || _killed || !_inv || !_player || _inv->getActivePower() != PWR_TELEPORT) {
        _alpha = 0;
        return;
    }

    irr::scene::ICameraSceneNode* camera = _smgr->getActiveCamera();
    const irr::core::dimension2du screen = _driver->getScreenSize();
    irr::core::position2di point(-1, -1);
    if (camera)
        point = _smgr->getSceneCollisionManager()->getScreenCoordinatesFrom3DPosition(
            _position + irr::core::vector3df(0, 16, 0), camera);
    const int width = static_cast<int>(screen.Width);
    const int height = static_cast<int>(screen.Height);
    // Without a camera there is no screen point.
    if (!camera || point.X < 0 || point.X > width || point.Y < 0 || point.Y > height)
        _alpha = 0;
    // On a 1280 by 720 screen the aim point must lie within X 513 to 767 and Y 233 to 487.
    const bool centred = camera && std::abs(point.X - width / 2) <= CENTRE_REACH &&
                         std::abs(point.Y - height / 2) <= CENTRE_REACH;

    Game* game = _zarvel->getGame();
    HUDManager* hud = game->getHUD();
    const float d = _player->getNode()->getPosition().getDistanceFrom(_position);
    // Both limits are exclusive. A marker at full strength needs 192 / 0.5 = 384 ms to fade out.
    if (d <= _minDist || d >= _maxDist) {
        if (_alpha != 0) {
            _alpha = std::max(0.0f, _alpha - ALPHA_RATE * _dTime);
            if (hud)
                hud->addTeleportTargetEntry(point, false, static_cast<int>(_alpha));
        }
    } else {
        // The flag is shared by the targets, so the first centred one to be drawn takes it and
        // those after it become inactive.
        SceneShared& shared = sceneShared();
        if (centred && !shared.getTeleportTargetSelected()) {
            _activeTarget = true;
            shared.setTeleportTargetSelected(true);
        } else {
            _activeTarget = false;
        }
        if (_inv->getUsedPower() == PWR_NONE) {
            _alpha = std::min(MAX_ALPHA, _alpha + ALPHA_RATE * _dTime);
            if (hud)
                hud->addTeleportTargetEntry(point, _activeTarget, static_cast<int>(_alpha));
        } else {
            _alpha = 0;
        }
        // Requiring phase 0 keeps held input from starting the jump again while it runs.
        if (_activeTarget && _phase == 0 && _player->getState(STA_USE_POWER)) {
            if (CSound* sound = teleportSound())
                sound->play(false, CSOUND_LOOP);
            _phase = 1;
        }
    }

    // Stands outside the range test because the jump itself can carry the hero out of range, and
    // the remaining phases must still run.
    runPhase();
}

void TeleportTarget::setFOV(float fov)
{
    if (irr::scene::ICameraSceneNode* camera = _smgr->getActiveCamera())
        camera->setFOV(fov);
}

void TeleportTarget::setHeroCollisions(irr::core::vector3df translation,
                                       irr::core::vector3df gravity)
{
    for (irr::scene::ISceneNodeAnimator* a : *_player->getCollisionObjects()) {
        if (a && a->getType() == irr::scene::ESNAT_COLLISION_RESPONSE)
            static_cast<irr::scene::ISceneNodeAnimatorCollisionResponse*>(a)
                ->setEllipsoidTranslation(translation);
    }
    if (irr::scene::ISceneNodeAnimatorCollisionResponse* scene = _player->getSceneCollisionAnimator()) {
        scene->setEllipsoidTranslation(translation);
        scene->setGravity(gravity);
    }
}

void TeleportTarget::runPhase()
{
    Game* game = _zarvel->getGame();
    switch (_phase) {
    case 1:
        // The view goes from pi / 2.5 (72 degrees) at 0 ms over pi / 1.8 (100 degrees) at 250 ms
        // to pi / 1.1 (about 164 degrees) at 500 ms.
        _uTime += _dTime;
        // A frame longer than the whole widening would turn the view over
        // (or divide by zero): the widening stops at its end value.
        setFOV(PI / (2.5f - 1.4f * std::min(_uTime, WIDEN_TIME) / WIDEN_TIME));
        _inv->setUsePower(true);
        if (_uTime >= WIDEN_TIME) {
            _uTime = 0;
            _phase = 2;
        }
        break;
    case 2:
        // Irrlicht's collision response treats a change of position as movement to be swept
        // against the level. Suspending it a frame ahead keeps walls from catching the hero, and
        // zero gravity keeps him from dropping meanwhile.
        setHeroCollisions(SUSPENDED_TRANSLATION, irr::core::vector3df(0, 0, 0));
        if (HUDManager* hud = game->getHUD()) {
            hud->setFaderColor(irr::video::SColor(0x00FFFFFF));
            hud->fadeIn(200, false);
        }
        _phase = 3;
        break;
    case 3: {
        irr::core::vector3df arrival = _tPosition;
        if (_player->getIsFalling())
            arrival += irr::core::vector3df(16, 16, 16);
        _player->getNode()->setPosition(arrival);
        _phase = 4;
        break;
    }
    case 4:
        // Restored a frame after the move, not together with it, so that the animators run once
        // with the hero at his new place before they collide again.
        setHeroCollisions(HERO_TRANSLATION, HERO_GRAVITY);
        _phase = 5;
        break;
    case 5:
        _uTime += _dTime;
        // Runs the widening backwards: pi / 1.1 at 0 ms, pi / 2.5 at 500 ms.
        setFOV(PI / (1.1f + 1.4f * _uTime / WIDEN_TIME));
        if (_uTime >= WIDEN_TIME) {
            // The points are taken only when the jump is complete; returning to phase 0 then
            // allows the next one.
            if (ProgressManager* pmgr = game->getProgressManager())
                pmgr->remPoints(TELEPORT_COST);
            _inv->setUsePower(false);
            _uTime = 0;
            _phase = 0;
        }
        break;
    default: break;
    }
}

} // namespace object
