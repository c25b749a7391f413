/*
 * Plays the scene as numbered steps held in _s, with draw running the current step once per frame.
 * load sets the stage: the hero's place, the music, three cameras and two hidden effects. The
 * steps then walk him in, start each part of the talk when the previous one has ended, and send
 * the souls to a common point, where fuse replaces them with the effects. Steps move on through
 * checkTimer, except step 4, which raises _s itself.
 */
#include "cinematics/s_12_legion.h"

#include "ai/object_npc.h"
#include "core/game.h"
#include "hud/dialog.h"
#include "hud/hudmanager.h"
#include "objects/object_soundemitter.h"
#include "player/inventory.h"
#include "player/player.h"
#include "player/weapon.h"

using namespace irr;

namespace {

// The middle soul, and the six that come and fly into it, in their order.
const char* const MIDDLE_SOUL = "soulc";
const char* const SOULS[] = {"soul_cl", "soul_cr", "soul_l0", "soul_r0", "soul_l1", "soul_r1"};

const core::vector3df WALK_TO(0, 0, 96);
const core::vector3df FUSION_POINT(0, 48, 272);
const int SOUL_FLIGHT_SPEED = 200;

const float STEP_DELAY = 500.0f;
// At speed 200 a soul covers at most 300 units in this time, so the souls should start within that
// distance of the fusion point.
const float FLIGHT_TIME = 1500.0f;
const float AFTER_FUSION = 3000.0f;
const float FUSION_FLASH = 500;
const float FUSION_FOG_DENSITY = 0.003f;

// The talk's three parts begin at these pages.
const int SECOND_PART = 3;
const int THIRD_PART = 5;

const float CIN_PI = 3.1415927f;

// Gives null both for a name the map lacks and for an object that is not an NPC, so callers test
// the result.
object::NPC* soul(S_Map* map, const char* name)
{
    return dynamic_cast<object::NPC*>(map->object(name, false));
}

// A soul is shown or hidden by its body; a name the map lacks is passed
// over.
void show(S_Map* map, const char* name, bool visible)
{
    if (object::NPC* s = soul(map, name))
        if (s->getNode())
            s->getNode()->setVisible(visible);
}

} // namespace

S_12_Legion::S_12_Legion(Zarvel* zarvel) : S_Cinematic(zarvel)
{
    S_Map::setScene("tei_thecube_temple");
}

void S_12_Legion::load()
{
    load_cinematic();
    setStartPosition(core::vector3df(0, 4, -128), core::vector3df(0, 0, 0));
    if (_inv)
        if (Weapon* weapon = _inv->getActiveWeapon())
            weapon->setHold(false);
    if (_game)
        _game->setMusic("legionintro.wav", 0.25f);
    // The cameras are numbered in the order they are added, and setCamera uses those numbers.
    // Their fields of view are about 51, 60 and 103 degrees.
    addCamera(core::vector3df(-64, 96, -64), core::vector3df(0, 64, 192))->setFOV(CIN_PI / 3.5f);
    addCamera(core::vector3df(64, 128, -32), core::vector3df(0, 64, 160))->setFOV(CIN_PI / 3.0f);
    addCamera(core::vector3df(0, 32, -64), core::vector3df(0, 64, 96))->setFOV(CIN_PI / 1.75f);
    setCamera(0);
    // These two effects stay hidden until fuse shows them under the same names.
    for (const char* effect : {"bbEffect", "pEffect"})
        if (scene::ISceneNode* n = node(effect))
            n->setVisible(false);
}

void S_12_Legion::draw()
{
    draw_cinematic();
    Dialog* talk = dialog("dialog0");

    switch (_s) {
    case 0: {
        for (const char* name : SOULS)
            show(this, name, false);
        core::array<core::vector3df> path;
        path.push_back(WALK_TO);
        // The same one-point path is given again each frame. The pause is counted only while
        // followPath reports true, so it starts after the walk and not with it.
        if (_player && _player->followPath(path, "walk")) {
            updateTimer();
            checkTimer(STEP_DELAY);
        }
        break;
    }
    case 1:
        if (object::NPC* middle = soul(this, MIDDLE_SOUL))
            if (_player)
                middle->faceNode(_player->getNode());
        updateTimer();
        if (checkTimer(STEP_DELAY))
            talk->start(0);
        break;
    case 2:
        if (!talk->getActive()) {
            // The delay of 0 adds no pause; checkTimer is called because it moves the scene to the
            // next step, so the next part is started once.
            updateTimer();
            if (checkTimer(0))
                talk->start(SECOND_PART);
        }
        break;
    case 3:
        show(this, "soul_l0", true);
        show(this, "soul_r0", true);
        setCamera(1);
        if (!talk->getActive()) {
            updateTimer();
            if (checkTimer(0))
                talk->start(THIRD_PART);
        }
        break;
    case 4:
        for (const char* name : {"soul_cl", "soul_cr", "soul_l1", "soul_r1"})
            show(this, name, true);
        setCamera(2);
        if (!talk->getActive())
            _s += 1;
        break;
    case 5:
        updateTimer();
        setCamera(0);
        for (const char* name : SOULS)
            if (object::NPC* s = soul(this, name))
                if (s->moveTo(FUSION_POINT, SOUL_FLIGHT_SPEED) && s->getNode())
                    s->getNode()->setVisible(false);
        // Time and not arrival ends the flight; fuse also hides the souls that are still on their
        // way.
        if (checkTimer(FLIGHT_TIME))
            fuse();
        break;
    case 6:
        updateTimer();
        if (checkTimer(AFTER_FUSION) && _game)
            _game->setDestination("tei_thecube_fight", "fromCn", 1);
        break;
    default:
        break;
    }
}

void S_12_Legion::fuse()
{
    if (_game) {
        _game->setMusic("none", 1.0f);
        _game->setAmbientSound("soul_eyeattack.wav", 0.2f);
    }
    if (object::SoundEmitter* fusion = sound("fusionSound"))
        fusion->play();
    if (_hud) {
        _hud->setFaderColor(video::SColor(0, 0, 0, 0));
        _hud->fadeIn(static_cast<int>(FUSION_FLASH), false);
    }
    show(this, MIDDLE_SOUL, false);
    for (const char* name : SOULS)
        show(this, name, false);
    // Exponential fog ignores the start and end distances and uses the density alone: at a depth
    // of 300 units e^-0.9, about 41%, of a surface's own colour is left. It shows only on
    // materials that have fog enabled.
    _driver->setFog(video::SColor(0), video::EFT_FOG_EXP, 0, 0, FUSION_FOG_DENSITY, true, false);
    for (const char* effect : {"bbEffect", "pEffect"})
        if (scene::ISceneNode* n = node(effect))
            n->setVisible(true);
}
