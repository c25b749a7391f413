/*
 * Shows the hero on the floor while the major walks up and talks, then strips the hero's gear and
 * sends him to the prison map. draw runs one step of _s per frame: fade in, walk, talk, pause,
 * fade out, and confiscate once the fader is ready. layHeroDown and confiscate depend only on
 * their arguments, so they can be used outside this scene.
 */
#include "cinematics/s_50_caught.h"

#include "ai/object_npc.h"
#include "core/game.h"
#include "core/progressmanager.h"
#include "core/quest.h"
#include "core/zarvel.h"
#include "hud/dialog.h"
#include "hud/hudmanager.h"
#include "player/inventory.h"
#include "player/player.h"
#include "player/weapon.h"

using namespace irr;

namespace {
const int MISSION = 50;
// The laboratory's keycard B, which the Major keeps once he took it.
const char* const KEYCARD_B = "sur_a_keycard_b";
// The hero's last frame of his death: he lies as he fell.
const int HERO_DOWN_FRAME = 368;
} // namespace

void layHeroDown(Zarvel* zarvel, S_Map* map)
{
    Game* game = zarvel->getGame();
    Player* player = game ? game->getPlayer() : nullptr;
    if (!player)
        return;
    player->setActive(true);
    player->setCameraActive(true);
    player->setGState(STA_C_PAUSE);
    // A loop from a frame to itself holds the pose still.
    player->animate(HERO_DOWN_FRAME, HERO_DOWN_FRAME, 5, false);
    if (zarvel->getConfig()->shaders != 0 && player->getNode()) {
        // With shaders on, each material of the hero's node gets the map's "cartoon" type. The
        // number is looked up by name because shader materials get theirs when they are
        // registered.
        const int cartoon = map->getMaterialIdFromString("cartoon");
        for (u32 m = 0; m < player->getNode()->getMaterialCount(); ++m)
            player->getNode()->getMaterial(m).MaterialType =
                static_cast<video::E_MATERIAL_TYPE>(cartoon);
    }
}

S_50_Caught::S_50_Caught(Zarvel* zarvel) : S_Cinematic(zarvel)
{
    S_Map::setScene("sur_a_base_stocks");
}

void S_50_Caught::load()
{
    load_cinematic();
    setStartPosition(core::vector3df(544, 0, 160), core::vector3df(0, 90, 0));
    if (_inv)
        if (Weapon* active = _inv->getActiveWeapon())
            active->setHold(false);
    addCamera(core::vector3df(480, 32, 8), core::vector3df(576, 32, 160))->setFOV(core::PI / 4);
    setCamera(0);
    layHeroDown(_zarvel, this);
}

void S_50_Caught::draw()
{
    draw_cinematic();
    auto* major = dynamic_cast<object::NPC*>(object("major", false));
    if (!_game || !_hud)
        return;

    switch (_s) {
    case 0:
        _hud->fadeIn(1000, false);
        ++_s;
        break;
    case 1:
        if (major && major->moveTo(core::vector3df(664, 0, 160), 65)) {
            // moveTo leaves the status at OS_STAND on arrival; OS_NONE replaces it before the
            // single frame 247 is set.
            major->setStatus(OS_NONE);
            major->animate(247, 247, 5, false);
            ++_s;
        }
        break;
    case 2:
        updateTimer();
        if (checkTimer(500))
            dialog("major")->start(0);
        break;
    case 3:
        // Leaving early keeps the timer still during the talk, so the half second counts from its
        // end.
        if (dialog("major")->getActive())
            break;
        updateTimer();
        checkTimer(500);
        break;
    case 4:
        _hud->fadeOut(1000, true);
        // Moving on at once makes the fade start a single time; a call on each frame would ask for
        // it again and again.
        ++_s;
        break;
    case 5:
        // The gear is taken only when the fade is done. This step has no successor, so confiscate
        // may run on several frames until the scene changes.
        if (_hud->getFader() && _hud->getFader()->isReady())
            confiscate(_game);
        break;
    default:
        break;
    }
}

void S_50_Caught::confiscate(Game* game)
{
    Inventory* inv = game->getInventory();
    Player* player = game->getPlayer();
    for (int i = 0; i < 3; ++i) {
        if (Weapon* weapon = inv->getWeapon(i))
            weapon->setWeapon(W_NULL);
        inv->setEquipment(i, EQP_NONE);
        inv->setPower(i, PWR_NONE);
    }
    inv->setEquipmentAmount(EQP_EXPLOSIVE, 0);
    inv->setActiveEquipment(EQP_NONE);
    inv->setActivePower(PWR_NONE);
    inv->setOutfit(OF_PRISONER);
    if (player)
        player->hdt_reset();

    Quest* mission = game->getProgressManager()->getQuest(MISSION, false);
    mission->status = 2;
    // The keycard must be looked for before the items are cleared below. var[2] is set but not
    // reset here, so a repeated call keeps the note.
    if (inv->getItem(KEYCARD_B))
        mission->var[2] = 1;
    inv->getPointerToItemVector()->clear();
    game->setDestination("sur_a_base_se_prison_cell2", "null", 1);
}
