// The bug: a small beetle crawling on the ground by short random turns. It
// takes no shots; a hero who walks or runs over it (within 16 units)
// squashes it into a splat that stays where it was.
#pragma once

#include "creatures/creature.h"

#include <string>

namespace object {

// A moving hero this close squashes it.
const float BUG_SQUASH_DISTANCE = 16.0f;

class Bug : public Creature {
public:
    explicit Bug(Zarvel* zarvel);
    ~Bug() override = default;

    // Size 0 draws a size from 4 to 10; the texture "null" is the bug's
    // own.
    void load(irr::core::vector3df position, int size, const std::string& texture);
    void draw() override;

    bool getCrawling() const { return _move != 0; }
    int getHeading() const { return _angle; }
    // ms left before the next choice.
    float getWanderTime() const { return _uTime; }

private:
    void squash();

    int _move;
    int _angle;
};

} // namespace object
