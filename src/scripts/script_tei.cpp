// Teira, the frozen mountain realm of the first missions. Every frame of
// every "tei_" scene: the companions who follow the hero from scene to
// scene, their deaths, the snow that falls round him (or hangs still while
// he stops time), the cold, the kill counters, the missions' ends; then
// the one block of the scene.
#include "scripts/script_tei.h"

#include "ai/aimanager.h"
#include "ai/object_follower.h"
#include "core/libs.h"
#include "core/progressmanager.h"
#include "core/quest.h"
#include "core/game.h"
#include "core/zarvel.h"
#include "objects/object.h"
#include "player/inventory.h"
#include "player/player.h"
#include "scene/scenehandler.h"

#include <cstring>
#include <initializer_list>

using namespace irr;

namespace {

// The scenes' blocks by exact scene id, in the order they are looked for.
struct Block {
    const char* scene;
    void (S_Map::*run)();
};
const Block BLOCKS[] = {
    {"tei_higgate", &S_Map::sceneBlock<tei::Gate>},
    {"tei_higgate_h1", &S_Map::sceneBlock<tei::CoupleHouse>},
    {"tei_higgate_h2", &S_Map::sceneBlock<tei::PostHouse>},
    {"tei_higgate_h3", &S_Map::sceneBlock<tei::CollectorHouse>},
    {"tei_higcliff", &S_Map::sceneBlock<tei::Cliff>},
    {"tei_higwst", &S_Map::sceneBlock<tei::WestQuarter>},
    {"tei_higwst_h2", &S_Map::sceneBlock<tei::TransporterCellar>},
    {"tei_higwst_h2_sg", &S_Map::sceneBlock<tei::TransporterCellar>},
    {"tei_higwst_sikar_1st", &S_Map::sceneBlock<tei::RaskFloor>},
    {"tei_higwst_sikar_ss", &S_Map::sceneBlock<tei::SikarCellar>},
    {"tei_hunterh", &S_Map::sceneBlock<tei::HunterHouse>},
    {"tei_higmrkt", &S_Map::sceneBlock<tei::Market>},
    {"tei_higmrkt_h1", &S_Map::sceneBlock<tei::PainterHouse>},
    {"tei_higmrkt_machinery", &S_Map::sceneBlock<tei::MachineRoom>},
    {"tei_higmrkt_h2_room4", &S_Map::sceneBlock<tei::RoomFour>},
    {"tei_higmrkt_h2_room4_ca", &S_Map::sceneBlock<tei::RoomFour>},
    {"tei_higriver", &S_Map::sceneBlock<tei::River>},
    {"tei_higcavern", &S_Map::sceneBlock<tei::Cavern>},
    {"tei_plain_corrupted", &S_Map::sceneBlock<tei::CorruptedPlain>},
    {"tei_lootercamp_leftcorridor", &S_Map::sceneBlock<tei::LeftCorridor>},
    {"tei_lootercamp_rightcorridor", &S_Map::sceneBlock<tei::RightCorridor>},
    {"tei_lootercamp_cells_al", &S_Map::sceneBlock<tei::Cells>},
    {"tei_lootercamp_cell_e", &S_Map::sceneBlock<tei::GirlsCell>},
    {"tei_thecube_west", &S_Map::sceneBlock<tei::CubeWest>},
    {"tei_thecube_maze", &S_Map::sceneBlock<tei::Maze>},
    {"tei_thecube_pit", &S_Map::sceneBlock<tei::Pit>},
    {"tei_thecube_holes", &S_Map::sceneBlock<tei::Holes>},
    {"tei_thecube_emptiness", &S_Map::sceneBlock<tei::Emptiness>},
};

// The cold takes a hit point each time this long passes (ms)...
const float COLD_PERIOD = 15000.0f;
// ...but never the last ones.
const int COLD_FLOOR = 10;

// The companions keep this far from the hero; the boy stays further back
// while the girl walks with him too.
const float COMPANION_DIST = 48.0f;
const float BOY_BEHIND_GIRL_DIST = 96.0f;

bool oneOf(const char* id, std::initializer_list<const char*> ids)
{
    for (const char* other : ids)
        if (std::strcmp(id, other) == 0)
            return true;
    return false;
}

} // namespace

namespace tei {

Flakes blackFlakes(const char* name)
{
    return {name,
            "black.jpg",
            irr::core::aabbox3df(-384, -1, -384, 384, 1, 384),
            irr::core::vector3df(0, -0.1f, 0),
            200,
            400,
            irr::video::SColor(0xFFFFFFFF),
            500,
            3000,
            5,
            0.75f,
            2.5f};
}

void addFlakes(scene::ISceneManager* smgr, video::IVideoDriver* driver,
               std::vector<scene::ISceneNode*>& nodes, const Flakes& flakes)
{
    scene::IParticleSystemSceneNode* system = smgr->addParticleSystemSceneNode(
        true, nullptr, -1, core::vector3df(0, 0, 0), core::vector3df(0, 0, 0),
        core::vector3df(1, 1, 1));
    if (!system)
        return;
    system->setName(flakes.name);
    system->setMaterialType(video::EMT_SOLID);
    system->setMaterialFlag(video::EMF_LIGHTING, false);
    if (flakes.texture)
        system->setMaterialTexture(0, driver->getTexture(flakes.texture));
    scene::IParticleEmitter* emitter = system->createBoxEmitter(
        flakes.box, flakes.direction, flakes.minPerSecond, flakes.maxPerSecond, flakes.colour,
        flakes.colour, flakes.minLife, flakes.maxLife, flakes.spread,
        core::dimension2df(flakes.minSize, flakes.minSize),
        core::dimension2df(flakes.maxSize, flakes.maxSize));
    system->setEmitter(emitter);
    emitter->drop();
    nodes.push_back(system);
}

void setStalkersFast(bool)
{
    // The stalkers join the cube's maze with the creatures.
}

} // namespace tei

namespace realm {
struct Teira;
}

template <>
void S_Map::realmScript<realm::Teira>()
{
    const float dt = _zarvel->getDeltaTime();
    Quest* campaign = _pmgr->getQuest(QUEST_CAMPAIGN, false);
    // A quest that does not exist is read through the manager's spare
    // record, which the next miss resets: each is read where it is used.
    auto status = [this](int id) { return _pmgr->getQuest(id, false)->status; };

    // 1. The companions, made again on the first frame of every scene
    // while their quests say they follow.
    const bool girlFollows = campaign->status == tei::MISSION_GIRL &&
                             status(tei::MISSION_GIRL) == 4 &&
                             !oneOf(_sceneId, {"tei_higwst_sikar_1st", "tei_higwst_sikar"});
    if (!_load) {
        auto companion = [this](const char* name, const char* model, const char* texture,
                                float dist) {
            auto* follower = new object::Follower(_zarvel);
            follower->setName(name);
            follower->setModel(model);
            follower->setTexture(texture);
            follower->load(_player->getNode()->getPosition() + core::vector3df(0, 2, 0), 0);
            follower->setDist(dist);
            _aimgr->addRoutine(follower, RT_FOLLOWER, 0);
            _object.push_back(follower);
        };
        if (girlFollows && std::strcmp(_sceneId, "tei_higwst_h2") != 0)
            companion("surajagirl", "template_mod1", "template_tex12", COMPANION_DIST);
        if (status(tei::QUEST_BOY) == 2 && std::strcmp(_sceneId, "tei_higgate_h1") != 0)
            companion("littleboy", "template_mod4", "template_tex01",
                      girlFollows ? BOY_BEHIND_GIRL_DIST : COMPANION_DIST);
    }

    // 2. Their deaths.
    if (status(tei::QUEST_BOY) == 2 && object("littleboy")->getKilled())
        _pmgr->getQuest(tei::QUEST_BOY, false)->status = 6;
    if (status(tei::MISSION_GIRL) == 4 && object("surajagirl")->getKilled())
        _pmgr->getQuest(tei::MISSION_GIRL, false)->status = 3;
    if (campaign->status == tei::MISSION_GIRL && object("tei_surajagirl_bl")->getKilled())
        _pmgr->getQuest(tei::MISSION_GIRL, false)->status = 3;

    // 3. The sky's snow: the falling flakes round the hero, or the flakes
    // that hang still while time stands still.
    const core::vector3df hero = _player->getNode()->getPosition();
    if (_skybox && _node.size() >= 2) {
        if (_inv->getUsedPower() == PWR_STOPTIME) {
            _node[0]->setVisible(false);
            _node[1]->setVisible(true);
            _node[1]->setPosition(hero);
        } else {
            _node[0]->setVisible(true);
            _node[0]->setPosition(hero + core::vector3df(0, 256, 0));
            _node[1]->setVisible(false);
        }
    }

    // 4. The cold, out of doors and without warm clothes.
    const int outfit = _inv->getOutfit();
    if (_skybox && outfit != OF_WARM && outfit != OF_SNOWMAN) {
        SceneHandler* handler = _game->getSceneHandler();
        handler->setColdTimer(handler->getColdTimer() + dt);
        if (handler->getColdTimer() > COLD_PERIOD) {
            if (_player->getHp() > COLD_FLOOR)
                _player->remHp(1, false, true);
            handler->setColdTimer(0);
        }
    }

    // 5. The kill counters: each corpse counts once, then stops drawing.
    for (Object* o : _object) {
        if (!o->getKilled() || !o->getActive())
            continue;
        const char* name = o->getName();
        if (std::strstr(name, "iargnp")) {
            Quest* parasites = _pmgr->getQuest(tei::QUEST_PARASITES, false);
            parasites->status = 2;
            parasites->var[0] += 1;
            parasites->var[1] += 1;
            o->setActive(false);
        } else if (std::strcmp(name, "tei_inflooter") == 0) {
            _pmgr->getQuest(tei::QUEST_LOOTER, false)->status = 4;
            o->setActive(false);
        }
    }

    // 6. The missions' ends; the HUD announces them.
    if (campaign->status == tei::MISSION_PASS && _inv->getItem("orderpass"))
        _pmgr->getQuest(tei::MISSION_PASS, false)->end = true;
    if (campaign->status == tei::MISSION_GIRL &&
        (status(tei::MISSION_GIRL) == 3 || status(tei::MISSION_GIRL) == 5))
        _pmgr->getQuest(tei::MISSION_GIRL, false)->end = true;

    for (const Block& block : BLOCKS) {
        if (std::strcmp(_sceneId, block.scene) == 0) {
            (this->*block.run)();
            break;
        }
    }
}
