// The cut-scene "l01fight1_start", played in the map "les_village_fight": the hero and
// Arc walk in and meet Lyria; six shots around seven parts of the talk,
// the fight's music starts, and the fight begins at "fromCn".
#pragma once

#include "cinematics/s_cinematic.h"

class S_L01Fight1_Start : public S_Cinematic {
public:
    explicit S_L01Fight1_Start(Zarvel* zarvel);

    void load() override;
    void draw() override;
};
