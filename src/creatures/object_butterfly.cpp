/*
 * Flutters a creature about in legs of random direction, broken by pauses in which only the wings
 * beat; draw() sets the node's position itself.
 */
#include "creatures/object_butterfly.h"

#include "ai/npcrules.h"
#include "core/libs.h"
#include "core/zarvel.h"

using namespace irr;

namespace object {

namespace {

const RadarDot DOT = {0xFF00C060, 2};
const f32 FLIGHT_SPEED = 25.0f;

} // namespace

Butterfly::Butterfly(Zarvel* zarvel) : Creature(zarvel), _move(0), _speed(0), _target(0, 0, 0)
{
    setMeshPath("models/butterfly.b3d");
    _maxHp = 1;
}

void Butterfly::load(core::vector3df position, int size, const std::string& texture)
{
    log("Butterfly::load()");
    const int s = size == 0 ? random(4, 12) : size;
    if (!loadBareBody(position, static_cast<f32>(s)))
        return;
    insectLook(true);
    applyTexture(texture == "null" ? "textures/bfly0.png" : texture.c_str());
    _speed = random(90, 150);
}

void Butterfly::draw()
{
    if (!_node)
        return;
    addRadarDot(DOT);
    wiresUnderXRay();
    // Playing from the current frame to itself holds the wings still, and the return keeps the leg
    // from being replaced until time runs again.
    if (timeStopped()) {
        const int f = frame();
        animate(f, f, 1, false);
        return;
    }
    animate(1, 20, _speed, true);

    if (legOver()) {
        _move = drawLeg();
        if (_move != 0)
            _target = randomDirection();
    }
    if (_move != 0) {
        // A frame of 40 ms gives 40 * 0.001 * 25 = 1 unit along _target, which is brought to unit
        // length below.
        const f32 step = _zarvel->getDeltaTime() * 0.001f * FLIGHT_SPEED;
        alignToAngle(static_cast<int>(npcrules::yawTo(core::vector3df(0, 0, 0), _target)));
        if (!core::equals(_target.getLengthSQ(), 0.0f, 0.000001f))
            _target.normalize();
        _node->setPosition(_node->getPosition() + _target * step);
    }
}

} // namespace object
