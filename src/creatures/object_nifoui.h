// The nifoui: a small animal that keeps the hero in rings around it. From
// 128 to 512 units it runs after him, from 96 to 128 it stops and watches
// him, closer it runs away; otherwise it wanders. It dies at the first hit
// and gives no points.
#pragma once

#include "creatures/creature.h"

namespace object {

// The rings, in units from the hero.
const float NIFOUI_FLEE = 96.0f;
const float NIFOUI_WATCH = 128.0f;
const float NIFOUI_FOLLOW = 512.0f;
// Its heading while it stands.
const int NIFOUI_STANDING = 360;

class Nifoui : public Creature {
public:
    explicit Nifoui(Zarvel* zarvel);
    ~Nifoui() override = default;

    void load(irr::core::vector3df position);
    void draw() override;
    AnlzInfo* getAnalyzerInfo() override;

    int getHeading() const { return _dir; }
    float getWanderTime() const { return _uTime; }

private:
    void wander();

    int _dir;
};

} // namespace object
