// The cut-scene "building_legionintro", played in the map "les_building_boss_cin".
#pragma once

#include "cinematics/s_cinematic.h"

class S_Building_LegionIntro : public S_Cinematic {
public:
    explicit S_Building_LegionIntro(Zarvel* zarvel);
};
