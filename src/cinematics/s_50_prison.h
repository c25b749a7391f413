// The cut-scene "50_prison", played in the map "sur_a_base_se_prison".
#pragma once

#include "cinematics/s_cinematic.h"

class S_50_Prison : public S_Cinematic {
public:
    explicit S_50_Prison(Zarvel* zarvel);
};
