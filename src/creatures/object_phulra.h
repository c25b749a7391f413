// The phulra: a rooted carnivorous plant. It idles, turns towards the hero
// while its routine has it attacking, bites him within reach and spits a
// volley of eight shots at him when he keeps farther, from a pool of
// twenty. Its size scales its body, its hit points and its reach. It sees
// in the dark, never moves from its spot and shows on no radar.
#pragma once

#include "creatures/creature.h"

#include <vector>

namespace object {

class Projectile;

// The attack in progress.
enum PHULRA_ATTACK {
    PA_NONE = 0,
    PA_BITE,
    PA_BITE_LANDED,
    PA_LONG_BITE,
    PA_LONG_BITE_LANDED,
    PA_SPIT,
};

const int PHULRA_POINTS = 50;
const int PHULRA_SHOTS = 20;
const int PHULRA_VOLLEY = 8;
// Hit points and reaches, per unit of size.
const int PHULRA_HP_PER_SIZE = 5;
const int PHULRA_BITE_REACH = 5;
const int PHULRA_LONG_BITE_REACH = 7;

class Phulra : public Creature {
public:
    explicit Phulra(Zarvel* zarvel);
    ~Phulra() override = default;

    void load(irr::core::vector3df position, int size);
    // A free shot of the pool from its mouth at `target`.
    void createProjectile(irr::core::vector3df target);
    void draw() override;
    AnlzInfo* getAnalyzerInfo() override;

    int getAttack() const { return _attack; }
    int getSize() const { return _size; }
    const std::vector<Projectile*>& getProjectiles() const { return _projectile; }

private:
    void drawStatus();
    void drawAttack();
    void bite();
    // The idle and spit chance of a frame.
    bool chance() const { return frameChance(10); }

    int _size;
    int _attack;
    // In the scene's list, which owns them.
    std::vector<Projectile*> _projectile;
    CSound* _hiss;
    CSound* _bite;
};

} // namespace object
