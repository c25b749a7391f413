// Where the rest of the game meets the characters: the registry keeps a
// killed character gone, the battle dust counts characters' shots, the game
// frame runs the AI, and the doors of a map are registered with it.
#include "npc_fixture.h"

#include "core/progressmanager.h"
#include "objects/object_door.h"
#include "scene/scene.h"
#include "support/entity_reader.h"

#include <gtest/gtest.h>

using namespace irr;
using testing_support::NPCTest;
using testing_support::TestNPC;

class AIHooks : public NPCTest {};

TEST_F(AIHooks, ACharacterKilledBeforeIsHiddenAndOutOfPlay)
{
    ProgressManager* pm = game->getProgressManager();
    TestNPC* first = makeNPC(core::vector3df(0, 0, 0));
    pm->saveToReg(first, false);
    first->kill();
    pm->checkReg();

    TestNPC* again = makeNPC(core::vector3df(0, 0, 0));
    pm->saveToReg(again, false);
    EXPECT_FALSE(again->getNode()->isVisible());
    EXPECT_FALSE(again->getActive());
    EXPECT_TRUE(again->getKilled());
}

TEST_F(AIHooks, TheGameFrameRunsTheAIOutsideCinematicMode)
{
    TestNPC* npc = makeNPC(core::vector3df(0, 0, 0));
    ai->addRoutine(npc, RT_STAND, 0);
    ai->setAlarm(1000);
    app->setState(ZS_GAME);
    game->setState(GS_PLAY);
    player->setCinematicMode(true);
    app.pass(100);
    EXPECT_FLOAT_EQ(ai->getAlarm(), 1000) << "not in cinematic mode";
    player->setCinematicMode(false);
    app.pass(100);
    EXPECT_FLOAT_EQ(ai->getAlarm(), 900);
    EXPECT_EQ(npc->getRoutineId(), 0);
}

namespace {

// A scene of the room whose battle dust the test runs itself.
class DustScene : public Scene {
public:
    explicit DustScene(Zarvel* zarvel) : Scene(zarvel) {}
    void load() override
    {
        _mapName = "test_box.bsp";
        load_base();
    }
    void draw() override {}
    using Scene::_vLight;
    using Scene::battleDust;
};

} // namespace

TEST_F(AIHooks, ThreeShotsOfTheCharactersLeaveADustCloud)
{
    app->getConfig()->battledust = 1;
    app->getConfig()->battledustLimit = 0;
    DustScene dust(&app.zarvel());
    dust.load(); // the AI now works in this scene
    TestNPC* npc = makeNPC(core::vector3df(0, 0, 0));
    ai->addRoutine(npc, RT_STAND, 0);
    npc->_shot = true;
    for (int shots = 0; shots < 2; ++shots) {
        tick(16);
        dust.battleDust();
    }
    EXPECT_TRUE(dust._vLight.empty());
    tick(16);
    dust.battleDust();
    EXPECT_EQ(dust._vLight.size(), 1u);
    ai->setScene(scene);
}

class AIDoorReader : public testing_support::EntityReaderTest {};

TEST_F(AIDoorReader, EveryDoorOfTheMapIsRegisteredWithTheAIAndTheNextSceneForgetsIt)
{
    const std::vector<object::Door*> doors = load<object::Door>(
        brushEntity("func_door", "\"name\" \"d1\"\n") + brushEntity("func_door", "\"name\" \"d2\"\n"));
    ASSERT_EQ(doors.size(), 2u);
    AIManager* ai = app->getGame()->getAIManager();
    EXPECT_EQ(ai->getDoors(), doors);
    load<object::Door>("");
    EXPECT_TRUE(ai->getDoors().empty());
}
