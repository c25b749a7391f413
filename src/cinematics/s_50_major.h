// The cut-scene "50_major", played in the map "sur_a_base_n".
#pragma once

#include "cinematics/s_cinematic.h"

class S_50_Major : public S_Cinematic {
public:
    explicit S_50_Major(Zarvel* zarvel);
};
