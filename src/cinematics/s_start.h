// The cut-scene "start", played in the map "arc_intro": the first scene of
// every started or loaded game. One still camera; after a second, unless a
// loaded game has asked for its own scene, the hero is sent to the opening
// house.
#pragma once

#include "cinematics/s_cinematic.h"

class S_Start : public S_Cinematic {
public:
    explicit S_Start(Zarvel* zarvel);

    void load() override;
    void draw() override;
};
