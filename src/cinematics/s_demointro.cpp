#include "cinematics/s_demointro.h"

#include "core/game.h"
#include "hud/dialog.h"

using namespace irr;

S_DemoIntro::S_DemoIntro(Zarvel* zarvel) : S_Cinematic(zarvel)
{
    S_Map::setScene("arc_intro");
}

void S_DemoIntro::load()
{
    load_cinematic();
    // Created last, so it is the active camera.
    addCamera(core::vector3df(-512, 0, 0), core::vector3df(-1024, 0, 0));
}

void S_DemoIntro::draw()
{
    draw_cinematic();

    switch (_s) {
    case 0:
        startDialogAfter(1000, "dialog0", 0);
        break;
    case 1:
        if (!dialog("dialog0")->getActive() && _game)
            _game->setDestination("tei_higwst_h2", "arc_trans", 2);
        break;
    default:
        break;
    }
}
