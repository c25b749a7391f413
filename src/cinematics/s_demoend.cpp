#include "cinematics/s_demoend.h"

#include "cinematics/s_intro0.h"
#include "core/game.h"
#include "core/zarvel.h"

using namespace irr;

S_DemoEnd::S_DemoEnd(Zarvel* zarvel) : S_Cinematic(zarvel)
{
    S_Map::setScene("arc_intro");
}

void S_DemoEnd::load()
{
    load_cinematic();
    addCamera(core::vector3df(-512, 0, 0), core::vector3df(-1024, 0, 0));

    // The legend's lines under their own indices, as "intro" adds them;
    // only the first two are shown.
    for (const LangText& line : INTRO_LINES)
        addText(localText(_zarvel, line), centreBox(), true, true);
}

void S_DemoEnd::draw()
{
    draw_cinematic();
    updateTimer();
    if (_t > 2000 && _t < 5000)
        drawText(0);
    if (_t > 7000 && _t < 12000)
        drawText(1);
    if (checkTimer(29000) && _game)
        _game->setDestination("intro1", "null", 1);
}
