// The hero's camera: a follow camera that the mouse turns around him, an
// over-the-shoulder view while he aims (the mouse then turns him), a
// first-person or sight view, probes that pull the camera in front of walls,
// and the see-through look when it comes too close to him.
#include "player/player.h"

#include "core/game.h"
#include "core/gameconfig.h"
#include "core/zarvel.h"
#include "hud/hudmanager.h"
#include "player/weapon.h"
#include "scene/linehit.h"
#include "scene/scene.h"
#include "scene/scenehandler.h"

#include <algorithm>
#include <cmath>

using namespace irr;

namespace {

// Camera distances behind the pivot.
const float FOLLOW_DISTANCE = 128.0f;
const float SHOULDER_DISTANCE = 48.0f;
const float SIGHT_DISTANCE = 1.0f;
// Closer than this, the hero hides the view: he is drawn see-through.
const float SEE_THROUGH_DISTANCE = 32.0f;
// Nominal sideways shift of the pivot over a shoulder, and the shift under
// which the hero fills the view.
const int SHOULDER_OFFSET = PLAYER_SHOULDER_OFFSET;
const int SHOULDER_SEE_THROUGH = 18;
// The pivot above the hero's feet.
const float PIVOT_HEIGHT = 48.0f;

core::vector3df facing(float yaw)
{
    const float a = yaw * core::DEGTORAD;
    return core::vector3df(std::sin(a), 0.0f, std::cos(a));
}

float wrapYaw(float yaw)
{
    if (yaw < 0.0f)
        return 360.0f;
    if (yaw > 360.0f)
        return 0.0f;
    return yaw;
}

// Pulls the camera in along its line when a wall stands between it and the
// pivot, and lets it glide back out to `distance` once the way is clear.
// The positions are those of the last scene-graph update.
void probeDistance(scene::ICameraSceneNode* camera, scene::ISceneNode* pivot,
                   scene::ISceneCollisionManager* collisions, scene::ITriangleSelector* selector,
                   float distance, float e1, float e2, float dt)
{
    const core::vector3df s = pivot->getAbsolutePosition();
    const core::vector3df k = camera->getAbsolutePosition();
    const core::line3df a(s, k + (k - s).normalize() * e1);
    const core::line3df b(s, a.end + (a.end - s).normalize() * e2);
    core::vector3df position = camera->getPosition();
    core::vector3df point;
    if (lineHits(collisions, selector, a, &point)) {
        position.Z += point.getDistanceFrom(a.end);
        camera->setPosition(position);
    } else if (!lineHits(collisions, selector, b, &point) && position.Z > -distance) {
        position.Z -= std::max(1.0f, std::trunc(0.1f * dt));
        camera->setPosition(position);
    }
}

} // namespace

void Player::handle_camera()
{
    if (!_node || !_camera || !_camCntrNode)
        return;
    const float dt = _zarvel->getDeltaTime();
    HUDManager* hud = _game ? _game->getHUD() : nullptr;
    Scene* scene = _game && _game->getSceneHandler() ? _game->getSceneHandler()->getScene()
                                                     : nullptr;
    scene::ITriangleSelector* selector = scene ? scene->getCameraSelector() : nullptr;
    scene::ISceneCollisionManager* collisions = _smgr->getSceneCollisionManager();

    const Weapon* weapon = activeWeapon();
    const bool scoped = weapon && weapon->getAttribute("scope") != 0 && weapon->getHold();
    const bool aiming = _gState == STA_C_AIMING || _gState == STA_C_PAUSE_AIMING;
    const bool sightView = scoped || _firstPerson;
    const bool lying = _stance == STA_C_LYING_DOWN;
    const bool crouching = _stance == STA_C_CROUCHING;

    // 1. The pivot at his head; over a shoulder while he aims.
    core::vector3df pivot = _lastPosition + core::vector3df(0, PIVOT_HEIGHT, 0);
    if (aiming && sightView) {
        pivot.Y += lying ? -32.0f : crouching ? -8.0f : 8.0f;
    } else if (aiming) {
        pivot.Y += lying ? -16.0f : crouching ? 0.0f : 8.0f;
        pivot += facing(_node->getRotation().Y + 90.0f) * static_cast<float>(_camXOffset);
    }
    _camCntrNode->setPosition(pivot);
    if (hud && hud->getQuickMenu())
        _cursorPosition = core::position2d<float>(0.5f, 0.5f);

    // 2. The mouse, put back at the centre after each reading.
    float pitchInput = 0.0f;
    float yawInput = 0.0f;
    if (_cursorPosition.X != _cursorCenter.X || _cursorPosition.Y != _cursorCenter.Y) {
        // Slower through a stronger sight.
        float k = 1.0f;
        if (aiming && scoped && hud)
            k = 1.0f / static_cast<float>(std::max(1, hud->getZoomLevel() / 2));
        pitchInput = (_cursorPosition.Y - 0.5f) * _config->mousespeed * 100.0f * k;
        if (_config->invertYAxis != 0)
            pitchInput = -pitchInput;
        yawInput = (_cursorPosition.X - 0.5f) * _config->mousespeed * 100.0f * k;
        _device->getCursorControl()->setPosition(_cursorCenter.X, _cursorCenter.Y);
    }
    const float pitchStep = pitchInput * 100.0f * _dTime;
    const float yawStep = yawInput * 100.0f * _dTime;
    const bool heroCamera = _smgr->getActiveCamera() == _camera;

    if (aiming) {
        // 3a. He turns to where the camera looked, and the camera closes in.
        if (_lastGState != STA_C_AIMING && _lastGState != STA_C_PAUSE_AIMING) {
            _node->setVisible(true);
            core::vector3df heroRotation = _node->getRotation();
            heroRotation.Y = _camCntrNode->getRotation().Y;
            _node->setRotation(heroRotation);
            _camera->setParent(_camCntrNode);
            _camera->setPosition(core::vector3df(0, 0, -SHOULDER_DISTANCE));
        }
        if (_camXOffset < -SHOULDER_OFFSET || _camXOffset > SHOULDER_OFFSET)
            _camXOffset = _leftStance ? -SHOULDER_OFFSET : SHOULDER_OFFSET;

        core::vector3df rotation = _camCntrNode->getRotation();
        rotation.Y = _node->getRotation().Y;
        float low = -70.0f;
        float high = 70.0f;
        if (lying) {
            low = sightView ? -50.0f : -10.0f;
            high = sightView ? 50.0f : 20.0f;
        }
        rotation.X = core::clamp(rotation.X + pitchStep, low, high);
        _camCntrNode->setRotation(rotation);

        // The mouse turns him; the pivot follows him next frame.
        core::vector3df heroRotation = _node->getRotation();
        heroRotation.Y = wrapYaw(heroRotation.Y + yawStep);
        _node->setRotation(heroRotation);

        _camera->setTarget(_camCntrNode->getPosition());
        if (sightView) {
            _camera->setPosition(core::vector3df(0, 0, -SIGHT_DISTANCE));
            return;
        }
        probeDistance(_camera, _camCntrNode, collisions, selector, SHOULDER_DISTANCE, 1.0f, 1.0f,
                      dt);

        // The shoulder comes in before a wall at his side, and glides back
        // out once there is room.
        const core::vector3df side = facing(_node->getRotation().Y + 90.0f);
        const core::vector3df origin = _camCntrNode->getAbsolutePosition();
        const float reachC = static_cast<float>(_camXOffset + (_leftStance ? -10 : 10));
        const float reachD = static_cast<float>(_camXOffset + (_leftStance ? -30 : 30));
        const core::line3df c(origin, origin + side * reachC);
        const core::line3df d(origin, origin + side * reachD);
        core::vector3df point;
        if (lineHits(collisions, selector, c, &point)) {
            const int depth = static_cast<int>(point.getDistanceFrom(c.end));
            _camXOffset += _leftStance ? depth : -depth;
        } else if (!lineHits(collisions, selector, d, &point)) {
            const int glide = std::max(1, static_cast<int>(0.2f * dt));
            if (!_leftStance && _camXOffset < SHOULDER_OFFSET)
                _camXOffset += glide;
            else if (_leftStance && _camXOffset > -SHOULDER_OFFSET)
                _camXOffset -= glide;
        }

        const bool close = _camera->getPosition().Z > -SEE_THROUGH_DISTANCE ||
                           (!_leftStance && _camXOffset < SHOULDER_SEE_THROUGH) ||
                           (_leftStance && _camXOffset > -SHOULDER_SEE_THROUGH);
        if (!close)
            _transparent = false;
        else if (heroCamera)
            _transparent = true;
        return;
    }

    // 3b. Back from the aim (not from a pause in it): the follow distance,
    // looking where he faces.
    if (_lastGState == STA_C_AIMING) {
        _node->setVisible(true);
        _camCntrNode->setRotation(
            core::vector3df(0, _node->getRotation().Y, _camCntrNode->getRotation().Z));
        _camera->setParent(_camCntrNode);
        _camera->setPosition(core::vector3df(0, 0, -FOLLOW_DISTANCE));
    }
    // The mouse turns the camera around him, not him.
    const core::vector3df rotation = _camCntrNode->getRotation();
    const float pitch = core::clamp(rotation.X + pitchStep, -50.0f, 70.0f);
    const float yaw = wrapYaw(rotation.Y + yawStep);
    _camCntrNode->setRotation(core::vector3df(pitch, yaw, rotation.Z));
    _camera->setTarget(_camCntrNode->getPosition());
    probeDistance(_camera, _camCntrNode, collisions, selector, FOLLOW_DISTANCE, 10.0f, 5.0f, dt);

    if (_camera->getPosition().Z <= -SEE_THROUGH_DISTANCE)
        _transparent = false;
    else if (heroCamera)
        _transparent = true;
}
