// The cut-scene "demoend", played in the map "arc_intro": the first two
// lines of the legend, then the classroom cut-scene "intro1".
#pragma once

#include "cinematics/s_cinematic.h"

class S_DemoEnd : public S_Cinematic {
public:
    explicit S_DemoEnd(Zarvel* zarvel);

    void load() override;
    void draw() override;
};
