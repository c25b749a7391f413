/*
 * Runs a large creature through standing, idling, walking, running, wounds and attacks, landing
 * its blows by the frame number its clip has reached. In draw(), drawDeath() goes first, then
 * drawStatus(), which hands OS_ATTACK to drawAttack(), and playCues() comes last. _attack holds
 * the stage of the attack in progress: IA_NONE asks for a new choice, and moving on a stage keeps
 * one blow from counting twice.
 */
#include "creatures/object_iargatrice.h"

#include "core/csound.h"
#include "core/libs.h"
#include "core/zarvel.h"
#include "player/player.h"

using namespace irr;

namespace object {

namespace {

const CreatureLook LOOK = {"Iargatrice", "shaders/nooutline.frag", true, true, true};
const LangText NAME(L"Iargatrice", L"Iargatrice");
const RadarDot ALIVE_DOT = {0xFF806040, 8};
const RadarDot CORPSE_DOT = {0xFFC0C0C0, 5};
const f32 SCALE = 12.0f;
const f32 SOUND_POWER = 512.0f;
// Straight ahead during a charge, units per second.
const int CHARGE_SPEED = 125;
// The claw combo's four hits, from these frames on.
const int CLAW_FRAMES[4] = {148, 150, 152, 154};

} // namespace

Iargatrice::Iargatrice(Zarvel* zarvel)
    : Creature(zarvel), _roar(nullptr), _knife(nullptr), _step(nullptr), _bite(nullptr),
      _pain(nullptr), _attack(IA_NONE)
{
    setMeshPath("models/iargatrice.b3d");
    _maxHp = IARGATRICE_MAX_HP;
}

void Iargatrice::load(core::vector3df position)
{
    _boundingBox = core::vector3df(32, 32, 32);
    if (!loadBody(position, SCALE))
        return;
    _node->setTransitionTime(0.3f);
    applyLook(LOOK);
    applyTexture("textures/iargatrice.png");
    _roar = addOwnSound("iargatrice.wav", SOUND_POWER);
    _knife = addOwnSound("knife2.wav", SOUND_POWER);
    _step = addOwnSound("snowstep.wav", SOUND_POWER);
    _bite = addOwnSound("bite.wav", SOUND_POWER);
    _pain = addOwnSound("iargatrice_pain.wav", SOUND_POWER);
}

void Iargatrice::draw()
{
    if (beginFrame(ALIVE_DOT, CORPSE_DOT))
        return;
    if (!drawDeath(IARGATRICE_POINTS, 162, 173, 15))
        drawStatus();
    playCues();
}

void Iargatrice::startIdle()
{
    _status = OS_ANIMATE;
    _ai = false;
    if (random(0, 1) == 0)
        animate(20, 40, 10, false);
    else
        animate(1, 19, 10, false);
}

void Iargatrice::drawStatus()
{
    switch (_status) {
    case OS_STAND:
        _ai = true;
        animate(1, 1, 1, false);
        if (frameChance(10))
            startIdle();
        break;
    case OS_MOVE_FORWARD:
        _ai = true;
        animate(50, 68, 15, true);
        _step->play(true, 600);
        if (frameChance(50))
            startIdle();
        break;
    case OS_RUN:
        _ai = true;
        animate(105, 123, 30, true);
        _step->play(true, 300);
        break;
    case OS_ANIMATE: {
        _ai = false;
        const int f = frame();
        if (f >= 70 && f <= 103)
            faceVector(heroPosition());
        // startIdle() plays its ranges once, so they come to rest on 19 or 40 and an exact
        // comparison is enough to end the idle.
        if (f == 19 || f == 40 || f == 103)
            _status = OS_STAND;
        break;
    }
    case OS_WOUNDED:
        _ai = false;
        animate(215, 221, 10, false);
        // Drops the attack that the hit broke into, so the next OS_ATTACK chooses afresh instead
        // of going on from an old stage.
        _attack = IA_NONE;
        if (inFrames(216, 218))
            _pain->play(true, CSOUND_LOOP);
        if (frame() == 221)
            _status = OS_STAND;
        break;
    case OS_ATTACK:
        _ai = false;
        drawAttack();
        break;
    default:
        break;
    }
}

void Iargatrice::chooseAttack()
{
    animate(1, 1, 5, true);
    // _attack holds a plain 1 to 4 only until the switch turns it into a stage. A standing hero
    // draws the bite or the claws, done on the spot; otherwise it is one of the two that run
    // forward.
    _attack = _player && _player->getState(STA_STAND) ? random(1, 2) : random(3, 4);
    switch (_attack) {
    case 1:
        _attack = IA_BITE;
        animate(125, 141, 20, false);
        break;
    case 2:
        _attack = IA_CLAW_1;
        animate(143, 161, 10, false);
        break;
    case 3:
        _attack = IA_CHARGE_1;
        animate(175, 193, 30, false);
        break;
    default:
        _attack = IA_CHARGING_BITE;
        animate(195, 213, 30, false);
        break;
    }
}

void Iargatrice::drawAttack()
{
    const core::vector3df target = heroPosition() + core::vector3df(0, 32, 0);
    faceVector(target);
    // Scale 12 gives 12 * 10 = 120 units, any fraction of the scale being cut off first. The
    // distance runs to a point 32 above the hero's position, so on level ground he is hit from
    // about 115 units.
    const f32 reach = static_cast<f32>(static_cast<int>(_node->getScale().Y) * 10);
    const bool within = _node->getPosition().getDistanceFrom(target) < reach;
    auto strike = [this](int points) {
        if (_player)
            _player->remHp(points, true, false);
    };

    if (_attack == IA_NONE)
        chooseAttack();
    // Read after chooseAttack(), so a new attack is judged by its own clip's frames, not the last
    // clip's.
    const int f = frame();

    if (_attack == IA_BITE || _attack == IA_BITE_LANDED) {
        if (f >= 134 && f <= 136)
            _bite->play(true, CSOUND_LOOP);
        if (_attack == IA_BITE && f >= 134 && within) {
            strike(15);
            _attack = IA_BITE_LANDED;
            return;
        }
        if (f == 141) {
            _attack = IA_NONE;
            _status = OS_STAND;
        }
    } else if (_attack >= IA_CLAW_1 && _attack <= IA_CLAW_LANDED) {
        // A long frame may pass several of the hits' frames at once.
        while (_attack >= IA_CLAW_1 && _attack <= IA_CLAW_4 &&
               f >= CLAW_FRAMES[_attack - IA_CLAW_1] && within) {
            // Going from frame 147 to 153 in one draw lands three hits, 15 points. Out of reach
            // the stage does not advance, so a hero stepping in at frame 155 takes all four at
            // once, 20 points.
            strike(5);
            _knife->play(false, CSOUND_LOOP);
            // Relies on the four claw stages and IA_CLAW_LANDED being consecutive values, in the
            // order of CLAW_FRAMES.
            ++_attack;
        }
        if (f == 161) {
            _attack = IA_NONE;
            _status = OS_STAND;
        }
    } else if (_attack >= IA_CHARGE_1 && _attack <= IA_CHARGE_LANDED) {
        move(0, CHARGE_SPEED);
        _step->play(true, 300);
        // Lands at most one hit a draw: at frame 188 with none landed, the first counts now and
        // the second on the next draw.
        if (_attack == IA_CHARGE_1 && f >= 179 && within) {
            strike(5);
            _knife->play(false, CSOUND_LOOP);
            _attack = IA_CHARGE_2;
        } else if (_attack == IA_CHARGE_2 && f >= 187 && within) {
            strike(5);
            _knife->play(false, CSOUND_LOOP);
            _attack = IA_CHARGE_LANDED;
        }
        if (f == 193) {
            _attack = IA_NONE;
            _status = OS_RUN;
        }
    } else if (_attack == IA_CHARGING_BITE || _attack == IA_CHARGING_BITE_LANDED) {
        move(0, CHARGE_SPEED);
        _step->play(true, 300);
        if (f >= 207 && f <= 209)
            _bite->play(true, CSOUND_LOOP);
        if (_attack == IA_CHARGING_BITE && f >= 207 && within) {
            strike(15);
            _attack = IA_CHARGING_BITE_LANDED;
        }
        if (f == 213) {
            _attack = IA_NONE;
            _status = OS_RUN;
        }
    }
}

// Ties sounds to frame numbers, whatever the status: 153 to 155 lies in the claw combo, 166 to 168
// in the death, 5 to 6 and 11 to 12 in an idle. Changing a clip's range means changing these too.
void Iargatrice::playCues()
{
    if (inFrames(90, 92) || inFrames(153, 155) || inFrames(166, 168))
        _roar->play(true, CSOUND_LOOP);
    if (inFrames(5, 6) || inFrames(11, 12))
        _roar->play(false, CSOUND_LOOP);
    if (inFrames(75, 77) || inFrames(83, 85)) {
        _knife->play(true, CSOUND_LOOP);
        _step->play(true, CSOUND_LOOP);
    }
}

AnlzInfo* Iargatrice::getAnalyzerInfo()
{
    return analyzerAnswer(NAME, core::vector3df(0, 16, 0), true);
}

} // namespace object
