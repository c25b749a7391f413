// XE-89, the realm of mission 30: an empty laboratory of simulation rooms.
// An invisible guide greets the hero in the men's toilets and leads him room
// by room to the pass of the first simulation room; the lights of two rooms
// flicker; a closet holds a radar for a hero who has none; the dormitory
// door's lamps show whether it is open; and a wraith shows itself twice, in
// the women's toilets and, on the way back, in the hall. The guide's
// progress is quest 30's first variable.
#include "scene/s_map.h"

#include "ai/object_npc.h"
#include "core/game.h"
#include "core/langtext.h"
#include "core/libs.h"
#include "core/progressmanager.h"
#include "core/quest.h"
#include "core/zarvel.h"
#include "creatures/object_spirit.h"
#include "hud/dialog.h"
#include "objects/object.h"
#include "objects/object_soundemitter.h"
#include "objects/object_transferdoor.h"
#include "player/inventory.h"
#include "player/player.h"

#include <algorithm>
#include <cstring>
#include <vector>

using namespace irr;

namespace {

const int MISSION = 30;

// Quest 30's variables.
enum XE8_VAR {
    XV_STEP = 0,     // the guide's step, 0 to 7
    XV_CLOSET = 1,   // 1 the closet is open, 2 its radar taken
    XV_APPEARED = 2, // 1 once the wraith showed itself in the women's toilets
    XV_DORMS = 3,    // 1 the dormitory door is open
    XV_GREETED = 4,  // 1 once the guide's greeting is over
};

// The guide's steps: the room each is taken in.
enum XE8_STEP {
    XS_TOILETS = 0,
    XS_HALL,
    XS_ACCESS,
    XS_OBSERVATION,
    XS_PASS,
    XS_FLICKER,
    XS_APPARITION,
    XS_DONE,
};

// The flickering light: dark for 50 to 2500 ms, then a flash of 250 ms that
// rises for 100, stays for 50 and falls for 100.
const int DARK_MIN = 50;
const int DARK_MAX = 2500;
const float FLASH_RISE = 100.0f;
const float FLASH_FULL = 150.0f;
const float FLASH_FALL = 100.0f;
const float FLASH_TIME = 250.0f;
const int FLASH_LEVELS = 8;
const float OBSERVATION_FOG = 0.003f;

// The guide's paths and paces.
const std::vector<core::vector3df> TOILETS_PATH = {{-144, 0, 0}, {0, 0, 0}, {0, 0, 96}};
const std::vector<core::vector3df> HALL_PATH = {{64, 0, -96}, {64, 0, -288}};
const std::vector<core::vector3df> ACCESS_PATH = {{0, -8, 0}, {224, 0, 0}};
const std::vector<core::vector3df> OBSERVATION_PATH = {
    {448, 128, 0}, {448, 128, 208}, {0, 256, 208}, {0, 256, 704}, {-672, 256, 704}};
const int SLOW = 50;
const int PACE = 75;

// A line of the guide in a window of its clock (ms); a window without a
// text sets the message empty.
struct GuideLine {
    float until;
    LangText text;
};
const LangText SILENCE;
const GuideLine GREETING[] = {
    {5000, SILENCE},
    {7000, {L"Hey... You...", L"H\u00e9... Toi..."}},
    {10000, {L"Follow me...", L"Suis moi..."}},
};
const float GREETING_LATE = 14000.0f;
const GuideLine RADAR_HINTS[] = {
    {2000, {L"Take a look... At your radar...", L"Regarde... Sur le radar..."}},
    {5000, {L"Let's go...", L"Allons-y..."}},
};
const GuideLine BLIND_HINTS[] = {
    {3000, SILENCE},
    {6000, {L"... ?", L"... ?"}},
    {9000, {L"Oh, you can't see me...", L"Oh, tu ne me vois pas..."}},
    {12000, SILENCE},
    {14000, {L"Find... A detection device...", L"Trouve... Un appareil de d\u00e9tection..."}},
};

// The dormitory door's lamps, and the part of the hall the terminal is
// used from.
const char* const GREEN_LAMP = "xe8_greenLamp";
const char* const RED_LAMP = "xe8_redLamp";
const core::vector3df GREEN_LAMP_AT(-314, 68, 364);
const core::vector3df RED_LAMP_AT(-314, 68, 356);
const f32 COUNTER_X = 208.0f;

// Where the wraith waits in the women's toilets, and where the camera has
// to look from for it to show itself.
const core::vector3df WRAITH_AT(0, 0, -104);
const f32 PEEK_X = -176.0f;
const f32 PEEK_Y = 112.0f;

const int CLOSET_RADAR_PAGE = 4;

object::Spirit* spirit(Object* o)
{
    return dynamic_cast<object::Spirit*>(o);
}

// The line of `lines` whose window holds `clock`: set and shown, or set
// empty; false past the last window.
template <std::size_t N>
bool speak(Zarvel* zarvel, Object* guide, const GuideLine (&lines)[N], float clock)
{
    for (const GuideLine& line : lines) {
        if (clock >= line.until)
            continue;
        if (line.text.en) {
            guide->setMessage(localText(zarvel, line.text));
            guide->drawMessage();
        } else {
            guide->setMessage(L"");
        }
        return true;
    }
    return false;
}

} // namespace

namespace realm {
struct Xe8;
}

template <>
void S_Map::realmScript<realm::Xe8>()
{
    const float dt = _zarvel->getDeltaTime();
    Quest* campaign = _pmgr->getQuest(QUEST_CAMPAIGN, false);
    Quest* mission = _pmgr->getQuest(MISSION, false);
    auto& var = mission->var;
    const bool first = !_load;

    // 1. The mission ends once its goal is reached.
    if (campaign->status == MISSION && mission->status == 1)
        mission->end = true;

    // 2. The transporter back to the Order.
    if (first && std::strcmp(_sceneId, "xe8_sroom3_in") == 0)
        addTransporter(core::vector3df(0, 32, 0), 0);

    // 3. The flickering light (_f0: ms to the next flash, then minus the
    // flash's age; _b0: its sound started).
    const bool observation = std::strcmp(_sceneId, "xe8_obsaccess") == 0;
    if ((std::strcmp(_sceneId, "xe8_toilets_m") == 0 && var[XV_STEP] <= XS_PASS) ||
        (observation && var[XV_STEP] == XS_FLICKER)) {
        if (first) {
            _f0 = static_cast<float>(random(DARK_MIN, DARK_MAX));
            _b0 = false;
        }
        _f0 -= dt;
        object::SoundEmitter* buzz = sound("lightsound");
        if (_f0 >= 0) {
            setAmbientLight(video::SColor(0x00000000));
            if (observation)
                _driver->setFog(video::SColor(0x00000000), video::EFT_FOG_EXP, 0, 0,
                                OBSERVATION_FOG, true, false);
            if (buzz)
                buzz->stop();
            _b0 = false;
        } else {
            const float t = -_f0;
            float f = t < FLASH_RISE   ? t / FLASH_RISE
                      : t < FLASH_FULL ? 1.0f
                                       : 1.0f - (t - FLASH_FULL) / FLASH_FALL;
            f = std::min(1.0f, std::max(0.0f, f));
            const u32 level = static_cast<u32>(f * FLASH_LEVELS);
            setAmbientLight(video::SColor(0, level, level, level));
            if (observation)
                _driver->setFog(video::SColor(0x00000000), video::EFT_FOG_EXP, 0, 0,
                                OBSERVATION_FOG * (1.0f - f), true, false);
            if (_f0 < -FLASH_TIME)
                _f0 = static_cast<float>(random(DARK_MIN, DARK_MAX));
            if (!_b0) {
                if (buzz)
                    buzz->play();
                _b0 = true;
            }
        }
    }

    // 4. The guide's greeting, then its hints until the hero looks at his
    // radar, where it leads him out (_f1: the radar hints' clock, _f2: the
    // greeting's, then the blind hints' clock).
    if (std::strcmp(_sceneId, "xe8_toilets_m") == 0 && var[XV_STEP] == XS_TOILETS) {
        Object* guide = object("spirit0");
        if (var[XV_GREETED] == 0) {
            _f2 += dt;
            if (!speak(_zarvel, guide, GREETING, _f2) && _f2 < GREETING_LATE) {
                guide->setMessage(L"");
                _f1 = 0;
                _f2 = 0;
                var[XV_GREETED] = 1;
            }
        }
        if (var[XV_GREETED] == 1 && _inv->getActiveEquipment() == EQP_RADAR) {
            _f1 += dt;
            if (!speak(_zarvel, guide, RADAR_HINTS, _f1)) {
                if (auto* npc = dynamic_cast<object::NPC*>(guide))
                    npc->drawAutoMessage("");
                object::Spirit* s = spirit(guide);
                if (s && s->followPath(TOILETS_PATH, SLOW)) {
                    s->setActive(false);
                    var[XV_STEP] = XS_HALL;
                }
            }
        }
        if (var[XV_GREETED] == 1 && _inv->getActiveEquipment() != EQP_RADAR) {
            _f2 += dt;
            speak(_zarvel, guide, BLIND_HINTS, _f2);
        }
    }

    // 5. The hall: the dormitory door's lamps (built in each visit's first
    // frame), the terminal behind the counter, the guide's way to the
    // simulation rooms, and the wraith on the way back (_b0: the door's
    // unlock sound played this visit).
    if (std::strcmp(_sceneId, "xe8_hall") == 0) {
        if (first) {
            const struct {
                const char* name;
                u32 colour;
                core::vector3df at;
            } lamps[] = {{GREEN_LAMP, 0xFF00FF00, GREEN_LAMP_AT}, {RED_LAMP, 0xFFFF0000, RED_LAMP_AT}};
            for (const auto& lamp : lamps) {
                scene::IBillboardSceneNode* bb = _smgr->addBillboardSceneNode(
                    nullptr, core::dimension2d<f32>(10, 10), core::vector3df(0, 0, 0), -1,
                    video::SColor(0xFFFFFFFF), video::SColor(0xFFFFFFFF));
                if (!bb)
                    continue;
                video::SMaterial& m = bb->getMaterial(0);
                m = video::SMaterial();
                m.MaterialType = video::EMT_TRANSPARENT_ALPHA_CHANNEL;
                m.Lighting = false;
                m.setTexture(0, _driver->getTexture("bbflash.png"));
                bb->setSize(core::dimension2d<f32>(20, 20));
                bb->setColor(video::SColor(lamp.colour));
                bb->setPosition(lamp.at);
                bb->setName(lamp.name);
                // The scene's node list keeps them for the visit.
                _node.push_back(bb);
            }
        }

        object("computer0")->setActive(_player->getNode()->getPosition().X >= COUNTER_X);

        auto* door = dynamic_cast<object::TransferDoor*>(object("dormitories_door"));
        scene::ISceneNode* green = node(GREEN_LAMP, true);
        scene::ISceneNode* red = node(RED_LAMP, true);
        const bool open = var[XV_DORMS] == 1;
        if (green)
            green->setVisible(open);
        if (red)
            red->setVisible(!open);
        if (door)
            door->setLocked(!open, "null");
        if (open && !_b0 && object("door_unlock", true)) {
            if (object::SoundEmitter* unlock = sound("door_unlock"))
                unlock->play();
            _b0 = true;
        }

        if (var[XV_STEP] == XS_HALL) {
            object::Spirit* s = spirit(object("spirit0"));
            if (s && s->followPath(HALL_PATH, PACE)) {
                s->setActive(false);
                var[XV_STEP] = XS_ACCESS;
            }
        }

        if (var[XV_STEP] == XS_APPARITION) {
            auto* w = dynamic_cast<object::NPC*>(object("wraith0"));
            scene::ISceneNode* body = w ? w->getNode() : nullptr;
            if (first && w) {
                w->setActive(false);
                if (body)
                    body->setVisible(false);
                w->removePlayerCollision();
            }
            if (body) {
                if (object("trigger_wOff")->getTrigger() && body->isVisible()) {
                    body->setVisible(false);
                    var[XV_STEP] = XS_DONE;
                }
                if (object("trigger_wOn")->getTrigger())
                    body->setVisible(true);
                if (body->isVisible()) {
                    w->animate(1, 1, 5, false);
                    w->faceNode(_player->getNode());
                }
            }
        }
    }

    // 6. The access to the simulation rooms.
    if (std::strcmp(_sceneId, "xe8_sraccess") == 0) {
        if (var[XV_STEP] == XS_ACCESS) {
            object::Spirit* s = spirit(object("spirit0"));
            if (s && s->followPath(ACCESS_PATH, PACE)) {
                s->setActive(false);
                var[XV_STEP] = XS_OBSERVATION;
            }
        }
        if (var[XV_STEP] == XS_FLICKER)
            var[XV_STEP] = XS_APPARITION;
    }

    // 7. The observation access, up to the first simulation room.
    if (observation && var[XV_STEP] == XS_OBSERVATION) {
        object::Spirit* s = spirit(object("spirit0"));
        if (s && s->followPath(OBSERVATION_PATH, PACE)) {
            s->setActive(false);
            var[XV_STEP] = XS_PASS;
        }
    }

    // 8. The first simulation room: its pass.
    if (std::strcmp(_sceneId, "xe8_sroom1") == 0 && var[XV_STEP] == XS_PASS &&
        object("xe8_pass_lv1_bl")->getKilled())
        var[XV_STEP] = XS_FLICKER;

    // 9. The third simulation room: the radar from the closet, put into a
    // slot in the selector.
    if (std::strcmp(_sceneId, "xe8_sroom3") == 0 && var[XV_CLOSET] == 1) {
        Dialog* closet = object("closet")->getDialog(false);
        if (closet->getPage(CLOSET_RADAR_PAGE)->read) {
            _pmgr->addEquipment(EQP_RADAR);
            var[XV_CLOSET] = 2;
            // The closet says it is empty from now on.
            reloadDialog();
            _game->setMenu("enp_selector");
        }
    }

    // 10. The women's toilets: the wraith shows itself to the hero who looks
    // over the stalls, once in a game.
    if (std::strcmp(_sceneId, "xe8_toilets_w") == 0 && var[XV_APPEARED] == 0) {
        auto* w = dynamic_cast<object::NPC*>(object("wraith0", true));
        if (w && w->getNode()) {
            if (first) {
                w->getNode()->setVisible(false);
                w->setActive(false);
                w->removePlayerCollision();
                w->removeSceneCollision();
            }
            const scene::ICameraSceneNode* camera = _smgr->getActiveCamera();
            const core::vector3df eye =
                camera ? camera->getAbsolutePosition() : core::vector3df(0, 0, 0);
            if (eye.X < PEEK_X && eye.Y > PEEK_Y && !w->getActive()) {
                w->getNode()->setVisible(true);
                w->setActive(true);
                w->getNode()->setPosition(WRAITH_AT);
                w->addPlayerCollision();
                w->addSceneCollision();
                if (!_node.empty() && _node.front())
                    _node.front()->setVisible(false);
                setAmbientLight(video::SColor(0x00000000));
                if (object::SoundEmitter* spark = sound("spark"))
                    spark->play();
                var[XV_APPEARED] = 1;
            }
        }
    }
}
