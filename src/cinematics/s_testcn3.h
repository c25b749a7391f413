// The cut-scene "testcn3", played in the map "tra_test3": the guards' talk,
// the hero's weapons taken, then the cell of "tra_test_prison".
#pragma once

#include "cinematics/s_cinematic.h"

class S_TestCn3 : public S_Cinematic {
public:
    explicit S_TestCn3(Zarvel* zarvel);

    void load() override;
    void draw() override;
};
