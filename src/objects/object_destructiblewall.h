// A textured box that blocks the hero and the camera until an explosion
// stronger than its minimum power happens close to it; then it is gone for
// good in this scene (the registry decides about later visits).
#pragma once

#include "objects/object.h"

#include <memory>

struct ExpRtr;

namespace object {

class DestructibleWall : public Object {
public:
    explicit DestructibleWall(Zarvel* zarvel);
    ~DestructibleWall() override;

    void load(irr::core::vector3df position, irr::core::vector3df scale, const char* texturePath,
              int minpower);
    irr::scene::IMeshSceneNode* getNode() const { return _node; }
    irr::scene::ITriangleSelector* getSelector() const { return _selector; }
    int getMinPower() const { return _minPower; }
    // The explosion that destroyed the wall, or null while it stands.
    const ExpRtr* getExplosion() const { return _expRtr.get(); }

    // Gone: unseen, and out of the hero's and the camera's collision. A
    // wall destroyed on an earlier visit is loaded this way.
    void collapse();

    void draw() override;

private:
    irr::scene::IMeshSceneNode* _node;
    irr::scene::ITriangleSelector* _selector;
    std::unique_ptr<ExpRtr> _expRtr;
    int _minPower;
};

} // namespace object
