// The cut-scene "50_arrival", played in the map "sur_a_camp": the ship
// "oc1" flies in over the camp while its engine "oc1Sound" swells, then the
// hero is set down in the camp. One still camera, four seconds.
#pragma once

#include "cinematics/s_50_ship.h"

class S_50_Arrival : public S_50_Ship {
public:
    explicit S_50_Arrival(Zarvel* zarvel);

    void load() override;
    void draw() override;
};
