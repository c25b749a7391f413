// The training realm: the school's test course ("tra_test" scenes) that a
// recruit crosses once, and the scored training missions ("tra_m" scenes)
// chosen in the training hall and replayed for a high score.
#include "scene/s_map.h"

#include "ai/aimanager.h"
#include "ai/object_human.h"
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
#include "objects/object_door.h"
#include "objects/object_pickup_weapon.h"
#include "objects/object_soundemitter.h"
#include "player/inventory.h"
#include "player/player.h"
#include "player/weapon.h"
#include "scene/scenehandler.h"

#include <cstring>
#include <string>

using namespace irr;

namespace {

// The points every healed hit point costs on the course.
const int HEAL_COST = 20;
// What a hostile guard who has the hero in sight costs each second there.
const int SEEN_COST = 250;
const float SEEN_PERIOD = 1000.0f;
// The stealth hall: the fine for being caught and the time before the retry.
const int CAUGHT_COST = 250;
const float RETRY_DELAY = 3000.0f;
// The arena: the boss's end is shown this long before the way back.
const float ARENA_END_DELAY = 2000.0f;
// The shooting range hands out grenades east of this line.
const float RANGE_GRENADE_X = 136.0f;
const int RANGE_GRENADES = 3;
// The knocked-out guard's pistol lands this far east of him, and no nearer
// than this to a wall, where the hero can walk up to it.
const core::vector3df GUARD_PISTOL_DROP(32, 0, 0);
const f32 DROP_WALL_MARGIN = 24.0f;
// Out of the cell when the hero is north of this line.
const float CELL_LINE_Z = -128.0f;
const int TRAINING_KIND_STEALTH = 1;

// The messages of the training realm, by key.
const LangText SEEN = {L"You've been seen !", L"Vous avez \u00e9t\u00e9 rep\u00e9r\u00e9 !"};
const LangText DONT_ATTACK = {L"Don't attack the guards !", L"N'attaquez pas les gardes !"};
const LangText MELEE_REMINDER = {
    L"Reminder : Use the F key (by default) to attack someone in melee.",
    L"Rappel : Utilisez la touche F (par d\u00e9faut) pour attaquer au "
    L"corps \u00e0 corps."};

bool killedOrStunned(Object* o)
{
    if (o->getKilled())
        return true;
    auto* npc = dynamic_cast<object::NPC*>(o);
    return npc && npc->getStunned();
}

// Heals the hero to his maximum at HEAL_COST points per hit point.
void healForPoints(Player* player, ProgressManager* pmgr)
{
    const int missing = player->getMaxHp() - player->getHp();
    if (missing <= 0)
        return;
    player->addHp(missing);
    pmgr->remPoints(missing * HEAL_COST);
}

} // namespace

namespace realm {
struct Training;
}

template <>
void S_Map::realmScript<realm::Training>()
{
    const float dt = _zarvel->getDeltaTime();
    HUDManager* hud = _game->getHUD();
    Quest* campaign = _pmgr->getQuest(QUEST_CAMPAIGN, false);
    const bool mission = std::strstr(_sceneId, "tra_m") != nullptr;
    Quest* training = _pmgr->getQuest(campaign->status, false);

    // A run entered from outside the realm sets the score it had aside; a
    // restart after game over keeps the previous scene and stashes nothing.
    if (mission && !_load && !std::strstr(_game->getSceneHandler()->getLastSceneId(), "tra_m")) {
        campaign->var[1] = _pmgr->getScore();
        _pmgr->setScore(training->var[0] == TRAINING_KIND_STEALTH ? training->reward : 0);
    }

    // The end of a run: back to the training hall with a white fade.
    const auto endRun = [this](bool dropItems) {
        _game->setArcadeMode(false);
        _player->addHp(999);
        _pmgr->endOfTraining(false);
        if (dropItems)
            _inv->getPointerToItemVector()->clear();
        _game->setDestination("arc_training", "fromTB1", 3);
        _b0 = true;
    };

    if (mission && !_b0) {
        if (training->var[0] == TRAINING_KIND_STEALTH) {
            if (!_load)
                _i0 = 1;
            for (const Routine& r : _aimgr->getRoutineVector()) {
                if (r.playerVisible == 0 || r.behavior != BH_HOSTILE)
                    continue;
                int p = 1;
                if (r.playerVisible == 1)
                    p = static_cast<int>(dt * 0.25f);
                else if (r.playerVisible == 2)
                    p = static_cast<int>(dt);
                _pmgr->remPoints(p > 0 ? p : 1);
            }
            // Each shot costs 50 more than the one before.
            if (_player->shot()) {
                _pmgr->remPoints(50 * _i0);
                ++_i0;
            }
        }
        if (object("endOfMission")->getTrigger())
            endRun(true);
    }

    if (std::strcmp(_sceneId, "tra_m1_0") == 0) {
        if (!object("spawner0")->getActive() && !object("spawner1")->getActive() &&
            !object("spawner2")->getActive() && !_b0)
            endRun(false);
    } else if (std::strcmp(_sceneId, "tra_m4_center") == 0) {
        if (_inv->getOutfit() != OF_INSECTOID && object("pain0")->getTrigger()) {
            _f0 += dt;
            hud->setHitEffect(true);
            if (object::SoundEmitter* pain = sound("hitSound"))
                pain->play();
            if (_f0 > 100) {
                _player->remHp(1, false, true);
                _f0 = 0;
            }
        } else if (object::SoundEmitter* pain = sound("hitSound")) {
            pain->stop();
        }
        if (object("trigger0")->getTrigger() || object("trigger1")->getTrigger()) {
            _game->playClick(1);
            object("door0")->trigger();
            object("trigger0")->setActive(false);
            object("trigger1")->setActive(false);
        }
    } else if (std::strcmp(_sceneId, "tra_m4_right") == 0) {
        if (object("key_a")->getTrigger() && !_b0) {
            object("door0")->trigger();
            object("soldier0")->setActive(true);
            _b0 = true;
        }
    } else if (std::strcmp(_sceneId, "tra_test_moves") == 0) {
        if (!_b0 && object("hintdialog0")->getDialog(false)->getPage(1)->read) {
            if (auto* door = dynamic_cast<object::Door*>(object("hDoor")))
                door->setLocked(false, "null");
            _b0 = true;
        }
        if (object("trigger0")->getTrigger())
            _player->remHp(10, true, false);
    } else if (std::strcmp(_sceneId, "tra_test_wne") == 0) {
        const auto unlock = [this](const char* name) {
            if (auto* door = dynamic_cast<object::Door*>(object(name)))
                door->setLocked(false, "null");
        };
        if (_i0 == 0) {
            if (object("wt0")->getKilled() && object("wt1")->getKilled() &&
                object("wt2")->getKilled() && object("wt3")->getKilled()) {
                unlock("wDoor");
                _i0 = 1;
            }
        } else if (_i0 == 1 && object("et0")->getKilled()) {
            unlock("eDoor");
            _i0 = 2;
        }
        for (int w : {W_LOCK91, W_CSG5})
            if (_inv->getClipCount(w) == 0)
                _inv->addClip(w, 1);
        if (_player->getNode()->getPosition().X > RANGE_GRENADE_X &&
            _inv->getEquipmentAmount(EQP_GRENADE) == 0) {
            _inv->setEquipment(0, EQP_GRENADE);
            _inv->setEquipmentAmount(EQP_GRENADE, RANGE_GRENADES);
        }
    } else if (std::strcmp(_sceneId, "tra_test_stealth") == 0) {
        // Every retry starts with fresh guards; "testcn2" turns the keeping
        // of their state on again.
        _game->getSceneHandler()->setNPCStateActive(false);
        if (_inv->getEquipment(0) == EQP_GRENADE) {
            _inv->setEquipment(0, EQP_NONE);
            _inv->setEquipmentAmount(EQP_GRENADE, 0);
            _inv->setActiveEquipment(0);
        }
        if (_f0 == 0) {
            bool caught = false;
            for (const Routine& r : _aimgr->getRoutineVector()) {
                if (r.playerVisible != 0) {
                    hud->drawMessage(localText(_zarvel, SEEN), 3000);
                    caught = true;
                    break;
                }
            }
            if (killedOrStunned(object("ter0")) || killedOrStunned(object("ter1")) ||
                killedOrStunned(object("ter2"))) {
                hud->drawMessage(localText(_zarvel, DONT_ATTACK), 3000);
                caught = true;
            }
            if (caught) {
                _f0 = 1;
                if (object::SoundEmitter* buzz = sound("buzzSound"))
                    buzz->play();
                object("exitDoor")->setActive(false);
                _pmgr->remPoints(CAUGHT_COST);
            }
        } else {
            _f0 += dt;
            if (_f0 > RETRY_DELAY)
                _game->setDestination("tra_test_stealth", "tra_test_wne", 1);
        }
    } else if (std::strcmp(_sceneId, "tra_test_prison") == 0) {
        if (!_load) {
            _game->playMusic(false);
            object("tDoor0")->setActive(false);
        }
        auto* guard0 = dynamic_cast<object::NPC*>(object("guard0"));
        Object* door0 = object("door0");
        auto* cellDoor = dynamic_cast<object::Door*>(door0);
        if (guard0 && (_player->getNode()->getPosition().Z > CELL_LINE_Z ||
                       (cellDoor && cellDoor->getStatus() == object::DS_OPEN))) {
            if (Routine* r = _aimgr->getPointerToRoutine(guard0->getRoutineId()))
                r->behavior = BH_HOSTILE;
        }
        // The knocked-out guard leaves his pistol beside him, once, on floor
        // the hero can reach: his own weapon model is hidden then.
        auto* human = dynamic_cast<object::Human*>(guard0);
        if (human && killedOrStunned(human) && human->getWeaponNode() &&
            human->getWeaponNode()->isVisible()) {
            _inv->addClip(W_LOCK91, 1);
            auto* pistol = new object::PickUp_Weapon(_zarvel);
            pistol->setName("lock91");
            const core::vector3df fell = human->getNode()->getPosition();
            pistol->load(floorSpotToward(fell, fell + GUARD_PISTOL_DROP, DROP_WALL_MARGIN),
                         W_LOCK91);
            _object.push_back(pistol);
            human->getWeaponNode()->setVisible(false);
        }
        if (object("message0")->getTrigger())
            hud->drawMessage(localText(_zarvel, MELEE_REMINDER), 5000);
        Object* pistol = object("lock91", true);
        if (pistol && pistol->getTrigger()) {
            _game->playMusic(true);
            object("tDoor0")->setActive(true);
        }
    } else if (std::strcmp(_sceneId, "tra_test_arena") == 0) {
        auto* boss = dynamic_cast<object::NPC*>(object("boss"));
        if (!_load) {
            if (boss) {
                boss->setType(OT_NONE);
                boss->setActive(false);
                boss->setDodge(3);
                boss->setMaxHp(100);
                boss->setHp(100);
                if (auto* human = dynamic_cast<object::Human*>(boss))
                    if (Weapon* weapon = human->getWeapon())
                        weapon->setAttribute("cadence", 300);
            }
            _b0 = false;
            _f0 = 0;
            _pmgr->addLife();
        }
        Page* talk = object("dialog0")->getDialog(false)->getPage(3);
        if (talk->read) {
            if (boss)
                boss->setActive(true);
            talk->read = false;
        }
        if (_player->getHp() < _player->getMaxHp() && !_b0)
            healForPoints(_player, _pmgr);
        _b0 = _pmgr->getScore() == 0;
        if (boss && boss->getKilled()) {
            if (_f0 == 0) {
                _pmgr->getQuest(QUEST_STORY, false)->status = 4;
                _inv->getPointerToItemVector()->clear();
            }
            _f0 += dt;
            if (_f0 > ARENA_END_DELAY)
                _game->setDestination("arc_training", "fromTB1", 3);
        }
        _inv->setClipCount(W_LOCK91, 999);
        if (boss)
            hud->setDrawBossHp("Ancient Classmate", boss->getHp(), boss->getMaxHp());
    }

    // The test course: healing and being seen cost points.
    if (std::strstr(_sceneId, "tra_test") && !_player->getCinematicMode()) {
        const bool arena = std::strcmp(_sceneId, "tra_test_arena") == 0;
        if (!arena)
            healForPoints(_player, _pmgr);
        // Shared by all course scenes.
        SceneHandler* handler = _game->getSceneHandler();
        handler->setCourseTimer(handler->getCourseTimer() + dt);
        if (handler->getCourseTimer() > SEEN_PERIOD && !arena) {
            for (const Routine& r : _aimgr->getRoutineVector())
                if (r.behavior == BH_HOSTILE && r.playerVisible != 0)
                    _pmgr->remPoints(SEEN_COST);
            handler->setCourseTimer(0);
        }
    }
}
