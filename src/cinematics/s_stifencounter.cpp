/*
 * Drives a long conversation with one step counter: a timed or walking step starts a part of the
 * talk, and the next step waits until that talk is closed. All parts belong to the one dialog
 * "stif" and differ only in their first page. The camera changes in the steps between the parts.
 * Steps that use the timer leave through checkTimer(), the others raise the counter themselves.
 */
#include "cinematics/s_stifencounter.h"

#include "cinematics/s_les_actors.h"
#include "core/game.h"
#include "core/progressmanager.h"
#include "core/quest.h"
#include "hud/dialog.h"
#include "player/player.h"

using namespace irr;

namespace {

// Radians: pi/4 is 45 degrees, pi/3 is 60.
const float PI_4 = 0.7853982f;
const float PI_3 = 1.0471976f;
// Where the hero looks up at the building.
const core::vector3df BUILDING_TOP(472, 48, 392);
// The pages where the five parts of Stif's talk begin.
const int STIF_PARTS[5] = {0, 1, 13, 15, 20};
const int STIF_SPEED = 65;
const int MISSION = 21;
const int MET_STIF = 2;

} // namespace

S_StifEncounter::S_StifEncounter(Zarvel* zarvel) : S_Cinematic(zarvel)
{
    S_Map::setScene("les_building");
}

void S_StifEncounter::load()
{
    load_cinematic();
    setStartPosition(core::vector3df(0, -16, -128), core::vector3df(0, 0, 0));
    addCamera(core::vector3df(128, 80, 192), core::vector3df(-24, 32, 0))->setFOV(PI_4);
    addCamera(core::vector3df(256, 48, 320), core::vector3df(472, 32, 392))->setFOV(PI_4);
    addCamera(core::vector3df(192, 256, -896), core::vector3df(512, 696, -512))->setFOV(PI_4);
    addCamera(core::vector3df(384, 32, 512), core::vector3df(408, 32, 384))->setFOV(PI_3);
    addCamera(core::vector3df(400, 72, 496), core::vector3df(384, 72, 480))->setFOV(PI_3);
    // The camera added last is the active one, so the first shot has to be chosen again here.
    setCamera(0);
}

void S_StifEncounter::draw()
{
    draw_cinematic();
    // The steps below use the hero's node without asking again, so nothing may run before this
    // test.
    if (!_player || !_player->getNode())
        return;

    // Stif walks through the level's walls where his way needs it.
    object::NPC* stif = lescn::character(this, "stif");
    if (stif) {
        stif->removeSceneCollision();
        // His head follows the hero up to step 10; from step 11 on he walks and looks where he
        // goes.
        if (_s <= 10)
            stif->headFaceNode(_player->getNode());
    }
    Dialog* talk = dialog("stif");
    const core::vector3df hero = _player->getNode()->getPosition();

    switch (_s) {
    case 0:
        // The target is set anew on each frame so that the shot follows the run, 48 above the
        // hero's position: from the start at (0, -16, -128) it looks at (0, 32, -128).
        _camera[0]->setTarget(hero + core::vector3df(0, 48, 0));
        if (walkHero({core::vector3df(0, -40, 0)}, "run")) {
            talk->start(STIF_PARTS[0]);
            ++_s;
        }
        break;
    case 1:
    case 5:
    case 8:
    case 10:
    case 12:
        // Step 7 opened this shot with the same smoothFOV() call; going on with it here keeps the
        // zoom running under the talk.
        if (_s == 8)
            smoothFOV(2.5f, 0.15f);
        // This works only because the step before has started the talk: were it not yet open, the
        // wait would end at once and the part would be skipped.
        if (!talk->getActive())
            ++_s;
        break;
    case 2:
        updateTimer();
        // Turning and message are repeated on each frame for the whole second.
        _player->faceVector(BUILDING_TOP);
        _player->setMessage(L"?", 1);
        checkTimer(1000);
        break;
    case 3:
        _camera[0]->setTarget(hero + core::vector3df(0, 48, 0));
        if (walkHero({core::vector3df(368, 0, 392)}, "run"))
            ++_s;
        break;
    case 4:
        updateTimer();
        setCamera(1);
        _player->faceVector(BUILDING_TOP);
        // checkTimer() is true on one frame and moves to the next step by itself, so the talk
        // starts once and no increment is needed here.
        if (checkTimer(500))
            talk->start(STIF_PARTS[1]);
        break;
    case 6:
        updateTimer();
        checkTimer(500);
        break;
    case 7:
        updateTimer();
        setCamera(2);
        smoothFOV(2.5f, 0.15f);
        if (checkTimer(2000))
            talk->start(STIF_PARTS[2]);
        break;
    case 9:
        updateTimer();
        setCamera(3);
        if (checkTimer(1000))
            talk->start(STIF_PARTS[3]);
        break;
    case 11:
        setCamera(4);
        if (stif)
            _player->faceNode(stif->getNode());
        // Without Stif the last part starts at once; otherwise it waits until he has arrived. The
        // test for null comes first because moveTo() is called on him.
        if (!stif || stif->moveTo(core::vector3df(240, 0, 320), STIF_SPEED)) {
            talk->start(STIF_PARTS[4]);
            ++_s;
        }
        break;
    case 13:
        updateTimer();
        if (stif) {
            // Whether he arrives does not matter here: the timer alone ends the scene, after 2000
            // ms of walking.
            stif->moveTo(core::vector3df(0, 0, 0), STIF_SPEED);
            _player->faceNode(stif->getNode());
        }
        // Written on each frame of this step, so the quest has moved on before the change of map
        // is asked for.
        _pmgr->getQuest(MISSION, false)->status = MET_STIF;
        if (checkTimer(2000))
            _game->setDestination("les_building", "fromStifEncounter", 1);
        break;
    default:
        break;
    }
}
