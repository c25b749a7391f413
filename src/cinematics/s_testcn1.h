// The cut-scene "testcn1", played in the map "tra_test1".
#pragma once

#include "cinematics/s_cinematic.h"

class S_TestCn1 : public S_Cinematic {
public:
    explicit S_TestCn1(Zarvel* zarvel);
};
