// The cut-scene "50_arrival", played in the map "sur_a_camp".
#pragma once

#include "cinematics/s_cinematic.h"

class S_50_Arrival : public S_Cinematic {
public:
    explicit S_50_Arrival(Zarvel* zarvel);
};
