// The cut-scene "testcn1", played in the map "tra_test1": a takedown on the
// training soldier, then the instructor's word; play resumes at "fromCn".
#pragma once

#include "cinematics/s_cinematic.h"

class S_TestCn1 : public S_Cinematic {
public:
    explicit S_TestCn1(Zarvel* zarvel);

    void load() override;
    void draw() override;
};
