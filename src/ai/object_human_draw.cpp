// A human's frame: the weapon's look, wounds, the radar, death, the
// animation of the status the AI set, and the shots at the hero.
#include "ai/object_human.h"

#include "ai/aimanager.h"
#include "ai/npcrules.h"
#include "core/csound.h"
#include "core/game.h"
#include "core/libs.h"
#include "core/progressmanager.h"
#include "core/zarvel.h"
#include "hud/dialog.h"
#include "hud/hudmanager.h"
#include "player/inventory.h"
#include "player/player.h"
#include "player/weapon.h"
#include "scene/scene.h"

#include <cmath>
#include <cstdlib>

using namespace irr;

namespace object {

namespace {

// One animation as animate() takes it: first frame, last frame, speed and whether it loops.
struct Anim {
    int start, end, speed;
    bool loop;
};

Anim still(int f)
{
    return {f, f, 5, false};
}

// Animation rows of the walking statuses: with intact legs the right arm
// goes first, then the left arm, then hurt (where the row has it), then
// the weapon set; with wounded legs the same without hurt.
struct LocomotionRow {
    int status;
    Anim rightArm, leftArm, hurt, handgun, longGun;
    bool hasHurt;
    Anim legsRightArm, legsLeftArm, legsHandgun, legsLongGun;
};

// A row is found by its status. Both running rows have hasHurt false, so their zero "hurt" entry
// is not read and a hurt runner keeps the weapon's animation. Their wounded-leg columns equal
// those of OS_MOVE_FORWARD.
const LocomotionRow LOCOMOTION[] = {
    {OS_STAND, still(964), still(943), still(50), {1, 8, 7, true}, {290, 290, 30, true}, true,
     still(1006), still(985), still(901), still(922)},
    {OS_MOVE_FORWARD, {964, 982, 30, true}, {943, 961, 30, true}, {50, 68, 30, true},
     {10, 28, 30, true}, {290, 308, 30, true}, true, {1006, 1024, 30, true},
     {985, 1003, 30, true}, {901, 919, 30, true}, {922, 940, 30, true}},
    {OS_SEARCH, {964, 982, 18, true}, {943, 961, 18, true}, {51, 68, 15, true},
     {80, 98, 20, true}, {101, 118, 18, true}, true, {1006, 1024, 15, true},
     {985, 1003, 15, true}, {901, 919, 15, true}, {922, 940, 15, true}},
    {OS_RUN, {1048, 1066, 30, true}, {1027, 1045, 30, true}, {0, 0, 0, false},
     {160, 178, 35, true}, {120, 138, 30, true}, false, {1006, 1024, 30, true},
     {985, 1003, 30, true}, {901, 919, 30, true}, {922, 940, 30, true}},
    {OS_RUN_SCARED, {1048, 1066, 30, true}, {1027, 1045, 30, true}, {0, 0, 0, false},
     {180, 198, 35, true}, {180, 198, 35, true}, false, {1006, 1024, 30, true},
     {985, 1003, 30, true}, {901, 919, 30, true}, {922, 940, 30, true}},
};

// How long a spent throw waits for its collision to find the ground.
const float LANDING_WAIT_MS = 1000.0f;

// The engine's frame number is fractional. Cutting it to a whole number lets the code test for a
// last frame: 48.0 and 48.7 both count as 48.
int frameOf(scene::IAnimatedMeshSceneNode* node)
{
    return static_cast<int>(node->getFrameNr());
}

} // namespace

// The number of wounded legs, 0 to 2. Two put the human on the ground; one only changes how he
// walks.
int Human::legState() const
{
    return (_wound[NBT_LEFTLEG] ? 1 : 0) + (_wound[NBT_RIGHTLEG] ? 1 : 0);
}

bool Human::dialogActive()
{
    return isDialog() && getDialog(true) && getDialog(true)->getActive();
}

void Human::addPoints(int points)
{
    if (Game* game = _zarvel->getGame())
        if (ProgressManager* pmgr = game->getProgressManager())
            pmgr->addPoints(points);
}

void Human::addHeroBlood(int amount)
{
    if (_player)
        _player->hdt_addBlood(amount);
}

// The weapon's look is settled before the body is checked. After that draw_npc() may take the
// whole frame; otherwise wounds are applied, then death, a takedown or the status is drawn, in
// that order of priority. A killed or stunned human goes to drawBody() instead. settleJoints()
// closes both paths that have a body, because it depends on the blends and head turns made before
// it.
void Human::draw()
{
    _shot = false;
    Game* game = _zarvel->getGame();
    Inventory* inv = game ? game->getInventory() : nullptr;

    if (_weaponType != 0 && _weaponNode) {
        const bool xray = inv && inv->getUsedEquipment() == EQP_XRAY;
        _weaponNode->setMaterialFlag(video::EMF_WIREFRAME, xray);
    }
    if (_weaponType != 0 && _gunFlash) {
        // The test comes before the subtraction, so the flash lasts one frame beyond its time. At
        // 40 ms a frame 100 falls to 60, 20 and -20, and the fourth frame hides it.
        if (_gunFlashTimer <= 0)
            _gunFlash->setVisible(false);
        else
            _gunFlashTimer -= _zarvel->getDeltaTime();
    }
    if (_status != OS_STAND && _status != OS_MOVE_FORWARD)
        _updateHeadAngle = false;

    if (!_node)
        return;
    // At rest the engine animated the joints itself in the last frame.
    if (!_jointsAtRest)
        _node->animateJoints(true);
    _headHeld = false;
    if (_weaponType != 0 && _weapon)
        _weapon->draw();

    if (draw_npc()) {
        handleHeadAngle();
        settleJoints();
        return;
    }

    // The timer doubles as a latch: setting it to 1 makes this switch happen once, and
    // drawNoLegs() counts on from there.
    if (legState() == 2 && _noLegsTimer == 0) {
        setStatus(OS_NOLEGS);
        _noLegsTimer = 1;
    }
    if (_wound[NBT_RIGHTARM] && _weapon)
        dropWeapon();
    if (!_node->isVisible()) {
        // Without an emitter no new particles appear, while those already in the air live out
        // their time.
        if (_bloodEffect)
            _bloodEffect->setEmitter(nullptr);
        if (_sparksEffect)
            _sparksEffect->setEmitter(nullptr);
    }

    if (!_killed && !_stunned) {
        if (_active) {
            if (game && game->getHUD())
                game->getHUD()->addRadarEntry(_node->getAbsolutePosition(),
                                              video::SColor(255, 255, 255, 0), 4);
            // Health is tested first, so a dying human can no longer be caught or follow his
            // status. He stays in this branch, frame after frame, until kill() is called.
            if (_hp < 1)
                drawDeath();
            else if (!(_type == OT_HUMAN && drawTakedowns()))
                drawStatus();
        }
    } else {
        drawBody();
    }

    if (_player) {
        const float dt = _zarvel->getDeltaTime();
        // These count how long the hero has held each action without a break; letting go for a
        // single frame starts them again from 0.
        _kTimer = _player->getState(STA_ACTION2) ? _kTimer + dt : 0;
        _kTimer2 = _player->getState(STA_CATCH) ? _kTimer2 + dt : 0;
    }
    // Leaving the wounded status rearms the pain cry for the next wound.
    if (_status != OS_WOUNDED)
        _painSndPlayed = false;
    settleJoints();
}

void Human::settleJoints()
{
    // Under the character's control (a blend between loops, a turned head)
    // the engine takes the joints as they were set and skins the body as
    // it animates it and again as it draws it. At rest it animates the
    // body and reads the joints back itself (the weapon and the hit boxes
    // follow the bones), and skins a body once a frame: once for all the
    // characters of one model in the same frame of the same loop.
    const bool rest = !_headHeld && _device->getTimer()->getTime() >= _blendUntil;
    _node->setJointMode(rest ? scene::EJUOR_READ : scene::EJUOR_CONTROL);
    // Read at the start of the next draw(), which skips animateJoints() if the engine did that
    // work itself.
    _jointsAtRest = rest;
}

// Called every frame until the body has come to rest. An explosion, a shotgun throw, an instant
// kill and an ordinary fall each have their own ending, and each ends in kill().
void Human::drawDeath()
{
    _ai = false;
    // The status change makes this block run once; without it the points, the cry and the loot
    // would repeat every frame.
    if (_status != OS_KILLED) {
        setStatus(OS_KILLED);
        removePlayerCollision();
        // A body about to be thrown keeps its collision, because landed() asks it whether the body
        // is still falling. The throw removes it at the end.
        if (!_expRtr && _hp != NPC_HP_SHOTGUN_KILL)
            removeSceneCollision();
        if (_message)
            _message->setVisible(false);
        if (_autoMessage)
            _autoMessage->setVisible(false);
        addPoints(100);
        // Comes on top of the 100 above, so a death while the hero is in the catching stance gives
        // 300.
        if (_player && _player->getStance() == STA_C_CATCHING)
            addPoints(200);
        playCry(HUMAN_DEATH_CRY, random(0, 3), true);
        popPickUp();
    }

    const float dt = _zarvel->getDeltaTime();
    if (_expRtr) {
        addBlood(core::vector3df(0, 0.5f, -0.8f), core::vector3df(0, 0, 0.005f), 2000, "corps");
        animate(712, 738, 40, false);
        if (_sceneCollision)
            _sceneCollision->setGravity(core::vector3df(0, -0.0075f, 0));
        faceVector(_expRtr->position);
        move(180, 850);
        core::vector3df p = _node->getPosition();
        p.Y += _expRtr->height;
        _node->setPosition(p);
        // The height is the step added to Y each frame, and it shrinks with time. Starting at 3
        // with 20 ms frames, the body rises by 3, 2, 1 and 0 while the step drops to about -1, and
        // only then may it land.
        _expRtr->height -= 0.05f * dt;
        if (_expRtr->height < 0 && landed()) {
            removeSceneCollision();
            kill();
            p = _node->getPosition();
            // The height is negative by now, so subtracting it lifts the body: -1 raises it by 1.
            p.Y -= _expRtr->height;
            _node->setPosition(p);
            addPoints(200);
        }
    } else if (_hp == NPC_HP_SHOTGUN_KILL) {
        if (throwBack()) {
            _stunned = false;
            kill();
            stopBlood();
            // Replaces the shotgun marker with a plain dead value, so the throw is not played
            // again.
            _hp = -1;
        }
    } else if (_hp == NPC_HP_INSTANT_KILL) {
        _stunned = false;
        kill();
    } else {
        if (legState() == 2) {
            if (_onBack)
                animate(1169, 1174, 10, false);
            else
                animate(1090, 1101, 10, false);
        } else {
            animate(40, 48, 15, false);
        }
        // The three falls above end on frames 1174, 1101 and 48, so the test uses the stored end
        // instead of a fixed number.
        if (frameOf(_node) == _lastEnd) {
            _stunned = false;
            kill();
            stopBlood();
        }
    }
}

bool Human::throwBack()
{
    // Up to frame 1125 the body is pushed hard, but only once faceNode() reports less than 20 to
    // either side; after that it slides on more slowly whatever its facing.
    if (frameOf(_node) < 1126) {
        if (_player && std::abs(faceNode(_player->getNode())) < 20)
            move(180, 500);
    } else {
        move(180, 200);
    }
    animate(1119, 1134, 30, false);
    // Both conditions are needed: the animation may finish in mid-air, and the collision must stay
    // until the ground is found.
    if (frameOf(_node) != 1134 || !landed())
        return false;
    removeSceneCollision();
    return true;
}

bool Human::landed()
{
    if (_sceneCollision && _sceneCollision->isFalling()) {
        // The wait adds up over calls. With 20 ms frames a body that keeps falling is accepted on
        // the 50th call. The counter is then cleared for the next throw.
        _landingWait += _zarvel->getDeltaTime();
        if (_landingWait < LANDING_WAIT_MS)
            return false;
    }
    _landingWait = 0;
    return true;
}

void Human::drawLocomotion()
{
    const LocomotionRow* row = nullptr;
    for (const LocomotionRow& r : LOCOMOTION)
        if (r.status == _status)
            row = &r;
    if (!row)
        return;
    const int legs = legState();
    Anim a;
    // One wounded leg is enough for the second set of columns. A human running with a handgun and
    // one bad leg plays 901 to 919, not 160 to 178.
    if (legs == 0) {
        if (_wound[NBT_RIGHTARM])
            a = row->rightArm;
        else if (_wound[NBT_LEFTARM])
            a = row->leftArm;
        else if (row->hasHurt && hurt())
            a = row->hurt;
        else
            a = longGun() ? row->longGun : row->handgun;
    } else {
        if (_wound[NBT_RIGHTARM])
            a = row->legsRightArm;
        else if (_wound[NBT_LEFTARM])
            a = row->legsLeftArm;
        else
            a = longGun() ? row->legsLongGun : row->legsHandgun;
    }
    animate(a.start, a.end, a.speed, a.loop);
}

// The _ai flag tells whether the AI may act during a status. Statuses that must play to their end
// switch it off and, for the most part, set OS_STAND themselves on their last frame. If such an
// end frame is changed in animate() but not in the test, the human stays stuck in that status.
void Human::drawStatus()
{
    switch (_status) {
    case OS_STAND:
        _ai = true;
        // While a start animation is set, the standing loop must not replace it.
        if (_startAnim)
            break;
        handleHeadAngle();
        drawLocomotion();
        break;
    case OS_MOVE_FORWARD:
        _ai = true;
        handleHeadAngle();
        drawLocomotion();
        break;
    case OS_SEARCH:
    case OS_RUN:
    case OS_RUN_SCARED:
        _ai = true;
        drawLocomotion();
        break;
    case OS_ATTACK_POSITION:
        _ai = true;
        if (!longGun() && hurt())
            animate(270, 270, 30, true);
        else if (!longGun())
            animate(250, 250, 30, true);
        else
            animate(310, 310, 30, true);
        break;
    case OS_ATTACK_MOVE:
        _ai = true;
        if (!longGun() && hurt())
            animate(270, 288, 30, true);
        else if (!longGun())
            animate(250, 268, 30, true);
        else
            animate(310, 328, 30, true);
        break;
    case OS_ATTACK_CROUCH:
        _ai = true;
        animate(241, 241, 30, true);
        break;
    case OS_ATTACK:
        _ai = true;
        fireAtHero();
        break;
    case OS_SCARED:
        _ai = true;
        animate(214, 215, 30, true);
        break;
    case OS_SURPRISED:
        _ai = false;
        animate(330, 337, 12, false);
        if (frameOf(_node) == 337)
            setStatus(OS_STAND);
        break;
    case OS_SURPRISED_LONG:
        _ai = false;
        animate(330, 346, 10, false);
        if (frameOf(_node) == 346)
            setStatus(OS_STAND);
        break;
    case OS_SEARCH_ANIM:
        _ai = false;
        animate(337, 346, 5, false);
        if (frameOf(_node) == 346)
            setStatus(OS_STAND);
        break;
    case OS_WOUNDED:
        _ai = false;
        drawWounded();
        break;
    case OS_DODGE:
        _ai = false;
        drawDodge();
        break;
    case OS_NOLEGS:
        _ai = false;
        drawNoLegs();
        break;
    case OS_ATTACK_NOLEGS:
        // The AI comes back only after the animation begun by drawNoLegs() has ended. The blend
        // time is restored here too, since turning over cuts it almost to nothing.
        if (frameOf(_node) == _lastEnd) {
            _ai = true;
            _node->setTransitionTime(0.3f);
        }
        break;
    default:
        break;
    }
}

void Human::fireAtHero()
{
    // fire() is tested last, so the weapon is not triggered when there is no hero to shoot at.
    if (_weaponType == 0 || !_weapon || !_player || !_player->getNode() || !_weapon->fire())
        return;
    _shot = true;
    _node->setTransitionTime(0.3f);
    const core::vector3df hero = _player->getNode()->getPosition() + core::vector3df(0, 48, 0);
    const core::vector3df self = _node->getPosition() + core::vector3df(0, 48, 0);
    // A low roll hits. For a crouching hero 200 away the roll lies between 50 and 250; with a
    // precision of 50 it must be below 150. A wounded left arm adds 300, which puts that same shot
    // out of reach.
    int roll = random(0, static_cast<int>(hero.getDistanceFrom(self)));
    if (_wound[NBT_LEFTARM])
        roll += 300;
    const int stance = _player->getStance();
    if (stance == STA_C_CROUCHING)
        roll += 50;
    else if (stance == STA_C_LYING_DOWN)
        roll += 100;
    else if (stance == STA_C_JUMPING)
        roll += 300;
    else if (_player->getState(STA_STAND))
        roll -= 50;

    Game* game = _zarvel->getGame();
    const Routine* r =
        game && game->getAIManager() ? game->getAIManager()->findRoutine(_routineId) : nullptr;
    // Without a routine, or while it does not see the hero, the shot cannot hit. It still counts
    // as a shot and shows the flash.
    const bool seen = r && r->playerVisible != 0;
    bool clear = true;
    if (roll < 3 * _weapon->getAttribute("precision") && seen) {
        Scene* scene = currentScene();
        if (scene && scene->getSelector()) {
            core::vector3df point;
            core::triangle3df triangle;
            scene::ISceneNode* hit = nullptr;
            // The line is tested against the level's triangles, 48 above both positions. Any
            // triangle in between stops the shot.
            clear = !_smgr->getSceneCollisionManager()->getCollisionPoint(
                core::line3df(hero, self), scene->getSelector(), point, triangle, hit);
        }
        // The damage varies from half to one and a half times the weapon's power: a power of 20
        // takes about 10 to 30.
        if (clear)
            _player->remHp(static_cast<int>(random(50, 150) * 0.01f *
                                            _weapon->getAttribute("power")),
                           true, false);
    }
    if (_gunFlash) {
        _gunFlash->setVisible(true);
        _gunFlashTimer = 100;
    }
    _weapon->keyUp();
    // The clip is filled again after every shot, so a human does not have to reload.
    _weapon->setAttribute("clip", _weapon->getAttribute("capacity"));
}

void Human::drawWounded()
{
    const int legs = legState();
    if (legs != 2) {
        animate(30, 38, 45, false);
        move(180, 100);
    }
    if (!_painSndPlayed) {
        // Two wounds in three are heard. The flag is set even for a silent one, so the draw is
        // made once per wound and not on every frame.
        if (random(0, 2) != 0)
            playCry(HUMAN_PAIN_CRY, random(0, 3), true);
        _painSndPlayed = true;
    }
    // With both legs wounded there is no stagger to wait for, and he returns to the ground at
    // once: to crawling, or to shooting if he is armed and the 8000 ms have passed.
    if (legs == 2)
        setStatus(_noLegsTimer <= 8000 || _weaponType == 0 ? OS_NOLEGS : OS_ATTACK_NOLEGS);
    else if (frameOf(_node) == 38)
        setStatus(OS_STAND);
}

void Human::drawNoLegs()
{
    _noLegsTimer += _zarvel->getDeltaTime();
    if (_noLegsTimer < 8000) {
        animate(1069, 1087, 10, true);
        const int f = frameOf(_node);
        // He moves forward only in these two stretches of the loop and lies still between them.
        if ((f >= 1073 && f <= 1077) || (f >= 1082 && f <= 1086))
            move(0, 80);
        return;
    }
    if (_weaponType == 0) {
        animate(1101, 1101, 5, false);
        return;
    }
    const f32 yaw = _node->getRotation().Y;
    const f32 d = yaw - (_player && _player->getNode()
                             ? npcrules::yawTo(_node->getPosition(), _player->getNode()->getPosition())
                             : yaw);
    // The difference is not brought back into one turn, so the ranges one turn away are tested as
    // well. A yaw of 350 with the hero at 10 gives 340, which is still ahead; 200 against 10 gives
    // 190, which is behind.
    const bool ahead = (d > -90 && d < 90) || (d > 270 && d < 450) || (d > -450 && d < -270);
    if (ahead) {
        const int f = longGun() ? 1136 : 1138;
        animate(f, f, 5, false);
    } else {
        _node->setRotation(
            core::vector3df(0, static_cast<f32>(std::abs(static_cast<int>(yaw + 180) % 360)), 0));
        // The yaw jumps by half a turn, so the pose must change in the same frame. Practically no
        // blend time and the animateJoints() call below do that; a normal blend would show the
        // body sliding between the two.
        _node->setTransitionTime(0.0001f);
        if (longGun())
            animate(1141, 1152, 10, false);
        else
            animate(1155, 1166, 10, false);
        _node->animateJoints(true);
        // Remembered for drawDeath(), which has a separate fall for a body on its back.
        _onBack = true;
    }
    setStatus(OS_ATTACK_NOLEGS);
}

void Human::drawDodge()
{
    // 0 means no dodge chosen yet. The choice holds until the animation ends, which sets it back
    // to 0 for the next dodge.
    if (_dodgeAnim == 0)
        _dodgeAnim = random(1, 2);
    if (_dodgeAnim == 1) {
        const f32 toHero = _player && _player->getNode()
                               ? npcrules::yawTo(_node->getPosition(),
                                                 _player->getNode()->getPosition())
                               : _node->getRotation().Y;
        // He first turns side-on to the hero: with the hero at yaw 30 he aims for 120. Until less
        // than 20 remains he neither moves nor starts the animation.
        if (std::abs(alignToAngle(static_cast<int>(toHero) + 90)) < 20) {
            move(0, 200);
            animate(745, 757, 20, false);
            if (frameOf(_node) == 757) {
                _dodgeAnim = 0;
                setStatus(OS_STAND);
            }
        }
    } else {
        move(180, 150);
        animate(761, 778, 25, false);
        if (frameOf(_node) == 778) {
            _dodgeAnim = 0;
            setStatus(OS_STAND);
        }
    }
}

void Human::handleHeadAngle()
{
    if (!_updateHeadAngle || !_node)
        return;
    scene::IBoneSceneNode* head = _node->getJointNode("Tete");
    if (!head)
        return;
    const core::vector3df r = head->getRotation();
    // Unless the target pitch is 180, it follows the pitch the joint has now, so only the yaw is
    // really steered.
    if (_headAngle.X != 180)
        _headAngle.X = static_cast<f32>(static_cast<int>(r.X));
    // Stops exactly on the target instead of swinging past it: 9.5 with a step of 1 becomes 10,
    // not 10.5.
    auto ease = [](f32& v, f32 target, f32 step) {
        if (v < target)
            v = v + step > target ? target : v + step;
        else if (v > target)
            v = v - step < target ? target : v - step;
    };
    // Tells settleJoints() to keep the joints under the character's control, or the engine's own
    // animation would replace the turn.
    _headHeld = true;
    ease(_lastHeadAngle.X, _headAngle.X, 1);
    // Quick while far off, slow near the end: from 0 to 10 the yaw goes 3, 6, 7, 8, 9, 10. The
    // steps are per call, not per millisecond.
    ease(_lastHeadAngle.Y, _headAngle.Y, std::fabs(_lastHeadAngle.Y - _headAngle.Y) > 4 ? 3 : 1);
    head->setRotation(
        core::vector3df(_lastHeadAngle.X + 180, _lastHeadAngle.Y + 180, _lastHeadAngle.Z));
    if (r.X >= _lastHeadAngle.X && r.X <= _lastHeadAngle.X + 1 && r.Y == _lastHeadAngle.Y &&
        r.Z == _lastHeadAngle.Z + 180)
        _updateHeadAngle = false;
}

} // namespace object
