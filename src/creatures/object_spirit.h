// The spirit: an invisible guide that a level script moves along lists of
// points, so that the hero can follow its dot on the radar; it speaks with
// its floating message. It cannot be shot, bumps into nothing, has no
// animation, sound or routine, and never dies.
#pragma once

#include "creatures/creature.h"

#include <vector>

namespace object {

const int SPIRIT_MAX_HP = 100;

class Spirit : public Creature {
public:
    explicit Spirit(Zarvel* zarvel);
    ~Spirit() override = default;

    void load(irr::core::vector3df position);
    // The message and dialog, the frame's time, and the radar dot while
    // active; no damage, and time standing still does not stop it.
    void draw() override;

    // One step of `speed` units per second straight towards the target,
    // through walls and floors; true (and no step) when it is there
    // already, within 8 units on every axis.
    bool moveTo(irr::core::vector3df target, int speed);
    // One step along the path, given again each frame until it returns
    // true: once, in the call after the one that found it at the last
    // point, ready for the next path.
    bool followPath(const std::vector<irr::core::vector3df>& path, int speed);

    unsigned getPathIndex() const { return _fpIterator; }

private:
    unsigned _fpIterator;
};

} // namespace object
