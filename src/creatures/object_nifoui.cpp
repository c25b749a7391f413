/*
 * Steers a small animal by its distance from the hero. After bookkeeping and death, draw picks one
 * behaviour for the frame from that distance, and wander takes over where no ring applies.
 * Wandering keeps its state in _dir and the _uTime timer, which flight and pursuit clear.
 */
#include "creatures/object_nifoui.h"

#include "ai/npcrules.h"
#include "core/libs.h"
#include "core/zarvel.h"
#include "player/player.h"

using namespace irr;

namespace object {

namespace {

const CreatureLook LOOK = {"Nifoui", "shaders/texture.frag", true, true, true};
const LangText NAME(L"Nifoui", L"Nifoui");
const RadarDot ALIVE_DOT = {0xFF806040, 3};
const RadarDot CORPSE_DOT = {0xFFC0C0C0, 2};
const f32 SCALE = 4.0f;
const int FLEE_SPEED = 90;
const int FOLLOW_SPEED = 80;
const int WANDER_SPEED = 45;

} // namespace

Nifoui::Nifoui(Zarvel* zarvel) : Creature(zarvel), _dir(0)
{
    setMeshPath("models/nifoui.b3d");
    _maxHp = 1;
    _boundingBox = core::vector3df(8, 16, 8);
}

void Nifoui::load(core::vector3df position)
{
    if (!loadBody(position, SCALE))
        return;
    _node->setTransitionTime(0.3f);
    applyLook(LOOK);
    applyTexture("textures/nifoui.png");
}

void Nifoui::draw()
{
    if (beginFrame(ALIVE_DOT, CORPSE_DOT))
        return;
    // It lies where it fell: the level keeps holding the body.
    if (drawDeath(0, 30, 46, 30, true))
        return;

    const f32 d = heroDistance();
    if (d < NIFOUI_FLEE) {
        // The bearing of the hero plus half a turn points away from him: 30 becomes 210.
        alignToAngle(static_cast<int>(npcrules::yawTo(_node->getPosition(), heroPosition())) +
                     180);
        move(0, FLEE_SPEED);
        animate(10, 28, 50, true);
        // Drops the rest of the old leg, so wandering does not resume a heading chosen before the
        // chase.
        _uTime = 0;
    } else if (d < NIFOUI_WATCH) {
        animate(3, 3, 5, false);
        faceNode(_player ? _player->getNode() : nullptr);
    } else if (d > NIFOUI_WATCH && d < NIFOUI_FOLLOW) {
        moveTo(heroPosition(), FOLLOW_SPEED);
        animate(10, 28, 50, true);
        _uTime = 0;
    } else {
        // Reached from 512 units outward, and at exactly 128, which both comparisons above leave
        // out.
        wander();
    }
}

void Nifoui::wander()
{
    if (legOver()) {
        if (random(0, 2) == 0) {
            animate(1, 1, 5, false);
            _uTime = static_cast<float>(random(1000, 4000));
            // Outside the drawn headings of 0 to 359, so the test below can tell standing from
            // walking by this one field.
            _dir = NIFOUI_STANDING;
            return;
        }
        _uTime = static_cast<float>(random(1000, 4000));
        _dir = random(0, 359);
    }
    if (_dir < NIFOUI_STANDING) {
        animate(10, 28, 30, true);
        alignToAngle(_dir);
        move(0, WANDER_SPEED);
    }
}

AnlzInfo* Nifoui::getAnalyzerInfo()
{
    return analyzerAnswer(NAME, core::vector3df(0, 8, 0), false);
}

} // namespace object
