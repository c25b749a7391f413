// The cut-scene "intro2", played in the map "arc_lockerroom".
#pragma once

#include "cinematics/s_cinematic.h"

class S_Intro2 : public S_Cinematic {
public:
    explicit S_Intro2(Zarvel* zarvel);
};
