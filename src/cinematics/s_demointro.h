// The cut-scene "demointro", played in the map "arc_intro".
#pragma once

#include "cinematics/s_cinematic.h"

class S_DemoIntro : public S_Cinematic {
public:
    explicit S_DemoIntro(Zarvel* zarvel);
};
