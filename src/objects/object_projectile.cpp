/*
 * Moves a shot in a straight line and ends it on the level, on the hero or by age. load or
 * setTarget fixes a unit direction; draw advances the node along it, then tests a short segment
 * around the new place against the level first and the hero second. With an explosion set, either
 * hit sets it off; without one, a hit on the hero takes hit points and a hit on the level just
 * ends the flight. An ended shot is hidden and inactive.
 */
#include "objects/object_projectile.h"

#include "core/game.h"
#include "core/zarvel.h"
#include "player/inventory.h"
#include "player/player.h"
#include "scene/linehit.h"
#include "scene/scenehandler.h"

using namespace irr;

namespace {

const s32 SPHERE_SEGMENTS = 16;
// The glow stands this far around the black core.
const f32 GLOW_MARGIN = 5;
// Half the test segment along the flight.
const f32 SEGMENT_HALF = 10;

core::vector3df unitFrom(const core::vector3df& from, const core::vector3df& to)
{
    core::vector3df d = to - from;
    // Irrlicht leaves a zero vector unchanged here, so equal points give a direction of zero and
    // no motion.
    d.normalize();
    return d;
}

} // namespace

namespace object {

Projectile::Projectile(Zarvel* zarvel)
    : Object(zarvel), _node(nullptr), _velocity(0, 0, 0), _power(0), _speed(0), _size(0),
      _timer(0)
{
}

void Projectile::load(core::vector3df position, core::vector3df target, float speed, float size,
                      int power, scene::ISceneNode* node)
{
    load_base();
    if (!node) {
        scene::IMeshSceneNode* sphere = _smgr->addSphereSceneNode(size, SPHERE_SEGMENTS);
        sphere->setPosition(position);
        sphere->setMaterialFlag(video::EMF_LIGHTING, true);
        sphere->getMaterial(0).DiffuseColor = video::SColor(0);
        sphere->getMaterial(0).AmbientColor = video::SColor(0);
        // The glow is a child of the sphere, so moving or hiding _node carries it along.
        scene::IMeshSceneNode* glow =
            _smgr->addSphereSceneNode(size + GLOW_MARGIN, SPHERE_SEGMENTS, sphere);
        glow->setMaterialType(video::EMT_TRANSPARENT_ADD_COLOR);
        glow->getMaterial(0).DiffuseColor = video::SColor(0);
        glow->getMaterial(0).EmissiveColor = video::SColor(0x05050505);
        glow->getMaterial(0).AmbientColor = video::SColor(0);
        _node = sphere;
    } else {
        _node = node;
    }
    _speed = speed;
    _size = size;
    _power = power;
    _velocity = unitFrom(position, target);
}

void Projectile::setExplosion(Explosion exp)
{
    _explosion = std::make_unique<Explosion>();
    _explosion->color = exp.color;
    _explosion->power = exp.power;
    _explosion->radius = exp.radius;
    _explosion->flash = exp.flash;
}

void Projectile::setTarget(core::vector3df target)
{
    if (_node)
        _velocity = unitFrom(_node->getPosition(), target);
}

bool Projectile::hitsHero(const core::line3d<f32>& segment) const
{
    scene::IAnimatedMeshSceneNode* hero = _player ? _player->getNode() : nullptr;
    if (!hero)
        return false;
    scene::ITriangleSelector* body = _smgr->createTriangleSelector(hero);
    if (!body)
        return false;
    const bool hits = lineHits(_smgr->getSceneCollisionManager(), body, segment);
    // createTriangleSelector hands over a reference, which has to be dropped after the test;
    // otherwise each draw would leak a selector.
    body->drop();
    return hits;
}

void Projectile::explode(Scene* scene)
{
    if (_explosion && scene)
        scene->explosion_createExplosion(_node->getPosition(), _explosion->power,
                                         _explosion->radius, _explosion->color,
                                         _explosion->flash);
}

void Projectile::draw()
{
    // Leaving before the timer is touched means that a shot does not age while time is stopped.
    if (!_active || !_node || timeStopped())
        return;
    draw_base();
    _dTime = _zarvel->getDeltaTime();

    // The frame time is in ms, so speed is in units per ms: 0.5 over a frame of 20 ms moves the
    // shot 10 units.
    _node->setPosition(_node->getPosition() + _velocity * _speed * _dTime);
    _node->setRotation(_velocity.getHorizontalAngle());
    const core::vector3df p = _node->getPosition();
    // The direction has length 1, so the segment reaches 10 units behind and 10 ahead of the new
    // place.
    const core::line3d<f32> segment(p - _velocity * SEGMENT_HALF, p + _velocity * SEGMENT_HALF);

    bool ended = false;
    Scene* scene = currentScene();
    if (scene && lineHits(_smgr->getSceneCollisionManager(), scene->getSelector(), segment)) {
        ended = true;
        explode(scene);
    }
    // Also right after a wall: a shot that grazes both acts on both.
    if (hitsHero(segment)) {
        ended = true;
        // This branch can run without a scene, which is why explode checks the pointer itself.
        if (_explosion)
            explode(scene);
        else
            _player->remHp(_power, true, false);
    }
    _timer += _dTime;
    // The comparison is strict: a shot aged exactly 10000 ms flies on for one more draw.
    if (_timer > PROJECTILE_LIFE_MS)
        ended = true;

    if (ended) {
        _active = false;
        _node->setVisible(false);
        _timer = 0;
    }
}

} // namespace object
