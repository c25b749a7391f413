// The cut-scene "l01fight1_end", played in the map "les_village_fight": a red flash and
// a beep, Arc's words in three parts, the music stops, Lyria runs away and
// Arc walks up; the village follows at "fromFight".
#pragma once

#include "cinematics/s_cinematic.h"

class S_L01Fight1_End : public S_Cinematic {
public:
    explicit S_L01Fight1_End(Zarvel* zarvel);

    void load() override;
    void draw() override;
};
