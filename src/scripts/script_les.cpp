// Lesna, the green realm of missions 20 and 21. Every frame of every "les_"
// scene runs the blocks of the table below in its order: the companion Arc
// who follows the hero once he joined, his death, the missions' ends, the
// underground's clock, then the blocks of the scenes whose id matches.
// This file holds the surface, the underground and the village.
#include "scripts/script_les.h"

#include "ai/aimanager.h"
#include "ai/object_follower.h"
#include "core/game.h"
#include "core/langtext.h"
#include "core/progressmanager.h"
#include "core/quest.h"
#include "core/zarvel.h"
#include "hud/dialog.h"
#include "hud/hudmanager.h"
#include "objects/object.h"
#include "objects/object_soundemitter.h"
#include "objects/object_transferdoor.h"
#include "player/inventory.h"
#include "player/player.h"
#include "player/weapon.h"

#include <cstring>

using namespace irr;

namespace les {

const char* const SHIELD_NODE = "les_shield";
const char* const SPARKS_NODE = "les_shield_sparks";
const char* const LAMP_NODES[5] = {"les_lamp_a", "les_lamp_b", "les_lamp_c", "les_lamp_on",
                                   "les_lamp_off"};

} // namespace les

namespace {

// How a block's scene is matched: the whole id, or a stem it contains.
enum Match { EXACT, CONTAINS, ANY };

struct Block {
    Match match;
    const char* scene;
    void (S_Map::*run)();
};

// In the order they run; several may run in one scene.
const Block BLOCKS[] = {
    {ANY, nullptr, &S_Map::sceneBlock<les::Companion>},
    {ANY, nullptr, &S_Map::sceneBlock<les::CompanionDeath>},
    {ANY, nullptr, &S_Map::sceneBlock<les::Completion>},
    {CONTAINS, "les_ug_", &S_Map::sceneBlock<les::UndergroundClock>},
    {CONTAINS, "les_vision", &S_Map::sceneBlock<les::VisionView>},
    {EXACT, "les_vision2", &S_Map::sceneBlock<les::VisionExit>},
    {EXACT, "les_ug_lake", &S_Map::sceneBlock<les::Lake>},
    {EXACT, "les_ug_river", &S_Map::sceneBlock<les::River>},
    {EXACT, "les_farm_cellar", &S_Map::sceneBlock<les::FarmCellar>},
    {EXACT, "les_plain", &S_Map::sceneBlock<les::Plain>},
    {EXACT, "les_pier", &S_Map::sceneBlock<les::Pier>},
    {EXACT, "les_trans", &S_Map::sceneBlock<les::Transporter>},
    {EXACT, "les_village_fight", &S_Map::sceneBlock<les::VillageFight>},
    {EXACT, "les_village_shop", &S_Map::sceneBlock<les::VillageShop>},
    {EXACT, "les_village_h2", &S_Map::sceneBlock<les::VillageHouse>},
    {EXACT, "les_building_entrance", &S_Map::sceneBlock<les::BuildingEntrance>},
    {EXACT, "les_building_1_rb", &S_Map::sceneBlock<les::Building1Rb>},
    {EXACT, "les_building_1_rd", &S_Map::sceneBlock<les::Building1Rd>},
    {EXACT, "les_building_greathall", &S_Map::sceneBlock<les::GreatHall>},
    {EXACT, "les_building_hole", &S_Map::sceneBlock<les::Hole>},
    {EXACT, "les_building_boss", &S_Map::sceneBlock<les::LegionRoom>},
    {EXACT, "les_building_antechamber", &S_Map::sceneBlock<les::Antechamber>},
    {EXACT, "les_building_corridor", &S_Map::sceneBlock<les::Corridor>},
    {EXACT, "les_building_machinery", &S_Map::sceneBlock<les::MachineLamps>},
    {EXACT, "les_building_switchroom1", &S_Map::sceneBlock<les::MachineLamps>},
    {EXACT, "les_building_machinery", &S_Map::sceneBlock<les::MachineRoom>},
    {EXACT, "les_vision0", &S_Map::sceneBlock<les::FirstVision>},
    {EXACT, "les_ug_village", &S_Map::sceneBlock<les::UndergroundVillage>},
};

bool matches(const Block& block, const char* id)
{
    switch (block.match) {
    case EXACT:
        return std::strcmp(id, block.scene) == 0;
    case CONTAINS:
        return std::strstr(id, block.scene) != nullptr;
    default:
        return true;
    }
}

// Past this many whole seconds underground the air gets to the hero.
const int UNDERGROUND_ENDURANCE = 1199;
// The pain water takes a point each time this long passes (ms).
const float PAIN_PERIOD = 10.0f;
// The companion keeps this close.
const float ARC_DIST = 48.0f;
// The plain is seen far.
const float PLAIN_FAR = 4000.0f;
// A medpak more than this does not fit in the hero's bag.
const int MEDPAK_MAX = 9;

const LangText HEAVY_AIR = {
    L"This atmosphere... I can't stand it anymore... What the... ?",
    L"L'atmosph\u00e8re du souterrain commence \u00e0 se faire lourde...\nQu'est ce que... ?"};
const LangText TAKE_SAMPLE = {
    L"Press the action key to take a sample.",
    L"Appuyez sur la touche d'action pour pr\u00e9lever un \u00e9chantillon."};
const LangText SAMPLE_TAKEN = {L"Sample taken !", L"Echantillon pr\u00e9lev\u00e9 !"};
const LangText HURLEUR_GIVEN = {L"You get ''le Hurleur'' ! So frenchy !",
                                L"Vous obtenez le Hurleur !"};

} // namespace

namespace realm {
struct Lesna;
}

template <>
void S_Map::realmScript<realm::Lesna>()
{
    for (const Block& block : BLOCKS)
        if (matches(block, _sceneId))
            (this->*block.run)();
}

// 1. The companion comes along into every scene once he joined, but into
// the village fight, whose map holds its own Arc.
template <>
void S_Map::sceneBlock<les::Companion>()
{
    if (_load)
        return;
    if (_pmgr->getQuest(QUEST_CAMPAIGN, false)->status != les::MISSION_UNDERGROUND ||
        _pmgr->getQuest(les::MISSION_UNDERGROUND, false)->status <= les::UG_TOWER_UNIT ||
        std::strcmp(_sceneId, "les_village_fight") == 0)
        return;
    auto* arc = new object::Follower(_zarvel);
    arc->setName("arc");
    arc->setModel("order_arac");
    arc->setTexture("order");
    arc->load(_player->getNode()->getPosition() + core::vector3df(0, 2, 0), 0);
    arc->setDist(ARC_DIST);
    _aimgr->addRoutine(arc, RT_FOLLOWER, 0);
    _object.push_back(arc);
}

// 2. Arc dead is the game lost.
template <>
void S_Map::sceneBlock<les::CompanionDeath>()
{
    Object* arc = object("arc", true);
    if (arc && arc->getKilled())
        _game->setState(GS_GAMEOVER);
}

// 3. The missions' ends: the Legion room won; Arc found.
template <>
void S_Map::sceneBlock<les::Completion>()
{
    const int mission = _pmgr->getQuest(QUEST_CAMPAIGN, false)->status;
    if (mission == les::MISSION_BUILDING) {
        Quest* q = _pmgr->getQuest(les::MISSION_BUILDING, false);
        if (q->status == 3)
            q->end = true;
    } else if (mission == les::MISSION_UNDERGROUND) {
        Quest* q = _pmgr->getQuest(les::MISSION_UNDERGROUND, false);
        if (q->status > les::UG_TOWER_UNIT)
            q->end = true;
    }
}

// 4. The underground's clock: twenty minutes down there and the air gets
// to the hero, who turns insectoid.
template <>
void S_Map::sceneBlock<les::UndergroundClock>()
{
    if (!_pmgr->getQuest(les::QUEST_UNDERGROUND, true))
        _pmgr->addQuest(les::QUEST_UNDERGROUND);
    Quest* clock = _pmgr->getQuest(les::QUEST_UNDERGROUND, false);
    if (clock->end)
        return;
    _f0 += _zarvel->getDeltaTime();
    if (_f0 > 1000) {
        clock->var[0] += 1;
        _f0 = 0;
    }
    if (clock->var[0] > UNDERGROUND_ENDURANCE) {
        _game->getHUD()->drawMessage(localText(_zarvel, HEAVY_AIR), 5000);
        clock->end = true;
        _pmgr->addOutfit(OF_INSECTOID);
        _inv->setOutfit(OF_INSECTOID);
    }
}

// The pain water of the lake and the river, "pain0", while the hero stands
// in it without the insect's shell: a point every 10 ms, the hit flash and
// sound.
template <>
void S_Map::sceneBlock<les::PainWater>()
{
    _f0 += _zarvel->getDeltaTime();
    _game->getHUD()->setHitEffect(true);
    if (object::SoundEmitter* hit = sound("hitSound"))
        hit->play();
    if (_f0 > PAIN_PERIOD) {
        _player->remHp(1, false, true);
        _f0 = 0;
    }
}

namespace {

bool inPainWater(Object* water, const Inventory* inv)
{
    return inv->getOutfit() != OF_INSECTOID && water->getTrigger();
}

} // namespace

// 7. The lake: its pain water, and the sample the missions ask for.
template <>
void S_Map::sceneBlock<les::Lake>()
{
    if (inPainWater(object("pain0"), _inv))
        sceneBlock<les::PainWater>();
    else if (object::SoundEmitter* hit = sound("hitSound"))
        hit->stop();

    Object* spot = object("take_liquid");
    if (spot->getTrigger()) {
        HUDManager* hud = _game->getHUD();
        hud->drawMessage(localText(_zarvel, TAKE_SAMPLE), 10);
        if (_player->getGState() == STA_C_NORMAL && _player->getState(STA_ACTION)) {
            _inv->remItem("les_bottle_empty");
            _inv->addItem("les_bottle_liquid", L"", "filledbottleicn.png");
            spot->setActive(false);
            hud->drawMessage(localText(_zarvel, SAMPLE_TAKEN), 3000);
        }
    }
}

// 8. The river: its pain water; its mystery tune ends with invisibility.
template <>
void S_Map::sceneBlock<les::River>()
{
    if (_pmgr->getPower(PWR_INVISIBLE))
        if (object::SoundEmitter* tune = sound("mistery"))
            tune->stop();
    if (inPainWater(object("pain0"), _inv))
        sceneBlock<les::PainWater>();
}

// 9. The farm cellar: its door is locked until its spider is dealt with.
template <>
void S_Map::sceneBlock<les::FarmCellar>()
{
    if (!_load && _pmgr->getQuest(les::QUEST_CELLAR, false)->status != 3)
        if (auto* door = dynamic_cast<object::TransferDoor*>(object("tDoor0")))
            door->setLocked(true, "les_cellarkey");
    if (_pmgr->getQuest(QUEST_CAMPAIGN, false)->status == les::MISSION_BUILDING &&
        !_pmgr->getQuest(les::QUEST_CELLAR, true))
        _pmgr->addQuest(les::QUEST_CELLAR);
    Quest* cellar = _pmgr->getQuest(les::QUEST_CELLAR, false);
    if (object("les_farm_cellar_arac_bl")->getKilled() && cellar->status <= 1)
        cellar->status = cellar->status == 1 ? 2 : 4;
}

// 10. The plain is seen far, but through the X-ray goggles.
template <>
void S_Map::sceneBlock<les::Plain>()
{
    if (_inv->getUsedEquipment() != EQP_XRAY)
        if (scene::ICameraSceneNode* camera = _player->getCameraNode())
            camera->setFarValue(PLAIN_FAR);
}

// 11. The pier's helix turns.
template <>
void S_Map::sceneBlock<les::Pier>()
{
    if (_load)
        return;
    scene::IMeshSceneNode* helix = addMesh(core::vector3df(200, 288, 48), "helix.b3d",
                                           "helix.png", 0, 0, core::vector3df(12, 12, 12));
    if (!helix)
        return;
    const video::E_MATERIAL_TYPE toon =
        static_cast<video::E_MATERIAL_TYPE>(getMaterialIdFromString("cartoon_no_outline"));
    for (u32 m = 0; m < helix->getMaterialCount(); ++m) {
        helix->getMaterial(m).MaterialType = toon;
        helix->getMaterial(m).BackfaceCulling = false;
    }
    helix->setRotation(core::vector3df(0, 0, 78));
    scene::ISceneNodeAnimator* turn =
        _smgr->createRotationAnimator(core::vector3df(0, 0, 0.3f));
    helix->addAnimator(turn);
    turn->drop();
    _node.push_back(helix);
}

// 12. The transporter back to the Order.
template <>
void S_Map::sceneBlock<les::Transporter>()
{
    if (!_load)
        addTransporter(core::vector3df(0, 32, 448), 0);
}

// 14. The village shop sells medpaks while the hero's bag has room.
template <>
void S_Map::sceneBlock<les::VillageShop>()
{
    if (!_load)
        _i0 = -1;
    if (!_pmgr->getQuest(les::QUEST_SHOP, true))
        _pmgr->addQuest(les::QUEST_SHOP);
    const int n = _inv->getEquipmentAmount(EQP_MEDPAK);
    if (n != _i0) {
        _pmgr->getQuest(les::QUEST_SHOP, false)->var[0] = n == MEDPAK_MAX ? 0 : 1;
        reloadDialog();
        _i0 = n;
    }
    Page* sold = object("trader0")->getDialog(false)->getPage(6);
    if (sold->read) {
        _inv->setEquipmentAmount(EQP_MEDPAK, n + 1);
        sold->read = false;
    }
}

// 15. The village house's reward: the Hurleur, once.
template <>
void S_Map::sceneBlock<les::VillageHouse>()
{
    if (_pmgr->getQuest(les::QUEST_HOUSE, false)->status != 3 || _pmgr->getWeapon(W_HURLEUR))
        return;
    _pmgr->addWeapon(W_HURLEUR);
    if (Weapon* slot = _inv->getWeapon(2)) {
        slot->setWeapon(W_HURLEUR);
        slot->configureNode(_player->getWeaponNode(2), 2);
    }
    _inv->addClip(W_HURLEUR, 6);
    _game->getHUD()->drawMessage(localText(_zarvel, HURLEUR_GIVEN), 3000);
}

// 27. Arc joins the hero: the village reloads with him at his side.
template <>
void S_Map::sceneBlock<les::UndergroundVillage>()
{
    if (object("arc")->getDialog(false)->getPage(14)->read) {
        _pmgr->getQuest(les::MISSION_UNDERGROUND, false)->status = les::UG_ARC_JOINED;
        _game->setDestination("les_ug_village", "withArc", 1);
    }
}
