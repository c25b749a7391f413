#include "cinematics/s_start.h"

#include "core/game.h"

#include <cstring>

using namespace irr;

S_Start::S_Start(Zarvel* zarvel) : S_Cinematic(zarvel)
{
    S_Map::setScene("arc_intro");
}

void S_Start::load()
{
    load_cinematic();

    // Created last, so it is the active camera.
    addCamera(core::vector3df(-512, 0, 0), core::vector3df(-1024, 0, 0));
}

void S_Start::draw()
{
    draw_cinematic();
    updateTimer();
    // A saved game being loaded asks for its own scene: leave it be, and
    // look again a second later.
    if (checkTimer(1000) && _game && std::strcmp(_game->getSceneId(), "null") == 0)
        _game->setDestination("sur_sghouse_day", "start", 1);
}
