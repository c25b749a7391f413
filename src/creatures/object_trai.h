// The trai: a small hostile flyer drifting at random in all three
// dimensions. While its routine has it attacking it shoots at where the
// hero was last seen or heard, from a pool of ten shots. It dies at once
// when its hit points are gone, for its points, and its body falls ever
// faster until the level stops it.
#pragma once

#include "creatures/creature.h"

#include <vector>

namespace object {

class Projectile;

const int TRAI_MAX_HP = 30;
const int TRAI_POINTS = 50;
const int TRAI_SHOTS = 10;

class Trai : public Creature {
public:
    explicit Trai(Zarvel* zarvel);
    ~Trai() override = default;

    void load(irr::core::vector3df position);
    // A shot is tried in a frame when random(0, cadence) gives 0.
    void setCadence(int cadence) { _cadence = cadence; }
    // The first free shot of the pool, from the trai at `target`; the shot
    // sound starts again even when none is free.
    void createProjectile(irr::core::vector3df target);
    void draw() override;
    AnlzInfo* getAnalyzerInfo() override;

    // 0 hovering, else flying a segment; after its death, the ms since.
    int getMove() const { return _move; }
    // ms left of the segment.
    float getFlightTime() const { return _uTime; }
    const irr::core::vector3df& getHeading() const { return _target; }
    const std::vector<Projectile*>& getProjectiles() const { return _projectile; }

private:
    void fly(float dt);

    int _move;
    int _cadence;
    irr::core::vector3df _target;
    // In the scene's list, which owns them.
    std::vector<Projectile*> _projectile;
    CSound* _shoot;
};

} // namespace object
