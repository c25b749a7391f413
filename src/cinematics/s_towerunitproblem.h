// The cut-scene "towerunitproblem", played in the map "les_building_entrance".
#pragma once

#include "cinematics/s_cinematic.h"

class S_TowerUnitProblem : public S_Cinematic {
public:
    explicit S_TowerUnitProblem(Zarvel* zarvel);
};
