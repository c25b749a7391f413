// Moving and turning a character's body, and choosing its frames.
#include "ai/object_npc.h"

#include "ai/aimanager.h"
#include "ai/npcrules.h"
#include "core/game.h"
#include "core/saturating.h"
#include "core/zarvel.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace irr;

namespace object {

namespace {

const f32 PI_F = 3.1415927f;
// How long the joints stay under the character's control after a new
// loop: the humans' blend (0.3 s) and a margin of some frames, so that the
// engine's blend is over when they go back to rest.
const u32 BLEND_MS = 400;
// moveTo's arrival box, strict on every axis.
const f32 ARRIVAL = 8.0f;

} // namespace

void NPC::move(int angle, int speed)
{
    if (!_node)
        return;
    // A body in flight goes at the throw's own speed: no wound slows it and
    // no blocked routine holds it.
    if (_type == OT_HUMAN && !thrown()) {
        if (_wound[NBT_LEFTLEG] || _wound[NBT_RIGHTLEG])
            speed /= 4;
        else if (_hp < _maxHp)
            speed /= 2;
        if (_routineId != -1) {
            Game* game = _zarvel->getGame();
            AIManager* ai = game ? game->getAIManager() : nullptr;
            const Routine* r = ai ? ai->findRoutine(_routineId) : nullptr;
            if (r && r->blocked && r->type != RT_ELITE) {
                if (_status == OS_MOVE_FORWARD)
                    _status = OS_STAND;
                return;
            }
        }
    }
    const f32 a = (angle + _node->getRotation().Y) * PI_F / 180.0f;
    core::vector3df p = _node->getPosition();
    p.X += std::sin(a) * speed * _dTime;
    p.Z += std::cos(a) * speed * _dTime;
    _node->setPosition(p);
}

bool NPC::thrown() const
{
    return _hp == NPC_HP_SHOTGUN_KILL || _hp == NPC_HP_THROWN_AGAIN || (_expRtr && _hp <= 0);
}

bool NPC::moveTo(core::vector3df target, int speed)
{
    if (!_node)
        return false;
    const core::vector3df p = _node->getPosition();
    if (std::fabs(p.X - target.X) < ARRIVAL && std::fabs(p.Y - target.Y) < ARRIVAL &&
        std::fabs(p.Z - target.Z) < ARRIVAL) {
        _status = OS_STAND;
        return true;
    }
    _status = OS_MOVE_FORWARD;
    const int d = faceVector(target);
    move(0, speed - std::abs(d));
    return false;
}

bool NPC::moveTo(scene::ISceneNode* node, int speed)
{
    if (!_node || !node)
        return false;
    if (node->getPosition().equals(_node->getPosition(), 0.000001f)) {
        _status = OS_STAND;
        return true;
    }
    _status = OS_MOVE_FORWARD;
    if (faceVector(node->getPosition()) != 0)
        move(0, speed);
    return false;
}

int NPC::faceVector(core::vector3df vec)
{
    if (!_node)
        return 0;
    return alignToAngle(saturatingInt(npcrules::yawTo(_node->getPosition(), vec)));
}

int NPC::faceNode(scene::ISceneNode* fNode)
{
    if (!fNode)
        return 0;
    return faceVector(fNode->getPosition());
}

int NPC::alignToAngle(int angle)
{
    if (!_node)
        return 0;
    core::vector3df rotation = _node->getRotation();
    int next = 0;
    const int d = npcrules::alignStep(saturatingInt(rotation.Y), angle, next);
    if (d == 0)
        return 0;
    rotation.Y = static_cast<f32>(next);
    _node->setRotation(rotation);
    return d;
}

void NPC::headFaceNode(scene::ISceneNode* fNode)
{
    if (!_node || !fNode)
        return;
    const int toNode = static_cast<int>(npcrules::yawTo(_node->getPosition(), fNode->getPosition()));
    int a = toNode - static_cast<int>(_node->getRotation().Y);
    std::printf("Angle between player & NPC : %d\n", toNode);
    std::printf("Angle - Rotation removed : %d\n", a);
    if (a > 180)
        a -= 360;
    else if (a < -180)
        a += 360;
    if (a > 75)
        a = 75;
    else if (a < -75)
        a = -75;
    std::printf("Angle : %d\n", a);
    _headAngle = core::vector3df(180, static_cast<f32>(a), _headAngle.Z);
    _headTurned = true;
    _updateHeadAngle = true;
}

void NPC::animate(int start, int end, int speed, bool repeat)
{
    Game* game = _zarvel->getGame();
    const int s = static_cast<int>((game ? game->getSpeed() : 1.0f) * speed);
    if (start != _lastStart || end != _lastEnd || s != _lastSpeed) {
        if (_node) {
            startBlend();
            _node->setAnimationSpeed(static_cast<f32>(s));
            _node->setFrameLoop(start, end);
            _node->setLoopMode(repeat);
        }
    }
    _lastStart = start;
    _lastEnd = end;
    _lastSpeed = s;
}

void NPC::setStartAnimation(int start, int end, int speed, bool repeat)
{
    _startAnim = true;
    if (!_node)
        return;
    startBlend();
    _node->setAnimationSpeed(static_cast<f32>(speed));
    _node->setFrameLoop(start, end == -1 ? start : end);
    _node->setLoopMode(repeat);
}

void NPC::startBlend()
{
    // The engine blends into the new loop only under the character's
    // control, from the joints' pose at the change.
    _blendUntil = _device->getTimer()->getTime() + BLEND_MS;
    if (_jointsAtRest) {
        _node->setJointMode(scene::EJUOR_CONTROL);
        _jointsAtRest = false;
    }
}

} // namespace object
