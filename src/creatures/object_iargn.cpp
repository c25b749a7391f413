/*
 * Runs one small prey animal a frame at a time. draw settles bookkeeping and death first, then a
 * catch already under way, then a new catch, then flight, and leaves the frame to wander when none
 * of these took it. tryCatch puts the animal into OS_ATTACKED_MELEE, and from then on drawCaught
 * has the frame until it calls kill. The hero's own state and animation frame time the catch, so
 * both sides must stay in step.
 */
#include "creatures/object_iargn.h"

#include "ai/npcrules.h"
#include "core/csound.h"
#include "core/libs.h"
#include "core/zarvel.h"
#include "player/player.h"

using namespace irr;

namespace object {

namespace {

// Its material does not change in arcade mode.
const CreatureLook LOOK = {"Iargn", "shaders/texture.frag", true, true, true,
                           video::EMT_SOLID, false};
const LangText NAME(L"Iarg'n", L"Iarg'n");
const RadarDot ALIVE_DOT = {0xFF806040, 3};
const RadarDot CORPSE_DOT = {0xFFC0C0C0, 2};
const f32 SCALE = 12.0f;

// The catch: within this of the hero, his seizing frames; the hero's frame
// at which he flings it, and its last frame of flight.
const f32 CATCH_RANGE = 48;
// Wider than CATCH_RANGE, so the hero crosses a ring from 48 to 64 units where the animal already
// runs but cannot be seized.
const f32 FLEE_RANGE = 64;
const int HERO_FLING_FRAME = 701;
const int FLUNG_LAST = 91;
const int FLING_SPEED = 500;
const float HIT_REPEAT = 10000;
const int FLEE_SPEED = 80;
const int WANDER_SPEED = 45;
const float IDLE_TIME = 10000;

struct Idle {
    int first, last, fps;
};
// Several entries share frames, so wander ends an idle by the node's current end frame and not by
// a fixed number. The index is drawn there from 0 to 5 and must follow any change in the number of
// entries.
const Idle IDLES[6] = {{1, 10, 8}, {1, 16, 8}, {10, 30, 5}, {20, 30, 5}, {30, 48, 10}, {40, 48, 10}};

} // namespace

Iargn::Iargn(Zarvel* zarvel) : Creature(zarvel), _hit(nullptr), _dir(0)
{
    setMeshPath("models/iargn.b3d");
    _maxHp = 1;
    _boundingBox = core::vector3df(16, 16, 16);
}

void Iargn::load(core::vector3df position)
{
    if (!loadBody(position, SCALE))
        return;
    _node->setTransitionTime(0.3f);
    applyLook(LOOK);
    applyTexture("textures/iargn.png");
    // Heard where the hero is, who flings it.
    _hit = addOwnSound("iargn_hit.wav", 1);
    _hit->setRelative(false);
    _hit->setVolume(0.5f);
}

int Iargn::awayFromHero() const
{
    const int yaw = static_cast<int>(npcrules::yawTo(_node->getPosition(), heroPosition()));
    // Half a turn from the bearing of the hero, brought back under 360: 270 gives 450 and so 90.
    return (yaw + 180) % 360;
}

void Iargn::draw()
{
    if (beginFrame(ALIVE_DOT, CORPSE_DOT))
        return;
    // Killed in the hero's hands (a blast), it lets him go.
    if (_hp < 1 && _status == OS_ATTACKED_MELEE && _player &&
        _player->getGState() == STA_C_PAUSE)
        _player->setGState(STA_C_NORMAL);
    // Shot: it dies where it stands, on the ground.
    if (drawDeath(0, 70, 76, 30, true))
        return;
    // Must come before the distance tests: the hero holds the animal well inside FLEE_RANGE, and
    // flight would pull it out of his hands.
    if (_status == OS_ATTACKED_MELEE) {
        drawCaught();
        return;
    }
    const f32 d = _node->getPosition().getDistanceFrom(heroPosition());
    // Tried before flight because at 40 units both conditions hold, and flight first would leave
    // no chance of a catch.
    if (tryCatch(d))
        return;
    if (d < FLEE_RANGE) {
        alignToAngle(awayFromHero());
        move(0, FLEE_SPEED);
        animate(50, 68, 50, true);
        // Makes wander choose afresh on the first calm frame.
        _uTime = 0;
        return;
    }
    wander();
}

bool Iargn::tryCatch(f32 distance)
{
    if (!_player || distance >= CATCH_RANGE || _player->getGState() != STA_C_NORMAL ||
        !_player->getState(STA_ACTION2))
        return false;
    removePlayerCollision();
    // The pause also keeps a second animal from being seized, since tryCatch asks for
    // STA_C_NORMAL. From 692 the hero reaches the fling at 701 after nine frames, about 0.36
    // seconds at 25 a second.
    _player->setGState(STA_C_PAUSE);
    _player->animate(692, 712, 25, false);
    animate(1, 10, 15, false);
    _status = OS_ATTACKED_MELEE;
    return true;
}

void Iargn::drawCaught()
{
    scene::IAnimatedMeshSceneNode* hero = _player ? _player->getNode() : nullptr;
    // With no hero, or once he leaves the pause, this is false and the fling goes ahead, so the
    // animal does not wait for frames that will not come.
    const bool held = hero && hero->getFrameNr() < HERO_FLING_FRAME &&
                      _player->getGState() == STA_C_PAUSE;
    if (held) {
        _player->faceVector(_node->getPosition());
    } else {
        animate(80, FLUNG_LAST, 30, false);
        addBlood(core::vector3df(0, 0, 0), core::vector3df(0, 0.015f, 0), 1000, "body");
        alignToAngle(awayFromHero());
        move(0, FLING_SPEED);
        _hit->play(true, HIT_REPEAT);
    }
    // While held it plays frames 1 to 10, so the ending below is reached from the flung frames.
    if (frame() != FLUNG_LAST)
        return;
    kill();
    if (_player) {
        _player->setGState(STA_C_NORMAL);
        _player->hdt_addBlood(2);
    }
    // It lies where it fell, on the ground.
    _hp = 0;
    stopBlood();
}

void Iargn::wander()
{
    // The exact comparison works because the countdown below is clamped: 10 ms left and a 16 ms
    // frame give 0, not -6.
    if (_uTime == 0) {
        if (random(0, 2) != 0) {
            _uTime = static_cast<float>(random(1000, 4000));
            _dir = random(0, 359);
        } else {
            // An upper bound: the longest idle, 10 to 30 at 5 a second, ends after about 4
            // seconds.
            _uTime = IDLE_TIME;
            _dir = IARGN_IDLE;
            const Idle& idle = IDLES[random(0, 5)];
            animate(idle.first, idle.last, idle.fps, false);
        }
    } else {
        _uTime -= _zarvel->getDeltaTime();
        if (_uTime < 0)
            _uTime = 0;
    }
    if (_dir < IARGN_IDLE) {
        animate(50, 68, 30, true);
        alignToAngle(_dir);
        move(0, WANDER_SPEED);
    } else if (frame() == static_cast<int>(_node->getEndFrame())) {
        // The idle lasts as long as its frames.
        _uTime = 0;
    }
}

AnlzInfo* Iargn::getAnalyzerInfo()
{
    return analyzerAnswer(NAME, core::vector3df(0, 8, 0), false);
}

} // namespace object
