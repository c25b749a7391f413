// The cut-scene "l01fight1_start", played in the map "les_village_fight".
#pragma once

#include "cinematics/s_cinematic.h"

class S_L01Fight1_Start : public S_Cinematic {
public:
    explicit S_L01Fight1_Start(Zarvel* zarvel);
};
