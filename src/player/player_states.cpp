// The hero's per-frame state machine: input flags and the condition state
// choose his gait, clip and posture; falls, the laser dot and drawing or
// holstering the weapon are handled here for every state.
#include "player/player.h"

#include "ai/aimanager.h"
#include "ai/object_npc.h"
#include "core/csound.h"
#include "core/game.h"
#include "core/zarvel.h"
#include "player/heroclips.h"
#include "player/inventory.h"
#include "player/weapon.h"
#include "scene/linehit.h"

using namespace irr;
using namespace hero;

namespace {

// Longer than this in the air with no ground below is a real fall.
const float FALL_DELAY = 500.0f;
// How far below his feet ground still counts as under him.
const float FALL_PROBE = 16.0f;

// The three gaits of the normal posture: speed, clips, footstep interval
// (0: silent).
struct Gait {
    int speed;
    CarryClips clips;
    float footstep;
};

const Gait GAIT_RUN = {200, {{290, 308, 35, true}, {184, 202, 35, true}, {30, 48, 35, true}}, 250.0f};
const Gait GAIT_SNEAK = {75, {{331, 348, 25, true}, {311, 328, 25, true}, {311, 328, 25, true}}, 0.0f};
const Gait GAIT_WALK = {100, {{51, 68, 30, true}, {163, 180, 30, true}, {10, 28, 30, true}}, 300.0f};
const CarryClips IDLE = {{50, 50, 5, false}, {182, 182, 5, false}, {1, 7, 5, true}};

const CarryClips CRAWL = {{836, 854, 25, true}, {140, 158, 25, true}, {140, 158, 25, true}};
// His back to a wall.
const CarryClips WALLING = {{204, 204, 10, false}, {160, 160, 10, false}, {160, 160, 10, false}};

} // namespace

void Player::handle_states()
{
    if (!_node)
        return;
    const float dt = _zarvel->getDeltaTime();
    const auto pressed = [this](int flag) { return _state[flag] && !_lastState[flag]; };
    const auto play = [this](const Clip& c) { animate(c.start, c.end, c.speed, c.loop); };
    // The selector is only the current scene's between setScene and clear,
    // which the collision animator marks.
    const auto sceneHit = [this](const core::line3d<float>& line) {
        return _sceneCollisionAnimator &&
               lineHits(_smgr->getSceneCollisionManager(), _selector, line);
    };
    Weapon* weapon = activeWeapon();
    // A reload can start: weapon in hand, clip not full, a spare clip.
    const auto canReload = [this, weapon]() {
        return weapon && weapon->getHold() &&
               weapon->getAttribute("clip") < weapon->getAttribute("capacity") &&
               _inv->getClipCount(weapon->getWeapon()) != 0;
    };

    // 1.
    bool changed = false;
    for (int i = 0; i < STA_ACTIVE_COUNT; ++i)
        if (_state[i] != _lastState[i])
            changed = true;

    // 2.
    if (_gState != STA_C_AIMING && _gState != STA_C_RELOADING)
        _stance = _gState;

    // 3. A raised weapon snaps into place; other moves blend.
    if (pressed(STA_AIM))
        _node->setTransitionTime(0.0001f);
    else if (_state[STA_AIM] || _gState == STA_C_AIMING)
        _node->setTransitionTime(0.1f);
    else
        _node->setTransitionTime(0.3f);

    // 4.
    const Carry carry = carryOf(weapon);
    // Crouched or lying: he raises his weapon with the clips of that posture
    // or reloads, and the crouch key stands him up.
    const auto onTheGround = [&](const CarryClips& aim) {
        if (_state[STA_AIM]) {
            _gState = STA_C_AIMING;
            play(aim.of(carry));
        } else if (_state[STA_RELOAD]) {
            if (canReload())
                _gState = STA_C_RELOADING;
        }
        if (pressed(STA_CROUCH))
            _gState = STA_C_NORMAL;
    };
    switch (_gState) {
    case STA_C_NORMAL: {
        const Gait& gait = _state[STA_RUN] ? GAIT_RUN : _state[STA_DISCRETE] ? GAIT_SNEAK : GAIT_WALK;
        if (handle_moves(gait.speed, true)) {
            play(gait.clips.of(carry));
            if (gait.footstep > 0.0f && _footStep)
                _footStep->play(true, gait.footstep);
        } else {
            play(IDLE.of(carry));
        }

        if (_state[STA_AIM]) {
            _gState = STA_C_AIMING;
            play(AIM_STANDING.of(carry));
        } else if (_state[STA_ACTION2]) {
            if (sceneHit(getLine(17, false, 16, 0))) {
                _wallAngle = static_cast<int>(_node->getRotation().Y) + 180;
                play(WALLING.of(carry));
                _gState = STA_C_WALLING;
            }
        } else if (_state[STA_RELOAD]) {
            if (canReload())
                _gState = STA_C_RELOADING;
        }

        if (pressed(STA_CROUCH)) {
            animate(118, 118, 20, false);
            _gState = STA_C_CROUCHING;
        }
        _baseY = _node->getPosition().Y;
        handle_jump();
        break;
    }
    case STA_C_CROUCHING:
        animate(118, 118, 20, false);
        if (handle_moves(0, true))
            _gState = STA_C_LYING_DOWN;
        onTheGround(AIM_CROUCHED);
        break;
    case STA_C_LYING_DOWN:
        if (handle_moves(50, true)) {
            play(CRAWL.of(carry));
        } else {
            const int f = static_cast<int>(_node->getFrameNr());
            animate(f, f, 5, false);
        }
        onTheGround(AIM_LYING);
        break;
    case STA_C_WALLING:
        alignToAngle(_wallAngle, false);
        play(WALLING.of(carry));
        if (!_state[STA_ACTION2])
            _gState = STA_C_NORMAL;
        break;
    case STA_C_JUMPING:
        handle_jump();
        break;
    case STA_C_FALLING:
        handle_moves(50, true);
        break;
    case STA_C_AIMING:
        handle_aiming(changed);
        break;
    case STA_C_RELOADING:
        handle_reloading();
        break;
    case STA_C_CATCHING:
        handle_catching();
        break;
    case STA_C_CARRYING_BODY:
        handle_carrying();
        break;
    default:
        // Frozen, in a takedown or a dialog: nothing of his own.
        break;
    }

    // 5. Fall detection.
    const core::vector3df feet = _node->getPosition();
    const bool ground =
        sceneHit(core::line3d<float>(feet, feet - core::vector3df(0, FALL_PROBE, 0)));
    if (getIsFalling() && _gState != STA_C_JUMPING && !ground) {
        _fallTimer += dt;
        if (_fallTimer > FALL_DELAY) {
            animate(78, 78, 5, false);
            _gState = STA_C_FALLING;
        }
    } else if (_gState == STA_C_FALLING) {
        animate(79, 82, 20, false);
        if (static_cast<int>(_node->getFrameNr()) == 82) {
            _gState = STA_C_NORMAL;
            // The next fall counts its own time from the start.
            _fallTimer = 0.0f;
        }
    } else {
        _fallTimer = 0.0f;
    }

    // 6. Laser dot.
    weapon = activeWeapon();
    if (_billboard)
        _billboard->setVisible(weapon && weapon->getHold() && weapon->getWeapon() != W_NULL &&
                               weapon->getAttribute("laser") != 0 && _gState == STA_C_AIMING);

    // 7. Draw or holster.
    if (_canKill && _gState != STA_C_RELOADING && pressed(STA_SWITCH_WEAPON) && weapon &&
        weapon->getWeapon() != W_NULL) {
        weapon->setHold(!weapon->getHold());
        if (_switchWeapon)
            _switchWeapon->play(false, CSOUND_LOOP);
    }

    // 8. The whistle is heard only when a hostile guard is near enough to
    // come and look.
    if (pressed(STA_WHISPER)) {
        _whisper = false;
        AIManager* ai = _game ? _game->getAIManager() : nullptr;
        const std::vector<Routine> routines =
            ai ? ai->getRoutineVector() : std::vector<Routine>();
        for (const Routine& r : routines)
            if (r.type > RT_HUMAN && r.behavior == BH_HOSTILE && r.npc && r.npc->getNode() &&
                r.npc->getNode()->getPosition().getDistanceFrom(_node->getPosition()) < 384)
                _whisper = true;
    }

    // 9.
    for (int i = 0; i < STA_ACTIVE_COUNT; ++i)
        _lastState[i] = _state[i];
}

void Player::pointLaserAt(scene::ITriangleSelector* selector)
{
    core::vector3df point;
    if (lineHits(_smgr->getSceneCollisionManager(), selector, getSight(true), &point) &&
        _billboard)
        _billboard->setPosition(point);
}
