// The hub: the Order's school and base between missions. One block per
// scene; the school's progression lives in quest 0, the current mission in
// quest 1, so each scene rebuilds its doors and terminals from them.
#include "scene/s_map.h"

#include "ai/aimanager.h"
#include "ai/object_follower.h"
#include "ai/object_npc.h"
#include "core/game.h"
#include "core/langtext.h"
#include "core/libs.h"
#include "core/progressmanager.h"
#include "core/quest.h"
#include "core/savesystem.h"
#include "core/zarvel.h"
#include "hud/dialog.h"
#include "hud/hudmanager.h"
#include "objects/object.h"
#include "objects/object_door.h"
#include "objects/object_soundemitter.h"
#include "objects/object_transferdoor.h"
#include "player/inventory.h"
#include "player/player.h"
#include "player/weapon.h"
#include "scene/scenehandler.h"
#include "scripts/scripthelpers.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

using namespace irr;

namespace {

// The messages of the hub, by key.
const LangText SMOKING = {L"What ?\nA smoking... ?", L"Hein ?\nUn smoking... ?"};
const LangText GET_CHANGED_FIRST = {
    L"You need to get changed first. Head for the locker-room.",
    L"Vous devez d'abord vous changer. Allez aux vestiaires."};
const LangText NOT_ALLOWED_TO_LEAVE = {
    L"You're not allowed to leave the school for the moment.",
    L"Vous n'\u00eates pas autoris\u00e9 \u00e0 quitter l'\u00e9cole pour "
    L"l'instant."};
const LangText LIE_DOWN = {L"Lie down", L"S'allonger"};

// The centre's tour: the seven stations and their markers.
struct Station {
    const char* object;
    const char* marker;
};
const Station TOUR[] = {
    {"dialog_outfits", "outfitsBB"},     {"dialog_weapons", "weaponsBB"},
    {"dialog_bank", "bankBB"},           {"dialog_equipments", "equipmentsBB"},
    {"dialog_admin", "adminBB"},         {"dialog_rooms", "roomsBB"},
    {"dialog_mrset", "mrsetBB"},
};

// The centre's counters and the menus their page 2 opens.
struct Counter {
    const char* object;
    const char* menu;
};
const Counter COUNTERS[] = {
    {"wseller", "weapon_shop"},
    {"ofseller", "outfit_shop"},
    {"enpseller", "enp_shop"},
    {"bank", "bank"},
};

// The map's named nodes shown or hidden; a missing one has been reported
// by the lookup, which ends the run.
void showNodes(S_Map* map, std::initializer_list<const char*> names, bool visible)
{
    for (const char* name : names)
        if (scene::ISceneNode* n = map->node(name))
            n->setVisible(visible);
}

const float COMPUTER_REARM_TIME = 500.0f;
const float CENTRE_LIGHT_SPEED = 0.2f; // units per ms
const float TEACHER_DIST = 48.0f;      // the teacher keeps close to his recruit
// Where the teacher presents a stand from: beside the recruit and a little
// before him, as the camera behind the recruit sees them; and his pace.
const float PRESENT_SIDE = 56.0f;
const float PRESENT_AHEAD = 40.0f;
const float PRESENT_MIN_ROOM = 48.0f;
const int PRESENT_PACE = 98;

} // namespace

const char* S_Map::hallDestination(int mission, int teiraStatus)
{
    switch (mission / 10) {
    case 1:
        return teiraStatus == 5 ? "tei_higwst_h2_sg" : "tei_higwst_h2";
    case 2:
        return "les_trans";
    case 3:
        return "xe8_sroom3_in";
    case 4:
    case 6:
        return "tei_higwst_h2";
    case 5:
        return "arc_suraja";
    case 7:
        return "kan_bentrans";
    case 8:
        return "hao_trans";
    default:
        return nullptr;
    }
}

namespace realm {
struct Hub;
}

template <>
void S_Map::realmScript<realm::Hub>()
{
    const float dt = _zarvel->getDeltaTime();
    Quest* story = _pmgr->getQuest(QUEST_STORY, false);
    Quest* campaign = _pmgr->getQuest(QUEST_CAMPAIGN, false);
    HUDManager* hud = _game->getHUD();

    // A. No weapons in the hub; between the test course and the end of the
    // tour the teacher walks the recruit round, but not into the changing room.
    if (!_load) {
        _player->setCanKill(false);
        if ((story->status == 5 || story->status == 6) &&
            std::strcmp(_sceneId, "arc_lockerroom") != 0)
            addTeacher();
    }

    if (std::strcmp(_sceneId, "arc_home") == 0) {
        if (!_load) {
            _f0 = 0;
            _player->addHp(999);
        }
        Object* computer = object("computer");
        if (computer->getTrigger()) {
            computer->setActive(false);
            _game->setMenu("computer");
            _f0 = COMPUTER_REARM_TIME;
        }
        Object* save = object("save0", true);
        if (save && takeRead(save, 2)) {
            if (story->status == 7) {
                story->status = 8;
                story->var[0] = 0;
            }
            _zarvel->getSaveSystem()->saveData(true);
            _zarvel->getSaveSystem()->saveData(false);
            _player->addHp(999);
        }
        // The computer comes back half a second of play after its menu.
        _f0 -= dt;
        if (_f0 <= 0) {
            computer->setActive(true);
            computer->resetTrigger();
            _f0 = 0;
        }
    } else if (std::strcmp(_sceneId, "arc_center") == 0) {
        if (!_load)
            addLight(core::vector3df(-384, 128, 0), 15,
                     video::SColorf(1.0f, 1.0f, 189.0f / 255.0f, 0.0f), false, false);
        // The last light of the scene follows the hero along the counters.
        if (!_light.empty()) {
            scene::ILightSceneNode* light = _light.back();
            core::vector3df p = light->getPosition();
            const float heroX = _player->getNode()->getPosition().X;
            if (p.X < heroX && p.X < 0)
                p.X += CENTRE_LIGHT_SPEED * dt;
            if (p.X > heroX && p.X > -704)
                p.X -= CENTRE_LIGHT_SPEED * dt;
            light->setPosition(p);
        }
        for (const Counter& counter : COUNTERS) {
            Object* o = object(counter.object, true);
            if (o && takeRead(o, 2))
                _game->setMenu(counter.menu);
        }
        // C. The tour, while quest 0 status is 6.
        if (story->status == 6) {
            bool all = true;
            for (const Station& station : TOUR) {
                if (object(station.object)->getDialog(false)->getPage(0)->read) {
                    if (scene::ISceneNode* marker = node(station.marker))
                        marker->setVisible(false);
                } else {
                    all = false;
                }
            }
            // Whoever reads a stand's words, the teacher presents it.
            bool talking = object("dialog_end")->getDialog(false)->getActive();
            for (const Station& station : TOUR)
                talking = talking || object(station.object)->getDialog(false)->getActive();
            teacherPresents(talking);
            object::TransferDoor* toRooms = exitDoor(object("tdoor_torooms"));
            if (all) {
                object("dialog_end")->trigger();
                if (toRooms)
                    toRooms->setLocked(false, "null");
                story->status = 7;
            } else if (toRooms) {
                toRooms->setLocked(true, "null");
            }
        }
    } else if (std::strcmp(_sceneId, "arc_trans") == 0) {
        if (!_load) {
            Quest* mission = _pmgr->getQuest(campaign->status, false);
            if (mission->end) {
                // Killed and taken things of every realm come back, and
                // the characters are met afresh.
                _pmgr->clearReg();
                _game->getSceneHandler()->clearNPCState();
                campaign->level += 1;
                _pmgr->addPointsToAccount(mission->reward);
                _inv->getPointerToItemVector()->clear();
                campaign->status = 0;
            }
            if (campaign->status == 0) {
                addTransporterSprite(core::vector3df(0, 64, 176));
            } else {
                addTransporterPillar(core::vector3df(0, 32, 176));
            }
            if (object::TransferDoor* exit = exitDoor(object("transporter"))) {
                if (campaign->status != 0)
                    exit->setLocked(false, "null");
                exit->setFader(2);
                const Quest* teira = _pmgr->getQuest(11, false);
                if (const char* to = hallDestination(campaign->status, teira->status))
                    exit->setSceneId(to);
            }
        }
    } else if (std::strcmp(_sceneId, "arc_admin") == 0) {
        if (!_load) {
            _i0 = campaign->status;
            campaign->var[0] = campaign->level == 3 ? 1 : 0;
            reloadDialog();
        }
        if (campaign->status != _i0) {
            reloadDialog();
            _i0 = campaign->status;
        }
        Object* giver = object("mgiver", true);
        if (giver && takeRead(giver, 2))
            _game->setMenu("mission");
    } else if (std::strcmp(_sceneId, "arc_lockerroom") == 0) {
        // B.1 The smoking, once.
        Object* smoking = object("trigger_smoking");
        if (!_pmgr->getOutfit(OF_SMOKING)) {
            if (smoking->getTrigger()) {
                hud->drawMessage(localText(_zarvel, SMOKING), 5000);
                _pmgr->addOutfit(OF_SMOKING);
            }
        } else {
            smoking->setActive(false);
        }
        if (story->status < 7) {
            if (object::Door* d = door(object("door0")))
                d->setLocked(true, "null");
            // A locker is used once: its trigger stays set for every frame
            // of the click while the room fades out, and a second arming
            // would empty the clips and add clips again.
            const bool changing = std::strcmp(_game->getSceneId(), "null") != 0;
            if (object("trigger0")->getTrigger() && !changing) {
                // Dressed for training, with the training weapons.
                _inv->setOutfit(OF_TRAINING);
                _inv->getWeapon(0)->setWeapon(W_LOCK91);
                _inv->getWeapon(2)->setWeapon(W_CSG5);
                _inv->addClip(W_LOCK91, 2);
                _inv->addClip(W_CSG5, 2);
                _inv->setAccessory(W_CSG5, "suppressor", true);
                _inv->getWeapon(2)->setAttribute("suppressor", 1);
                story->status = 1;
                _game->setDestination("arc_lockerroom", "fromTrigger", 1);
            }
            if (object("trigger1")->getTrigger() && !changing) {
                // Back in the Order's clothes, unarmed.
                _inv->setOutfit(OF_ORDER_NH);
                for (int slot : {0, 2}) {
                    _inv->getWeapon(slot)->setWeapon(W_NULL);
                    _inv->getWeapon(slot)->configureNode(_player->getWeaponNode(slot), slot);
                }
                _inv->setClipCount(W_LOCK91, 2);
                _inv->setClipCount(W_CSG5, 0);
                _inv->setAccessory(W_CSG5, "suppressor", false);
                _inv->getWeapon(2)->setAttribute("suppressor", 0);
                _player->hdt_reset();
                story->status = 6;
                _game->setDestination("arc_lockerroom", "fromTrigger", 1);
            }
        }
    } else if (std::strcmp(_sceneId, "arc_stock") == 0) {
        // F. The teacher waiting in the stock room watches the hero.
        if (story->status == 8 && campaign->status != 0)
            teacherFacesHero();
    } else if (std::strcmp(_sceneId, "arc_school") == 0) {
        if (campaign->status >= QUEST_TRAINING_FIRST)
            campaign->status = 0;
        campaign->var[2] = 0;
        if (object("message0")->getTrigger())
            hud->drawMessage(localText(_zarvel, GET_CHANGED_FIRST), 500);
        if (object("message1")->getTrigger())
            hud->drawMessage(localText(_zarvel, NOT_ALLOWED_TO_LEAVE), 500);
    } else if (std::strcmp(_sceneId, "arc_training") == 0) {
        scriptTrainingHall(story, campaign);
    }

    // E. The other transporter rooms of the hub, each on its own.
    if (std::strcmp(_sceneId, "arc_vivarium_trans") == 0 && !_load) {
        addTransporter(core::vector3df(0, 32, 128), 1);
        if (object::TransferDoor* exit = exitDoor(object("transporter")))
            exit->setFader(2);
    }
    if (std::strcmp(_sceneId, "arc_suraja") == 0) {
        if (!_load) {
            addTransporter(core::vector3df(-192, 32, 0), 0);
            _aimgr->setAlarm(-1);
        }
        // The prisoner's clothes, once worn here, are his.
        if (_inv->getOutfit() == OF_PRISONER && !_pmgr->getOutfit(OF_PRISONER))
            _pmgr->addOutfit(OF_PRISONER);
    }
}

void S_Map::scriptTrainingHall(Quest* story, Quest* campaign)
{
    if (!_load)
        showNodes(this, {"blueBB", "blueLed"}, false);

    object::TransferDoor* bed = exitDoor(object("transbed0", true));
    const bool training = campaign->status >= QUEST_TRAINING_FIRST;
    if (training && bed) {
        bed->setSceneId(trainingFirstMap(campaign->status - QUEST_TRAINING_FIRST).c_str());
        bed->setTarget("mstart");
    }

    // The training flow: a chosen training waits on the bed until it is
    // run; a failed run gives the choice up. The result of an earlier run
    // (a load puts one back) does not keep a new choice off the bed.
    if (!training) {
        if (campaign->var[2] == TRAINING_WAITING) {
            campaign->var[2] = TRAINING_NONE;
            reloadDialog();
        }
    } else if (campaign->var[2] == TRAINING_FAILED) {
        campaign->status = 0;
    } else if (campaign->var[2] != TRAINING_WAITING) {
        campaign->var[2] = TRAINING_WAITING;
        reloadDialog();
    }

    if (bed) {
        bed->setFader(3);
        bed->setMessage(localText(_zarvel, LIE_DOWN));
        bed->setActive(story->status == 3 || campaign->var[2] == TRAINING_WAITING);
    }

    if (object("arcademode0")->getTrigger())
        _game->setArcadeMode(false);
    if (object("arcademode1")->getTrigger()) {
        _game->setArcadeMode(true);
        _game->getSceneHandler()->clearNPCState();
        _pmgr->clearReg();
        _inv->getPointerToItemVector()->clear();
    }

    if (story->status > 7) {
        Object* receptionist = object("receptionist", true);
        if (receptionist && takeRead(receptionist, 2))
            _game->setMenu("training");
    }

    if (story->status == 3 || story->status == 4 || campaign->var[2] > 0) {
        if (object::Door* d = door(object("door_b")))
            d->setLocked(false, "null");
        if (!_b0) {
            if (object::SoundEmitter* unlock = sound("unlockSound"))
                unlock->play();
            showNodes(this, {"blueBB", "blueLed"}, true);
            showNodes(this, {"redBB", "redLed"}, false);
            _b0 = true;
        }
    }

    if (story->status > 4) {
        if (object::TransferDoor* toSchool = exitDoor(object("tdoor_toschool")))
            toSchool->setLocked(false, "null");
    }
    if (story->status >= 4)
        teacherFacesHero();
}

void S_Map::addTeacher()
{
    auto* teacher = new object::Follower(_zarvel);
    teacher->setModel("order_teacher");
    teacher->load(_player->getNode()->getPosition() + core::vector3df(0, 2, 0), 0);
    teacher->setDist(TEACHER_DIST);
    _aimgr->addRoutine(teacher, RT_FOLLOWER, 0);
    _object.push_back(teacher);
}

// While a stand's words are read, the teacher who leads the tour presents
// it: his following rests, he steps to the recruit's side where the camera
// behind the recruit sees him, and faces the recruit; once the words are
// read he follows again. _b1: he presents; _f1, _f2: where from.
void S_Map::teacherPresents(bool talking)
{
    object::Follower* teacher = nullptr;
    for (Object* o : _object)
        if ((teacher = dynamic_cast<object::Follower*>(o)) != nullptr)
            break;
    if (!teacher || !teacher->getNode() || !_player->getNode())
        return;
    Routine* routine = _aimgr->getPointerToRoutine(teacher->getRoutineId());
    if (!routine)
        return;
    if (!talking) {
        if (_b1)
            routine->type = RT_FOLLOWER;
        _b1 = false;
        return;
    }
    const core::vector3df hero = _player->getNode()->getPosition();
    if (!_b1) {
        _b1 = true;
        routine->type = RT_HUMAN;
        // Toward the stand as the camera looks, and across.
        core::vector3df ahead = _player->getCameraNode()
                                    ? hero - _player->getCameraNode()->getAbsolutePosition()
                                    : core::vector3df(0, 0, 1);
        ahead.Y = 0;
        if (ahead.getLength() == 0)
            ahead = core::vector3df(0, 0, 1);
        ahead.normalize();
        const core::vector3df across(ahead.Z, 0, -ahead.X);
        core::vector3df spot = hero;
        for (const float side : {PRESENT_SIDE, -PRESENT_SIDE}) {
            spot = floorSpotToward(hero, hero + across * side + ahead * PRESENT_AHEAD,
                                   TEACHER_DIST / 2);
            if (spot.getDistanceFrom(hero) >= PRESENT_MIN_ROOM)
                break;
        }
        _f1 = spot.X;
        _f2 = spot.Z;
    }
    const core::vector3df spot(_f1, teacher->getNode()->getPosition().Y, _f2);
    if (teacher->moveTo(spot, PRESENT_PACE))
        teacher->faceNode(_player->getNode());
}

// One step of the map's "teacher" towards the hero, when the map holds him.
void S_Map::teacherFacesHero()
{
    if (auto* teacher = dynamic_cast<object::NPC*>(object("teacher", true)))
        teacher->faceNode(_player->getNode());
}
