// The cut-scene "demoend", played in the map "arc_intro".
#pragma once

#include "cinematics/s_cinematic.h"

class S_DemoEnd : public S_Cinematic {
public:
    explicit S_DemoEnd(Zarvel* zarvel);
};
