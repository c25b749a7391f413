// The iargatrice: a large snow predator on four legs. It idles, plays an
// alert when it first sees the hero, runs him down along the junction
// network, bites or claws a hero who stands still and charges one who
// moves, cries when hit and gives its points once when it dies.
#pragma once

#include "creatures/creature.h"

namespace object {

// The attack in progress: its kind and how many of its hits have landed.
enum IARGATRICE_ATTACK {
    IA_NONE = 0,
    IA_BITE,
    IA_BITE_LANDED,
    IA_CLAW_1,
    IA_CLAW_2,
    IA_CLAW_3,
    IA_CLAW_4,
    IA_CLAW_LANDED,
    IA_CHARGE_1,
    IA_CHARGE_2,
    IA_CHARGE_LANDED,
    IA_CHARGING_BITE,
    IA_CHARGING_BITE_LANDED,
};

const int IARGATRICE_MAX_HP = 200;
const int IARGATRICE_POINTS = 150;

class Iargatrice : public Creature {
public:
    explicit Iargatrice(Zarvel* zarvel);
    ~Iargatrice() override = default;

    void load(irr::core::vector3df position);
    void draw() override;
    AnlzInfo* getAnalyzerInfo() override;

    int getAttack() const { return _attack; }

private:
    void drawStatus();
    void drawAttack();
    void chooseAttack();
    void startIdle();
    void playCues();

    CSound* _roar;
    CSound* _knife;
    CSound* _step;
    CSound* _bite;
    CSound* _pain;
    int _attack;
};

} // namespace object
