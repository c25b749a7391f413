// An invisible blocker: the hero and everything that collides with the
// scene's main selector cannot pass it, while the camera goes through. It
// shows as a green see-through box in debug mode and as a grey wireframe
// under the X-ray.
#pragma once

#include "objects/object.h"

namespace object {

class InvisibleWall : public Object {
public:
    explicit InvisibleWall(Zarvel* zarvel);
    ~InvisibleWall() override;

    // The box: `scale` around `position`.
    void load(irr::core::vector3df position, irr::core::vector3df scale);
    irr::scene::IMeshSceneNode* getNode() const { return _node; }
    irr::scene::ITriangleSelector* getSelector() const { return _selector; }

    void draw() override;

private:
    irr::scene::IMeshSceneNode* _node;
    irr::scene::ITriangleSelector* _selector;
    irr::video::SMaterial _material;
};

} // namespace object
