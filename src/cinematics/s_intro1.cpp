#include "cinematics/s_intro1.h"

#include "core/game.h"
#include "core/zarvel.h"
#include "hud/dialog.h"
#include "hud/hudmanager.h"
#include "player/player.h"

using namespace irr;

namespace {

// Where the teacher stands for the lesson's last part, in the wide view,
// and his turn toward that camera.
const core::vector3df TEACHER_IN_THE_AISLE(-40, 0, 272);
const float TEACHER_IN_THE_AISLE_YAW = 150.0f;

} // namespace

S_Intro1::S_Intro1(Zarvel* zarvel) : S_Cinematic(zarvel)
{
    S_Map::setScene("arc_classrooms");
}

void S_Intro1::load()
{
    load_cinematic();

    if (_player && _player->getNode())
        _player->getNode()->setVisible(false);

    // A narrow view on the teacher, which widens while the pan runs.
    scene::ICameraSceneNode* c0 =
        addCamera(core::vector3df(-104, 40, 264), core::vector3df(-96, 72, 104));
    c0->setFOV(0.330694f);
    addCamera(core::vector3df(48, 96, 120), core::vector3df(-104, 0, 368));

    // The lesson's pages wait for a click: the dialog box's footer says so,
    // so the scene adds no cue of its own over the teacher.

    setCamera(0);
    if (_hud)
        _hud->setFaderColor(video::SColor(0xFF000000));
}

void S_Intro1::draw()
{
    draw_cinematic();

    switch (_s) {
    case 0:
        startDialogAfter(1000, "dialog0", 0);
        break;
    case 1:
        // The first part's time also paces the third part's start.
        updateTimer();
        if (!dialog("dialog0")->getActive())
            _s += 1;
        break;
    case 2:
        smoothFOV(2.5f, 2.5f);
        if (moveTargetTo(core::vector3df(-40, 40, 160), 30)) {
            dialog("dialog0")->start(1);
            _s += 1;
        }
        break;
    case 3:
        if (!dialog("dialog0")->getActive()) {
            // Cut to the wide view of the class: the teacher now speaks to
            // the recruit from the aisle between the desks.
            placeCharacter("teacher", TEACHER_IN_THE_AISLE, TEACHER_IN_THE_AISLE_YAW);
            setCamera(1);
            _s += 1;
        }
        break;
    case 4:
        setCamera(1);
        startDialogAfter(2000, "dialog0", 3);
        break;
    case 5:
        leaveAfterDialog("dialog0", "arc_classrooms", "start", 1);
        break;
    default:
        break;
    }
}
