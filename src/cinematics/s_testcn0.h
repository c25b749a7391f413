// The cut-scene "testcn0", played in the map "tra_test0": a tour of the
// course's first room and the basic moves, then straight on to "testcn1".
#pragma once

#include "cinematics/s_cinematic.h"

class S_TestCn0 : public S_Cinematic {
public:
    explicit S_TestCn0(Zarvel* zarvel);

    void load() override;
    void draw() override;
};
