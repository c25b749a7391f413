// The cut-scene "intro1", played in the map "arc_classrooms".
#pragma once

#include "cinematics/s_cinematic.h"

class S_Intro1 : public S_Cinematic {
public:
    explicit S_Intro1(Zarvel* zarvel);
};
