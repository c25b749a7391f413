/*
 * Plays one dialog in front of a single camera, then empties part of the hero's inventory and
 * sends him to the next map. Unlike a scene that stands still, it also runs the AI manager on each
 * frame, before the step.
 */
#include "cinematics/s_testcn3.h"

#include "ai/aimanager.h"
#include "cinematics/s_testcn_shots.h"
#include "core/game.h"
#include "hud/dialog.h"
#include "player/inventory.h"
#include "player/player.h"
#include "player/weapon.h"

using namespace irr;

S_TestCn3::S_TestCn3(Zarvel* zarvel) : S_Cinematic(zarvel)
{
    S_Map::setScene("tra_test3");
}

void S_TestCn3::load()
{
    load_cinematic();
    setStartPosition(core::vector3df(800, 0, 296), core::vector3df(0, 165, 0));
    if (_player)
        _player->setSlot(0);

    addCamera(core::vector3df(776, 80, 160), core::vector3df(800, 32, 304));

    setCamera(0);
}

void S_TestCn3::draw()
{
    draw_cinematic();

    // The guards go on with their routines while they talk.
    if (_aimgr)
        _aimgr->draw();

    switch (_s) {
    case 0:
        // Three seconds of the shot pass before the talk opens; the call then moves on to step 1.
        startDialogAfter(3000, "dialog2", 0);
        break;
    case 1:
        // The step is not raised here, so this block runs again on each frame until the map
        // changes; it just writes the same values once more.
        if (!dialog("dialog2")->getActive()) {
            // Slot 1 keeps its weapon.
            _inv->getWeapon(0)->setWeapon(W_NULL);
            _inv->getWeapon(2)->setWeapon(W_NULL);
            _inv->setClipCount(W_LOCK91, 0);
            _inv->setClipCount(W_CSG5, 0);
            _inv->setAccessory(W_CSG5, "suppressor", false);
            _game->setDestination("tra_test_prison", "cell", 1);
        }
        break;
    default:
        break;
    }
}
