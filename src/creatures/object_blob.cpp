#include "creatures/object_blob.h"

#include "core/libs.h"
#include "core/zarvel.h"
#include "scene/scene.h"

#include <algorithm>
#include <string>

using namespace irr;

namespace object {

namespace {

const CreatureLook LOOK = {"Blob", "shaders/texture.frag", true, true, true};
const int SPEED = 50;
const int LARGE_SPEED = 40;
// The children land this far around the parent's last place.
const int SPREAD = 8;
// Where a dead blob's body goes, out of sight.
const core::vector3df PARKED(0, -10000, 0);

} // namespace

Blob::Blob(Zarvel* zarvel) : Creature(zarvel), _size(5)
{
    setMeshPath("models/blob.b3d");
    _maxHp = 1;
    _boundingBox = core::vector3df(32, 32, 32);
}

void Blob::load(core::vector3df position, int size)
{
    if (!loadBody(position, static_cast<f32>(size)))
        return;
    _node->setTransitionTime(0.3f);
    applyLook(LOOK);
    applyTexture("red.jpg");
    removePlayerCollision();
    _size = size;
    if (_size <= BLOB_SPLIT_SIZE)
        return;
    Scene* scene = currentScene();
    for (int remaining = _size; remaining > 0;) {
        // The last child is never smaller than the smallest: together they
        // may outgrow the parent.
        const int childSize =
            std::max(std::min(random(BLOB_SMALLEST, _size / 2), remaining), BLOB_SMALLEST);
        auto* child = new Blob(_zarvel);
        // Named apart from the parent, whose name the registry keeps.
        child->setName((_name + "_" + std::to_string(_children.size())).c_str());
        child->load(position, childSize);
        child->setActive(false);
        if (child->_node)
            child->_node->setVisible(false);
        child->removeSceneCollision();
        if (scene)
            scene->getObject()->push_back(child);
        _children.push_back(child);
        remaining -= childSize;
    }
}

void Blob::draw()
{
    // It crawls on while time stands still for the others.
    if (baseUpdate(false))
        return;
    if (_killed) {
        endKilledFromOutside();
        return;
    }
    if (!_active)
        return;
    moveTo(heroPosition(), _size > BLOB_LARGE ? LARGE_SPEED : SPEED);
    if (_hp <= 0) {
        onDeath();
        _killed = true;
        removeSceneCollision();
        _node->setPosition(PARKED);
    }
}

void Blob::onDeath()
{
    const core::vector3df at = _node ? _node->getPosition() : core::vector3df(0, 0, 0);
    for (Blob* child : _children) {
        const int a = random(-SPREAD, SPREAD);
        const int b = random(-SPREAD, SPREAD);
        if (!child->_node)
            continue;
        const core::vector3df spread(static_cast<f32>(b), 0, static_cast<f32>(a));
        child->_node->setPosition(at + spread);
        child->_node->setVisible(true);
        child->addSceneCollision();
        child->setActive(true);
    }
}

} // namespace object
