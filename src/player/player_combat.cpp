// The hero's combat and grab states, run by the state machine in their
// condition state: a reload under way, aiming (strafing, firing with recoil
// and flash, reloading, shoulder and first-person switches), holding a
// hostage at knife point, and lifting, carrying and putting down a body.
#include "player/player.h"

#include "core/csound.h"
#include "core/zarvel.h"
#include "player/heroclips.h"
#include "player/inventory.h"
#include "player/weapon.h"

using namespace irr;
using namespace hero;

namespace {

// A long press of the shoulder key switches the view.
const float VIEW_SWITCH_TIME = 300.0f;
// Puts the reload timer past any reload time: the state ends at once.
const float NOTHING_TO_RELOAD = 50000.0f;

// The row of the pose tables for a stance: standing, crouched, lying, over
// a hostage; -1 for any other.
int stanceRow(int stance)
{
    switch (stance) {
    case STA_C_NORMAL: return 0;
    case STA_C_CROUCHING: return 1;
    case STA_C_LYING_DOWN: return 2;
    case STA_C_CATCHING: return 3;
    default: return -1;
    }
}

// Aiming over a hostage held at knife point.
const CarryClips AIM_OVER_HOSTAGE = {
    {530, 530, 5, true}, {459, 459, 30, false}, {530, 530, 5, true}};

// The still aiming pose by posture, by the rows of stanceRow.
bool stillAimClip(int stance, Carry carry, Clip& clip)
{
    const CarryClips* const POSES[4] = {&AIM_STANDING, &AIM_CROUCHED, &AIM_LYING,
                                        &AIM_OVER_HOSTAGE};
    const int row = stanceRow(stance);
    if (row < 0)
        return false;
    clip = POSES[row]->of(carry);
    return true;
}

// The recoil of a shot by posture and weapon: shotguns, the automatic
// pistol, the other handguns, and the long guns (none over a hostage).
bool recoilClip(int stance, const Weapon& weapon, Clip& clip)
{
    static const Clip RECOILS[4][4] = {
        {{280, 288, 50, false}, {210, 211, 45, true}, {210, 213, 10, false}, {280, 288, 50, true}},
        {{439, 442, 30, false}, {449, 452, 45, true}, {449, 452, 10, false}, {439, 442, 15, true}},
        {{444, 447, 30, false}, {454, 457, 45, true}, {454, 457, 10, false}, {444, 447, 15, true}},
        {{459, 462, 10, false}, {459, 462, 45, true}, {459, 462, 10, false}, {0, 0, 0, false}},
    };
    const int row = stanceRow(stance);
    if (row < 0)
        return false;
    int column;
    if (weapon.getType() == W_T_SHOTGUN)
        column = 0;
    else if (weapon.getWeapon() == W_AZE10)
        column = 1;
    else if (weapon.getType() <= 10)
        column = 2;
    else
        column = 3;
    if (row == 3 && column == 3)
        return false;
    clip = RECOILS[row][column];
    return true;
}

// A reload can start: a drawn weapon, room in its clip and a spare clip.
bool canReload(const Weapon* weapon, const Inventory* inventory)
{
    return weapon && inventory && weapon->getHold() &&
           weapon->getAttribute("clip") < weapon->getAttribute("capacity") &&
           inventory->getClipCount(weapon->getWeapon()) != 0;
}

// Starts the sequence anew when another one was under way: `current` is
// the sequence under way, `step` its phase.
void enterSequence(int sequence, int& current, int& step)
{
    if (current != sequence) {
        step = 0;
        current = sequence;
    }
}

} // namespace

void Player::combat_frameStart()
{
    // Out of both grab sequences (aiming or reloading over a hostage still
    // holds him): the next grab starts from its first phase, whoever ended
    // this one.
    const bool holding =
        _gState == STA_C_CATCHING ||
        ((_gState == STA_C_AIMING || _gState == STA_C_RELOADING) && _stance == STA_C_CATCHING);
    if (!holding && _gState != STA_C_CARRYING_BODY) {
        _grabStep = 0;
        _grabSequence = 0;
    }
}

void Player::handle_reloading()
{
    const float dt = _zarvel->getDeltaTime();
    Weapon* weapon = activeWeapon();
    const auto reloadClip = [this]() {
        if (_stance == STA_C_LYING_DOWN)
            animate(814, 833, 10, false);
        else if (_stance == STA_C_CROUCHING)
            animate(792, 811, 10, false);
        else
            animate(220, 238, 10, false);
    };

    // 1. The spare clip goes in at the first frame; nothing to reload ends
    // the state in this frame.
    if (weapon && weapon->reload() && !_reload) {
        reloadClip();
        _reload = true;
        _uTime = 0.0f;
    } else if (!_reload) {
        _uTime = NOTHING_TO_RELOAD;
    }

    // 2.
    _uTime += dt;

    // 3-4.
    const float reloadTime = weapon ? static_cast<float>(weapon->getAttribute("reloadTime")) : 0.0f;
    if (_uTime < reloadTime) {
        if (_stance == STA_C_NORMAL && handle_moves(100, true))
            animate(660, 678, 10, false);
        else
            reloadClip();
    } else {
        _reload = false;
        _gState = _stance;
        if (_gState == STA_C_LYING_DOWN) {
            if (carryOf(weapon) == CARRY_LONG)
                animate(836, 836, 5, false);
            else
                animate(140, 140, 5, false);
        }
    }
}

void Player::handle_aiming(bool changed)
{
    const float dt = _zarvel->getDeltaTime();
    Weapon* weapon = activeWeapon();
    const auto held = [this](int flag) { return _state[flag]; };
    const auto pressed = [this](int flag) { return _state[flag] && !_lastState[flag]; };

    // 1. The shoulder key's timer.
    if (_switchStanceTimer == -1.0f) {
        if (!held(STA_LEFT_STANCE))
            _switchStanceTimer = 0.0f;
    } else if (held(STA_LEFT_STANCE)) {
        _switchStanceTimer += dt;
    }

    // 2. Posture: over a hostage only a handgun can be aimed.
    if (_stance == STA_C_CATCHING) {
        if (weapon && weapon->getHold() && weapon->getType() != W_T_HANDGUN)
            weapon->setHold(false);
    } else {
        if (_stance == STA_C_CROUCHING && handle_moves(0, false)) {
            _stance = STA_C_LYING_DOWN;
            _state[STA_STAND] = true;
        }
        if (pressed(STA_CROUCH))
            _stance = _stance == STA_C_NORMAL ? STA_C_CROUCHING : STA_C_NORMAL;
    }

    // 3. Strafing, walking with the hostage, or the still pose.
    const Carry carry = carryOf(weapon);
    Clip clip;
    if (_stance == STA_C_NORMAL && handle_moves(85, false)) {
        if (carry == CARRY_LONG)
            animate(240, 258, 30, true);
        else if (carry == CARRY_HANDGUN)
            animate(120, 138, 30, true);
        else
            animate(10, 28, 30, true);
        if (_footStep)
            _footStep->play(true, 300);
    } else if (_stance == STA_C_CATCHING && handle_moves(50, false)) {
        animate(626, 644, 25, true);
    } else if (changed && stillAimClip(_stance, carry, clip)) {
        animate(clip.start, clip.end, clip.speed, clip.loop);
    }

    // 4. Fire, reload, or the view switches.
    if (held(STA_ACTION) && weapon && weapon->getHold() && weapon->getWeapon() != W_NULL) {
        if (weapon->fire() != 0) {
            // Walking on, the walk goes on; standing, the body takes the kick.
            if (_state[STA_STAND] && recoilClip(_stance, *weapon, clip))
                animate(clip.start, clip.end, clip.speed, clip.loop);
            scene::IMeshSceneNode* weaponNode = getActiveWeaponNode();
            if (_gunFlash) {
                if (weaponNode)
                    _gunFlash->setParent(weaponNode);
                _gunFlash->setPosition(weapon->getFlashPosition());
                _gunFlash->setVisible(true);
            }
            _shoot = true;
        }
    } else if (held(STA_RELOAD)) {
        if (canReload(weapon, _inv))
            _gState = STA_C_RELOADING;
    } else if (_switchStanceTimer > VIEW_SWITCH_TIME) {
        _firstPerson = !_firstPerson;
        _switchStanceTimer = -1.0f;
    } else if (!held(STA_LEFT_STANCE) && !_firstPerson && _switchStanceTimer != 0.0f) {
        _leftStance = !_leftStance;
        _switchStanceTimer = 0.0f;
    } else if (!held(STA_ACTION)) {
        if (weapon)
            weapon->keyUp();
    }

    // 5.
    if (!held(STA_AIM))
        _gState = _stance;
}

void Player::handle_catching()
{
    enterSequence(STA_C_CATCHING, _grabSequence, _grabStep);
    switch (_grabStep) {
    case 0:
        setKnifeVisible(true);
        animate(520, 528, 10, false);
        if (_node && _node->getFrameNr() == 528.0f)
            _grabStep = 1;
        break;
    case 1: {
        if (handle_moves(50, true))
            animate(530, 548, 25, true);
        else
            animate(530, 530, 5, false);
        if (_state[STA_AIM]) {
            _gState = STA_C_AIMING;
            setKnifeVisible(false);
            Weapon* weapon = activeWeapon();
            if (carryOf(weapon) == CARRY_HANDGUN) {
                animate(459, 459, 30, false);
            } else {
                if (weapon)
                    weapon->setHold(false);
                animate(530, 530, 5, true);
            }
        } else {
            setKnifeVisible(true);
        }
        if (_state[STA_ACTION2])
            _grabStep = 2;
        break;
    }
    default:
        // The takedown of the hostage is the character's to play.
        _grabStep = 0;
        setKnifeVisible(false);
        _gState = STA_C_MELEE;
        break;
    }
}

void Player::handle_carrying()
{
    enterSequence(STA_C_CARRYING_BODY, _grabSequence, _grabStep);
    switch (_grabStep) {
    case 0:
        animate(370, 377, 6, false);
        if (_node && _node->getFrameNr() == 377.0f)
            _grabStep = 1;
        break;
    case 1:
        if (handle_moves(70, true)) {
            if (_footStep)
                _footStep->play(true, 350);
            animate(380, 398, 25, true);
        } else {
            animate(380, 380, 5, false);
        }
        if (_state[STA_CATCH])
            _grabStep = 2;
        break;
    default:
        animate(110, 118, 30, false);
        if (_node && _node->getFrameNr() == 118.0f) {
            _grabStep = 0;
            _gState = STA_C_NORMAL;
        }
        break;
    }
}
