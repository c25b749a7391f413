// A creature's shot: a small glowing sphere or a mesh that flies straight at
// constant speed and ends on the level, on the hero or after 10000 ms. On
// the hero it takes hit points, or makes its explosion where it is. A bare
// constructed projectile is also the harmless placeholder entity.
#pragma once

#include "objects/object.h"
#include "scene/scene.h"

#include <memory>

namespace object {

template <class Tag>
struct ProjectileTestAccess;

// Life of one flight, in ms of unfrozen flight.
const float PROJECTILE_LIFE_MS = 10000.0f;

class Projectile : public Object {
public:
    explicit Projectile(Zarvel* zarvel);
    ~Projectile() override = default;

    // Without a node, a black sphere of radius `size` with a faint glowing
    // shell at `position`; a given node stays where its owner put it. The
    // flight direction runs from `position` to `target`.
    void load(irr::core::vector3df position, irr::core::vector3df target, float speed,
              float size, int power, irr::scene::ISceneNode* node);
    // A hit then makes an explosion of this colour, power, radius and flash
    // instead of hurting the hero itself.
    void setExplosion(Explosion exp);
    // Aims from where the node is now; a target on the node keeps it still.
    void setTarget(irr::core::vector3df target);

    void draw() override;

    irr::scene::ISceneNode* getNode() const { return _node; }

private:
    template <class Tag>
    friend struct ProjectileTestAccess;

    // Whether the segment along the flight meets the hero's body.
    bool hitsHero(const irr::core::line3d<irr::f32>& segment) const;
    // The projectile's explosion at its place, when it carries one.
    void explode(Scene* scene);

    irr::scene::ISceneNode* _node;
    irr::core::vector3df _velocity;
    int _power;
    float _speed;
    float _size;
    float _timer;
    std::unique_ptr<Explosion> _explosion;
};

} // namespace object
