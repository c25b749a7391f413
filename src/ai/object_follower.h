// The companion: a human who walks with the hero, turns see-through when he
// comes between the hero and the camera, and never fights.
#pragma once

#include "ai/object_human.h"

namespace object {

// The distance the companion keeps from the hero unless told otherwise.
const float FOLLOWER_DEFAULT_DIST = 128.0f;

class Follower : public Human {
public:
    explicit Follower(Zarvel* zarvel);
    ~Follower() override = default;

    float getDist() const { return _dist; }
    void setDist(float d) { _dist = d; }
    void setTransparent(bool t) { _transparent = t; }
    bool getTransparent() const { return _transparent; }

    void draw() override;

private:
    // The two materials every companion of the device shares, made by the
    // first one drawn.
    void makeMaterials(irr::s32& opaque, irr::s32& seeThrough);

    bool _loaded;
    float _dist;
    bool _transparent;
};

} // namespace object
