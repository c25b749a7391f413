// The valley below Higanva: the farm by the river and its snowman, the
// cavern of the frozen tree, the corrupted plain and the looters' camp of
// mission 11. One block per scene.
#include "scripts/script_tei.h"

#include "core/game.h"
#include "core/langtext.h"
#include "core/progressmanager.h"
#include "core/quest.h"
#include "core/zarvel.h"
#include "hud/hudmanager.h"
#include "objects/object.h"
#include "objects/object_pickup.h"
#include "objects/object_pickup_weapon.h"
#include "objects/object_soundemitter.h"
#include "player/inventory.h"
#include "player/player.h"
#include "scripts/scripthelpers.h"

#include <cwchar>

using namespace irr;

namespace {

const LangText OBTAINED_POINTS = {L"Obtained : %i pts.", L"Obtenu : %i pts."};
const LangText GIRL_FOUND = {
    L"Objective complete : Find the girl. Next objective : Kill her.",
    L"Objectif rempli : Trouver la jeune femme. Nouvel objectif : Tuez la."};

const float MESSAGE_TIME = 5000.0f;
// What the farmer pays for each parasite.
const int PARASITE_BOUNTY = 500;

// The den's rewards, shown once its five iargns are dead.
const char* const DEN_IARGNS[] = {"iargn0", "iargn1", "iargn2", "iargn3", "iargn4"};
const char* const DEN_REWARDS[] = {"tei_higriver_points0_bl", "tei_higriver_1up0_bl",
                                   "tei_higriver_1up1_bl"};

// The tree of the cavern: the hero faces it and plays his shaking
// animation; the tree sounds at its blow.
const core::vector3df TREE(376, -24, 536);
const int SHAKE_FIRST = 692;
const int SHAKE_BLOW = 701;
const int SHAKE_LAST = 712;
const int SHAKE_SPEED = 25;
const int SHAKES_FOR_THE_POWER = 3;
// The shake count once the power was given.
const int TREE_SPENT = 4;

// Raised above the hero, the falling flakes and the hanging particles
// surround him.
const core::vector3df ABOVE_THE_HERO(0, 256, 0);
const video::SColor PLAIN_BACKGROUND(0x00200000);

// The looters' camp's dust and the cells' haze.
const int HEAVIEST_DUST = 3;
const int CELLS_FILTER = 3;

tei::Flakes haosParticles()
{
    return {"haosParticles",
            nullptr,
            core::aabbox3df(-256, -256, -256, 256, 256, 256),
            core::vector3df(0, 0, 0),
            200,
            400,
            video::SColor(0x00000000),
            15000,
            15000,
            5,
            1.0f,
            4.0f};
}

} // namespace

// The farmer's bounty, the den's rewards, the snowman's costume.
template <>
void S_Map::sceneBlock<tei::River>()
{
    Quest* parasites = _pmgr->getQuest(tei::QUEST_PARASITES, false);
    if (parasites->status == 2 && takeRead(object("tei_farmer_bl"), 0)) {
        const int amount = PARASITE_BOUNTY * parasites->var[0];
        _pmgr->addPoints(amount);
        wchar_t text[50];
        std::swprintf(text, 50, localText(_zarvel, OBTAINED_POINTS), amount);
        _game->getHUD()->drawMessage(text, MESSAGE_TIME);
        parasites->var[0] = 0;
        parasites->status = 1;
    }

    bool denCleared = true;
    for (const char* iargn : DEN_IARGNS)
        denCleared = denCleared && object(iargn)->getKilled();
    for (const char* name : DEN_REWARDS) {
        auto* reward = dynamic_cast<object::PickUp*>(object(name, true));
        if (!reward || reward->getKilled())
            continue;
        if (reward->getNode())
            reward->getNode()->setVisible(denCleared);
        reward->setActive(denCleared);
    }

    if (_pmgr->getQuest(tei::QUEST_SNOWMAN, false)->status == 0 &&
        takeRead(object("snowman_bl"), 5)) {
        _pmgr->addQuest(tei::QUEST_SNOWMAN);
        _pmgr->getQuest(tei::QUEST_SNOWMAN, false)->status = 1;
        _pmgr->addOutfit(OF_SNOWMAN);
        _inv->setOutfit(OF_SNOWMAN);
        _game->setDestination("tei_higriver", "transformation", 1);
    }
}

// The frozen tree: shaken three times, it lets the power of frozen time
// fall. _i0 is the step of the shake under way (0 none, 1 before the
// blow, 2 after it), _i1 the shakes done (4 once the power was given).
template <>
void S_Map::sceneBlock<tei::Cavern>()
{
    if (!_load) {
        _i0 = 0;
        _i1 = 0;
    }
    Object* mistery = object("mistery");
    auto* power = dynamic_cast<object::PickUp*>(object("tei_higcavern_stoptime_bl", true));
    if (power && power->getKilled()) {
        if (auto* hum = dynamic_cast<object::SoundEmitter*>(mistery))
            hum->stop();
        return;
    }

    auto* shake = dynamic_cast<object::SoundEmitter*>(object("sound0"));
    if (object("tree")->getTrigger() && _i0 == 0 && _i1 < SHAKES_FOR_THE_POWER &&
        _player->getGState() == STA_C_NORMAL && _player->getState(STA_ACTION2))
        _i0 = 1;
    if (_i0 != 0) {
        _player->setGState(STA_C_PAUSE);
        _player->animate(SHAKE_FIRST, SHAKE_LAST, SHAKE_SPEED, false);
        _player->faceVector(TREE);
        const float frame = _player->getNode()->getFrameNr();
        if (frame >= SHAKE_BLOW && _i0 == 1) {
            if (shake)
                shake->play();
            _i0 = 2;
            _i1 += 1;
        }
        if (static_cast<int>(frame) == SHAKE_LAST) {
            _i0 = 0;
            _player->setGState(STA_C_NORMAL);
            if (shake)
                shake->stop();
        }
    }

    if (_i1 == SHAKES_FOR_THE_POWER) {
        if (power) {
            if (power->getNode())
                power->getNode()->setVisible(true);
            power->setActive(true);
        }
        HUDManager* hud = _game->getHUD();
        hud->setFaderColor(video::SColor(0xFFFFFFFF));
        hud->fadeIn(1000, false);
        if (auto* hum = dynamic_cast<object::SoundEmitter*>(mistery))
            hum->stop();
        _i1 = TREE_SPENT;
    } else if (_i1 < SHAKES_FOR_THE_POWER && power && power->getNode()) {
        power->getNode()->setVisible(false);
    }
}

// The corrupted plain: black flakes round the hero under a dark red sky.
template <>
void S_Map::sceneBlock<tei::CorruptedPlain>()
{
    if (!_load)
        tei::addFlakes(_smgr, _driver, _node, tei::blackFlakes("snowEffect"));
    if (scene::ISceneNode* flakes = node("snowEffect"))
        flakes->setPosition(_player->getNode()->getPosition() + ABOVE_THE_HERO);
    _game->setBackgroundColor(PLAIN_BACKGROUND);
}

// The camp's west corridor: its dust clings to the hero.
template <>
void S_Map::sceneBlock<tei::LeftCorridor>()
{
    if (object("dustTrigger")->getTrigger())
        _player->hdt_setDustLevel(HEAVIEST_DUST);
}

// The camp's east corridor: no haze, and its WP-Gun is not the hero's until
// the transporter makes it so.
template <>
void S_Map::sceneBlock<tei::RightCorridor>()
{
    _game->getHUD()->setFilterLevel(0);
    if (auto* gun = dynamic_cast<object::PickUp_Weapon*>(object("tei_wpgun_bl", true)))
        gun->setAddToPmgr(false);
}

// The cells: a haze, and black particles hanging round the hero.
template <>
void S_Map::sceneBlock<tei::Cells>()
{
    if (!_load) {
        _game->getHUD()->setFilterLevel(CELLS_FILTER);
        tei::addFlakes(_smgr, _driver, _node, haosParticles());
    }
    if (scene::ISceneNode* haze = node("haosParticles"))
        haze->setPosition(_player->getNode()->getPosition() + ABOVE_THE_HERO);
}

// The girl's cell: its door opens once her fate is settled.
template <>
void S_Map::sceneBlock<tei::GirlsCell>()
{
    const int girl = _pmgr->getQuest(tei::MISSION_GIRL, false)->status;
    object("tdoor0")->setActive(girl == 3 || girl == 4);
    if (object("message0")->getTrigger())
        _game->getHUD()->drawMessage(localText(_zarvel, GIRL_FOUND), MESSAGE_TIME);
}
