// The cut-scene "haosintroduction", played in the map "hao_roads": one slow
// camera move away over the roads, a still picture, then the roads to play.
#pragma once

#include "cinematics/s_cinematic.h"

class S_HaosIntroduction : public S_Cinematic {
public:
    explicit S_HaosIntroduction(Zarvel* zarvel);

    void load() override;
    void draw() override;
};
