// The cut-scene "building_legionintro", played in the map "les_building_boss_cin": two
// talks under one camera that widens between them, then the Legion room.
#pragma once

#include "cinematics/s_cinematic.h"

class S_Building_LegionIntro : public S_Cinematic {
public:
    explicit S_Building_LegionIntro(Zarvel* zarvel);

    void load() override;
    void draw() override;
};
