// The sun of a level: in every frame in which it is on the screen and not
// hidden behind the level, the HUD draws its glare, stronger the nearer
// the sun is to the centre of the view.
#pragma once

#include "objects/object.h"

namespace object {

class SunEffect : public Object {
public:
    explicit SunEffect(Zarvel* zarvel);

    void load(irr::core::vector3df position);
    void setPosition(irr::core::vector3df position) { _position = position; }
    irr::core::vector3df getPosition() const { return _position; }

    // The glare strength, 0 to 100, of a sun seen at `point` on a screen of
    // `width` by `height`: 100 at the centre, 0 from half the screen's
    // width away, in any direction.
    static int strength(irr::core::position2di point, int width, int height);
    // What this frame's glare would be: false when the sun is off the screen
    // (its edge included) or behind the level geometry.
    bool getGlare(int& factor, irr::core::position2di& point) const;

    void draw() override;

private:
    irr::core::vector3df _position;
    int _width;
    int _height;
};

} // namespace object
