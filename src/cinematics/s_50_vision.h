// The cut-scene "50_vision", played in the map "sur_a_base_se_prison_cell2".
#pragma once

#include "cinematics/s_cinematic.h"

class S_50_Vision : public S_Cinematic {
public:
    explicit S_50_Vision(Zarvel* zarvel);
};
