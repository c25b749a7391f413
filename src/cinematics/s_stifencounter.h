// The cut-scene "stifencounter", played in the map "les_building".
#pragma once

#include "cinematics/s_cinematic.h"

class S_StifEncounter : public S_Cinematic {
public:
    explicit S_StifEncounter(Zarvel* zarvel);
};
