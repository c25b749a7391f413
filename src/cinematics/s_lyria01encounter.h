// The cut-scene "lyria01encounter", played in the map "les_forest": the hero walks the
// forest path while Lyria watches him through binoculars from the rocks;
// then a second camera rises while she lowers them.
#pragma once

#include "cinematics/s_cinematic.h"

class S_Lyria01Encounter : public S_Cinematic {
public:
    explicit S_Lyria01Encounter(Zarvel* zarvel);

    void load() override;
    void draw() override;
};
