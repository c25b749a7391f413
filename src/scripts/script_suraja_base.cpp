// The Suraja base of mission 50: the alarm that answers noise in every room,
// the breach walls, the capture in the stocks and the cell, the keycards,
// the fight with the Major, the laboratory's distortion field and LED
// puzzle, and the explosion that destroys the base's transporter. The
// Suraja realm script runs this step in every "sur_a_base_" scene.
#include "scene/s_map.h"

#include "ai/aimanager.h"
#include "ai/object_human.h"
#include "ai/object_npc.h"
#include "core/game.h"
#include "core/item.h"
#include "core/langtext.h"
#include "core/libs.h"
#include "core/progressmanager.h"
#include "core/quest.h"
#include "core/zarvel.h"
#include "hud/hudmanager.h"
#include "objects/object.h"
#include "objects/object_pickup_item.h"
#include "objects/object_soundemitter.h"
#include "objects/object_transferdoor.h"
#include "player/inventory.h"
#include "player/player.h"
#include "player/weapon.h"
#include "scripts/suraja_base.h"

#include <cmath>
#include <cstring>

using namespace irr;

namespace {

const int MISSION = 50;

// The alarm: how long after the last of a run of noises it goes off, and
// how long it then runs (ms).
const float NOISE_DELAY = 2000.0f;
const float ALARM_TIME = 45000.0f;

// The vision's flash outside the base.
const float VISION_FLASH_TIME = 250.0f;
const float VISION_FOV = 0.8975979f; // PI / 3.5

// The stocks: the capture's blows and the button's re-arm (ms).
const float CAUGHT_TOUCH_TIME = 250.0f;
const float CAUGHT_TIME = 1000.0f;
const float BUTTON_REARM_TIME = 500.0f;
const int EXPLOSIVE_REFILL = 9;

// The cell: how long the hero waits before Lyria comes (ms outside dialogs).
const float CELL_WAIT = 30000.0f;

// The Major's fight.
const int MAJOR_HP = 200;
const float MAJOR_MUSIC_FADE = 5000.0f;

// A keycard lies this far above the body it falls from.
const float KEYCARD_RAISE = 8.0f;

// The south-east wing's late reinforcements (ms).
const float REINFORCEMENT_DELAY = 5000.0f;

// The laboratory's distortion field: its full charge (ms) and how much
// faster it drains than it charges.
const float DISTORTION_FULL = 20000.0f;
const float DISTORTION_DRAIN = 4.0f;
const float PUZZLE_FAIL_TIME = 1000.0f;
const float FINAL_BIP_TIME = 500.0f;
const float UNLOCK_TIME = 1000.0f;

// The transporter room's explosion: where the charge must reach, and the
// three blasts of the destruction (ms).
const core::vector3df TRANSPORTER_CORE(0, 16, 288);
const float BLAST_1 = 500.0f;
const float BLAST_2 = 1200.0f;
const float BLAST_3 = 2500.0f;

const LangText GO_THROUGH = {L"Go through", L"Passer"};

// The laboratory's two panels (left, right) of three buttons each.
const char* const LED[2][3] = {{"ledLA", "ledLB", "ledLC"}, {"ledRA", "ledRB", "ledRC"}};
const char* const GLOW[2][3] = {{"bbLA", "bbLB", "bbLC"}, {"bbRA", "bbRB", "bbRC"}};
const char* const BUTTON[2][3] = {{"triggerLA", "triggerLB", "triggerLC"},
                                  {"triggerRA", "triggerRB", "triggerRC"}};
const char* const BIP[2] = {"bipL", "bipR"};
const char* const LAMP[2] = {"bbLT", "bbRT"};

const u32 LIT_GREEN = 0xFF00FF00;
const u32 LAMP_RED = 0xFFFF0000;
const u32 LED_YELLOW = 0xFFF8CD40;

object::TransferDoor* transferDoor(Object* o)
{
    return dynamic_cast<object::TransferDoor*>(o);
}

bool beaten(object::NPC* npc)
{
    return npc->getKilled() || npc->getStunned();
}

void setLit(scene::ISceneNode* led, bool lit)
{
    if (led)
        led->setMaterialFlag(video::EMF_LIGHTING, !lit);
}

void setColour(scene::ISceneNode* node, u32 colour)
{
    if (auto* bb = dynamic_cast<scene::IBillboardSceneNode*>(node))
        bb->setColor(video::SColor(colour));
}

void setTexture(scene::ISceneNode* node, video::ITexture* texture)
{
    if (node)
        node->setMaterialTexture(0, texture);
}

void show(scene::ISceneNode* node, bool visible)
{
    if (node)
        node->setVisible(visible);
}

} // namespace

namespace suraja {

bool rightPress(int panel, int button, int pressesBefore)
{
    return pressesBefore == COMBINATION[panel][button];
}

} // namespace suraja

template <>
void S_Map::realmScript<realm::SurajaBase>()
{
    const float dt = _zarvel->getDeltaTime();
    Quest* mission = _pmgr->getQuest(MISSION, false);
    HUDManager* hud = _game->getHUD();

    // Every room of the base: the alarm system and the escape music.
    if (!_load) {
        if (_aimgr->getAlarm() < 0)
            _aimgr->setAlarm(0);
        if (_inv->getOutfit() == OF_PRISONER && !std::strstr(_sceneId, "sur_a_base_se_prison") &&
            std::strcmp(_sceneId, "sur_a_base_outside") != 0 && mission->status == 2)
            _game->setMusic("escape.wav", 0.7f);
    }

    // Noise: an unsuppressed shot of the hero, a guard's shot, an
    // explosion. The alarm goes off once the noises have stopped for a
    // while (_f0: time since the last one, 0 for none pending).
    bool noise = false;
    if (_player->shot()) {
        Weapon* weapon = _inv->getActiveWeapon();
        if (weapon && weapon->getAttribute("suppressor") == 0)
            noise = true;
    }
    if (_aimgr->getShots())
        noise = true;
    const core::vector3df blast = getExplosionPosition();
    if (std::fabs(blast.X) > 0.000001f || std::fabs(blast.Y + 10000) > 0.000001f ||
        std::fabs(blast.Z) > 0.000001f)
        noise = true;
    if (noise)
        _f0 = 1;
    if (noise || _f0 != 0) {
        _f0 += dt;
        if (_f0 >= NOISE_DELAY) {
            _aimgr->setAlarm(ALARM_TIME);
            _f0 = 0;
        }
    }
    if (object("alarmSound", true)) {
        if (object::SoundEmitter* siren = sound("alarmSound")) {
            if (_aimgr->getAlarm() != 0)
                siren->play();
            else
                siren->stop();
        }
    }

    // Outside the base: the breach in the prison's wall, the hole through
    // the fence, and the vision's flash (_f1: 0 normal, else time in the
    // flash).
    if (std::strcmp(_sceneId, "sur_a_base_outside") == 0) {
        Object* wall = object("dWall0", true);
        if (wall && wall->getKilled())
            mission->var[0] = 1;
        if (Object* hole = object("thole", true))
            hole->setMessage(localText(_zarvel, GO_THROUGH));
        if (object::TransferDoor* toVision = transferDoor(object("sur_a_tdToVision_bl", true)))
            toVision->setFader(0);

        bool flash = false;
        if (object("visionTransition")->getTrigger()) {
            _f1 = 1;
            flash = true;
        } else if (_f1 == 0) {
            if (object::SoundEmitter* white = sound("whiteSound"))
                white->stop();
            setAmbientLight(video::SColor(0x00080809));
            hud->setFilterLevel(0);
        } else {
            flash = true;
        }
        if (flash) {
            _f1 += dt;
            if (scene::ICameraSceneNode* camera = _smgr->getActiveCamera())
                camera->setFOV(VISION_FOV);
            if (object::SoundEmitter* white = sound("whiteSound"))
                white->play();
            setAmbientLight(video::SColor(0x00060404));
            hud->setFilterLevel(4);
            if (_f1 > VISION_FLASH_TIME)
                _f1 = 0;
        }
    }

    // The prison block: the same breach from inside.
    if (std::strcmp(_sceneId, "sur_a_base_se_prison") == 0) {
        Object* wall = object("dWall0", true);
        if (wall && wall->getKilled())
            mission->var[0] = 1;
    }

    if (std::strcmp(_sceneId, "sur_a_base_entrance") == 0) {
        if (Object* hole = object("thole", true))
            hole->setMessage(localText(_zarvel, GO_THROUGH));
    }

    // The dormitories: the adjudant carries keycard B unless the Major took
    // it from the hero (_b0: dropped this visit).
    if (std::strcmp(_sceneId, "sur_a_base_se_dormitories") == 0) {
        auto* adjudant = dynamic_cast<object::NPC*>(object("sur_a_adjudant_bl", true));
        if (adjudant && beaten(adjudant) && !_inv->getItem(suraja::KEYCARD_B) &&
            mission->var[2] == 0 && !_b0) {
            dropKeycard(suraja::KEYCARD_B,
                        adjudant->getNode()->getAbsolutePosition() +
                            core::vector3df(0, KEYCARD_RAISE, 0));
            _b0 = true;
        }
    }

    // The stocks: the switch of the north door, the explosives, and the
    // capture (_f1 its clock, _b0 the second blow heard; _f2 the button's
    // re-arm clock).
    if (std::strcmp(_sceneId, "sur_a_base_stocks") == 0) {
        if (!_load)
            if (auto* major = dynamic_cast<object::NPC*>(object("sur_a_major_bl", true)))
                major->setDodge(4);

        object::TransferDoor* toNorth = transferDoor(object("doorToNW"));
        const bool open = mission->var[1] != 0;
        if (toNorth)
            toNorth->setLocked(!open, "null");
        show(node("greenBB"), open);
        show(node("redBB"), !open);

        Object* button = object("pushButtonTrigger");
        if (button->getTrigger()) {
            _game->playClick(1);
            mission->var[1] = mission->var[1] == 0 ? 1 : 0;
            _f2 = 1;
        }
        if (object("explosiveTrigger")->getTrigger()) {
            _game->playClick(0);
            _inv->setEquipmentAmount(EQP_EXPLOSIVE, EXPLOSIVE_REFILL);
        }

        if (object("caughtTrigger")->getTrigger()) {
            _aimgr->setAlarm(0);
            if (object::SoundEmitter* punch = sound("punch1"))
                punch->play();
            _player->setActive(false);
            hud->setFaderColor(video::SColor(0x00000000));
            hud->fadeOut(0, false);
            _f1 = 1;
        }
        if (_f1 != 0) {
            _f1 += dt;
            if (_f1 > CAUGHT_TOUCH_TIME && !_b0) {
                if (object::SoundEmitter* touched = sound("player_touched"))
                    touched->play();
                _b0 = true;
            }
            if (_f1 > CAUGHT_TIME)
                _game->setDestination("50_caught", "null", 0);
        }

        if (_f2 == 0) {
            button->setActive(_player->getNode()->getPosition().Z >= 0);
        } else {
            _f2 += dt;
            if (_f2 > BUTTON_REARM_TIME) {
                if (object::SoundEmitter* lever = sound("leverSound"))
                    lever->play();
                button->setActive(true);
                button->respawn();
                button->resetTrigger();
                _f2 = 0;
            }
        }
    }

    // The cell: Lyria comes after the hero has waited long enough (_f1,
    // time in the cell outside dialogs).
    if (std::strcmp(_sceneId, "sur_a_base_se_prison_cell2") == 0 && !_player->getCinematicMode()) {
        hud->setFilterLevel(2);
        if (_player->getGState() != STA_C_INDIALOG)
            _f1 += dt;
        if (_f1 > CELL_WAIT)
            _game->setDestination("50_prison", "null", 1);
    }

    // The north: the Major's fight, the keycards he drops, the laboratory's
    // door (_f1 the fight music's fade, _b0 and _b1 the keycards dropped
    // this visit).
    if (std::strcmp(_sceneId, "sur_a_base_n") == 0) {
        if (!_load) {
            _game->setSpeed(1.0f);
            hud->setFilterLevel(0);
        }
        auto* major = dynamic_cast<object::NPC*>(object("sur_a_major_bl", true));
        if (major) {
            if (mission->status == 2) {
                if (!_load) {
                    major->setMaxHp(MAJOR_HP);
                    major->setHp(MAJOR_HP);
                    if (auto* human = dynamic_cast<object::Human*>(major)) {
                        if (Weapon* weapon = human->getWeapon()) {
                            weapon->setAttribute("power", 25);
                            weapon->setAttribute("cadence", 750);
                            weapon->setAttribute("precision", 150);
                        }
                    }
                    major->setDodge(6);
                    _game->setMusic("vengeance.wav", 1.0f);
                    _f1 = MAJOR_MUSIC_FADE;
                    object("tdoor0")->setActive(false);
                }
                if (!beaten(major)) {
                    hud->setDrawBossHp("Major", major->getHp(), major->getMaxHp());
                } else {
                    mission->status = 3;
                    object("tdoor0")->setActive(true);
                }
            }
            if (beaten(major) && _f1 != 0) {
                _f1 -= dt;
                if (_f1 < 0)
                    _f1 = 0;
                if (_f1 > 0)
                    _game->setMusic("vengeance.wav", _f1 / MAJOR_MUSIC_FADE);
                else
                    _game->setMusic("none", 1.0f);
            }
        }
        if (mission->status == 3) {
            const core::vector3df drop =
                (major ? major->getNode()->getAbsolutePosition() : core::vector3df(896, 0, 0)) +
                core::vector3df(0, KEYCARD_RAISE, 0);
            if (!_inv->getItem(suraja::KEYCARD_A) && !_b0) {
                dropKeycard(suraja::KEYCARD_A, drop);
                _b0 = true;
            }
            if (!_inv->getItem(suraja::KEYCARD_B) && mission->var[2] != 0 && !_b1) {
                dropKeycard(suraja::KEYCARD_B, drop);
                _b1 = true;
            }
        }
        if (object::TransferDoor* toLab = transferDoor(object("doorToLab"))) {
            const bool both = _inv->getItem(suraja::KEYCARD_A) && _inv->getItem(suraja::KEYCARD_B);
            toLab->setLocked(!both, "null");
        }
    }

    // The south-east wing: a soldier kept back brings the reinforcements
    // (_f1 their clock, 0 once they came).
    if (std::strcmp(_sceneId, "sur_a_base_se") == 0) {
        if (!_load) {
            hud->setFilterLevel(0);
            _f1 = 1;
        }
        Object* soldier = object("soldier0", true);
        if (soldier && !soldier->getActive() && !soldier->getKilled() && _f1 != 0) {
            _f1 += dt;
            if (_f1 > REINFORCEMENT_DELAY) {
                _aimgr->setAlarm(ALARM_TIME);
                object("spawner0")->setActive(true);
                _f1 = 0;
            }
        }
    }

    if (std::strcmp(_sceneId, "sur_a_base_lab") == 0)
        scriptLaboratory(mission);

    // The transporter room: a charge at the transporter destroys it (_f1 the
    // destruction's clock, _i0 its step).
    if (std::strcmp(_sceneId, "sur_a_base_trans") == 0) {
        if (!_load)
            addTransporter(core::vector3df(0, 24, 288), 0);
        if (checkExplosion(TRANSPORTER_CORE)) {
            _f1 = 1;
            object("doorToLab")->setActive(false);
            hud->setFaderColor(video::SColor(0xFFE08F4D));
        }
        if (_f1 != 0) {
            _f1 += dt;
            object::SoundEmitter* boom = sound("expSound");
            if (_f1 > BLAST_1 && _i0 == 0) {
                hud->fadeIn(250, false);
                if (boom)
                    boom->play();
                _i0 = 1;
            }
            if (_f1 > BLAST_2 && _i0 == 1) {
                hud->fadeIn(250, false);
                if (boom) {
                    boom->setPitch(1.2f);
                    boom->play();
                }
                _i0 = 2;
            }
            if (_f1 > BLAST_3 && _i0 == 2) {
                if (boom) {
                    boom->setPitch(0.8f);
                    boom->play();
                }
                _game->setDestination("sur_a_base_trans_d", "fromDestruction", 3);
                mission->status = 4;
                _i0 = 3;
            }
        }
    }
}

void S_Map::dropKeycard(const char* id, core::vector3df position)
{
    // The card's message is its name in the inventory's table.
    Item named(id, L"", suraja::KEYCARD_ICON);
    _inv->setItemName(&named);
    auto* card = new object::PickUp_Item(_zarvel);
    card->setItem(id, L"", suraja::KEYCARD_ICON);
    card->load(position, suraja::KEYCARD_MODEL);
    card->setMessage(named.name.c_str());
    card->pop();
    _object.push_back(card);
}

// The laboratory: _f4 the distortion's charge; per panel (left, right) the
// presses _i0/_i1, the sequence still right _b0/_b1, solved _b2/_b3, the
// failure clock _f1/_f2; _f3 the unlock clock, _b4 the final bip played.
void S_Map::scriptLaboratory(Quest* mission)
{
    const float dt = _zarvel->getDeltaTime();
    HUDManager* hud = _game->getHUD();
    // The panels' colours: the driver's texture cache keeps them once
    // loaded, and the scene change clears it.
    video::ITexture* greenTex = _driver->getTexture("green.jpg");
    video::ITexture* yellowTex = _driver->getTexture("yellow.jpg");

    if (!_load) {
        setLit(node("ledFOn"), false);
        show(node("bbFOn"), false);
        for (const char* name : {"particle0", "particle1", "particle2", "particle3"})
            if (scene::ISceneNode* p = node(name))
                p->setMaterialType(video::EMT_SOLID);
    }

    // The field charges while the hero stands in it and drains four times
    // as fast.
    const bool inField = object("distorsion")->getTrigger();
    if (inField && _f4 < DISTORTION_FULL)
        _f4 += dt;
    else if (!inField && _f4 > 0)
        _f4 -= DISTORTION_DRAIN * dt;
    if (_f4 < 0)
        _f4 = 0;
    if (_f4 > DISTORTION_FULL)
        _f4 = DISTORTION_FULL;
    const float k = _f4 / DISTORTION_FULL;
    _game->setSpeed(1.0f - 0.5f * k);
    if (scene::ICameraSceneNode* camera = _smgr->getActiveCamera())
        camera->setFOV(core::PI / (2.5f - 1.25f * k));
    _driver->setFog(video::SColor(0x00000000), video::EFT_FOG_EXP, 0, 0, 0.0075f * k, true,
                    false);
    if (object::SoundEmitter* theme = sound("legionTheme"))
        theme->setVolume(0.25f * k);
    hud->setFilterLevel(k > 0.75f ? 3 : k > 0.5f ? 2 : k <= 0.25f ? 0 : 1);

    if (mission->var[3] != 0) {
        if (!_load) {
            for (int p = 0; p < 2; ++p) {
                for (int b = 0; b < 3; ++b) {
                    setColour(node(GLOW[p][b]), LIT_GREEN);
                    setLit(node(LED[p][b]), true);
                    setTexture(node(LED[p][b]), greenTex);
                    object(BUTTON[p][b])->setActive(false);
                }
                setColour(node(LAMP[p]), LIT_GREEN);
            }
        }
        if (_f3 != 0) {
            _f3 += dt;
            if (_f3 > FINAL_BIP_TIME && !_b4) {
                if (object::SoundEmitter* bip = sound("finalBip"))
                    bip->play();
                _b4 = true;
            }
            if (_f3 > UNLOCK_TIME) {
                if (object::SoundEmitter* unlock = sound("unlockSound"))
                    unlock->play();
                _f3 = 0;
            }
        }
        setLit(node("ledFOff"), false);
        show(node("bbFOff"), false);
        setLit(node("ledFOn"), true);
        show(node("bbFOn"), true);
        if (object::TransferDoor* toTrans = transferDoor(object("doorToTrans")))
            toTrans->setLocked(false, "null");
        return;
    }

    _f3 = 1;
    if (!_load) {
        for (int p = 0; p < 2; ++p)
            for (int b = 0; b < 3; ++b)
                show(node(GLOW[p][b]), false);
        _b0 = _b1 = true;
    }

    int* presses[2] = {&_i0, &_i1};
    bool* right[2] = {&_b0, &_b1};
    bool* solved[2] = {&_b2, &_b3};
    float* failure[2] = {&_f1, &_f2};
    for (int p = 0; p < 2; ++p) {
        for (int b = 0; b < 3; ++b) {
            Object* button = object(BUTTON[p][b]);
            if (!button->getTrigger())
                continue;
            if (!suraja::rightPress(p, b, *presses[p]))
                *right[p] = false;
            *presses[p] += 1;
            button->setActive(false);
            setLit(node(LED[p][b]), true);
            show(node(GLOW[p][b]), true);
            if (*presses[p] != 3) {
                if (object::SoundEmitter* bip = sound(BIP[p]))
                    bip->play();
            } else if (*right[p]) {
                _game->playClick(1);
            }
        }

        if (*presses[p] != 3 || *solved[p])
            continue;
        if (*right[p]) {
            setColour(node(LAMP[p]), LIT_GREEN);
            for (int b = 0; b < 3; ++b) {
                setColour(node(GLOW[p][b]), LIT_GREEN);
                setTexture(node(LED[p][b]), greenTex);
            }
            *solved[p] = true;
            continue;
        }
        if (*failure[p] == 0)
            if (object::SoundEmitter* buzz = sound("buzz"))
                buzz->play();
        *failure[p] += dt;
        if (*failure[p] > PUZZLE_FAIL_TIME) {
            setColour(node(LAMP[p]), LAMP_RED);
            for (int b = 0; b < 3; ++b) {
                scene::ISceneNode* glow = node(GLOW[p][b]);
                show(glow, false);
                setColour(glow, LED_YELLOW);
                setLit(node(LED[p][b]), false);
                setTexture(node(LED[p][b]), yellowTex);
                Object* button = object(BUTTON[p][b]);
                button->setActive(true);
                button->resetTrigger();
            }
            *presses[p] = 0;
            *failure[p] = 0;
            *right[p] = true;
            // A reset throws the other panel back when it holds its three
            // presses, solved or not.
            const int other = 1 - p;
            if (*presses[other] == 3) {
                *right[other] = false;
                *solved[other] = false;
            }
        }
    }
    if (_b2 && _b3)
        mission->var[3] = 1;
}
