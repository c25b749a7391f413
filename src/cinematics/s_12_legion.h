// The cut-scene "12_legion", played in the map "tei_thecube_temple".
#pragma once

#include "cinematics/s_cinematic.h"

class S_12_Legion : public S_Cinematic {
public:
    explicit S_12_Legion(Zarvel* zarvel);
};
