#include "cinematics/s_l01fight1_start.h"

#include "cinematics/s_les_actors.h"
#include "core/game.h"
#include "player/inventory.h"
#include "player/weapon.h"

using namespace irr;

namespace {

// The digits in these names are the divisor of pi, the unit smoothFOV() takes too: PI_2_5 is pi /
// 2.5 = 1.2566.
const float PI_2_5 = 1.2566371f;
const float PI_2 = 1.5707964f;
const float PI_7 = 0.44879895f;
const float PI_3_5 = 0.8975979f;
const int ARC_SPEED = 65;

// Arc's moves of the fifth shot: surprised, then holding the pose.
enum { ARC_NOT_STARTED = 0, ARC_SURPRISED, ARC_HOLDING };

} // namespace

S_L01Fight1_Start::S_L01Fight1_Start(Zarvel* zarvel) : S_Cinematic(zarvel)
{
    S_Map::setScene("les_village_fight");
}

void S_L01Fight1_Start::load()
{
    load_cinematic();
    setStartPosition(core::vector3df(-384, -8, 176), core::vector3df(0, 90, 0));
    if (Weapon* weapon = _inv->getActiveWeapon())
        weapon->setHold(false);
    addCamera(core::vector3df(128, 96, 320), core::vector3df(0, 40, 176))->setFOV(PI_2_5);
    addCamera(core::vector3df(-64, 64, 128), core::vector3df(584, 64, 296))->setFOV(PI_2);
    addCamera(core::vector3df(48, 488, 320), core::vector3df(280, 0, 224))->setFOV(PI_2_5);
    addCamera(core::vector3df(448, 96, 192), core::vector3df(584, 64, 296))->setFOV(PI_7);
    addCamera(core::vector3df(104, 80, -8), core::vector3df(0, 48, 112));
    addCamera(core::vector3df(440, 72, 208), core::vector3df(584, 64, 296))->setFOV(PI_3_5);
    setCamera(0);
}

void S_L01Fight1_Start::draw()
{
    draw_cinematic();
    object::NPC* lyria = lescn::heldCharacter(this, "lyria01");
    object::NPC* arc = lescn::heldCharacter(this, "arc");
    Dialog* talk = dialog("lyria01");

    switch (_s) {
    case 0:
        if (arc)
            arc->moveTo(core::vector3df(0, 0, 112), ARC_SPEED);
        if (walkHero({core::vector3df(-64, -8, 176)}, "walk")) {
            talk->start(0);
            _s = 1;
        }
        break;
    case 1:
        lescn::afterTalk(this, talk, 250);
        break;
    case 2:
        setCamera(1);
        // The view narrows from divisor 2 toward 3; at 0.05 a second that takes about 20 s, so
        // step 3 repeats the call to keep the zoom going during the talk.
        smoothFOV(3.0f, 0.05f);
        startDialogAfter(2000, "lyria01", 1);
        break;
    case 3:
        smoothFOV(3.0f, 0.05f);
        lescn::afterTalk(this, talk, 1000);
        break;
    // walkHero() comes first in the condition so that it runs on every frame; placed after the
    // time test, the walk would not begin until 2000 ms had passed.
    case 4:
        updateTimer();
        setCamera(2);
        // The timer is not reset: the next step ends as soon as the talk closes.
        if (walkHero({core::vector3df(0, -8, 176)}, "walk") && _t > 2000) {
            _game->setMusic("lyria01intro.wav", 0.5f);
            talk->start(2);
            _s = 5;
        }
        break;
    case 5:
        lescn::afterTalk(this, talk, 2000);
        break;
    case 6:
        setCamera(3);
        startDialogAfter(500, "lyria01", 4);
        break;
    case 7:
        lescn::afterTalk(this, talk, 200);
        break;
    case 8:
        setCamera(4);
        if (arc && _i0 == ARC_NOT_STARTED) {
            arc->animate(330, 337, 12, false);
            _i0 = ARC_SURPRISED;
        }
        // The equality can hold because Irrlicht stops an animation that does not loop exactly on
        // its end frame. Only this step makes the test, so frame 337 must be reached before the
        // dialog starts, or the held pose is skipped.
        if (arc && _i0 == ARC_SURPRISED && arc->getNode()->getFrameNr() == 337) {
            arc->animate(245, 245, 5, false);
            _i0 = ARC_HOLDING;
        }
        startDialogAfter(2000, "lyria01", 5);
        break;
    case 9:
        lescn::afterTalk(this, talk, 500);
        break;
    case 10:
        setCamera(5);
        startDialogAfter(2000, "lyria01", 7);
        break;
    case 11:
        // S_L01Fight1_End::load() puts her in this same pose, frame 241.
        if (lyria && !talk->getActive())
            lyria->animate(241, 241, 5, false);
        if (lescn::afterTalk(this, talk, 500))
            talk->start(9);
        break;
    case 12:
        if (lescn::afterTalk(this, talk, 500))
            _game->setDestination("les_village_fight", "fromCn", 1);
        break;
    default:
        break;
    }
}
