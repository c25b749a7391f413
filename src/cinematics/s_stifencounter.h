// The cut-scene "stifencounter", played in the map "les_building": the hero runs in and
// meets Stif, whose long talk in five parts, each under its own camera, ends
// with Stif walking away and mission 21 at its second step.
#pragma once

#include "cinematics/s_cinematic.h"

class S_StifEncounter : public S_Cinematic {
public:
    explicit S_StifEncounter(Zarvel* zarvel);

    void load() override;
    void draw() override;
};
