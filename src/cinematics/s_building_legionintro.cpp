/*
 * Plays two talks in five steps under one camera, which widens between them. Each step waits for a
 * time, the end of a talk or the end of the zoom, and the last one requests the boss map.
 */
#include "cinematics/s_building_legionintro.h"

#include "core/game.h"
#include "hud/dialog.h"

using namespace irr;

namespace {
// A telephoto view along the room, widened between the two talks.
const float PI_11 = 0.2855994f;
} // namespace

S_Building_LegionIntro::S_Building_LegionIntro(Zarvel* zarvel) : S_Cinematic(zarvel)
{
    S_Map::setScene("les_building_boss_cin");
}

void S_Building_LegionIntro::load()
{
    load_cinematic();
    setStartPosition(core::vector3df(0, 0, 0), core::vector3df(0, 0, 0));
    addCamera(core::vector3df(0, 48, 448), core::vector3df(0, 48, 608))->setFOV(PI_11);
    setCamera(0);
}

void S_Building_LegionIntro::draw()
{
    draw_cinematic();

    switch (_s) {
    case 0:
        updateTimer();
        if (checkTimer(1000))
            dialog("dialog0")->start(0);
        break;
    case 1:
        updateTimer();
        if (!dialog("dialog0")->getActive())
            ++_s;
        break;
    case 2:
        // The view opens from PI / 11 to PI / 4: 7 divisors at 4 per second, about 1.75 seconds.
        if (smoothFOV(4.0f, 4.0f)) {
            // Step 1 kept the timer running through the first talk; without this the pause of 1000
            // ms before the second would be skipped.
            resetTimer();
            ++_s;
        }
        break;
    case 3:
        startDialogAfter(1000, "dialog1", 0);
        break;
    case 4:
        updateTimer();
        // Asked again on every frame until the change takes place.
        if (!dialog("dialog1")->getActive())
            _game->setDestination("les_building_boss", "null", 1);
        break;
    default:
        break;
    }
}
