// The cut-scene "50_caught", played in the map "sur_a_base_stocks".
#pragma once

#include "cinematics/s_cinematic.h"

class S_50_Caught : public S_Cinematic {
public:
    explicit S_50_Caught(Zarvel* zarvel);
};
