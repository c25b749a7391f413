/*
 * Runs a timid animal that fills its time with walking, standing, eating and sleeping. draw deals
 * with death, then with flight, and otherwise lets the current action run until legOver asks for a
 * new one. chooseAction sets the status, the duration and the heading together, because draw moves
 * the body by _dir while playSounds picks the sound by _status.
 */
#include "creatures/object_ramouth.h"

#include "ai/npcrules.h"
#include "core/csound.h"
#include "core/libs.h"
#include "core/zarvel.h"

using namespace irr;

namespace object {

namespace {

const CreatureLook LOOK = {"Ramouth", "shaders/texture.frag", true, true, true};
const LangText NAME(L"Ramouth", L"Ramouth");
const RadarDot ALIVE_DOT = {0xFF806040, 3};
const RadarDot CORPSE_DOT = {0xFFC0C0C0, 2};
const f32 SCALE = 20.0f;
const f32 SOUND_POWER = 512.0f;
const int FLIGHT_SPEED = 80;
const int WALK_SPEED = 45;
// The level's hold on its body: a broad ellipsoid, its centre raised by
// the bounding box's height.
const core::vector3df ELLIPSOID(48, 32, 48);

} // namespace

Ramouth::Ramouth(Zarvel* zarvel)
    : Creature(zarvel), _moanTimer(0), _dir(0), _moan(nullptr), _snore(nullptr), _eat(nullptr)
{
    setMeshPath("models/ramouth.b3d");
    _maxHp = 1;
    _boundingBox = core::vector3df(16, 32, 32);
}

void Ramouth::load(core::vector3df position)
{
    if (!loadBody(position, SCALE))
        return;
    _node->setTransitionTime(0.3f);
    applyLook(LOOK);
    applyTexture("ramouth.png");
    _moan = addOwnSound("ramouth_moan.wav", SOUND_POWER);
    _snore = addOwnSound("ramouth_snore.wav", SOUND_POWER);
    _eat = addOwnSound("ramouth_eat.wav", SOUND_POWER);
}

void Ramouth::addSceneCollision()
{
    addLevelCollision(ELLIPSOID);
}

void Ramouth::draw()
{
    if (beginFrame(ALIVE_DOT, CORPSE_DOT))
        return;
    // The body stays on the ground where it fell.
    if (drawDeath(0, 71, 76, 10, true))
        return;

    // A sleeper is left out, so the hero can come right up to it without driving it off.
    if (_status != OS_SLEEP && heroDistance() < RAMOUTH_FLIGHT_DISTANCE) {
        const int away =
            static_cast<int>(npcrules::yawTo(_node->getPosition(), heroPosition())) + 180;
        alignToAngle(away);
        move(0, FLIGHT_SPEED);
        animate(50, 68, 20, true);
        // Ends a meal as well: without it the eating sound would go on after the flight.
        _status = OS_MOVE_FORWARD;
        // The interrupted action is not resumed; a new one is chosen once the hero is far enough.
        _uTime = 0;
        return;
    }

    if (legOver())
        chooseAction();
    // The standing actions start their animation once in chooseAction, and this test keeps the
    // walking frames from replacing it.
    if (_dir < RAMOUTH_STANDING) {
        animate(50, 68, 20, true);
        alignToAngle(_dir);
        move(0, WALK_SPEED);
    }
    playSounds();
}

void Ramouth::chooseAction()
{
    if (random(0, 2) != 0) {
        _status = OS_MOVE_FORWARD;
        _uTime = static_cast<float>(random(1000, 4000));
        _dir = random(0, 359);
        return;
    }
    _dir = RAMOUTH_STANDING;
    // Draws 0 to 2 stand still, 3 eats and 4 sleeps, so standing is the most frequent of the
    // three.
    switch (random(0, 4)) {
    case 3:
        animate(5, 15, 10, true);
        _uTime = static_cast<float>(random(3000, 10000));
        _status = OS_EAT;
        break;
    case 4:
        // Sleep lasts 10 to 20 seconds, and the hero's approach does not shorten it.
        animate(18, 28, 5, true);
        _uTime = static_cast<float>(random(10000, 20000));
        _status = OS_SLEEP;
        break;
    default:
        animate(1, 1, 5, false);
        _uTime = static_cast<float>(random(2000, 5000));
        _status = OS_NONE;
        break;
    }
}

void Ramouth::playSounds()
{
    if (_status == OS_EAT) {
        _eat->play(true, CSOUND_LOOP);
    } else if (_status == OS_SLEEP) {
        _snore->play(true, 2000);
    } else {
        // The time adds up only while the animal is awake, not eating and not in flight, since
        // flight returns before this method.
        _moanTimer += _zarvel->getDeltaTime();
        if (_moanTimer >= RAMOUTH_MOAN_PERIOD) {
            if (random(0, 4) == 0)
                _moan->play(false, CSOUND_LOOP);
            // Cleared whether or not it moaned, so the next draw comes a full period later.
            _moanTimer = 0;
        }
    }
}

AnlzInfo* Ramouth::getAnalyzerInfo()
{
    return analyzerAnswer(NAME, core::vector3df(0, 8, 0), false);
}

} // namespace object
