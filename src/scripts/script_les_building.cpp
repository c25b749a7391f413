// Lesna's building: its doors open as mission 20 goes on, the key of the
// first floor starts the tower units' scene, the possessed tower unit keeps
// the building key; and the visions, played slowly through a film, from
// which the hero falls back into the building.
#include "scripts/script_les.h"

#include "ai/aimanager.h"
#include "ai/object_npc.h"
#include "core/game.h"
#include "core/langtext.h"
#include "core/libs.h"
#include "core/progressmanager.h"
#include "core/quest.h"
#include "core/zarvel.h"
#include "hud/dialog.h"
#include "hud/hudmanager.h"
#include "objects/object.h"
#include "objects/object_pickup_item.h"
#include "objects/object_soundemitter.h"
#include "objects/object_transferdoor.h"
#include "player/inventory.h"
#include "player/player.h"

#include <cstring>

using namespace irr;

namespace {

const float VISION_SPEED = 0.4f;
// Four fifths of pi: a wide view; negative, the picture upside down.
const float VISION_FOV = 2.5132742f;
const float VISION_FLOOR = -200.0f;
const float VISION_FALL_TIME = 2500.0f;
const int VISION_FILTER = 3;
const float KEY_DELAY = 500.0f;
const float EATING_PERIOD = 5000.0f;
// The extra node that hovers over the hero in the rooms with a sky.
const float HOVER_HEIGHT = 256.0f;

const LangText BUILDING_KEY = {L"Building key", L"Cl\u00e9 de l'immeuble"};
const wchar_t* const EATING[3] = {L"Miam...", L"Slurp...", L"Cronch..."};

object::TransferDoor* transferDoor(Object* o)
{
    return dynamic_cast<object::TransferDoor*>(o);
}

} // namespace

// 5. Every vision: slow motion and a wide (or reversed) view.
template <>
void S_Map::sceneBlock<les::VisionView>()
{
    _game->setSpeed(VISION_SPEED);
    if (scene::ICameraSceneNode* camera = _player->getCameraNode())
        camera->setFOV(std::strcmp(_sceneId, "les_vision2") == 0 ? -VISION_FOV : VISION_FOV);
}

// 6. The last vision ends with a fall back into the building.
template <>
void S_Map::sceneBlock<les::VisionExit>()
{
    if (_player->getNode()->getPosition().Y < VISION_FLOOR)
        _b0 = true;
    if (!_b0)
        return;
    _f0 += _zarvel->getDeltaTime();
    if (_f0 > VISION_FALL_TIME) {
        _game->setMusic("none", 1.0f);
        _game->getHUD()->setFilterLevel(0);
        _game->setSpeed(1.0f);
        _player->setSurajaGuy(0);
        _game->setDestination("les_building_1_rd", "les_building_entrance", 3);
    }
}

// 26. The first vision's film.
template <>
void S_Map::sceneBlock<les::FirstVision>()
{
    _game->getHUD()->setFilterLevel(VISION_FILTER);
}

// 16. The entrance hall: its locked door opens once mission 20 began; a
// door leads into the visions.
template <>
void S_Map::sceneBlock<les::BuildingEntrance>()
{
    if (!_load)
        _game->getHUD()->setFilterLevel(0);
    if (_pmgr->getQuest(QUEST_CAMPAIGN, false)->status == les::MISSION_BUILDING &&
        _pmgr->getQuest(les::MISSION_BUILDING, false)->status > 0)
        if (object::TransferDoor* door = transferDoor(object("lockeddoor")))
            door->setLocked(false, "null");
    if (object("door_to_vision")->getTrigger()) {
        _player->setSurajaGuy(1);
        _game->setDestination("les_vision0", "null", 3);
    }
}

// 17. A terminal moves a wall.
template <>
void S_Map::sceneBlock<les::Building1Rb>()
{
    Page* page = object("trigger0")->getDialog(false)->getPage(2);
    if (page->read) {
        if (object::SoundEmitter* wall = sound("wall_moving"))
            wall->play();
        page->read = false;
    }
}

// 18. The first floor: the hero is in; its key starts the tower units'
// scene.
template <>
void S_Map::sceneBlock<les::Building1Rd>()
{
    Quest* mission = _pmgr->getQuest(les::MISSION_UNDERGROUND, false);
    if (!_load && mission->status == les::UG_MET_STIF)
        mission->status = les::UG_IN_BUILDING;
    if (object("ugkey")->getKilled() && mission->status == les::UG_IN_BUILDING) {
        _f0 += _zarvel->getDeltaTime();
        if (_f0 > KEY_DELAY)
            _game->setDestination("towerunitproblem", "null", 1);
    }
}

// 19. The great hall's door opens at mission 20's second step.
template <>
void S_Map::sceneBlock<les::GreatHall>()
{
    if (!_load)
        _game->getHUD()->setFilterLevel(0);
    if (_pmgr->getQuest(les::MISSION_BUILDING, false)->status > 1)
        if (object::TransferDoor* door = transferDoor(object("lockeddoor")))
            door->setLocked(false, "null");
}

// The rooms open to the sky: the first extra node hovers over the hero.
template <>
void S_Map::sceneBlock<les::SkyHover>()
{
    if (_skybox && !_node.empty())
        _node[0]->setPosition(_player->getNode()->getPosition() +
                              core::vector3df(0, HOVER_HEIGHT, 0));
}

// 20. The hole: a film, and the sky's node over the hero.
template <>
void S_Map::sceneBlock<les::Hole>()
{
    if (!_load)
        _game->getHUD()->setFilterLevel(VISION_FILTER);
    sceneBlock<les::SkyHover>();
}

// 22. The antechamber: the machine starts at switch A with the power on;
// its way out waits for the X-ray lock to go.
template <>
void S_Map::sceneBlock<les::Antechamber>()
{
    if (!_load) {
        Quest* machine = _pmgr->getQuest(les::MISSION_BUILDING, false);
        machine->var[1] = 1;
        machine->var[3] = 1;
    }
    Object* lock = object("les_antechamber_xray_bl", true);
    object("tdoor0")->setActive(!(lock && lock->getActive()));
    sceneBlock<les::SkyHover>();
}

// 23. The corridor: a spider waits for the machine key; the possessed
// tower unit eats, and drops the building key when it falls.
template <>
void S_Map::sceneBlock<les::Corridor>()
{
    Object* spider = object("aracnea0", true);
    if (!_load && spider) {
        if (auto* npc = dynamic_cast<object::NPC*>(spider))
            if (npc->getNode())
                npc->getNode()->setVisible(false);
        spider->setActive(false);
    }
    if (spider && object("building_machinekey_2")->getKilled()) {
        if (auto* npc = dynamic_cast<object::NPC*>(spider))
            if (npc->getNode())
                npc->getNode()->setVisible(true);
        spider->setActive(true);
    }

    auto* unit = dynamic_cast<object::NPC*>(object("possessed_towerunit", true));
    if (!unit || !unit->getNode())
        return;
    if ((unit->getKilled() || unit->getStunned()) && !_inv->getItem("les_buildingkey") && !_b0) {
        auto* key = new object::PickUp_Item(_zarvel);
        key->setItem("les_buildingkey", L"", "keyicn.png");
        key->load(unit->getNode()->getPosition() + core::vector3df(0, 4, 0), "key");
        key->setMessage(localText(_zarvel, BUILDING_KEY));
        key->pop();
        _object.push_back(key);
        _b0 = true;
        return;
    }
    const int id = unit->getRoutineId();
    if (id != -1 && _aimgr->getRoutine(id).state == AS_NORMAL) {
        _f0 -= _zarvel->getDeltaTime();
        if (_f0 < 0) {
            unit->setMessage(EATING[random(0, 2)]);
            unit->drawMessage();
            _f0 = EATING_PERIOD;
        }
    }
}
