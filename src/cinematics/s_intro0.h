// The cut-scene "intro", played in the map "arc_intro".
#pragma once

#include "cinematics/s_cinematic.h"

class S_Intro0 : public S_Cinematic {
public:
    explicit S_Intro0(Zarvel* zarvel);
};
