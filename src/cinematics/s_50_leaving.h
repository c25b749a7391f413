// The cut-scene "50_leaving", played in the map "sur_a_camp": the ship
// "oc1" flies away over the camp while its engine "oc1Sound" fades, then the
// hero is back at the Order's post on Suraja. One still camera, four seconds.
#pragma once

#include "cinematics/s_50_ship.h"

class S_50_Leaving : public S_50_Ship {
public:
    explicit S_50_Leaving(Zarvel* zarvel);

    void load() override;
    void draw() override;
};
