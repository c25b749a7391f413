#include "cinematics/s_testcn2.h"

#include "cinematics/s_testcn_shots.h"
#include "core/game.h"
#include "hud/dialog.h"
#include "player/player.h"
#include "scene/scenehandler.h"

using namespace irr;

namespace {

// Where the teacher stands for the second talk, in camera 1's view.
const core::vector3df TEACHER_BY_THE_WAY_ON(60, 0, 260);
const float TEACHER_BY_THE_WAY_ON_YAW = 149.0f;

} // namespace

S_TestCn2::S_TestCn2(Zarvel* zarvel) : S_Cinematic(zarvel)
{
    S_Map::setScene("tra_test3");
}

void S_TestCn2::load()
{
    load_cinematic();
    setStartPosition(core::vector3df(-32, 0, -32), _startRotation);
    if (_player)
        _player->setSlot(0);

    scene::ICameraSceneNode* c0 = addCamera(core::vector3df(-8, 72, 144), core::vector3df(-32, 16, -64));
    c0->setFOV(0.6981317f);
    scene::ICameraSceneNode* c1 = addCamera(core::vector3df(168, 96, 80), core::vector3df(88, 32, 232));
    c1->setFOV(0.8975979f);

    setCamera(0);
}

void S_TestCn2::draw()
{
    draw_cinematic();

    switch (_s) {
    case 0:
        smoothFOV(2.5f, 0.08f);
        startDialogAfter(1000, "dialog0", 0);
        break;
    case 1:
        smoothFOV(2.5f, 0.08f);
        if (!dialog("dialog0")->getActive())
            ++_s;
        break;
    case 2:
        updateTimer();
        smoothFOV(2.5f, 0.08f);
        checkTimer(1000);
        break;
    case 3:
        // The other shot: the teacher shows the way on from the gallery's
        // north side, facing this camera.
        if (_t == 0.0f)
            placeCharacter("teacher", TEACHER_BY_THE_WAY_ON, TEACHER_BY_THE_WAY_ON_YAW);
        setCamera(1);
        startDialogAfter(1000, "dialog1", 0);
        break;
    case 4:
        if (!dialog("dialog1")->getActive())
            ++_s;
        break;
    case 5:
        updateTimer();
        if (_t > 1000) {
            // The gallery's characters are to be found again as they are.
            _game->getSceneHandler()->setNPCStateActive(true);
            _game->setDestination("tra_test3", "tra_test2", 1);
            resetTimer();
        }
        break;
    default:
        break;
    }
}
