// The cut-scene "intro2", played in the map "arc_lockerroom": two camera
// moves in the locker room, the second ending on the hero, then his name.
// The caption holds four seconds, then the locker room becomes playable.
#pragma once

#include "cinematics/s_cinematic.h"

class S_Intro2 : public S_Cinematic {
public:
    explicit S_Intro2(Zarvel* zarvel);

    void load() override;
    void draw() override;
};
