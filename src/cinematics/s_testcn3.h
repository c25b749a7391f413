// The cut-scene "testcn3", played in the map "tra_test3".
#pragma once

#include "cinematics/s_cinematic.h"

class S_TestCn3 : public S_Cinematic {
public:
    explicit S_TestCn3(Zarvel* zarvel);
};
