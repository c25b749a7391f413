// The cut-scene "haosintroduction", played in the map "hao_roads".
#pragma once

#include "cinematics/s_cinematic.h"

class S_HaosIntroduction : public S_Cinematic {
public:
    explicit S_HaosIntroduction(Zarvel* zarvel);
};
