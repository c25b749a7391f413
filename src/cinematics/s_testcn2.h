// The cut-scene "testcn2", played in the map "tra_test3".
#pragma once

#include "cinematics/s_cinematic.h"

class S_TestCn2 : public S_Cinematic {
public:
    explicit S_TestCn2(Zarvel* zarvel);
};
