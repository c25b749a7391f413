// A thrown hand grenade: it flies from the hero, falls, slows down, bounces
// off walls and floors with a knock and explodes 1500 ms after the throw
// through the scene's explosions. The inventory keeps a pool of three per
// scene; a grenade is active while it flies.
#pragma once

#include "objects/object.h"

class CSound;

namespace object {

template <class Tag>
struct GrenadeTestAccess;

// Fuse of a thrown grenade, in ms of unfrozen flight.
const float GRENADE_FUSE_MS = 1500.0f;

class Grenade : public Object {
public:
    explicit Grenade(Zarvel* zarvel);
    ~Grenade() override = default;

    // Prepares the grenade once per scene on the given node, or on a red
    // sphere of its own without one.
    void load(irr::core::vector3df position, irr::core::vector3df direction, float speed,
              irr::scene::ISceneNode* node);
    // Throws it from `position`. The direction's X and Z are scaled by
    // `speed`, its Y is units per ms. The fuse runs on from where it is.
    void set(irr::core::vector3df position, irr::core::vector3df direction, float speed);

    void draw() override;
    AnlzInfo* getAnalyzerInfo() override;

    irr::scene::ISceneNode* getNode() const { return _node; }

private:
    template <class Tag>
    friend struct GrenadeTestAccess;

    // Moves the node one frame along the direction.
    void move();
    // Bounces off what one of the three probes through the node meets.
    void bounce(const irr::core::vector3df& position);
    void explode();
    // The fuse's glow that keeps it in sight in flight.
    void addSpark();
    // The sound of `file` that every grenade of the scene shares; null
    // before the first grenade's load.
    CSound* sharedSound(const char* file) const;

    irr::scene::ISceneNode* _node;
    irr::core::vector3df _direction;
    float _speed;
    float _timer;
    // Held by the node while the grenade flies.
    irr::scene::ISceneNodeAnimatorCollisionResponse* _sceneCollision;
};

} // namespace object
