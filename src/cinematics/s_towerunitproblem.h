// The cut-scene "towerunitproblem", played in the map "les_building_entrance": one of
// the two tower units turns corrupt under a red flash, the other walks up
// to it, two shots ring out; mission 21 moves on and the hero is sent back
// to the first floor.
#pragma once

#include "cinematics/s_cinematic.h"

class S_TowerUnitProblem : public S_Cinematic {
public:
    explicit S_TowerUnitProblem(Zarvel* zarvel);

    void load() override;
    void draw() override;
};
