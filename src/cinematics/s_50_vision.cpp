/*
 * Alternates between a normal view of Lyria and short flashes of another figure until ten seconds
 * are over. draw keeps two clocks: visionTimer, in the scene handler's memory, times the rolls and
 * flashes, while _t times the whole scene. _sgb selects the view, and each draw sets camera,
 * visibility, light and sound again to match it.
 */
#include "cinematics/s_50_vision.h"

#include "ai/object_npc.h"
#include "cinematics/s_50_caught.h"
#include "core/game.h"
#include "core/libs.h"
#include "core/zarvel.h"
#include "hud/hudmanager.h"
#include "objects/object_soundemitter.h"
#include "player/inventory.h"
#include "player/weapon.h"
#include "scene/scenehandler.h"

using namespace irr;

namespace {
const float VISION_TIME = 10000.0f;
// A flash may start at each roll, this often, one time in six.
const float FLASH_ROLL_EVERY = 500.0f;
const float FIRST_KIND_FLASH = 75.0f;
const float MUSIC_VOLUME = 0.025f;

void showNode(Object* o)
{
    // The cast also gives null for a null object, so a figure missing from the map is passed over.
    if (auto* npc = dynamic_cast<object::NPC*>(o))
        if (npc->getNode())
            npc->getNode()->setVisible(true);
}

void hideNode(Object* o)
{
    if (auto* npc = dynamic_cast<object::NPC*>(o))
        if (npc->getNode())
            npc->getNode()->setVisible(false);
}
} // namespace

S_50_Vision::S_50_Vision(Zarvel* zarvel) : S_Cinematic(zarvel), _sgb(0)
{
    S_Map::setScene("sur_a_base_se_prison_cell2");
}

void S_50_Vision::load()
{
    load_cinematic();
    setStartPosition(core::vector3df(-8, 16, -76), core::vector3df(0, 90, 0));
    if (_inv)
        if (Weapon* active = _inv->getActiveWeapon())
            active->setHold(false);
    // A negative angle makes both scale factors of the projection negative, which turns the
    // picture by half a turn.
    addCamera(core::vector3df(-56, 128, -88), core::vector3df(16, 48, -48))->setFOV(-core::PI / 4);
    addCamera(core::vector3df(24, 48, -48), core::vector3df(0, 48, 0))->setFOV(core::PI / 3);
    setCamera(0);
    layHeroDown(_zarvel, this);
    if (_hud)
        _hud->setFilterLevel(4);
    if (_game)
        _game->setMusic("sgb.wav", MUSIC_VOLUME);
}

void S_50_Vision::draw()
{
    draw_cinematic();
    if (!_game)
        return;
    Object* figure = object("sgb_m", false);
    Object* lyria = object("lyria01", false);
    object::SoundEmitter* white = sound("whiteSound");
    CutSceneMemory& memory = _game->getSceneHandler()->getCutSceneMemory();
    memory.visionTimer += _zarvel->getDeltaTime();

    if (_sgb == 0) {
        setCamera(0);
        // Needed after flashes of kinds 2 to 4, which leave this camera at a fifth of PI.
        _camera[0]->setFOV(-core::PI / 4);
        showNode(lyria);
        hideNode(figure);
        setAmbientLight(video::SColor(0, 0, 0, 0));
        if (white)
            white->stop();
        _game->setMusic("sgb.wav", MUSIC_VOLUME);
        if (memory.visionTimer >= FLASH_ROLL_EVERY) {
            if (random(0, 5) == 0) {
                _sgb = random(1, 4);
                memory.visionDuration =
                    _sgb == 1 ? FIRST_KIND_FLASH : static_cast<float>(random(50, 250));
            }
            // Reset at each roll, hit or miss, so a flash is timed from 0. It is not reset when
            // the flash ends: after one of 200 ms the next roll is 300 ms away.
            memory.visionTimer = 0;
        }
    } else {
        if (_sgb == 1) {
            setCamera(1);
        } else {
            // Kind 2 is the upright close view; 3 and 4 show the same view upside down.
            _camera[0]->setFOV(_sgb == 2 ? core::PI / 5 : -core::PI / 5);
            setCamera(0);
        }
        hideNode(lyria);
        showNode(figure);
        setAmbientLight(video::SColor(0, 2, 0, 0));
        if (white)
            white->play();
        _game->setMusic("sgb.wav", 0);
        if (memory.visionTimer >= memory.visionDuration)
            _sgb = 0;
    }

    updateTimer();
    // Ends the scene even in the middle of a flash.
    if (checkTimer(VISION_TIME)) {
        if (_hud)
            _hud->setFilterLevel(0);
        _game->setDestination("sur_a_base_outside", "fromVision", 3);
    }
}
