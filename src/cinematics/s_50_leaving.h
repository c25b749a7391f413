// The cut-scene "50_leaving", played in the map "sur_a_camp".
#pragma once

#include "cinematics/s_cinematic.h"

class S_50_Leaving : public S_Cinematic {
public:
    explicit S_50_Leaving(Zarvel* zarvel);
};
