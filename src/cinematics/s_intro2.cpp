#include "cinematics/s_intro2.h"

#include "core/game.h"
#include "hud/hudmanager.h"

using namespace irr;

namespace {
const float INTRO2_HOLD_TIME = 4000.0f;
}

S_Intro2::S_Intro2(Zarvel* zarvel) : S_Cinematic(zarvel)
{
    S_Map::setScene("arc_lockerroom");
}

void S_Intro2::load()
{
    load_cinematic();

    // The hero stands by the lockers, in view.
    setStartPosition(core::vector3df(16, 0, 48), core::vector3df(0, 270, 0));

    addCamera(core::vector3df(120, 32, 184), core::vector3df(120, 32, -1024));
    addCamera(core::vector3df(-31, 16, 48), core::vector3df(1024, 16, 48));

    addText(L"Reyk", captionBox(), true, false);

    setCamera(0);
    if (_hud)
        _hud->setFaderColor(video::SColor(0xFF000000));
}

void S_Intro2::draw()
{
    draw_cinematic();

    switch (_s) {
    case 0:
        updateTimer();
        checkTimer(2000);
        break;
    case 1:
        // Sideways along the lockers.
        updateTimer();
        moveCameraTo(core::vector3df(-16, 32, 184), 20);
        moveTargetTo(core::vector3df(-16, 32, -1024), 20);
        checkTimer(4000);
        break;
    case 2:
        // Up along the hero; the timer stands still.
        setCamera(1);
        moveCameraTo(core::vector3df(-31, 48, 48), 20);
        if (moveTargetTo(core::vector3df(1024, 48, 48), 20))
            _s += 1;
        break;
    case 3:
        // The caption holds a while, then the locker room is his to use.
        updateTimer();
        if (_t > 500)
            drawText(0);
        if (_t > INTRO2_HOLD_TIME && _game)
            _game->setDestination("arc_lockerroom", "start", 1);
        break;
    default:
        break;
    }
}
