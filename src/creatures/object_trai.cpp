/*
 * Flies a trai in random legs, shoots while it attacks and drops its body once killed. A living
 * frame shoots, flies and only then checks the hit points, so the frame that finds them gone has
 * still done both. _move and _target carry the current leg from frame to frame.
 */
#include "creatures/object_trai.h"

#include "core/csound.h"
#include "core/libs.h"
#include "core/zarvel.h"

using namespace irr;

namespace object {

namespace {

const CreatureLook LOOK = {"Trai", "shaders/texture.frag", true, true, true};
const LangText NAME(L"Trai'kana", L"Trai'kana");
const RadarDot ALIVE_DOT = {0xFF568D81, 3};
const RadarDot CORPSE_DOT = {0xFFC0C0C0, 2};
const ProjectileLook SHOT = {"trai_p.b3d", 0, core::vector3df(2, 2, 2), "white.jpg",
                             0.5f, 5, 2};
const f32 SCALE = 10.0f;
const f32 SOUND_POWER = 512.0f;
// Along a segment, units per second.
const f32 FLIGHT_SPEED = 25.0f;
// Its shots scatter this far about a point this high over the hero's
// last known place.
const int SCATTER = 48;
const f32 AIM_HEIGHT = 32;

} // namespace

Trai::Trai(Zarvel* zarvel)
    : Creature(zarvel), _move(0), _cadence(25), _target(0, 0, 0), _shoot(nullptr)
{
    setMeshPath("models/trai.b3d");
    _maxHp = TRAI_MAX_HP;
    _boundingBox = core::vector3df(10, 10, 10);
}

void Trai::load(core::vector3df position)
{
    if (!loadBody(position, SCALE))
        return;
    applyTexture("textures/trai.png");
    _node->setTransitionTime(0.5f);
    // It flies; the level still stops it.
    setGravity(core::vector3df(0, 0, 0));
    const video::E_MATERIAL_TYPE material = applyLook(LOOK);
    makeProjectiles(_projectile, TRAI_SHOTS, SHOT, material);
    _shoot = addOwnSound("trai_shoot.wav", SOUND_POWER);
}

void Trai::createProjectile(core::vector3df target)
{
    _shoot->play(false, CSOUND_LOOP);
    launch(_projectile, _node->getPosition(), target);
}

void Trai::draw()
{
    if (baseUpdate())
        return;
    const float dt = _zarvel->getDeltaTime();
    if (_killed) {
        if (endKilledFromOutside() || !_active)
            return;
        // It falls one unit per ms faster for every second since its death.
        addRadarDot(CORPSE_DOT);
        // The cast drops fractions of a millisecond. With 20 ms frames the first drop is 20 * 20 *
        // 0.001 = 0.4 units; a second after death it is about 20 units a frame.
        _move = static_cast<int>(_move + dt);
        animate(10, 10, 5, false);
        _node->setPosition(_node->getPosition() - core::vector3df(0, _move * dt * 0.001f, 0));
        return;
    }
    if (!_active)
        return;
    addRadarDot(ALIVE_DOT);
    _ai = true;
    animate(1, 9, 10, true);
    if (_status == OS_ATTACK) {
        const core::vector3df last = lastHeroPosition();
        faceVector(last);
        if (random(0, _cadence) == 0) {
            // One number serves all three axes, so the shots spread along a diagonal: -48 gives
            // (-48, -16, -48) from the hero's place and 48 gives (48, 80, 48).
            const f32 r = static_cast<f32>(random(-SCATTER, SCATTER));
            createProjectile(last + core::vector3df(r, AIM_HEIGHT + r, r));
        }
    }
    fly(dt);
    if (_hp <= 0) {
        dieAtOnce(TRAI_POINTS);
        // The leg's value must go, since the fall counts its milliseconds up from here.
        _move = 0;
    }
}

void Trai::fly(float dt)
{
    // The turn uses the heading from before any new leg, so a new one shows in the next frame.
    if (_move != 0)
        alignToAngle(static_cast<int>(_target.getHorizontalAngle().Y));
    if (legOver()) {
        _move = drawLeg();
        if (_move != 0)
            _target = randomDirection();
    }
    if (_move == 0)
        return;
    // Unit length gives every leg the same speed, 0.5 units in a 20 ms frame; a heading of almost
    // no length is left as it is.
    if (!core::equals(_target.getLengthSQ(), 0.0f, 0.000001f))
        _target.normalize();
    _node->setPosition(_node->getPosition() + _target * dt * FLIGHT_SPEED * 0.001f);
}

AnlzInfo* Trai::getAnalyzerInfo()
{
    return analyzerAnswer(NAME, core::vector3df(0, 8, 0), true);
}

} // namespace object
