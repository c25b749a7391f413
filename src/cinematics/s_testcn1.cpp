/*
 * Acts out a move step by step: the hero walks, holds a state for a set time and lets it go, while
 * the cameras follow him or a moving marker node. The states are set straight on the player, so
 * each one switched on must be switched off by a later call. The soldier is killed by the script
 * itself, and a dialog closes the scene.
 */
#include "cinematics/s_testcn1.h"

#include "cinematics/s_testcn_shots.h"
#include "core/game.h"
#include "core/progressmanager.h"
#include "hud/dialog.h"
#include "objects/object.h"
#include "player/player.h"

using namespace irr;

S_TestCn1::S_TestCn1(Zarvel* zarvel) : S_Cinematic(zarvel)
{
    S_Map::setScene("tra_test1");
}

void S_TestCn1::load()
{
    load_cinematic();
    // Only the place is new; the rotation handed over is the one already in _startRotation.
    setStartPosition(core::vector3df(-32, 0, -32), _startRotation);
    if (_player)
        _player->setSlot(2);

    addCamera(core::vector3df(128, 96, 0))->setFOV(0.8975979f);
    addCamera(core::vector3df(-88, 72, 160), core::vector3df(-24, 48, 112));
    addCamera(core::vector3df(-104, 32, 24));
    scene::ICameraSceneNode* c3 = addCamera(core::vector3df(40, 48, 16), core::vector3df(-24, 48, 40));
    c3->setFOV(0.7853982f);

    // Nothing is drawn for this node; step 4 sets it flying and step 5 aims camera 2 at it.
    scene::ISceneNode* mark = _smgr->addEmptySceneNode(nullptr, -1);
    mark->setPosition(core::vector3df(-16, 0, 247));
    _cNode.push_back(mark);

    setCamera(0);
}

void S_TestCn1::draw()
{
    draw_cinematic();

    switch (_s) {
    case 0:
        _camera[0]->setTarget(testcn::heroPosition(_player) + core::vector3df(0, 32, 0));
        if (walkHero({core::vector3df(-24, 0, 80)}, "discrete"))
            ++_s;
        break;
    case 1:
        updateTimer();
        setCamera(1);
        // Held by setting it on each frame for 1000 ms; the call on the last frame lets go before
        // the walk back from z 80 to z 40.
        _player->setState(STA_CATCH, true, true);
        if (checkTimer(1000))
            _player->setState(STA_CATCH, false, true);
        break;
    case 2:
        if (walkHero({core::vector3df(-24, 0, 40)}, "discrete"))
            ++_s;
        break;
    case 3:
        // One frame of action-2 knocks the caught soldier out.
        _player->setState(STA_ACTION2, true, true);
        ++_s;
        break;
    case 4:
        updateTimer();
        setCamera(1);
        _player->setState(STA_ACTION2, false, true);
        _camera[1]->setTarget(testcn::heroPosition(_player) + core::vector3df(0, 8, 0));
        // Narrows camera 1 to about 33 degrees while its target drops to 8 above the hero's
        // position, for a close view near the ground.
        _camera[1]->setFOV(0.5711987f);
        _player->setState(STA_ACTION, false, true);
        // True on one frame only, so a single animator is added. The marker sinks from 48 to 16 in
        // 200 ms.
        if (checkTimer(300))
            testcn::flyStraight(_smgr, _cNode[0], core::vector3df(-64, 48, 40),
                                core::vector3df(-64, 16, 16), 200);
        break;
    case 5:
        setCamera(2);
        // The camera follows the fall for the first 200 ms, then rests on the marker's last place
        // for the other 1300 or so.
        _camera[2]->setTarget(_cNode[0]->getPosition());
        updateTimer();
        // Both calls belong to the one frame on which the timer ends; outside this test they would
        // be repeated on each frame.
        if (checkTimer(1500)) {
            object("training_soldier0_bl", false)->kill();
            _pmgr->remPoints(300);
        }
        break;
    case 6:
        setCamera(3);
        // Moves to the next step itself when it opens the dialog, so step 7 can simply wait for it
        // to close.
        startDialogAfter(1000, "dialog0", 0);
        break;
    case 7:
        if (!dialog("dialog0")->getActive())
            _game->setDestination("tra_test1", "fromCn", 1);
        break;
    default:
        break;
    }
}
