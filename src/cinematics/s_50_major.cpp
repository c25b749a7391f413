/*
 * Plays the scene as a chain of steps counted by _s. load places the hero and two cameras; each
 * draw then runs the current step until its timer, the hero's path or the talk is done. Steps 0 to
 * 2 look through camera 0, the later ones through camera 1. Both runs of dialog belong to the
 * object "majorCn", and the end of the second one asks for the change of scene.
 */
#include "cinematics/s_50_major.h"

#include "ai/object_npc.h"
#include "core/csound.h"
#include "core/game.h"
#include "core/zarvel.h"
#include "hud/dialog.h"
#include "player/player.h"

using namespace irr;

S_50_Major::S_50_Major(Zarvel* zarvel) : S_Cinematic(zarvel)
{
    S_Map::setScene("sur_a_base_n");
}

S_50_Major::~S_50_Major() = default;

void S_50_Major::load()
{
    load_cinematic();
    setStartPosition(core::vector3df(-480, 0, -352), core::vector3df(0, 90, 0));
    addCamera(core::vector3df(-448, 64, -128), core::vector3df(-480, 48, -352))
        ->setFOV(core::PI / 4);
    addCamera(core::vector3df(448, 8, 0), core::vector3df(560, 32, -48))->setFOV(core::PI / 3.5f);
    setCamera(0);
    _hls0Shot = std::make_unique<CSound>(_zarvel);
    _hls0Shot->load("sniper_shot.wav");
}

void S_50_Major::draw()
{
    draw_cinematic();
    auto* major = dynamic_cast<object::NPC*>(object("majorCn", false));
    if (!major || !_player || !_game)
        return;
    Dialog* talk = dialog("majorCn");

    switch (_s) {
    case 0:
        updateTimer();
        major->setStatus(OS_NONE);
        major->animate(241, 241, 5, false);
        if (_t > 500)
            _hls0Shot->play(true, 5000);
        checkTimer(1000);
        break;
    case 1:
        if (!_camera.empty())
            _camera[0]->setTarget(_player->getNode()->getPosition() + core::vector3df(0, 48, 0));
        _a.clear();
        _a.push_back(core::vector3df(-368, 0, -240));
        if (_player->followPath(_a, "run")) {
            _player->setState(STA_CROUCH, true, true);
            ++_s;
        }
        break;
    case 2:
        updateTimer();
        _player->faceNode(major->getNode());
        major->faceNode(_player->getNode());
        // The timer is not reset at 500 ms, so the zoom has from 500 to 1500 ms. smoothFOV takes
        // the divisor from 4 to 10 at 6 per second, which fills that one second before the cut to
        // camera 1.
        if (_t > 500) {
            moveTargetTo(core::vector3df(560, 48, -48), 2000);
            smoothFOV(10, 6);
            checkTimer(1500);
        }
        break;
    case 3:
        setCamera(1);
        updateTimer();
        major->setStatus(OS_STAND);
        if (checkTimer(1000))
            talk->start(0);
        break;
    case 4:
        // The timer stands still during the talk, so the 800 ms count from the end of its first
        // run.
        if (talk->getActive())
            break;
        updateTimer();
        major->setStatus(OS_NONE);
        major->animate(241, 241, 5, false);
        if (checkTimer(800))
            talk->start(2);
        break;
    case 5:
        if (!talk->getActive())
            _game->setDestination("sur_a_base_n", "fromCn", 1);
        break;
    default:
        break;
    }
}
