// The hero's weapon models: the drawn one in the right hand, the others on
// his back, the aimed one at an anchor by the hand or in front of the camera
// with his hands, swaying and kicking back; the shell and muzzle flash of the
// last shot; and while he aims, his head and arms following the aim's pitch.
#include "player/player.h"

#include "core/zarvel.h"
#include "player/inventory.h"
#include "player/weapon.h"

#include <cmath>

using namespace irr;

namespace {

const core::vector3df ONE(1, 1, 1);
const core::vector3df AIMED_SCALE(12, 12, 12);
// A shot throws the model this far back; it comes home at this rate (per ms).
const float RECOIL_KICK = -10.0f;
const float RECOIL_RECOVERY = 0.05f;

void place(scene::ISceneNode* node, scene::ISceneNode* parent, const core::vector3df& position,
           const core::vector3df& rotation, const core::vector3df& scale, bool visible)
{
    if (!node)
        return;
    if (parent)
        node->setParent(parent);
    node->setPosition(position);
    node->setRotation(rotation);
    node->setScale(scale);
    node->setVisible(visible);
}

void hide(scene::ISceneNode* node)
{
    if (node)
        node->setVisible(false);
}

// Whether the texture of the model's first material names the alternative
// character's skin.
bool showsAlternativeCharacter(scene::IAnimatedMeshSceneNode* node)
{
    if (!node || node->getMaterialCount() == 0)
        return false;
    const video::ITexture* texture = node->getMaterial(0).getTexture(0);
    if (!texture)
        return false;
    return texture->getName().getPath().find("surajaguy.png") >= 0;
}

} // namespace

void Player::handle_weapons()
{
    combat_frameStart();

    const float dt = _zarvel->getDeltaTime();
    Weapon* weapon = activeWeapon();
    scene::IMeshSceneNode* active = getActiveWeaponNode();

    // 1. The shot timer.
    if (weapon)
        weapon->draw();

    // 2. What the last shot leaves behind: one frame of shells, and the
    // flash lives until a frame without a shot.
    if (_shoot) {
        _wRel = RECOIL_KICK;
        if (_shellPs) {
            if (active)
                _shellPs->setParent(active);
            if (weapon)
                _shellPs->setPosition(weapon->getShellPosition());
            _shellPs->setEmitter(_shellEm);
        }
    } else {
        hide(_gunFlash);
        if (_shellPs)
            _shellPs->setEmitter(nullptr);
    }

    // 3. A disarmed hero holds nothing; the alternative character's model
    // carries no weapons at all.
    if (!_canKill || _surajaGuy == 1) {
        for (int slot = 0; slot < PLAYER_WEAPON_NODE_COUNT; ++slot) {
            Weapon* w = _inv ? _inv->getWeapon(slot) : nullptr;
            if (w)
                w->setHold(false);
        }
        if (_surajaGuy == 1 && showsAlternativeCharacter(_node)) {
            for (scene::IMeshSceneNode* node : _wNode)
                hide(node);
            return;
        }
    }

    // 4. Recoil recovery: a full kick is gone in 200 ms.
    if (_wRel < 0.0f)
        _wRel += RECOIL_RECOVERY * dt;
    else
        _wRel = 0.0f;

    // 5. Sway: slow and shallow standing, quick and deep on the move.
    const bool standing = _state[STA_STAND];
    const float rate = standing ? 0.0001f : 0.00375f;
    const float depth = standing ? -0.1f : -0.5f;

    const bool held = weapon && weapon->getHold();
    const bool aiming = _gState == STA_C_AIMING;
    const bool firstPersonAim = aiming && _firstPerson;
    scene::ISceneNode* body = _node ? _node->getJointNode("Corps") : nullptr;

    // 6. The active slot's model.
    if (active && weapon) {
        if (held && aiming && _firstPerson) {
            // A sight fills the view: no hands to show.
            const bool scoped = weapon->getAttribute("scope") != 0;
            if (!scoped) {
                if (_fpsHandNode[0]) {
                    _fpsHandNode[0]->setVisible(true);
                    _fpsHandNode[0]->setParent(active);
                }
                if (weapon->getType() != W_T_HANDGUN && _fpsHandNode[1]) {
                    _fpsHandNode[1]->setVisible(true);
                    _fpsHandNode[1]->setParent(active);
                }
            }
            if (_wMoveUp) {
                _wMove += rate * dt;
                if (_wMove > 0.0f)
                    _wMoveUp = false;
            } else {
                _wMove -= rate * dt;
                if (_wMove < depth)
                    _wMoveUp = true;
            }
            float x = 0.0f;
            float y = 0.0f;
            if (weapon->getAttribute("laser") != 0) {
                x = 3.0f;
                y = weapon->getType() == W_T_HANDGUN ? -2.0f : 0.0f;
            }
            const float kick = weapon->getAttribute("automatic") != 0 ? 0.25f * _wRel : _wRel;
            place(active, _camera,
                  weapon->getFPSPosition() + core::vector3df(x, y + _wMove, 0.5f * _wRel),
                  core::vector3df(kick, 0, 0), AIMED_SCALE, true);
        } else if (held && aiming) {
            place(active, _armPositionNode, core::vector3df(2, 0, 14), core::vector3df(0, 0, 0),
                  AIMED_SCALE, true);
            hide(_fpsHandNode[0]);
            hide(_fpsHandNode[1]);
        } else if (held && _gState != STA_C_MELEE && _gState != STA_C_CARRYING_BODY &&
                   _gState != STA_C_CATCHING && _gState != STA_C_PAUSE_AIMING) {
            place(active, _node ? _node->getJointNode("Bras .R") : nullptr,
                  weapon->getHoldPosition(), weapon->getHoldRotation(), ONE, true);
            hide(_fpsHandNode[0]);
            hide(_fpsHandNode[1]);
        } else {
            place(active, body, weapon->getRowPosition(_activeSlot),
                  weapon->getRowRotation(_activeSlot), ONE, !firstPersonAim);
            hide(_fpsHandNode[0]);
            hide(_fpsHandNode[1]);
        }
    }

    // 7. The other slots hang on the body.
    for (int slot = 0; slot < PLAYER_WEAPON_NODE_COUNT; ++slot) {
        if (slot == _activeSlot)
            continue;
        const Weapon* w = _inv ? _inv->getWeapon(slot) : nullptr;
        if (!w)
            continue;
        place(_wNode[slot], body, w->getRowPosition(slot), w->getRowRotation(slot), ONE,
              !firstPersonAim);
    }

    // 8.
    _shoot = false;
}

void Player::handle_tracking()
{
    if (!_node || !_camCntrNode)
        return;
    const float p = _camCntrNode->getRotation().X;
    const float a = 90.0f - p;

    // 1. The head follows the aim's pitch.
    scene::IBoneSceneNode* head = _node->getJointNode("Tete");
    if (head) {
        core::vector3df r = head->getRotation();
        r.X = p;
        head->setRotation(r);
    }

    // 2. The arms raise a firearm along the aim, in third person.
    const Weapon* weapon = activeWeapon();
    if (_gState != STA_C_AIMING || !weapon || !weapon->getHold() ||
        weapon->getType() <= W_T_CAC || _firstPerson)
        return;
    scene::IBoneSceneNode* rightArm = _node->getJointNode("Bras .R");
    scene::IBoneSceneNode* leftArm = _node->getJointNode("Bras .L");
    if (!rightArm || !leftArm)
        return;

    const core::vector3df rightRot = rightArm->getRotation();
    if (weapon->getType() > W_T_HANDGUN) {
        // A long gun: the left hand goes under the barrel.
        const float rad = a * core::DEGTORAD;
        leftArm->setPosition(rightArm->getPosition() +
                             core::vector3df(0, -1.7f * std::cos(rad), 1.7f * std::sin(rad)));
        leftArm->setRotation(core::vector3df(a, -10, leftArm->getRotation().Z));
        rightArm->setRotation(core::vector3df(a, rightRot.Y, rightRot.Z));
    } else {
        rightArm->setRotation(core::vector3df(a, rightRot.Y, rightRot.Z));
        core::vector3df l = leftArm->getRotation();
        l.X = a;
        leftArm->setRotation(l);
    }

    if (_armPositionNode) {
        _armPositionNode->setPosition(rightArm->getAbsolutePosition());
        _armPositionNode->setRotation(core::vector3df(
            -90.0f - a, rightRot.Y - _node->getRotation().Y + 180.0f, rightRot.Z));
    }
}
