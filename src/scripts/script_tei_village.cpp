// Higanva's village: the gate and its houses, the cliff path, the west
// quarter with the transporter cellar and the Sikar house, the hunter, the
// market and the painter's house. One block per scene.
#include "scripts/script_tei.h"

#include "ai/aimanager.h"
#include "ai/object_npc.h"
#include "core/gameconfig.h"
#include "core/langtext.h"
#include "core/progressmanager.h"
#include "core/quest.h"
#include "core/zarvel.h"
#include "objects/object.h"
#include "objects/object_pickup.h"
#include "objects/object_pickup_weapon.h"
#include "player/inventory.h"
#include "player/player.h"
#include "player/weapon.h"
#include "scripts/scripthelpers.h"

#include <cstring>

using namespace irr;

namespace {

const LangText CLIMB = {L"Climb", L"Monter"};

// The trader at the gate: two clips each of the two guns he stocks.
const int GATE_SHOP_PRICE = 3000;
// The market's seller: a clip for every gun carried.
const int MARKET_SHOP_PRICE = 6000;

// The gate's fog thickens on the walls and the towers.
const video::SColor GATE_FOG(0xEBEBEBFF);
const float GATE_TOWER_HEIGHT = 400.0f;
const float GATE_WALL_HEIGHT = 184.0f;
const float GATE_WALL_DEPTH = 192.0f;

// Where the market woman walks back to her stall.
const int MARKET_STALL_JUNCTION = 11;
const int MARKET_STALL_ANGLE = 180;

// The statue of the painter's model during the cube's missions.
const core::vector3df STATUE_POSITION(-112, 16, 16);
const core::vector3df STATUE_SCALE(12, 12, 12);
const int STATUE_FRAME = 233;

// The weapon of the two-handed slot.
int slot2(Inventory* inv)
{
    const Weapon* w = inv->getWeapon(2);
    return w ? w->getWeapon() : W_NULL;
}

// The hero hands his two-handed gun over: the slot is emptied and its model
// on his back follows.
void handOverSlot2(Inventory* inv, Player* player)
{
    Weapon* w = inv->getWeapon(2);
    if (!w)
        return;
    w->setWeapon(W_NULL);
    w->configureNode(player->getWeaponNode(2), 2);
}

} // namespace

// The fog by the hero's height and the trader's cartridges.
template <>
void S_Map::sceneBlock<tei::Gate>()
{
    const core::vector3df hero = _player->getNode()->getPosition();
    float density = 0.001f;
    if (hero.Y > GATE_TOWER_HEIGHT)
        density = 0.004f;
    else if (hero.Y > GATE_WALL_HEIGHT && hero.Z < GATE_WALL_DEPTH)
        density = 0.002f;
    _driver->setFog(GATE_FOG, video::EFT_FOG_EXP, 0, 0, density, true, false);

    // The price is not checked here: the trader's dialog offers the
    // cartridges only to a hero who can pay.
    if (takeRead(object("retailer0"), 2)) {
        _pmgr->remPoints(GATE_SHOP_PRICE);
        _inv->addClip(W_LOCK91, 2);
        _inv->addClip(W_CSG5, 2);
    }
}

// The couple's house: a boy whose parents are both dead is an orphan.
template <>
void S_Map::sceneBlock<tei::CoupleHouse>()
{
    if (_load)
        return;
    Quest* boy = _pmgr->getQuest(tei::QUEST_BOY, true);
    if (boy && boy->status != 5 && !_pmgr->getIfAlive("tei_husband_bl") &&
        !_pmgr->getIfAlive("tei_wife_bl")) {
        boy->status = 5;
        reloadDialog();
    }
}

// The Sikar post: the husband's key shows once he is dead during the
// mission of the pass.
template <>
void S_Map::sceneBlock<tei::PostHouse>()
{
    auto* key = dynamic_cast<object::PickUp*>(object("tei_sikarbackkey_bl", true));
    if (!_load && key && key->getNode())
        key->getNode()->setVisible(false);

    Object* husband = object("tei_husband_bl");
    if (!husband->getActive())
        return;
    auto* body = dynamic_cast<object::NPC*>(husband);
    if (body && body->getStunned())
        _pmgr->getQuest(tei::QUEST_COUPLE, false)->status = 2;
    if (husband->getKilled()) {
        if (key && !key->getActive() && !key->getKilled() &&
            _pmgr->getQuest(QUEST_CAMPAIGN, false)->status == tei::MISSION_PASS) {
            key->setActive(true);
            key->setDrawArrow(true);
            if (key->getNode())
                key->getNode()->setVisible(true);
        }
        _pmgr->getQuest(tei::QUEST_COUPLE, false)->status = 4;
    }
}

// The collector: he takes the WP-Gun the hero brings him.
template <>
void S_Map::sceneBlock<tei::CollectorHouse>()
{
    if (!_load) {
        _pmgr->addQuest(tei::QUEST_COLLECTOR);
        Quest* collector = _pmgr->getQuest(tei::QUEST_COLLECTOR, false);
        if (slot2(_inv) == W_WPGUN)
            collector->status = collector->status == 1 ? 2 : 3;
        reloadDialog();
    }

    const int wish = _pmgr->getQuest(tei::QUEST_COLLECTOR, false)->status;
    if ((wish == 2 || wish == 3) && pageRead(object("sikar0"), 4))
        handOverSlot2(_inv, _player);

    if (Object* ladder = object("tdoor0", true))
        ladder->setMessage(localText(_zarvel, CLIMB));
}

// The cliff: the wife's death ends the couple's story.
template <>
void S_Map::sceneBlock<tei::Cliff>()
{
    if (!object("tei_wife_bl")->getKilled())
        return;
    Quest* couple = _pmgr->getQuest(tei::QUEST_COUPLE, false);
    if (couple->status == 6)
        couple->status = 7;
    else if (couple->status != 7)
        couple->status = 0;
}

// The west quarter: the Sikar house opens once Rask is dead.
template <>
void S_Map::sceneBlock<tei::WestQuarter>()
{
    if (object::TransferDoor* front = exitDoor(object("doortosikar1", true)))
        if (_pmgr->getQuest(tei::QUEST_RASK, false)->status != 0)
            front->setLocked(false, "null");
}

// The transporter cellar, before and after the girl's story: the
// transporter, and the weapons found in Teira made the hero's own.
template <>
void S_Map::sceneBlock<tei::TransporterCellar>()
{
    if (!_load)
        addTransporter(core::vector3df(-664, -72, 368), 0);
    if (object("checkWeapon")->getTrigger()) {
        const int weapon = slot2(_inv);
        if (weapon == W_HLS0 || weapon == W_WPGUN)
            _pmgr->addWeapon(weapon);
    }
}

// Rask's floor: a stunned Rask counts as dead.
template <>
void S_Map::sceneBlock<tei::RaskFloor>()
{
    auto* rask = dynamic_cast<object::NPC*>(object("tei_rask_bl", true));
    if (!rask)
        return;
    if (rask->getStunned()) {
        rask->wakeUp();
        rask->kill();
    }
    if (rask->getKilled()) {
        _pmgr->addQuest(tei::QUEST_RASK);
        _pmgr->getQuest(tei::QUEST_RASK, false)->status = 4;
    }
}

// The Sikar cellar: the hunter's gun is not the hero's until the
// transporter makes it so.
template <>
void S_Map::sceneBlock<tei::SikarCellar>()
{
    if (auto* gun = dynamic_cast<object::PickUp_Weapon*>(object("hls0", true)))
        gun->setAddToPmgr(false);
}

// The hunter: he takes his HLS-0 back.
template <>
void S_Map::sceneBlock<tei::HunterHouse>()
{
    if (!_load) {
        _pmgr->addQuest(tei::QUEST_HUNTER);
        Quest* hunter = _pmgr->getQuest(tei::QUEST_HUNTER, false);
        if (slot2(_inv) == W_HLS0)
            hunter->status = hunter->status == 1 ? 2 : 3;
        reloadDialog();
    }
    const int wish = _pmgr->getQuest(tei::QUEST_HUNTER, false)->status;
    Object* hunter = object("hunter0");
    if ((wish == 2 && pageRead(hunter, 5)) || (wish == 3 && pageRead(hunter, 6)))
        handOverSlot2(_inv, _player);
}

// The market: the cartridge seller, and the market woman who walks back to
// her stall.
template <>
void S_Map::sceneBlock<tei::Market>()
{
    if (takeRead(object("civilian1"), 5)) {
        _pmgr->remPoints(MARKET_SHOP_PRICE);
        for (int slot = 0; slot < INVENTORY_SLOT_COUNT; ++slot) {
            const Weapon* w = _inv->getWeapon(slot);
            if (w && w->getWeapon() != W_NULL)
                _inv->addClip(w->getWeapon(), 1);
        }
    }

    Object* woman = object("civilian0", true);
    if (!woman || !_pmgr->getQuest(tei::QUEST_MARKET, true))
        return;
    Quest* market = _pmgr->getQuest(tei::QUEST_MARKET, false);
    if (woman->getKilled() && (market->status == 1 || market->status == 4))
        market->status = 2;
    auto* npc = dynamic_cast<object::NPC*>(woman);
    if (market->var[0] != 0 && !_b0 && npc && _aimgr->findRoutine(npc->getRoutineId())) {
        Routine* r = _aimgr->getPointerToRoutine(npc->getRoutineId());
        r->type = RT_FOLLOWPATH_TO;
        r->destJunction = MARKET_STALL_JUNCTION;
        r->startAngle = MARKET_STALL_ANGLE;
        _b0 = true;
    }
}

// The painter's house: during the cube's missions his model is stone.
template <>
void S_Map::sceneBlock<tei::PainterHouse>()
{
    if (_load)
        return;
    const int mission = _pmgr->getQuest(QUEST_CAMPAIGN, false)->status;
    if ((mission != tei::MISSION_ROOM4 && mission != tei::MISSION_AFTER) ||
        !_pmgr->getIfAlive("tei_paintermdl_bl"))
        return;
    scene::IAnimatedMesh* mesh = _smgr->getMesh("template_mod1.b3d");
    if (!mesh)
        return;
    scene::IAnimatedMeshSceneNode* statue = _smgr->addAnimatedMeshSceneNode(mesh, nullptr, -1);
    if (!statue)
        return;
    video::ITexture* stone = _driver->getTexture("rock106.jpg");
    const bool shaders = _zarvel->getConfig()->shaders;
    for (u32 m = 0; m < statue->getMaterialCount(); ++m) {
        video::SMaterial& material = statue->getMaterial(m);
        material.setTexture(0, stone);
        if (shaders) {
            material.MaterialType =
                static_cast<video::E_MATERIAL_TYPE>(getMaterialIdFromString("cartoon"));
        } else {
            material.MaterialType = video::EMT_SOLID;
            material.NormalizeNormals = true;
            material.FogEnable = true;
        }
    }
    statue->setPosition(STATUE_POSITION);
    statue->setRotation(core::vector3df(0, 0, 0));
    statue->setScale(STATUE_SCALE);
    statue->setFrameLoop(STATUE_FRAME, STATUE_FRAME);
}
