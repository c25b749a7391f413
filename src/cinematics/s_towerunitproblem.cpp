/*
 * Tells its story through two named units, a timer and full-screen flashes. Each unit is looked up
 * anew on each frame and may be absent: its actions are then left out and the steps still run on
 * to the end. Flashes are started only on single frames, since a repeated call would start the
 * fade over. The last step writes the quest's status and asks for the next map.
 */
#include "cinematics/s_towerunitproblem.h"

#include "cinematics/s_les_actors.h"
#include "core/game.h"
#include "core/progressmanager.h"
#include "core/quest.h"
#include "hud/hudmanager.h"
#include "objects/object_soundemitter.h"

using namespace irr;

namespace {

const float PI_2 = 1.5707964f;
// Colours are alpha, red, green, blue from the highest byte down: this is opaque pure red, the
// next one opaque with red 224, green 143 and blue 77.
const u32 RED = 0xFFFF0000;
const u32 MUZZLE_ORANGE = 0xFFE08F4D;
const int FLASH_TIME = 200;
const int UNIT_SPEED = 65;
const int MISSION = 21;
const int UNIT_TURNED = 4;
// The words of the healthy unit, the same in both languages.
const wchar_t* const WORRIED = L"Ca a pas l'air d'aller... Tu veux qu'on sorte 5 minutes ?";

} // namespace

S_TowerUnitProblem::S_TowerUnitProblem(Zarvel* zarvel) : S_Cinematic(zarvel)
{
    S_Map::setScene("les_building_entrance");
}

void S_TowerUnitProblem::load()
{
    load_cinematic();
    setStartPosition(core::vector3df(-256, 0, 256), core::vector3df(0, 0, 0));
    addCamera(core::vector3df(0, 56, 288), core::vector3df(32, 48, 424))->setFOV(PI_2);
    addCamera(core::vector3df(32, 48, 368), core::vector3df(32, 48, 424))->setFOV(PI_2);
    addCamera(core::vector3df(-48, 48, 296), core::vector3df(32, 48, 352))->setFOV(PI_2);
    addCamera(core::vector3df(0, 128, 1024), core::vector3df(0, 256, 1024))->setFOV(PI_2);
    setCamera(0);
}

void S_TowerUnitProblem::draw()
{
    draw_cinematic();

    object::NPC* corrupt = lescn::character(this, "tower_unit0");
    object::NPC* friendly = lescn::character(this, "tower_unit1");
    if (corrupt)
        corrupt->removeSceneCollision();

    // A flash over the whole screen that clears in 200 ms, with its sound.
    auto flash = [this](u32 colour, const char* emitter) {
        // Picture and sound are independent: without a HUD the sound still plays, and without the
        // emitter the screen still flashes.
        if (_hud) {
            _hud->setFaderColor(video::SColor(colour));
            _hud->fadeIn(FLASH_TIME, false);
        }
        if (object::SoundEmitter* sound = this->sound(emitter))
            sound->play();
    };

    switch (_s) {
    case 0:
        updateTimer();
        setCamera(0);
        smoothFOV(4.0f, 0.1f);
        checkTimer(4000);
        break;
    case 1:
        updateTimer();
        setCamera(1);
        checkTimer(2000);
        break;
    case 2:
        updateTimer();
        if (corrupt) {
            video::ITexture* texture = _driver->getTexture("template_tex03_re.png");
            // The picture is changed in each of the node's materials, so no part of the unit keeps
            // its old look.
            for (u32 m = 0; m < corrupt->getNode()->getMaterialCount(); ++m)
                corrupt->getNode()->getMaterial(m).setTexture(0, texture);
        }
        flash(RED, "corrupted");
        // One frame only: the flash must start once, and the wait for it to clear is left to step
        // 3.
        ++_s;
        break;
    case 3:
        updateTimer();
        checkTimer(2000);
        break;
    case 4:
        setCamera(2);
        // Without the friendly unit there is nobody to wait for, so the step ends at once.
        if (!friendly || friendly->moveTo(core::vector3df(32, 0, 320), UNIT_SPEED))
            ++_s;
        break;
    case 5:
        updateTimer();
        if (friendly) {
            if (corrupt)
                friendly->faceNode(corrupt->getNode());
            // The text is set and drawn on each frame of the 2000 ms.
            friendly->setMessage(WORRIED);
            friendly->drawMessage();
        }
        checkTimer(2000);
        break;
    case 6:
        updateTimer();
        if (corrupt)
            corrupt->setStatus(OS_ATTACK_POSITION);
        checkTimer(500);
        break;
    case 7:
        updateTimer();
        // This camera looks straight up, away from the spot at (32, 0, 320) where the friendly
        // unit stopped, so the shots are told by flash and sound alone.
        setCamera(3);
        if (checkTimer(500))
            flash(MUZZLE_ORANGE, "gunshot");
        break;
    case 8:
        // The timer starts again with this step, so the second shot follows the first after about
        // 500 ms.
        updateTimer();
        if (checkTimer(500))
            flash(MUZZLE_ORANGE, "gunshot");
        break;
    case 9:
        updateTimer();
        // Set from the first frame of this last second, well before the change of map is asked
        // for.
        _pmgr->getQuest(MISSION, false)->status = UNIT_TURNED;
        if (checkTimer(1000))
            _game->setDestination("les_building_1_rd", "fromCn", 1);
        break;
    default:
        break;
    }
}
