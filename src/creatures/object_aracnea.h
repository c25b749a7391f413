// The aracnea: a spider that grows with the size the level gives it (its
// hit points, box, scale and bite all follow the size). It walks at the
// hero and leaps at him with one bite per leap, bleeds insect blood, and
// when killed slides back through its death frames, still facing him.
#pragma once

#include "creatures/creature.h"

namespace object {

const int ARACNEA_DEFAULT_SIZE = 4;
const int ARACNEA_POINTS = 75;
// By size: hit points, box edge, bite.
const int ARACNEA_HP_PER_SIZE = 18;
const int ARACNEA_BOX_PER_SIZE = 4;
const int ARACNEA_BITE_PER_SIZE = 2;
// Within this of the hero a leap bites.
const float ARACNEA_BITE_REACH = 64.0f;

class Aracnea : public Creature {
public:
    explicit Aracnea(Zarvel* zarvel);
    ~Aracnea() override = default;

    void load(irr::core::vector3df position, int angle, int size);
    void draw() override;
    AnlzInfo* getAnalyzerInfo() override;

    int getSize() const { return _size; }
    bool getAttacked() const { return _attacked; }
    irr::core::vector3df getBox() const { return _boundingBox; }

private:
    void loadInsectBlood();
    void drawStatus();
    void leap();
    void slideBack();

    // The current leap has bitten.
    bool _attacked;
    CSound* _footStep;
    int _size;
};

} // namespace object
