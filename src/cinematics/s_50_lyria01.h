// The cut-scene "50_lyria01", played in the map "sur_a_base_outside".
#pragma once

#include "cinematics/s_cinematic.h"

class S_50_Lyria01 : public S_Cinematic {
public:
    explicit S_50_Lyria01(Zarvel* zarvel);
};
