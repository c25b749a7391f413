// The Suraja realm: the house where a new game opens, the camp of mission
// 50 and the mission's end. The base's rooms follow with their own blocks.
#include "scene/s_map.h"

#include "ai/aimanager.h"
#include "ai/object_npc.h"
#include "core/game.h"
#include "core/langtext.h"
#include "core/libs.h"
#include "core/progressmanager.h"
#include "core/savesystem.h"
#include "core/zarvel.h"
#include "hud/dialog.h"
#include "hud/hudmanager.h"
#include "objects/object.h"
#include "objects/object_soundemitter.h"
#include "scene/scenehandler.h"
#include "player/player.h"
#include "scripts/suraja_base.h"

#include <cstring>

using namespace irr;

namespace {

const int SURAJA_MISSION = 50;

// How long the camp's alarm runs once a guard has seen the hero (ms).
const float CAMP_ALARM_TIME = 30000.0f;

// The messages of the Suraja realm, by key.
const LangText MOVE_HINT = {
    L"Use the forward, left, backward and right keys (W, A, S and D by "
    L"default) to move around, and the mouse to move the camera.",
    L"Utilisez les touches de d\u00e9placements (Z, Q, S et D par d\u00e9faut) "
    L"pour vous d\u00e9placer, et la souris pour d\u00e9placer la cam\u00e9ra."};
const LangText ACTION_HINT = {
    L"Use the action key to interact with the environment (left click by "
    L"default).",
    L"Vous pouvez interagir avec l'environnement en utilisant la touche "
    L"d'action (clic gauche par d\u00e9faut)."};
const LangText GO_TO_THE_IPF = {
    L"Go to the IPF to receive your instructions.",
    L"Rendez vous dans l'IPF pour recevoir vos instructions."};

} // namespace

namespace realm {
struct Suraja;
}
template <> void S_Map::realmScript<realm::SurajaBase>();

template <>
void S_Map::realmScript<realm::Suraja>()
{
    const float dt = _zarvel->getDeltaTime();
    Quest* campaign = _pmgr->getQuest(QUEST_CAMPAIGN, false);
    if (campaign->status == SURAJA_MISSION) {
        Quest* mission = _pmgr->getQuest(SURAJA_MISSION, false);
        if (mission->status == 4)
            mission->end = true;
    }

    // The opening house: _i0 0 the couch is out of reach, 1 the television
    // was used, 2 the hero sits; _f0 the hint clock (-1: hints over); _f1
    // the time seated.
    if (std::strcmp(_sceneId, "sur_sghouse_day") == 0) {
        if (!_load) {
            _i0 = 0;
            _f0 = 0;
            _f1 = 0;
            _player->setSurajaGuy(1);
        }

        const core::vector3df pos = _player->getNode()->getPosition();
        object("fridge")->setActive(pos.X >= 64);
        object("board")->setActive(pos.X >= 64);
        object("computer")->setActive(pos.Z > -32);
        object("couch")->setActive(_i0 == 1 && pos.X > 8 && pos.X < 40 && pos.Z > 104);

        // The glow comes on with the television, once; the seated hero
        // stays seated.
        if (object("tv")->getTrigger() && _i0 == 0) {
            _i0 = 1;
            scene::IVolumeLightSceneNode* glow = _smgr->addVolumeLightSceneNode(
                nullptr, -1, 16, 16, video::SColor(0x00FFFFFF), video::SColor(0x00000000));
            glow->setPosition(core::vector3df(22.5f, 44, 160));
            glow->setRotation(core::vector3df(270, 0, 0));
            glow->setScale(core::vector3df(23, 1, 18));
            video::ITexture* white = _driver->getTexture("white.jpg");
            for (u32 m = 0; m < glow->getMaterialCount(); ++m)
                glow->getMaterial(m).setTexture(0, white);
        }

        if (object("couch")->getTrigger())
            _i0 = 2;
        if (_i0 == 2) {
            _player->setGState(STA_C_PAUSE);
            _player->faceVector(core::vector3df(24, 0, 168));
            _player->animate(715, 718, 10, false);
            // He dozes off once the couch's words are read to their end: the
            // time seated counts only while they are not on screen.
            Dialog* words = object("couch")->getDialog(true);
            if (!words || !words->getActive())
                _f1 += dt;
            if (_f1 > 3000)
                _game->setDestination("intro", "null", 3);
        }

        if (_f0 != -1)
            _f0 += dt;
        if (std::strcmp(_game->getSceneId(), "null") == 0) {
            HUDManager* hud = _game->getHUD();
            if (_f0 > 2000 && _f0 < 5000)
                hud->drawMessage(localText(_zarvel, MOVE_HINT), 5000);
            if (_f0 > 12000 && _f0 < 15000)
                hud->drawMessage(localText(_zarvel, ACTION_HINT), 5000);
        } else if (_f0 != -1) {
            _game->getHUD()->drawMessage(L"", 1);
            _f0 = -1;
        }
    }

    // The camp: the ship's rotors turn when a cut-scene plays here or the
    // hero comes back from the base.
    if (std::strcmp(_sceneId, "sur_a_camp") == 0) {
        if (!_load) {
            const int status = _pmgr->getQuest(SURAJA_MISSION, false)->status;
            const bool cinematic = _player->getCinematicMode();
            if (cinematic || status == 4) {
                scene::ISceneNode* ship = node("oc1");
                scene::ISceneNode* helix = node("helix");
                scene::ISceneNode* helix2 = node("helix2");
                if (ship && helix && helix2) {
                    core::array<video::ITexture*> textures;
                    textures.push_back(_driver->getTexture("oc1_helix0.png"));
                    textures.push_back(_driver->getTexture("oc1_helix1.png"));
                    textures.push_back(_driver->getTexture("oc1_helix2.png"));
                    textures.push_back(_driver->getTexture("oc1_helix3.png"));
                    scene::ISceneNodeAnimator* spin =
                        _smgr->createTextureAnimator(textures, 30, true);
                    helix->addAnimator(spin);
                    helix2->addAnimator(spin);
                    spin->drop();
                    helix->setParent(ship);
                    helix->setPosition(core::vector3df(0, 14.5f, 0));
                    helix2->setParent(ship);
                    helix2->setPosition(core::vector3df(0, 6, -20.7f));
                    if (cinematic && status == 0)
                        ship->setRotation(core::vector3df(15, 90, 0));
                    else if (status == 4)
                        ship->setRotation(core::vector3df(15, 270, 0));
                }
            }
        }

        if (object("message0")->getTrigger())
            _game->getHUD()->drawMessage(localText(_zarvel, GO_TO_THE_IPF), 500);

        // A guard who has seen the hero sounds the base's alarm.
        if (_aimgr->getAlarm() <= 0) {
            for (int i = 0; i < _aimgr->getRoutineCount(); ++i) {
                const Routine* r = _aimgr->findRoutine(i);
                if (r && r->state == AS_ALERT && r->behavior == BH_HOSTILE && r->npc &&
                    r->npc->getActive() && !r->npc->getKilled() && !r->npc->getStunned()) {
                    _aimgr->setAlarm(CAMP_ALARM_TIME);
                    break;
                }
            }
        }

        // The camp's siren sounds while the base's alarm runs.
        if (object("alarmSound", true)) {
            if (object::SoundEmitter* siren = sound("alarmSound")) {
                if (_aimgr->getAlarm() > 0)
                    siren->play();
                else
                    siren->stop();
            }
        }
    }

    // The camp's interior: a clean slate for the next visit of the base.
    if (std::strcmp(_sceneId, "sur_a_camp_inside") == 0) {
        if (!_load) {
            _aimgr->setAlarm(-1);
            _pmgr->clearReg();
            _game->getSceneHandler()->clearNPCState();
        }
        // The save terminal: every reading of its page 2 saves once.
        Object* terminal = object("save0", true);
        if (terminal && terminal->getDialog(false)->getPage(2)->read) {
            _zarvel->getSaveSystem()->saveData(false);
            terminal->getDialog(false)->getPage(2)->read = false;
        }
    }

    // The base's rooms, each with its own block (scripts/script_suraja_base.cpp).
    if (std::strstr(_sceneId, "sur_a_base_"))
        realmScript<realm::SurajaBase>();
}
