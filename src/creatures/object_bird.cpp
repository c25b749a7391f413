/*
 * Moves a bird, or a fly, between flying, landing, walking and diving, with the current state in
 * _gStatus. draw counts _gTime down and calls the routine of the state; in flight its end starts
 * the landing, and on the ground it starts the next flight. _uTime times the shorter legs within a
 * state. A hero in range turns flight into a dive, and dive and walk both go back to flight
 * through takeOff. Once killed, the states are left and the body falls.
 */
#include "creatures/object_bird.h"

#include "core/csound.h"
#include "core/libs.h"
#include "core/zarvel.h"
#include "player/player.h"
#include "scene/scene.h"

#include <cmath>

using namespace irr;

namespace object {

namespace {

const CreatureLook BIRD_LOOK = {"Bird", "shaders/texture.frag", true, true, true};
const CreatureLook FLY_LOOK = {"Fly", "shaders/nooutline.frag", true, true, true};
const LangText BIRD_NAME(L"Bird", L"Oiseau");
const LangText FLY_NAME(L"Fly", L"Mouche");
const RadarDot ALIVE_DOT = {0xFF806040, 3};
const RadarDot CORPSE_DOT = {0xFFC0C0C0, 2};
const f32 SOUND_POWER = 512.0f;
const f32 TURN_RATE = 500.0f;
const int WALK_SPEED = 45;
// A grounded bird's walk timer below this, while it falls, makes it fly.
const float FALLING_TAKE_OFF = 800.0f;
const f32 LAND_PROBE = 10000.0f;
const f32 LANDED_PROBE = 8.0f;
const f32 DEG = 3.14159265f / 180.0f;
// An unsuppressed shot.
const int LOUD_SHOT = 5;

} // namespace

Bird::Bird(Zarvel* zarvel)
    : Creature(zarvel), _flySound(nullptr), _modelPath("bird0.b3d"), _texturePath("white.jpg"),
      _velocity(0, 0, 0), _target(0, 0, 0), _aabbox(-1, -1, -1, 1, 1, 1), _limit(1024),
      _speed(3), _size(5), _gStatus(OS_FLY), _gTime(0), _fallEnd(false), _dir(0),
      _currentDir(0), _attackRange(0), _attacked(false), _onGround(false), _alwaysFly(false),
      _dontMove(false), _fly(false)
{
    _maxHp = 1;
    _boundingBox = core::vector3df(8, 8, 8);
}

void Bird::load(core::vector3df position, int limit, float speed, int size)
{
    setMeshPath(_modelPath);
    // The letters "fly" anywhere in the model path, in lower case, make it a fly: this picks the
    // look, the sound, the animation and the analyzer name.
    _fly = _modelPath.find("fly") != std::string::npos;
    if (!loadBody(position, static_cast<f32>(size)))
        return;
    _node->setTransitionTime(0.3f);
    applyLook(_fly ? FLY_LOOK : BIRD_LOOK);
    applyTexture(_texturePath.c_str());
    _limit = limit;
    _speed = speed;
    _size = size;
    setGravity(core::vector3df(0, 0, 0));
    // The hero walks through birds.
    removePlayerCollision();
    // The box reaches the limit to each side of the start: 1024 gives 2048 across in X and Z. The
    // limit must be above 0, or there is no room to fly in and the heading is rolled anew all the
    // time.
    const core::vector3df reach(static_cast<f32>(limit), static_cast<f32>(BIRD_BOX_HEIGHT * limit),
                                static_cast<f32>(limit));
    _aabbox = core::aabbox3df(position - reach, position + reach);
    // The random timer and heading keep birds loaded together from landing and turning as one.
    _gTime = static_cast<float>(random(0, 20000));
    _dir = random(0, 359);
    if (_onGround)
        _gStatus = OS_NONE;
    if (_fly) {
        _flySound = addOwnSound("fly.wav", SOUND_POWER);
        _flySound->setVolume(0.5f);
    }
}

// The bounds are in hundredths: a roll of -50 climbs at -0.5, one of 25 at 0.25.
float Bird::randomClimb(int lowest, int highest) const
{
    return static_cast<float>(random(lowest, highest)) / 100.0f;
}

core::vector3df Bird::heroChest() const
{
    return heroPosition() + core::vector3df(0, 48, 0);
}

bool Bird::hitsLevel(const core::line3df& segment) const
{
    Scene* scene = currentScene();
    // With no level to meet, the answer is no: walls do not turn the bird, and a landing finds no
    // ground and goes back to flight.
    if (!scene || !scene->getSelector())
        return false;
    core::vector3df hit;
    core::triangle3df triangle;
    scene::ISceneNode* node = nullptr;
    return _smgr->getSceneCollisionManager()->getCollisionPoint(segment, scene->getSelector(), hit,
                                                                triangle, node);
}

void Bird::draw()
{
    if (baseUpdate())
        return;
    if (_killed) {
        // The fall goes on until fallToGround reports its end, which _fallEnd remembers. The
        // corpse's dot shows from the frame after that.
        if (_active && !_fallEnd)
            _fallEnd = fallToGround(30, 32);
        else if (!endKilledFromOutside() && _active)
            addRadarDot(CORPSE_DOT);
        return;
    }
    if (!_active)
        return;
    addRadarDot(ALIVE_DOT);
    if (_flySound)
        _flySound->play(true, CSOUND_LOOP);
    _gTime = countDown(_gTime);
    switch (_gStatus) {
    case OS_ATTACK: dive(); break;
    case OS_FLY:
    case OS_LAND: fly(); break;
    case OS_NONE: walk(); break;
    default: break;
    }
    // Tested after the state has run, so a bird with no hit points left still makes this frame's
    // move and starts to fall in the next.
    if (_hp < 1)
        _killed = true;
}

void Bird::fly()
{
    if (_fly)
        animate(1, 7, 30, true);
    else if (_velocity.Y > 0)
        animate(1, 7, 15, true);
    else
        animate(10, 10, 5, false);
    setGravity(core::vector3df(0, 0, 0));

    if (legOver()) {
        _uTime = static_cast<float>(random(5000, 10000));
        // A landing keeps its own sink rate. A bird more than the limit above the middle of its
        // box is given a downward climb only, between -0.5 and -0.25.
        if (_gStatus == OS_FLY)
            _velocity.Y = _node->getPosition().Y > _aabbox.getCenter().Y + _limit
                              ? randomClimb(-50, -25)
                              : randomClimb(-50, 50);
    }

    // 500 degrees a second; headings do not wrap round.
    if (_currentDir < _dir)
        _currentDir = static_cast<int>(_currentDir + TURN_RATE * _dTime);
    // Takes back a step up that went too far: with steps of 8, a heading of 95 that wants 100 goes
    // to 103 and back to 95. The heading so settles within one step of the wanted one.
    if (_currentDir > _dir)
        _currentDir = static_cast<int>(_currentDir - TURN_RATE * _dTime);
    _velocity.X = std::sin(_currentDir * DEG);
    _velocity.Z = std::cos(_currentDir * DEG);
    float step = _speed;
    // With both factors it sinks at 0.75 * 0.75 = 0.5625 of its speed and drifts ahead at 0.1875
    // of it, three down for one ahead.
    if (_gStatus == OS_LAND) {
        _velocity.X *= 0.25f;
        _velocity.Z *= 0.25f;
        _velocity.Y = -0.75f;
        step = 0.75f * _speed;
    }
    const core::vector3df next = _node->getPosition() + _velocity * step * _dTime;
    _node->setPosition(next);
    alignToAngle(static_cast<int>(_velocity.getHorizontalAngle().Y));

    // Ahead on the wanted heading: a wall, or the edge of its box, turns it.
    const core::vector3df ahead =
        next + core::vector3df(std::sin(_dir * DEG), _velocity.Y, std::cos(_dir * DEG)) * _speed;
    // The probe is a whole _speed long, not one frame's step, so the bird turns before it arrives.
    // The new heading may be blocked too; the next frame then rolls again.
    if (hitsLevel(core::line3df(next, ahead)) || !_aabbox.isPointInside(ahead)) {
        _dir = random(0, 359);
        _velocity.Y = _fly ? randomClimb(-50, 25) : randomClimb(-50, 50);
    }

    const f32 toHero = _node->getPosition().getDistanceFrom(heroChest());
    // A range of 0 means it does not attack. After a dive _attacked holds back the next one until
    // the hero has been out of range.
    if (_attackRange != 0 && toHero < _attackRange && !_attacked) {
        _gTime = BIRD_DIVE_TIME;
        _gStatus = OS_ATTACK;
        return;
    }
    if (_attacked && toHero > _attackRange)
        _attacked = false;
    if (_gTime == 0 && !_alwaysFly)
        _gStatus = OS_LAND;

    if (_gStatus != OS_LAND)
        return;
    const core::vector3df p = _node->getPosition();
    if (!hitsLevel(core::line3df(p, p - core::vector3df(0, LAND_PROBE, 0)))) {
        // Nothing below: it flies on.
        _gStatus = OS_FLY;
        _gTime = static_cast<float>(random(0, 5000));
        _uTime = static_cast<float>(random(5000, 10000));
        _dir = random(0, 359);
        _velocity.Y = 0;
    } else if (hitsLevel(core::line3df(p, p - core::vector3df(0, LANDED_PROBE, 0)))) {
        _gStatus = OS_NONE;
        _gTime = static_cast<float>(random(0, 60000));
        // Starts above FALLING_TAKE_OFF, so that the bird, which may still be 8 units up, can
        // settle before walk takes its falling as a reason to fly.
        _uTime = 1000;
        _dir = BIRD_STANDING;
    }
}

void Bird::dive()
{
    animate(1, 7, _fly ? 40 : 20, true);
    setGravity(core::vector3df(0, 0, 0));
    const core::vector3df chest = heroChest();
    // Follows the hero until it is this close, then keeps the last target, so he can still step
    // aside.
    if (_node->getPosition().getDistanceFrom(chest) > BIRD_DIVE_AIM)
        _target = chest;
    const core::vector3df to = _target - _node->getPosition();
    // On the target itself the length is 0 and cannot be divided by; the old direction stays.
    if (!core::equals(to.getLengthSQ(), 0.0f, 0.000001f))
        _velocity = to / to.getLength();
    _node->setPosition(_node->getPosition() + _velocity * 1.25f * _speed * _dTime);
    alignToAngle(static_cast<int>(_velocity.getHorizontalAngle().Y));

    const f32 reach = 2.0f * _size;
    if (_gTime > 0 && _node->getPosition().getDistanceFrom(_target) >= reach)
        return;
    // The bite goes by where the hero is now, not by the target. At size 5 the reach is 10 and the
    // bite 5 / 2 = 2, rounded down.
    if (_node->getPosition().getDistanceFrom(chest) < reach && _player)
        _player->remHp(_size / 2, true, false);
    _attacked = true;
    takeOff(_fly ? 0.75f : 1.0f);
}

void Bird::walk()
{
    setGravity(core::vector3df(0, -10, 0));
    if (legOver()) {
        if (random(0, 2) != 0) {
            _uTime = static_cast<float>(random(0, 2000));
            _dir = random(0, 359);
        } else {
            _uTime = static_cast<float>(random(0, 4000));
            _dir = BIRD_STANDING;
        }
    }
    // Headings and standing share _dir, so BIRD_STANDING has to lie above 359.
    if (_dir >= BIRD_STANDING) {
        animate(20, 20, 5, false);
    } else {
        alignToAngle(_dir);
        if (!_dontMove) {
            animate(20, 24, 20, true);
            move(0, WALK_SPEED);
        }
    }

    const bool falling = _sceneCollision && _sceneCollision->isFalling();
    scene::ISceneNode* hero = _player ? _player->getNode() : nullptr;
    // _onGround holds back the timer alone: a fall, a near hero or a loud shot still sends such a
    // bird up.
    if ((!_onGround && _gTime == 0) || (_uTime < FALLING_TAKE_OFF && falling) ||
        (hero && _node->getPosition().getDistanceFrom(hero->getPosition()) < BIRD_SCARE_DISTANCE) ||
        (_player && _player->getNoiseFactor() == LOUD_SHOT))
        takeOff(1.0f);
}

void Bird::takeOff(float climb)
{
    _gTime = static_cast<float>(random(0, 60000));
    _uTime = static_cast<float>(random(5000, 10000));
    _dir = random(0, 359);
    _velocity.Y = climb;
    // A first take-off from the ground ends both holds for good, so the bird then lands, walks and
    // leaves like the others. After a dive they are left alone.
    if (_gStatus == OS_NONE) {
        _dontMove = false;
        _onGround = false;
    }
    _gStatus = OS_FLY;
}

AnlzInfo* Bird::getAnalyzerInfo()
{
    return analyzerAnswer(_fly ? FLY_NAME : BIRD_NAME, core::vector3df(0, 8, 0),
                          _attackRange != 0);
}

} // namespace object
