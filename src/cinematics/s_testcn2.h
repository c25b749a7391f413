// The cut-scene "testcn2", played in the map "tra_test3": the teacher's two
// talks after the stealth hall; play resumes at "tra_test2".
#pragma once

#include "cinematics/s_cinematic.h"

class S_TestCn2 : public S_Cinematic {
public:
    explicit S_TestCn2(Zarvel* zarvel);

    void load() override;
    void draw() override;
};
