/*
 * Runs a scene of thirteen steps in which the frame number of the first actor is the master clock.
 * load builds the actors, sounds and eight cameras, and draw first updates Lyria's face, then runs
 * the step in _s, and last picks the weapon's form and the footsteps from the clock. Steps end on
 * a frame reached, a time passed or a talk finished. The shots fired and the blink clock are kept
 * in the scene handler's CutSceneMemory, not in this object. The last step equips the hero and
 * requests the next scene.
 */
#include "cinematics/s_50_prison.h"

#include "ai/object_human.h"
#include "core/csound.h"
#include "core/game.h"
#include "core/gameconfig.h"
#include "core/libs.h"
#include "core/progressmanager.h"
#include "core/quest.h"
#include "core/zarvel.h"
#include "hud/dialog.h"
#include "objects/object_door.h"
#include "player/inventory.h"
#include "player/player.h"
#include "player/weapon.h"
#include "scene/scenehandler.h"

#include <iostream>

using namespace irr;

namespace {
const int MISSION = 50;
const float ACTOR_SCALE = 12.0f;
// The actors' frames on which a foot comes down.
const int FOOTSTEP_FRAMES[] = {19, 25, 35, 41, 47, 53, 55, 64, 70, 76, 80, 123, 134, 140, 146, 152};
} // namespace

const char* const S_50_Prison::ACTORS[5] = {
    "50_prison_reyk.b3d",    "50_prison_lyria.b3d",   "50_prison_nebula0.b3d",
    "50_prison_nebula1.b3d", "50_prison_nebula2.b3d",
};

S_50_Prison::S_50_Prison(Zarvel* zarvel) : S_Cinematic(zarvel), _lyriaFace(0)
{
    S_Map::setScene("sur_a_base_se_prison");
}

S_50_Prison::~S_50_Prison() = default;

void S_50_Prison::load()
{
    load_cinematic();
    setStartPosition(core::vector3df(0, 0, 128), core::vector3df(0, 0, 0));
    setAmbientLight(video::SColor(0, 2, 2, 2));
    if (_player && _player->getNode())
        _player->getNode()->setVisible(false);

    // The actors share the level's cartoon material when the shaders are
    // on (the hero's own shader wants the hero's constants).
    const bool shaders = _zarvel->getConfig()->shaders != 0;
    // Looked up by name only when the shaders are on; otherwise the actors get Irrlicht's plain
    // solid material.
    const video::E_MATERIAL_TYPE material =
        shaders ? static_cast<video::E_MATERIAL_TYPE>(getMaterialIdFromString("cartoon"))
                : video::EMT_SOLID;
    for (const char* model : ACTORS) {
        scene::IAnimatedMesh* mesh = _smgr->getMesh(model);
        // A missing model leaves _aNode shorter than five. draw then returns before the first
        // step, since its fixed indices would point at the wrong actors or past the end.
        if (!mesh) {
            log(std::string("ERROR : 50_prison : the actor model \"") + model +
                    "\" cannot be loaded",
                true);
            continue;
        }
        scene::IAnimatedMeshSceneNode* actor = _smgr->addAnimatedMeshSceneNode(mesh);
        for (u32 m = 0; m < actor->getMaterialCount(); ++m)
            actor->getMaterial(m).MaterialType = material;
        // All five share one place and scale, because animateAll moves them through the same
        // frames as one group.
        actor->setPosition(core::vector3df(0, 0, -64));
        actor->setScale(core::vector3df(ACTOR_SCALE, ACTOR_SCALE, ACTOR_SCALE));
        _aNode.push_back(actor);
    }

    _faces.load(_driver);
    _footstep = std::make_unique<CSound>(_zarvel);
    _footstep->load("step.wav");
    _footstep->setVolume(0.25f);
    _nebulaShot = std::make_unique<CSound>(_zarvel);
    _nebulaShot->load("nebula_shot.wav");
    _steam = std::make_unique<CSound>(_zarvel);
    _steam->load("steam.wav");

    struct Shot {
        core::vector3df position, target;
        float fov; // 0: the engine's default
    };
    const float PI = core::PI;
    const Shot SHOTS[] = {
        {{0, 48, -48}, {0, 48, -128}, PI / 4},     {{-16, 56, -176}, {0, 48, -72}, 0},
        {{-24, 64, 24}, {0, 48, -64}, 0},          {{-16, 48, -64}, {64, 48, -8}, PI / 3.5f},
        {{-64, 64, 128}, {40, 48, -24}, PI / 4},   {{64, 56, 64}, {24, 48, -40}, PI / 5},
        {{160, 48, -24}, {0, 48, -24}, PI / 4},    {{128, 48, -32}, {0, 48, -32}, PI / 6},
    };
    // The order matters: setCamera and _camera[] in draw use the index of the shot in this table.
    for (const Shot& shot : SHOTS) {
        scene::ICameraSceneNode* camera = addCamera(shot.position, shot.target);
        if (shot.fov != 0)
            camera->setFOV(shot.fov);
    }
    // Camera 0 stands at z -48 and looks towards negative z, so nothing before z -112 is drawn.
    // The actor nodes at z -64 fall within that cut.
    _camera[0]->setNearValue(64);
    setCamera(0);
}

void S_50_Prison::draw()
{
    draw_cinematic();
    if (!_game || _aNode.size() < 5)
        return;
    auto* guard = dynamic_cast<object::Human*>(object("body0", false));
    CutSceneMemory& memory = _game->getSceneHandler()->getCutSceneMemory();
    // A reference, so the steps below write straight into the memory. Each shot needs the exact
    // count left by the one before, which makes it sound once and in order.
    int& sp = memory.prisonShots;

    // Lyria's face: the happy one holds the blink clock where it stands.
    scene::ISceneNode* lyria = _aNode[1];
    if (_lyriaFace == 2) {
        LyriaFaces::put(lyria, _faces.happy);
    } else {
        // One clock serves both faces. A roll sets it to 0; closed eyes last until
        // LYRIA_BLINK_TIME, and as the clock is not reset there, the blink counts towards the wait
        // of LYRIA_BLINK_EVERY until the next roll.
        memory.prisonLyriaTimer += _zarvel->getDeltaTime();
        if (_lyriaFace == 1) {
            LyriaFaces::put(lyria, _faces.blink);
            if (memory.prisonLyriaTimer >= LYRIA_BLINK_TIME)
                _lyriaFace = 0;
        } else {
            LyriaFaces::put(lyria, _faces.normal);
            if (memory.prisonLyriaTimer >= LYRIA_BLINK_EVERY) {
                // One roll in four starts a blink; the other three only restart the wait.
                if (random(0, 3) == 0)
                    _lyriaFace = 1;
                memory.prisonLyriaTimer = 0;
            }
        }
    }

    Dialog* talk = dialog("dialog0");
    switch (_s) {
    case 0:
        updateTimer();
        // Tested before the shots, so once 2000 ms have passed only the animation runs. Until then
        // the last branch holds the actors on frame 1.
        if (_t > 2000) {
            animateAll(1, 26, 12, false);
            if (checkFrame(26)) {
                resetTimer();
                ++_s;
            }
        } else if (_t > 1500 && sp == 0) {
            _nebulaShot->setVolume(0.5f);
            _nebulaShot->play(false, CSOUND_LOOP);
            sp = 1;
        } else if (_t > 1700 && sp == 1) {
            _nebulaShot->play(false, CSOUND_LOOP);
            sp = 2;
        } else {
            animateAll(1, 1, 12, false);
        }
        break;
    case 1:
        updateTimer();
        // The latest time is tested first. From 5000 ms the door branch hides the shot branches
        // below it, and from 6000 ms the animation takes over, so the shots at 1000, 1300 and 2300
        // ms must be done by then.
        if (_t > 6000) {
            setCamera(2);
            animateAll(30, 56, 15, false);
            if (checkFrame(56)) {
                resetTimer();
                ++_s;
            }
        } else if (_t > 5000) {
            if (auto* cell = dynamic_cast<object::Door*>(object("cellDoor", false)))
                cell->open();
            _steam->playOnce();
        } else if (_t > 1000 && sp == 2) {
            _nebulaShot->setVolume(1);
            _nebulaShot->play(false, CSOUND_LOOP);
            if (guard)
                guard->playPainSound(0);
            sp = 3;
        } else if (_t > 1300 && sp == 3) {
            _nebulaShot->play(false, CSOUND_LOOP);
            if (guard)
                guard->playDeathSound(0);
            sp = 4;
        } else if (_t > 2300 && sp == 4) {
            _nebulaShot->play(false, CSOUND_LOOP);
            if (guard)
                guard->playPainSound(3);
            sp = 5;
        } else {
            setCamera(1);
            // Camera 1 has Irrlicht's default view of PI / 2.5. At 0.1 per second the divisor gets
            // to about 3 in the 5 seconds before the door opens, so the goal of 4 only sets the
            // direction of a slow zoom.
            smoothFOV(4, 0.1f);
        }
        break;
    case 2:
        updateTimer();
        moveCameraTo(core::vector3df(-56, 56, 0), 30);
        moveTargetTo(core::vector3df(64, 48, -16), 30);
        smoothFOV(4, 0.4f);
        // During the first second the actors still hold frame 56, the end of the previous range,
        // so the test for frame 81 cannot pass early.
        if (_t > 1000)
            animateAll(56, 81, 10, false);
        if (checkFrame(81)) {
            resetTimer();
            animateAll(81, 84, 10, false);
            _lyriaFace = 2;
            // Hidden for the close shot of camera 3, but still the clock: the next steps go on
            // reading this actor's frame.
            _aNode[0]->setVisible(false);
            setCamera(3);
            talk->start(0);
            ++_s;
        }
        break;
    case 3:
        if (talk->getActive())
            break;
        animateAll(84, 88, 10, false);
        // Only the happy face is taken back. Writing 0 without the test would cut short a blink
        // that is under way.
        if (_lyriaFace == 2)
            _lyriaFace = 0;
        if (checkFrame(88)) {
            talk->start(2);
            ++_s;
        }
        break;
    case 4:
        if (talk->getActive()) {
            // The talk runs on by itself; from page 4 the view changes to camera 4 and the hero
            // has to be visible again.
            if (talk->getCurrentPage() > 3) {
                setCamera(4);
                _aNode[0]->setVisible(true);
            }
            break;
        }
        updateTimer();
        if (checkTimer(500)) {
            animateAll(88, 92, 10, false);
            talk->start(7);
        }
        break;
    case 5:
        if (talk->getActive())
            break;
        setCamera(3);
        // Sets the start of the next step's zoom. From divisor 5 to 6 at 0.5 per second takes
        // about 2 seconds.
        _camera[3]->setFOV(core::PI / 5);
        _aNode[0]->setVisible(false);
        _lyriaFace = 2;
        animateAll(92, 96, 10, false);
        if (checkFrame(96)) {
            talk->start(8);
            ++_s;
        }
        break;
    case 6:
        if (talk->getActive())
            break;
        moveTargetTo(core::vector3df(64, 24, -8), 50);
        smoothFOV(6, 0.5f);
        animateAll(96, 100, 10, false);
        if (checkFrame(100)) {
            talk->start(9);
            ++_s;
        }
        break;
    case 7:
        if (talk->getActive())
            break;
        updateTimer();
        animateAll(100, 108, 5, false);
        _lyriaFace = 0;
        setCamera(5);
        _aNode[0]->setVisible(true);
        if (checkTimer(2000))
            talk->start(12);
        break;
    case 8:
        if (talk->getActive())
            break;
        updateTimer();
        animateAll(108, 111, 5, false);
        if (checkTimer(1000))
            talk->start(14);
        break;
    case 9:
        if (talk->getActive())
            break;
        updateTimer();
        if (checkTimer(2000))
            talk->start(15);
        break;
    case 10:
        if (talk->getActive())
            break;
        animateAll(111, 113, 5, false);
        // The timer runs only on draws that find the clock at 113, so the pause of one second
        // begins when the movement has ended.
        if (checkFrame(113)) {
            updateTimer();
            if (checkTimer(1000))
                talk->start(16);
        }
        break;
    case 11:
        // Here the page of the talk drives the animation. Pages without a case keep the last
        // range, so the actors rest on its end frame, for example on 120 from page 17 until page
        // 21.
        switch (talk->getCurrentPage()) {
        case 17:
            animateAll(113, 120, 10, false);
            break;
        case 21:
            setCamera(6);
            animateAll(120, 124, 10, false);
            break;
        case 22:
            animateAll(124, 128, 10, false);
            break;
        default:
            break;
        }
        if (!talk->getActive()) {
            // The timer was set to 0 when step 10 ended and has not run since, so the times of
            // step 12 count from the end of the talk.
            animateAll(128, 153, 15, false);
            ++_s;
        }
        break;
    case 12:
        updateTimer();
        if (_t > 1500) {
            setCamera(7);
            _aNode[1]->setVisible(false);
        }
        // The step never advances _s, so this is asked again on each draw until the scene changes.
        if (_t > 3500)
            handOver();
        break;
    default:
        break;
    }

    // Read after the switch, so that a range started in this draw already counts for the weapon
    // and the footsteps.
    const int frame = static_cast<int>(_aNode[0]->getFrameNr());
    showWeaponForm(frame);
    std::cout << "Frame : " << frame << " : " << (checkFrame(20) ? 1 : 0) << std::endl;
    for (int step : FOOTSTEP_FRAMES)
        if (checkFrame(step))
            _footstep->play(true, CSOUND_LOOP);
}

// The three ranges meet without gap or overlap, so exactly one form is visible at any frame. The
// change to the second form falls in the range 88 to 92, at 90, and the change to the third in the
// range 100 to 108, at 105.
void S_50_Prison::showWeaponForm(int frame)
{
    _aNode[2]->setVisible(frame <= 89);
    _aNode[3]->setVisible(frame >= 90 && frame <= 104);
    _aNode[4]->setVisible(frame >= 105);
}

void S_50_Prison::handOver()
{
    ProgressManager* pmgr = _game->getProgressManager();
    pmgr->addWeapon(W_NEBULA);
    _inv->setAccessory(W_NEBULA, "suppressor", true);
    _inv->setAccessory(W_NEBULA, "laser", true);
    if (Weapon* first = _inv->getWeapon(0)) {
        // The slot is turned into the Nebula first, so that the attributes below apply to it: 15
        // in "clip", with the separate clip count at 0.
        first->setWeapon(W_NEBULA);
        _inv->setClipCount(W_NEBULA, 0);
        first->setAttribute("clip", 15);
        first->setAttribute("laser", 1);
        first->setHold(true);
    }
    _player->setSlot(0);
    _inv->setEquipment(0, EQP_EXPLOSIVE);
    _inv->setActiveEquipment(EQP_EXPLOSIVE);
    _inv->setActivePower(PWR_NONE);
    pmgr->getQuest(MISSION, false)->var[0] = 0;
    pmgr->clearReg();
    _game->getSceneHandler()->clearNPCState();
    // The same map as the cut-scene's own, entered at "fromCn". It comes last, after the quest
    // variable, the registers and the NPC states have been reset.
    _game->setDestination("sur_a_base_se_prison", "fromCn", 1);
}
