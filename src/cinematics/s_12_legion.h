// The cut-scene "12_legion", played in the map "tei_thecube_temple" before
// the fight of mission 12: the hero walks in, the middle soul turns to him,
// a talk in three parts brings six more souls, the six fly together and
// vanish, and a flash, a fusion sound and black fog mark their fusion into
// Legion before the fight's hall is loaded.
#pragma once

#include "cinematics/s_cinematic.h"

class S_12_Legion : public S_Cinematic {
public:
    explicit S_12_Legion(Zarvel* zarvel);

    void load() override;
    void draw() override;

private:
    // The fusion: music off, the souls' sound, a black flash, the souls
    // gone, black fog and the fusion's light.
    void fuse();
};
