// The cut-scene "1101end", played in the map "tei_higgate_h1".
#pragma once

#include "cinematics/s_cinematic.h"

class S_1101End : public S_Cinematic {
public:
    explicit S_1101End(Zarvel* zarvel);
};
