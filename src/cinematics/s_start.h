// The cut-scene "start", played in the map "arc_intro".
#pragma once

#include "cinematics/s_cinematic.h"

class S_Start : public S_Cinematic {
public:
    explicit S_Start(Zarvel* zarvel);
};
