// The iargn: a small prey animal of the snow. It wanders and idles on its
// own and runs from a hero who comes near; a hero in his normal condition
// who holds the second action key close by seizes it, and after their
// paired frames it is flung away bleeding and dies, splashing the hero's
// screen. A shot kills it at once. It gives no points.
#pragma once

#include "creatures/creature.h"

namespace object {

// The heading that means idling in place.
const int IARGN_IDLE = 360;

class Iargn : public Creature {
public:
    explicit Iargn(Zarvel* zarvel);
    ~Iargn() override = default;

    void load(irr::core::vector3df position);
    void draw() override;
    AnlzInfo* getAnalyzerInfo() override;

    int getDir() const { return _dir; }
    float getWanderTimer() const { return _uTime; }

private:
    void drawCaught();
    bool tryCatch(irr::f32 distance);
    void wander();
    // The heading that turns its back on the hero.
    int awayFromHero() const;

    CSound* _hit;
    int _dir;
};

} // namespace object
