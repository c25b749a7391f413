// The hero's direction keys and his jump: a take-off clip, a scripted arc of
// fixed height and duration while gravity is all but off, and a landing.
#include "player/player.h"

#include "core/csound.h"
#include "core/zarvel.h"
#include "scene/linehit.h"

using namespace irr;

namespace {

// Gravity of the hero against the scene, and during a jump's arc (nearly
// none, so that the arc sets his height).
const core::vector3df GRAVITY(0, -10, 0);
const core::vector3df JUMP_GRAVITY(0, -0.005f, 0);

// `placed`: the hero is in a scene (between setScene and clear), so the
// selector is that scene's.
bool hits(scene::ISceneManager* smgr, scene::ITriangleSelector* selector, bool placed,
          const core::line3d<float>& line)
{
    return placed && lineHits(smgr->getSceneCollisionManager(), selector, line);
}

} // namespace

// Returns whether a usable direction was held, which handle_states uses to pick a walking or an
// idle clip. Opposite keys cancel the whole move, so forward, backward and right together leave
// him standing. The STA_STAND it writes is read afterwards by handle_jump.
bool Player::handle_moves(int speed, bool relativeToCam)
{
    const bool f = _state[STA_MOVE_FORWARD];
    const bool b = _state[STA_MOVE_BACKWARD];
    const bool l = _state[STA_MOVE_LEFT];
    const bool r = _state[STA_MOVE_RIGHT];
    if ((f && b) || (l && r) || (!f && !b && !l && !r)) {
        _state[STA_STAND] = true;
        return false;
    }

    // Degrees with forward at 0 and right at 90, so backward with left gives 225.
    int angle;
    if (f)
        angle = r ? 45 : l ? 315 : 0;
    else if (b)
        angle = r ? 135 : l ? 225 : 180;
    else
        angle = r ? 90 : 270;
    // A mirrored view swaps left and right.
    const scene::ICameraSceneNode* camera = _smgr->getActiveCamera();
    // Mirroring turns 45 into 315; straight ahead is left out so that it stays 0 and does not
    // become 360.
    if (camera && camera->getFOV() < 0.0f && angle != 0)
        angle = 360 - angle;

    _state[STA_STAND] = false;
    move(angle, speed, relativeToCam, false);
    return true;
}

// Runs once per frame in both the normal and the jumping state, and _jumpStep carries the progress
// between calls: 1 take-off, 2 arc, 3 landing, 0 idle.
void Player::handle_jump()
{
    if (!_node)
        return;

    // Only a fresh key press counts, so holding the key does not chain jumps. A false _canJump
    // blocks just this one call, since it is set again below.
    if (_canJump && _state[STA_JUMP] && !_lastState[STA_JUMP] && !getIsFalling() &&
        _gState != STA_C_JUMPING) {
        if (_sceneCollisionAnimator)
            _sceneCollisionAnimator->setGravity(JUMP_GRAVITY);
        _jumpTimer = -_jumpDuration;
        _gState = STA_C_JUMPING;
        // STA_STAND must already be this frame's value, which is why handle_states calls
        // handle_moves first.
        if (_state[STA_RUN] && !_state[STA_STAND])
            _jumpForce = 3;
        else if (!_state[STA_STAND])
            _jumpForce = 2;
        else
            _jumpForce = 1;
        _jumpStep = 1;
    }
    _canJump = true;

    switch (_jumpStep) {
    case 1: {
        int end;
        if (_jumpForce == 1 || _jumpForce == 2) {
            animate(70, 73, _jumpForce == 1 ? 25 : 35, false);
            end = 73;
        } else if (_jumpForce == 3) {
            animate(90, 95, 40, false);
            end = 95;
        } else {
            _jumpStep = 0;
            break;
        }
        if (static_cast<int>(_node->getFrameNr()) == end) {
            if (_jumpForce == 3)
                animate(95, 101, 10, false);
            else
                animate(73, 77, 30, false);
            _showShadow = false;
            _jumpDuration = 300.0f;
            _jumpElevation = _jumpForce == 3 ? 32.0f : 56.0f;
            _jumpStep = 2;
        }
        break;
    }
    case 2: {
        // The timer is negative while rising, 0 at the top and positive while falling. Flipping
        // its sign under a ceiling keeps the height, because the arc squares it.
        _jumpTimer += _zarvel->getDeltaTime();
        const core::vector3df p = _node->getPosition();
        // A ceiling met on the way up turns the jump into its descent.
        if (_jumpTimer < 0.0f &&
            hits(_smgr, _selector, _sceneCollisionAnimator != nullptr,
                 core::line3d<float>(p + core::vector3df(0, 60, 0), p + core::vector3df(0, 65, 0))))
            _jumpTimer = -_jumpTimer;

        if (_jumpForce == 1)
            handle_moves(120, true);
        else if (_jumpForce == 2)
            handle_moves(200, true);
        else if (_state[STA_MOVE_LEFT])
            move(340, 300, false, false);
        else if (_state[STA_MOVE_RIGHT])
            move(20, 300, false, false);
        else
            move(0, 300, false, false);

        // Read again after the move, so that writing q back changes only the height.
        core::vector3df q = _node->getPosition();
        const bool feet = hits(
            _smgr, _selector, _sceneCollisionAnimator != nullptr,
            core::line3d<float>(q + core::vector3df(0, 4, 0), q - core::vector3df(0, 4, 0)));
        // Landing waits for the descent, as his feet still touch the ground at take-off.
        if (_jumpTimer > 0.0f && (feet || !getIsFalling())) {
            _jumpStep = 3;
            break;
        }
        // With elevation 56 and duration 300, a timer of -300 gives _baseY, 0 gives 56 above it
        // and 150 gives 42. At 600 it is 168 below, so he can land lower than he started.
        q.Y = _baseY + _jumpElevation - _jumpTimer * _jumpTimer * _jumpElevation / (_jumpDuration * _jumpDuration);
        _node->setPosition(q);
        break;
    }
    case 3:
        _showShadow = true;
        // Without this he would stay almost weightless after the jump.
        if (_sceneCollisionAnimator)
            _sceneCollisionAnimator->setGravity(GRAVITY);
        if (_jumpEnd)
            _jumpEnd->play(true, CSOUND_LOOP);
        if (_jumpForce == 3) {
            animate(39, 48, 35, false);
            move(0, 200, false, false);
            // State and step are reset together once the clip ends; a step left at 3 would replay
            // the landing from the normal state.
            if (static_cast<int>(_node->getFrameNr()) == 48) {
                _gState = STA_C_NORMAL;
                _jumpStep = 0;
            }
        } else {
            animate(79, 84, 10, false);
            handle_moves(25, true);
            if (static_cast<int>(_node->getFrameNr()) == 84) {
                _gState = STA_C_NORMAL;
                _jumpStep = 0;
            }
        }
        break;
    default:
        _jumpStep = 0;
        break;
    }
}
