// The camp's guards from the game's own entity file: the watchman with his
// back to the landing ground, the patrol on its loop, and the alarm that a
// guard on alert raises.
#include "scene/s_map.h"

#include "ai/aimanager.h"
#include "ai/object_human.h"
#include "core/game.h"
#include "core/progressmanager.h"
#include "core/zarvel.h"
#include "objects/object_spawner.h"
#include "player/player.h"
#include "player/weapon.h"
#include "scene/path.h"
#include "support/harness.h"

#include <gtest/gtest.h>

using namespace irr;
using testing_support::putHeroInLevel;
using testing_support::TempDirTest;
using testing_support::TestApp;

// Loads the camp level once per test and leaves its map and AI manager in `map` and `ai`. Time
// then moves only when a test calls `frame()`, so each test decides how long the guards have to
// act.
class CampGuards : public testing_support::LoadedGameTest {
protected:
    CampGuards() : LoadedGameTest(-5) {}

    void SetUp() override
    {
        LoadedGameTest::SetUp();
        // A fatal assertion in the base set-up only returns from that function, so without this
        // check the lines below would run on a game that failed to load.
        if (HasFatalFailure())
            return;
        ProgressManager* pmgr = app->getGame()->getProgressManager();
        pmgr->addQuest(50);
        // The level's console output is captured and dropped. Captures cannot nest, so each one
        // must be closed before `frame()` opens its own.
        testing::internal::CaptureStdout();
        map = static_cast<S_Map*>(putHeroInLevel(app.zarvel(), "sur_a_camp"));
        testing::internal::GetCapturedStdout();
        ai = app->getGame()->getAIManager();
    }

    // Gives null both for an unknown name and for an object that is not a human, so callers assert
    // on the result before using it.
    object::Human* guard(const char* name)
    {
        return dynamic_cast<object::Human*>(map->object(name, true));
    }

    // One step of 20 ms: the clock moves first, then the objects, the AI and the map's script run
    // in that order, so the script sees what the AI decided in the same step.
    void frame()
    {
        app.pass(20);
        testing::internal::CaptureStdout();
        for (Object* o : *map->getObject())
            o->draw();
        ai->draw();
        map->script();
        testing::internal::GetCapturedStdout();
    }

    S_Map* map = nullptr;
    AIManager* ai = nullptr;
};

TEST_F(CampGuards, TheCampHoldsAHostileWatchmanAndAPatrolOnItsLoop)
{
    object::Human* watchman = guard("guard0");
    object::Human* patrol = guard("guard1");
    ASSERT_NE(watchman, nullptr);
    ASSERT_NE(patrol, nullptr);
    ASSERT_NE(watchman->getNode(), nullptr);
    ASSERT_NE(watchman->getWeapon(), nullptr);
    EXPECT_EQ(watchman->getWeapon()->getAttribute("cadence"), 500);
    // The two guards, then the reinforcements' pool.
    ASSERT_EQ(ai->getRoutineCount(), 5);
    // Routines 0 and 1 belong to the watchman and the patrol; the other three of the five match
    // the spawner's three humans checked below.
    EXPECT_EQ(ai->getRoutine(0).type, RT_STAND);
    EXPECT_EQ(ai->getRoutine(0).behavior, BH_HOSTILE);
    EXPECT_EQ(ai->getRoutine(1).type, RT_FOLLOWPATH);
    ASSERT_NE(ai->getPath(), nullptr);
    EXPECT_EQ(ai->getPath()->getSize(), 4);
    // The watchman looks north, away from where the hero lands.
    EXPECT_EQ(watchman->getNode()->getRotation().Y, 0);
    auto* reinforcements = dynamic_cast<object::Spawner*>(map->object("reinforcement", true));
    ASSERT_NE(reinforcements, nullptr);
    EXPECT_FALSE(reinforcements->getActive()) << "waits for the alarm";
    EXPECT_EQ(reinforcements->getHumans().size(), 3u);
}

TEST_F(CampGuards, TheHeroAtTheLandingGroundIsNotSeenAndThePatrolWalks)
{
    object::Human* patrol = guard("guard1");
    ASSERT_NE(patrol, nullptr);
    const core::vector3df start = patrol->getNode()->getPosition();
    // 100 steps of 20 ms make two seconds. The distance checked afterwards is a straight line from
    // the start, not the length walked.
    for (int k = 0; k < 100; ++k)
        frame();
    EXPECT_EQ(ai->getRoutine(0).state, AS_NORMAL);
    EXPECT_EQ(ai->getRoutine(1).state, AS_NORMAL);
    EXPECT_GT(patrol->getNode()->getPosition().getDistanceFrom(start), 50)
        << "y " << patrol->getNode()->getPosition().Y << " status " << patrol->getStatus() << " junction " << ai->getRoutine(1).junction
        << " wait " << ai->getRoutine(1).wait << " ai " << patrol->getAi();
    EXPECT_LE(ai->getAlarm(), 0);
}

TEST_F(CampGuards, AGuardWhoSeesTheHeroRaisesTheAlarm)
{
    object::Human* watchman = guard("guard0");
    ASSERT_NE(watchman, nullptr);
    scene::ISceneNode* hero = app->getGame()->getPlayer()->getNode();
    // In front of the watchman, in the open.
    hero->setPosition(watchman->getNode()->getPosition() + core::vector3df(0, 0, 30));
    for (int k = 0; k < 5; ++k)
        frame();
    EXPECT_EQ(ai->getRoutine(0).state, AS_ALERT);
    EXPECT_GT(ai->getAlarm(), 0);

    // The reinforcements come out after their delay.
    auto* reinforcements = dynamic_cast<object::Spawner*>(map->object("reinforcement", true));
    ASSERT_NE(reinforcements, nullptr);
    // Waits at most 400 steps, or eight seconds, and stops at the first release, hence exactly 1
    // below.
    for (int k = 0; k < 400 && reinforcements->getIterator() == 0; ++k)
        frame();
    EXPECT_EQ(reinforcements->getIterator(), 1);
    EXPECT_TRUE(reinforcements->getHumans()[0]->getActive());
}
