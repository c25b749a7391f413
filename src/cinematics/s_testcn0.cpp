/*
 * Plays a guided tour as numbered steps, run one a frame by draw() on the cameras that load() has
 * created in a fixed order. The first two cuts lie between a fade-out and a fade-in, each waiting
 * for the fader to be ready. An empty node serves as a moving point for the last camera to look
 * at. The timer, the walk or the fader decides when a step ends.
 */
#include "cinematics/s_testcn0.h"

#include "cinematics/s_testcn_shots.h"
#include "core/game.h"
#include "hud/hudmanager.h"
#include "player/player.h"

using namespace irr;

S_TestCn0::S_TestCn0(Zarvel* zarvel) : S_Cinematic(zarvel)
{
    S_Map::setScene("tra_test0");
}

void S_TestCn0::load()
{
    load_cinematic();
    setStartPosition(core::vector3df(-392, 192, 0), core::vector3df(0, 270, 0));
    if (_player)
        _player->setSlot(2);

    scene::ICameraSceneNode* c0 = addCamera(core::vector3df(0, 0, 0));
    // The flight runs by itself from its creation on: 480 units along z in 10 seconds, or 48 a
    // second. When step 0 ends after about 3 seconds the camera has covered some 144.
    testcn::flyStraight(_smgr, c0, core::vector3df(-264, 64, -32), core::vector3df(-264, 64, 448),
                        10000);
    scene::ICameraSceneNode* c1 = addCamera(core::vector3df(-312, 160, 480), core::vector3df(64, 32, 128));
    c1->setFOV(0.8975979f);
    addCamera(core::vector3df(-256, 16, -64), core::vector3df(-320, 8, 0));
    addCamera(core::vector3df(88, 112, 248), core::vector3df(-64, 16, 64));
    addCamera(core::vector3df(-96, 16, 160));

    // An invisible node under the scene's root. It becomes _cNode[0], which steps 6 and 7 rely on.
    scene::ISceneNode* mark = _smgr->addEmptySceneNode(nullptr, -1);
    mark->setPosition(core::vector3df(-16, 0, 247));
    _cNode.push_back(mark);

    // The course's title cards; the timeline keeps them hidden.
    addText(L"The Order's school", core::rect<s32>(200, 175, 400, 215), false, false);
    addText(L"Test course", core::rect<s32>(w / 2 - 100, h / 2 - 20, w / 2 + 100, h / 2 + 20), true,
            false);

    // Creating cameras leaves the last one active, so the tour's first is chosen once all exist.
    setCamera(0);
}

void S_TestCn0::draw()
{
    draw_cinematic();

    scene::ICameraSceneNode* c0 = _camera[0];
    const core::vector3df alongTheRoom(1024, 64, 0);
    switch (_s) {
    case 0:
        updateTimer();
        // The target moves along with the flying camera, so the direction of view stays the same;
        // a fixed target would make the camera turn as it passes.
        c0->setTarget(c0->getPosition() + alongTheRoom);
        if (checkTimer(3000)) {
            _hud->setFaderColor(video::SColor(0, 0, 0, 0));
            _hud->fadeOut(2000, false);
        }
        break;
    case 1:
        c0->setTarget(c0->getPosition() + alongTheRoom);
        // Step 2 changes the camera only after this, so the cut falls between the two fades.
        if (_hud->isFaderReady()) {
            _hud->fadeIn(2000, false);
            ++_s;
        }
        break;
    case 2:
        setCamera(1);
        smoothFOV(1.8f, 0.25f);
        updateTimer();
        if (checkTimer(3000))
            _hud->fadeOut(2000, false);
        break;
    case 3:
        if (_hud->isFaderReady()) {
            _hud->fadeIn(2000, false);
            ++_s;
        }
        break;
    case 4:
        setCamera(2);
        // The timer also counts during the walk: if the hero needs 1500 ms to arrive, he crouches
        // for only about 500 of the 2000.
        updateTimer();
        if (walkHero({core::vector3df(-320, 0, 0)}, "walk")) {
            _player->setGState(STA_C_CROUCHING);
            if (checkTimer(2000))
                _player->setGState(STA_C_NORMAL);
        }
        break;
    case 5:
        setCamera(3);
        _camera[3]->setTarget(testcn::heroPosition(_player) + core::vector3df(0, 32, 0));
        if (walkHero({core::vector3df(-16, 0, 0), core::vector3df(-16, 0, 247)},
                         "run"))
            ++_s;
        break;
    case 6:
        setCamera(4);
        // A step of its own that lasts one frame. In step 7 a new animator would be added on each
        // frame and the flight would start over from height 8.
        testcn::flyStraight(_smgr, _cNode[0], core::vector3df(-16, 8, 247),
                            core::vector3df(-16, 48, 247), 2000);
        ++_s;
        break;
    case 7:
        setCamera(4);
        // The view climbs with the node from 8 to 48; the flight takes 2000 ms, as long as this
        // step.
        _camera[4]->setTarget(_cNode[0]->getPosition());
        // The action is set on each frame to hold it, then released on the frame the timer ends,
        // so that it does not last into the walk of step 8.
        _player->setState(STA_ACTION2, true, true);
        updateTimer();
        if (checkTimer(2000))
            _player->setState(STA_ACTION2, false, true);
        break;
    case 8:
        if (walkHero({core::vector3df(32, 0, 240)}, "walk"))
            _game->setDestination("testcn1", "null", 1);
        break;
    default:
        break;
    }
}
