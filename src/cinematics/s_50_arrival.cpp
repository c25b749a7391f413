#include "cinematics/s_50_arrival.h"

#include "core/game.h"

S_50_Arrival::S_50_Arrival(Zarvel* zarvel) : S_50_Ship(zarvel)
{
}

void S_50_Arrival::load()
{
    loadShot();
}

void S_50_Arrival::draw()
{
    draw_cinematic();
    updateTimer();
    // Flies in toward +X while the engine swells.
    fly(1.0f);
    if (checkTimer(4000) && _game)
        _game->setDestination("sur_a_camp", "fromCn", 1);
}
