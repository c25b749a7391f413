// The cut-scene "50_vision", played in the map "sur_a_base_se_prison_cell2":
// ten seconds of a vision of the hero lying in the cell, the picture turned
// upside down, with a figure that replaces Lyria in short flashes.
#pragma once

#include "cinematics/s_cinematic.h"

class S_50_Vision : public S_Cinematic {
public:
    explicit S_50_Vision(Zarvel* zarvel);

    void load() override;
    void draw() override;

    // 0: the normal view; 1 to 5: the kind of the flash being shown.
    int getFlash() const { return _sgb; }

private:
    int _sgb;
};
