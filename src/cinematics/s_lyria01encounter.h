// The cut-scene "lyria01encounter", played in the map "les_forest".
#pragma once

#include "cinematics/s_cinematic.h"

class S_Lyria01Encounter : public S_Cinematic {
public:
    explicit S_Lyria01Encounter(Zarvel* zarvel);
};
