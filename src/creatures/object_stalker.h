// The stalker: an unkillable black pursuer that walks straight at the hero
// through walls and floors, or runs while the stalkers are set fast. In
// contact it drains him; shot, it cries out; brought down, it cries out,
// stands again where it was first put, whole. No routine moves it, no
// analyzer reads it, and it gives no points.
#pragma once

#include "creatures/creature.h"

namespace object {

const int STALKER_MAX_HP = 20;

class Stalker : public Creature {
public:
    explicit Stalker(Zarvel* zarvel);
    ~Stalker() override = default;

    void load(irr::core::vector3df position);
    void draw() override;

    // Every stalker of the game walks (false, the start) or runs.
    static void setFast(Zarvel* zarvel, bool fast);
    static bool getFast(Zarvel* zarvel);

    irr::core::vector3df getStartPosition() const { return _startPosition; }

private:
    // The pain cry every stalker of the scene shares, at this one's place.
    void cry();

    irr::core::vector3df _startPosition;
    CSound* _painSnd;
};

} // namespace object
