// The cut-scene "50_caught", played in the map "sur_a_base_stocks": the
// hero lies knocked down, the Major walks up and speaks, and the hero's
// gear is taken before he is brought to a cell in prisoner's clothes.
#pragma once

#include "cinematics/s_cinematic.h"

class S_50_Caught : public S_Cinematic {
public:
    explicit S_50_Caught(Zarvel* zarvel);

    void load() override;
    void draw() override;

    // What the guards take from a captured hero, and where he goes: the
    // weapons, equipment, powers and items gone, the prisoner's clothes on,
    // quest 50 at its capture status (noting that the Major now holds
    // keycard B when the hero had it).
    static void confiscate(Game* game);
};

// The hero lying as he fell, for the cut-scenes that show him on the floor.
void layHeroDown(Zarvel* zarvel, S_Map* map);
