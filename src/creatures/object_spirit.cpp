/*
 * Steps an invisible guide in straight lines towards points the caller gives, and shows its dot
 * while active. draw stores the frame's time in seconds in _dTime, which moveTo multiplies into
 * its step, so draw has to run each frame for the steps to match real time.
 */
#include "creatures/object_spirit.h"

#include "core/zarvel.h"

using namespace irr;

namespace object {

namespace {

const RadarDot DOT = {0xFFC0C0C0, 3};
const f32 SCALE = 12.0f;
// Within this on every axis, a point is reached.
const f32 REACHED = 8.0f;

} // namespace

Spirit::Spirit(Zarvel* zarvel) : Creature(zarvel), _fpIterator(0)
{
    setMeshPath("models/empty.b3d");
    _maxHp = SPIRIT_MAX_HP;
    _specificBlood = true;
}

void Spirit::load(core::vector3df position)
{
    if (!loadBody(position, SCALE))
        return;
    _ai = true;
    _node->setMaterialType(video::EMT_SOLID);
    removePlayerCollision();
    removeSceneCollision();
}

void Spirit::draw()
{
    draw_base();
    _dTime = _zarvel->getDeltaTime() * 0.001f;
    _time = static_cast<f32>(_device->getTimer()->getTime());
    if (_active && _node)
        addRadarDot(DOT);
}

bool Spirit::moveTo(core::vector3df target, int speed)
{
    if (!_node)
        return false;
    const core::vector3df p = _node->getPosition();
    auto within = [](f32 a, f32 b) { return b - REACHED < a && a < b + REACHED; };
    if (within(p.X, target.X) && within(p.Y, target.Y) && within(p.Z, target.Z))
        return true;
    const core::vector3df way = (target - p).normalize();
    // The step is not shortened near the target. At speed 100 a 20 ms frame moves 2 units, well
    // inside the 16-unit box that counts as reached.
    _node->setPosition(p + way * static_cast<f32>(speed) * _dTime);
    return false;
}

bool Spirit::followPath(const std::vector<core::vector3df>& path, int speed)
{
    // An empty path is finished at once. The index survives a change of path midway.
    if (_fpIterator < path.size()) {
        if (moveTo(path[_fpIterator], speed))
            ++_fpIterator;
        return false;
    }
    _fpIterator = 0;
    return true;
}

} // namespace object
