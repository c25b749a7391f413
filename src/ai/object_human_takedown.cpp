// The hero's close work on a human: catching and holding a hostage, the
// knock-out and the knife, and picking up, carrying and dropping bodies.
#include "ai/object_human.h"

#include "ai/npcrules.h"
#include "core/game.h"
#include "core/libs.h"
#include "core/zarvel.h"
#include "hud/dialog.h"
#include "hud/hudmanager.h"
#include "player/animmanager.h"
#include "player/inventory.h"
#include "player/player.h"
#include "player/weapon.h"
#include "scene/scene.h"

#include <cmath>

using namespace irr;

namespace object {

namespace {

// How near the hero must be for a takedown, and for lifting a body.
const f32 TAKEDOWN_REACH = 72;
const f32 BODY_REACH = 48;
// Held longer than this, the second action key is the knife.
const float KNIFE_HOLD = 200;
// This limit and LIFT_HOLD are compared with _kTimer2, KNIFE_HOLD with _kTimer, so the two holds
// are timed apart.
const float CATCH_HOLD = 100;
const float LIFT_HOLD = 300;

// Drops the fraction, so 527.9 still gives 527. The callers wait for the exact last frame of an
// animation that does not repeat; the engine holds it there, so a slow frame cannot jump past the
// test.
int frameOf(scene::IAnimatedMeshSceneNode* node)
{
    return static_cast<int>(node->getFrameNr());
}

// In a scene without a selector nothing counts as hit, so clearLine then reports a free path and
// wallAhead no wall. The point, triangle and node are filled because the engine's call asks for
// them, and are not used.
bool segmentHits(scene::ISceneManager* smgr, Scene* scene, const core::line3df& line)
{
    if (!scene || !scene->getSelector())
        return false;
    core::vector3df point;
    core::triangle3df triangle;
    scene::ISceneNode* hit = nullptr;
    return smgr->getSceneCollisionManager()->getCollisionPoint(line, scene->getSelector(), point,
                                                               triangle, hit);
}

} // namespace

// Both ends are raised 16 units above the origins, so that the line does not run along the floor.
// The human must have a body; only the hero's is checked.
bool Human::clearLine() const
{
    if (!_player || !_player->getNode())
        return false;
    const core::vector3df up(0, 16, 0);
    return !segmentHits(_smgr, currentScene(),
                        core::line3df(_player->getNode()->getPosition() + up,
                                      _node->getPosition() + up));
}

// Picks between the two variants of a held takedown, in drawCaught. Without a hero it answers
// false, the same as open ground.
bool Human::wallAhead(int length) const
{
    return _player && segmentHits(_smgr, currentScene(), _player->getLine(length, false, 16, 0));
}

// True means a takedown has the frame. One already under way is served first and skips the tests
// of distance and hero state below, which could no longer hold: starting it changed the hero's
// state.
bool Human::drawTakedowns()
{
    if (!_player || !_player->getNode())
        return false;
    if (_status == OS_ATTACKED_MELEE) {
        drawMelee();
        return true;
    }
    if (_status == OS_CAUGHT) {
        drawCaught();
        return true;
    }
    const f32 d = _player->getNode()->getPosition().getDistanceFrom(_node->getPosition());
    if (d >= TAKEDOWN_REACH || !_player->getCanKill() || dialogActive() ||
        _player->getGState() != STA_C_NORMAL)
        return false;

    // Asked before the knife, so the catch wins when both timers are past their limits.
    if (_kTimer2 > CATCH_HOLD && clearLine()) {
        startCatch();
        return true;
    }
    // The knife starts while the key is still down, the knock-out only when it comes up. Released
    // at 120 he is knocked out, at 120 and still held nothing happens yet, and past 200 it is the
    // knife.
    if (_kTimer > KNIFE_HOLD) {
        startMelee(true);
        return true;
    }
    if (_kTimer > 0 && !_player->getState(STA_ACTION2)) {
        startMelee(false);
        return true;
    }
    return false;
}

void Human::startCatch()
{
    _ai = false;
    drawAutoMessage("caught");
    // drawCaught waits in its step 0 for frame 528, the end of this range, so the two must change
    // together.
    animate(520, 528, 10, false);
    // Both collisions go before the hero closes in. His would stop him at the box, short of the 2
    // units drawCaught asks for, and the level's would keep correcting a body that is about to
    // hang on him.
    removePlayerCollision();
    removeSceneCollision();
    _player->setGState(STA_C_CATCHING);
    setStatus(OS_CAUGHT);
    _step = 0;
    // Without an emitter the system makes no new drops, while those already in the air live out
    // their time.
    if (_bloodEffect)
        _bloodEffect->setEmitter(nullptr);
    _kTimer2 = 0;
}

// Settles the kind of attack and its variant once; drawMelee then plays that choice frame by frame
// until it ends.
void Human::startMelee(bool knife)
{
    _ai = false;
    _player->setGState(STA_C_MELEE);
    setStatus(OS_ATTACKED_MELEE);
    removePlayerCollision();
    removeSceneCollision();
    if (_message)
        _message->setVisible(false);
    if (_autoMessage)
        _autoMessage->setVisible(false);
    // Kept in a member because _kTimer, which told the knife from the knock-out, is cleared at the
    // end of this method.
    _kAttack = knife ? 1 : 0;
    const int a = static_cast<int>(_node->getRotation().Y -
                                   npcrules::yawTo(_node->getPosition(),
                                                   _player->getNode()->getPosition()));
    const bool front =
        (a >= -59 && a <= 59) || (a >= 271 && a <= 449) || (a >= -449 && a <= -271);
    // In a melee _step is the number of the animation, not a stage in time. The knock-out uses 1,
    // or 2 without legs. The knife uses 0 from the front and 2 or 3 otherwise, or 5 and 4 without
    // legs.
    const bool legless = legState() == 2;
    if (!knife)
        _step = legless ? 2 : 1;
    else if (front)
        _step = legless ? 5 : 0;
    else
        _step = legless ? 4 : random(2, 3);
    _kTimer = 0;
}

// Returns early each frame until the animation reports its end, then settles the outcome once.
// Both outcomes end in OS_KILLED, which drawBody needs to treat him as a body that can be lifted;
// only the knife sets _hp to 0 here.
void Human::drawMelee()
{
    _ai = false;
    Game* game = _zarvel->getGame();
    AnimManager* anim = game ? game->getAnimManager() : nullptr;
    if (!anim)
        return;
    const bool legless = legState() == 2;
    if (_kAttack == 1) {
        if (!anim->playKnifeAnim(this, _step))
            return;
        setStatus(OS_KILLED);
        kill();
        _hp = 0;
        addPoints(legless ? 400 : 200);
        addHeroBlood(5);
    } else {
        if (!anim->playStunAnim(this, _step))
            return;
        setStatus(OS_KILLED);
        stun();
        addPoints(legless ? 500 : 300);
        addHeroBlood(3);
    }
    // _step has to be 0 again, since drawBody uses the same member to tell lifting from carrying.
    _step = 0;
    _kAttack = 0;
    popPickUp();
}

// Takes the human off the hero and makes him a child of the scene root again. His offset from the
// hero was zero, so the hero's position leaves him where he was seen, and the scale of 12 replaces
// the 1 he had as a child. The hero must have a node.
void Human::putBackInLevel(core::vector3df rotationOffset)
{
    scene::ISceneNode* hero = _player->getNode();
    _node->setParent(_smgr->getRootSceneNode());
    _node->setPosition(hero->getPosition());
    _node->setRotation(hero->getRotation() + rotationOffset);
    _node->setScale(core::vector3df(12, 12, 12));
}

// Leads the hostage through _step: at 0 the hero closes in, at 1 he holds him, 2 and 3 are the
// knife, 4 and 5 the knock-out. The higher number of each pair is the variant with a wall ahead.
void Human::drawCaught()
{
    _ai = false;
    Game* game = _zarvel->getGame();
    AnimManager* anim = game ? game->getAnimManager() : nullptr;
    scene::ISceneNode* hero = _player->getNode();
    const bool moving = !_player->getState(STA_STAND);

    if (_step == 0) {
        if (hero->getPosition().getDistanceFrom(_node->getPosition()) > 2)
            _player->move(0, 75, false, true);
        _player->faceNode(_node);
        // The point lies 50 units ahead of the hero, so the hostage ends up looking the same way
        // as he does, with his back to him.
        faceVector(_player->getLine(50, false, 16, 0).end);
        if (frameOf(_node) == 528) {
            _step = 1;
            // From here position, rotation and scale count from the hero: the zero offset puts the
            // hostage on his spot, and a scale of 1 adds nothing to the hero's own.
            _node->setParent(hero);
            _node->setPosition(core::vector3df(0, 0, 0));
            _node->setRotation(core::vector3df(0, 0, 0));
            _node->setScale(core::vector3df(1, 1, 1));
        }
    } else if (_step == 1) {
        if (_player->getGState() == STA_C_AIMING) {
            Inventory* inv = game ? game->getInventory() : nullptr;
            Weapon* w = inv ? inv->getActiveWeapon() : nullptr;
            // The weapon's hold chooses the frames, 626 to 644 or 530 to 548; with no active
            // weapon it is the second range. The takedown keys are not read while the hero aims.
            const int base = w && w->getHold() ? 626 : 530;
            if (moving)
                animate(base, base + 18, 25, true);
            else
                animate(base, base, 5, false);
        } else {
            if (moving)
                animate(530, 548, 25, true);
            else
                animate(530, 530, 5, false);
            if (_kTimer > KNIFE_HOLD) {
                _step = wallAhead(25) ? 3 : 2;
                putBackInLevel(core::vector3df(0, 0, 0));
                _kTimer = 0;
            } else if (_kTimer > 0 && !_player->getState(STA_ACTION2)) {
                _step = wallAhead(30) ? 5 : 4;
                putBackInLevel(core::vector3df(0, 0, 0));
                _kTimer = 0;
            }
        }
        // _step is tested again because a takedown may have begun just above. Without that test
        // this branch could also release him and take his hit points in the same frame.
        if (_step == 1 && _player->getStance() != STA_C_CATCHING &&
            _player->getGState() != STA_C_MELEE) {
            // Let go: he does not live to tell.
            _player->setKnifeVisible(false);
            putBackInLevel(core::vector3df(0, 0, 0));
            _kTimer = 0;
            addHeroBlood(10);
            _step = 0;
            _hp -= 999;
        }
    } else if (anim && (_step == 2 || _step == 3)) {
        // Taking off 2 turns the step into variant 0 in the open or 1 at a wall; the knock-out
        // below takes off 4 for the same reason.
        if (anim->playCaughtKnifeAnim(this, _step - 2)) {
            setStatus(OS_KILLED);
            kill();
            addPoints(300);
            addHeroBlood(5);
            _step = 0;
            _hp = 0;
            popPickUp();
        }
    } else if (anim && (_step == 4 || _step == 5)) {
        if (anim->playCaughtStunAnim(this, _step - 4)) {
            setStatus(OS_KILLED);
            stun();
            addPoints(400);
            addHeroBlood(3);
            _step = 0;
            popPickUp();
        }
    }
}

void Human::drawBody()
{
    if (!_active) {
        // Setting _hp to 0 makes the condition false, so this clean-up runs once.
        if (_killed && _hp > 0) {
            removePlayerCollision();
            stopBlood();
            removeSceneCollision();
            _hp = 0;
        }
        return;
    }
    Game* game = _zarvel->getGame();
    if (game && game->getHUD())
        game->getHUD()->addRadarEntry(_node->getAbsolutePosition(),
                                      _killed ? video::SColor(255, 192, 192, 192)
                                              : video::SColor(255, 96, 192, 192),
                                      3);
    if (!_player || !_player->getNode())
        return;
    scene::ISceneNode* hero = _player->getNode();

    // A shotgun death passes through three values: -112 sets up the level collision and the pose,
    // -113 lasts while throwBack is at work, and -1 is a plain dead body. The first change falls
    // through to the next test, so the throw starts in the same frame.
    if (_hp == NPC_HP_SHOTGUN_KILL) {
        addSceneCollision();
        animate(1, 1, 5, false);
        _hp = NPC_HP_THROWN_AGAIN;
    }
    if (_hp == NPC_HP_THROWN_AGAIN) {
        // Until the throw is over the method ends here, so a flying body cannot be lifted.
        if (!throwBack())
            return;
        _hp = -1;
    }

    if (_status != OS_CARRIED && hero->getPosition().getDistanceFrom(_node->getPosition()) <
                                     BODY_REACH &&
        _player->getGState() == STA_C_NORMAL && _kTimer2 > LIFT_HOLD && clearLine()) {
        // The lift is over at frame 377, which step 0 below waits for before it hangs the body on
        // the hero.
        animate(370, 377, 6, false);
        _player->setGState(STA_C_CARRYING_BODY);
        setStatus(OS_CARRIED);
        _step = 0;
        return;
    }

    if (_status != OS_CARRIED)
        return;
    const bool carrying = _player->getGState() == STA_C_CARRYING_BODY;
    if (carrying && _step == 1) {
        if (!_player->getState(STA_STAND))
            animate(380, 398, 25, true);
        else
            animate(380, 380, 5, false);
    }
    // Any other hero state drops the body, even halfway through the lift. STA_CATCH counts only
    // from step 1, so it cannot cancel a lift that is still under way.
    if (!carrying || (_step == 1 && _player->getState(STA_CATCH))) {
        animate(48, 48, 5, false);
        // The half turn matches the one the body had as the hero's child, so it does not swing
        // round when it is let go.
        putBackInLevel(core::vector3df(0, 180, 0));
        setStatus(OS_KILLED);
        _step = 0;
        return;
    }
    if (_step == 0) {
        if (hero->getPosition().getDistanceFrom(_node->getPosition()) <= 2) {
            // The hero turns to the body's yaw plus 180 and the body is then hung on him turned by
            // 180, so it does not jump. A body at 30 puts the hero at 210, and 210 plus 180 is 30
            // again.
            _player->alignToAngle(static_cast<int>(_node->getRotation().Y + 180), false);
        } else {
            _player->faceNode(_node);
            _player->move(0, 50, false, false);
        }
        if (frameOf(_node) == 377) {
            _step = 1;
            _node->setParent(hero);
            _node->setPosition(core::vector3df(0, 0, 0));
            _node->setRotation(core::vector3df(0, 180, 0));
            _node->setScale(core::vector3df(1, 1, 1));
        }
    }
}

} // namespace object
