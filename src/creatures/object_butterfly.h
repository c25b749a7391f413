// The butterfly: it flutters in random directions through everything,
// hovering now and then. It takes no shots and never dies.
#pragma once

#include "creatures/creature.h"

#include <string>

namespace object {

class Butterfly : public Creature {
public:
    explicit Butterfly(Zarvel* zarvel);
    ~Butterfly() override = default;

    // Size 0 draws a size from 4 to 12; the texture "null" is the
    // butterfly's own.
    void load(irr::core::vector3df position, int size, const std::string& texture);
    void draw() override;

    bool getFlying() const { return _move != 0; }
    int getWingSpeed() const { return _speed; }
    // ms left before the next choice.
    float getWanderTime() const { return _uTime; }

private:
    int _move;
    int _speed;
    irr::core::vector3df _target;
};

} // namespace object
