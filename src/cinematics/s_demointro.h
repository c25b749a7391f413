// The cut-scene "demointro", played in the map "arc_intro": a word of
// welcome, then the transporter journey to Teira's first level.
#pragma once

#include "cinematics/s_cinematic.h"

class S_DemoIntro : public S_Cinematic {
public:
    explicit S_DemoIntro(Zarvel* zarvel);

    void load() override;
    void draw() override;
};
