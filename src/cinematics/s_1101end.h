// The cut-scene "1101end", played in the map "tei_higgate_h1": the little
// boy is home. His parents talk (the map's "dialog0") and, if they made it
// up, turn to look at him; when the talk ends the boy's quest closes, happy
// if both were there, and the hero is back in the playable house.
#pragma once

#include "cinematics/s_cinematic.h"

class S_1101End : public S_Cinematic {
public:
    explicit S_1101End(Zarvel* zarvel);

    void load() override;
    void draw() override;
};
