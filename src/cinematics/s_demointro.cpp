#include "cinematics/s_demointro.h"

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
    // A page of text a second in; once it is read, the first level.
    if (_s == 0)
        startDialogAfter(1000, "dialog0", 0);
    else
        leaveAfterDialog("dialog0", "tei_higwst_h2", "arc_trans", 2);
}
