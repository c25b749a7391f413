// The scene handler: the scene class chosen by name, the names it keeps,
// the master random values and the play timer.
#include "cinematics/cutscenes.h"
#include "cinematics/s_1101end.h"
#include "cinematics/s_12_legion.h"
#include "cinematics/s_50_arrival.h"
#include "cinematics/s_50_caught.h"
#include "cinematics/s_50_leaving.h"
#include "cinematics/s_50_lyria01.h"
#include "cinematics/s_50_major.h"
#include "cinematics/s_50_prison.h"
#include "cinematics/s_50_vision.h"
#include "cinematics/s_building_legionintro.h"
#include "cinematics/s_demoend.h"
#include "cinematics/s_demointro.h"
#include "cinematics/s_haosintroduction.h"
#include "cinematics/s_intro0.h"
#include "cinematics/s_intro1.h"
#include "cinematics/s_intro2.h"
#include "cinematics/s_l01fight1_end.h"
#include "cinematics/s_l01fight1_start.h"
#include "cinematics/s_lyria01encounter.h"
#include "cinematics/s_start.h"
#include "cinematics/s_stifencounter.h"
#include "cinematics/s_testcn0.h"
#include "cinematics/s_testcn1.h"
#include "cinematics/s_testcn2.h"
#include "cinematics/s_testcn3.h"
#include "cinematics/s_towerunitproblem.h"
#include "core/libs.h"
#include "core/zarvel.h"
#include "scene/s_map.h"
#include "scene/scenehandler.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>

using testing_support::logLines;
using testing_support::TempDirTest;
using testing_support::TestApp;

namespace {

// Matches whole lines exactly, so a log line that merely contains the text is not counted. The
// tests below rely on this to tell one call from two.
long count(const std::vector<std::string>& lines, const std::string& line)
{
    return std::count(lines.begin(), lines.end(), line);
}

} // namespace

// Runs a handler of its own on top of a started application. Each test drives it directly through
// setScene, deleteScene and draw, while the application supplies the game data, the log and the
// clock.
class SceneHandlerTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        installGameData();
        // A failed start leaves SetUp here, so the test body is skipped and handler stays null.
        // TearDown still runs, and its reset of a null pointer does nothing.
        ASSERT_EQ(app.startUp(), -1);
        // No splash or menu frame runs in the passes below.
        app->setState(ZS_COUNT);
        handler = std::make_unique<SceneHandler>(&app.zarvel());
    }

    void TearDown() override
    {
        // The handler goes first, while the application it was given a pointer to still lives and
        // the test directory has not yet been torn down. Its destructor deletes the current scene
        // and writes to the log.
        handler.reset();
        TempDirTest::TearDown();
    }

    // One frame of `ms` milliseconds drawn by the handler.
    void frame(unsigned ms)
    {
        // The clock has to move before the draw, because the handler takes the length of the frame
        // from it. Two frames of 16 and 20 ms therefore add 36 to the play time.
        app.pass(ms);
        handler->draw();
    }

    TestApp app;
    std::unique_ptr<SceneHandler> handler;
};

TEST_F(SceneHandlerTest, EachCutSceneNameGivesItsClassInItsMap)
{
    // A std::type_info cannot be copied into a table, so each row wraps it in a std::type_index.
    // The map column is the id the scene itself reports, which differs from the name it was chosen
    // by: "start" plays in "arc_intro".
    const struct {
        const char* name;
        std::type_index type;
        const char* map;
    } cases[] = {
        {"start", typeid(S_Start), "arc_intro"},
        {"demointro", typeid(S_DemoIntro), "arc_intro"},
        {"demoend", typeid(S_DemoEnd), "arc_intro"},
        {"intro", typeid(S_Intro0), "arc_intro"},
        {"intro1", typeid(S_Intro1), "arc_classrooms"},
        {"intro2", typeid(S_Intro2), "arc_lockerroom"},
        {"testcn0", typeid(S_TestCn0), "tra_test0"},
        {"testcn1", typeid(S_TestCn1), "tra_test1"},
        {"testcn2", typeid(S_TestCn2), "tra_test3"},
        {"testcn3", typeid(S_TestCn3), "tra_test3"},
        {"1101end", typeid(S_1101End), "tei_higgate_h1"},
        {"building_legionintro", typeid(S_Building_LegionIntro), "les_building_boss_cin"},
        {"lyria01encounter", typeid(S_Lyria01Encounter), "les_forest"},
        {"stifencounter", typeid(S_StifEncounter), "les_building"},
        {"towerunitproblem", typeid(S_TowerUnitProblem), "les_building_entrance"},
        {"l01fight1_start", typeid(S_L01Fight1_Start), "les_village_fight"},
        {"l01fight1_end", typeid(S_L01Fight1_End), "les_village_fight"},
        {"haosintroduction", typeid(S_HaosIntroduction), "hao_roads"},
        {"50_arrival", typeid(S_50_Arrival), "sur_a_camp"},
        {"50_lyria01", typeid(S_50_Lyria01), "sur_a_base_outside"},
        {"50_caught", typeid(S_50_Caught), "sur_a_base_stocks"},
        {"50_prison", typeid(S_50_Prison), "sur_a_base_se_prison"},
        {"50_major", typeid(S_50_Major), "sur_a_base_n"},
        {"50_vision", typeid(S_50_Vision), "sur_a_base_se_prison_cell2"},
        {"50_leaving", typeid(S_50_Leaving), "sur_a_camp"},
        {"12_legion", typeid(S_12_Legion), "tei_thecube_temple"},
    };
    // A cut-scene added to the program's table without a row here makes the two sizes differ, so
    // the list cannot silently fall behind.
    EXPECT_EQ(std::size(cases), cutSceneCount()) << "every cut-scene of the table";
    for (const auto& c : cases) {
        handler->setScene(c.name);
        Scene* scene = handler->getScene();
        ASSERT_NE(scene, nullptr) << c.name;
        // typeid on the dereferenced pointer gives the object's dynamic class, and the comparison
        // is exact: a class derived from the expected one would fail.
        EXPECT_EQ(std::type_index(typeid(*scene)), c.type) << c.name;
        auto* cut = dynamic_cast<S_Cinematic*>(scene);
        ASSERT_NE(cut, nullptr) << c.name;
        EXPECT_STREQ(cut->getSceneId(), c.map) << c.name;
        // The handler keeps the name it was asked for, not the map's id. The "demoend" row expects
        // "demoend" here and "arc_intro" from the scene just above.
        EXPECT_STREQ(handler->getSceneId(), c.name);
        handler->deleteScene();
        EXPECT_EQ(handler->getScene(), nullptr);
    }
}

TEST_F(SceneHandlerTest, AnyOtherNameIsAMapLevelOfThatName)
{
    // 49 characters is the longest name that comes back whole. It takes part in the loop uncut and
    // serves again below as the expected result of a longer one.
    const std::string longest(49, 'm');
    // These names are near misses of the table: other letter case, a known name with more behind
    // it, a trailing space, and the empty name. Each must give a map level, which shows that the
    // match is exact and case-sensitive.
    for (const std::string& name :
         {std::string("arc_home"), std::string("Intro"), std::string("START"),
          std::string("12_legion_extra"), std::string("intro "), std::string(""), longest}) {
        handler->setScene(name.c_str());
        Scene* scene = handler->getScene();
        ASSERT_NE(scene, nullptr) << name;
        EXPECT_EQ(std::type_index(typeid(*scene)), std::type_index(typeid(S_Map))) << name;
        EXPECT_STREQ(static_cast<S_Map*>(scene)->getSceneId(), name.c_str());
        EXPECT_EQ(handler->getSceneId(), name);
        handler->deleteScene();
    }

    // Longer names are cut to what the scene's name field holds.
    handler->setScene((longest + "xyz").c_str());
    // The 52 characters passed in lose their last three, "xyz". The handler's copy and the map's
    // own id must be cut at the same place, or the two would name different levels.
    EXPECT_EQ(handler->getSceneId(), longest);
    EXPECT_STREQ(static_cast<S_Map*>(handler->getScene())->getSceneId(), longest.c_str());
}

TEST_F(SceneHandlerTest, KeepsThePreviousSceneName)
{
    // Before the first change both names are the text "null", not a null pointer, so they can be
    // compared as strings. That text also becomes the previous name after the first setScene.
    EXPECT_STREQ(handler->getSceneId(), "null");
    EXPECT_STREQ(handler->getLastSceneId(), "null");
    handler->setScene("arc_home");
    EXPECT_STREQ(handler->getSceneId(), "arc_home");
    EXPECT_STREQ(handler->getLastSceneId(), "null");
    handler->deleteScene();
    handler->setScene("intro");
    // deleteScene came in between and did not clear the stored name, so "arc_home" moves into the
    // previous-name slot at this change.
    EXPECT_STREQ(handler->getSceneId(), "intro");
    EXPECT_STREQ(handler->getLastSceneId(), "arc_home");
    EXPECT_EQ(count(logLines(), "SceneHandler::setScene()"), 2);
}

TEST_F(SceneHandlerTest, DeletingTheSceneLogsEvenWithoutOne)
{
    // With no scene set, the call still writes its own line but no destructor runs. The second
    // half repeats it with a scene, and the two counts then stand at 2 and 1.
    handler->deleteScene();
    EXPECT_EQ(count(logLines(), "Deleting scene"), 1);
    EXPECT_EQ(count(logLines(), "Scene destructor"), 0);

    handler->setScene("arc_home");
    handler->deleteScene();
    EXPECT_EQ(count(logLines(), "Deleting scene"), 2);
    EXPECT_EQ(count(logLines(), "Scene destructor"), 1);
}

TEST_F(SceneHandlerTest, ASceneLeftOverFromTheLastChangeIsDeletedNotLost)
{
    handler->setScene("arc_home");
    // No deleteScene precedes this second change. setScene has to delete "arc_home" itself, which
    // shows as one destructor line in the log, or the old scene would leak.
    handler->setScene("arc_garden");
    EXPECT_EQ(count(logLines(), "Scene destructor"), 1);
    EXPECT_STREQ(static_cast<S_Map*>(handler->getScene())->getSceneId(), "arc_garden");

    // The handler's end deletes the current one.
    handler.reset();
    EXPECT_EQ(count(logLines(), "SceneHandler destructor"), 1);
    EXPECT_EQ(count(logLines(), "Scene destructor"), 2);
}

TEST_F(SceneHandlerTest, MasterRandomValuesStayInTheirRangeAndRefuseOthers)
{
    // The starting values are random, so just their range of 0 to 9 can be checked. Ids outside 0
    // to 2 answer -1, which no stored value can equal.
    for (int id = 0; id < 3; ++id) {
        EXPECT_GE(handler->getMasterRandom(id), 0);
        EXPECT_LE(handler->getMasterRandom(id), 9);
    }
    for (int id : {-1, 3, 100})
        EXPECT_EQ(handler->getMasterRandom(id), -1) << id;

    handler->setMasterRandom(0, 0);
    handler->setMasterRandom(1, 9);
    handler->setMasterRandom(2, 4);
    // From here on each call must be ignored: 10 and -1 lie just outside the range of values, 3
    // and -1 just outside the ids. Slot 1 therefore still holds the 9 set before.
    handler->setMasterRandom(1, 10);
    handler->setMasterRandom(1, -1);
    handler->setMasterRandom(3, 5);
    handler->setMasterRandom(-1, 5);
    EXPECT_EQ(handler->getMasterRandom(0), 0);
    EXPECT_EQ(handler->getMasterRandom(1), 9);
    EXPECT_EQ(handler->getMasterRandom(2), 4);
}

TEST_F(SceneHandlerTest, MasterRandomValuesAreDrawnAnewOnlyAtASceneChangePastTheirTime)
{
    // Past the longest change time, the next change draws the three values
    // and the next change time, in that order.
    frame(300001);
    // Seeding, drawing and seeding again lets the test foresee what the handler will draw. The
    // order of the calls matters: three values from 0 to 9, then one change time from 60000 to
    // 300000 ms.
    std::srand(7);
    int values[3];
    for (int& v : values)
        v = random(0, 9);
    const int changeTime = random(60000, 300000);
    std::srand(7);
    handler->setScene("arc_home");
    for (int id = 0; id < 3; ++id)
        EXPECT_EQ(handler->getMasterRandom(id), values[id]) << id;

    // Drawing time alone changes nothing; a change exactly at the time
    // keeps the values.
    handler->setMasterRandom(0, 1);
    handler->setMasterRandom(1, 2);
    handler->setMasterRandom(2, 3);
    handler->deleteScene();
    // The wait is counted from the change that drew it, and the comparison is strict: at exactly
    // changeTime the next setScene still keeps 1, 2 and 3.
    frame(static_cast<unsigned>(changeTime));
    EXPECT_EQ(handler->getMasterRandom(0), 1);
    handler->setScene("arc_home");
    EXPECT_EQ(handler->getMasterRandom(0), 1);
    EXPECT_EQ(handler->getMasterRandom(1), 2);
    EXPECT_EQ(handler->getMasterRandom(2), 3);

    // One millisecond more draws them at the next change.
    handler->deleteScene();
    // The count went on through the change that drew nothing, so this single millisecond brings it
    // to changeTime + 1. The new seed makes the coming values predictable again.
    frame(1);
    std::srand(11);
    for (int& v : values)
        v = random(0, 9);
    std::srand(11);
    handler->setScene("arc_home");
    for (int id = 0; id < 3; ++id)
        EXPECT_EQ(handler->getMasterRandom(id), values[id]) << id;
}

TEST_F(SceneHandlerTest, ThePlayTimerCountsDrawnFramesAndWrapsPastTwentyMinutes)
{
    EXPECT_FLOAT_EQ(handler->getPlayTime(), 0);
    frame(16);
    frame(20);
    EXPECT_FLOAT_EQ(handler->getPlayTime(), 36);

    // 1199980 + 20 gives 1200000, which stays. The next 20 ms pass the limit and the timer goes to
    // 0.
    handler->setPlayTime(1200000 - 20);
    frame(20);
    EXPECT_FLOAT_EQ(handler->getPlayTime(), 1200000) << "exactly on the limit stays";
    frame(20);
    EXPECT_FLOAT_EQ(handler->getPlayTime(), 0);

    // 1199990 + 20 is 1200010, and the result is 0 rather than 10: the part beyond the limit is
    // dropped, not carried over.
    handler->setPlayTime(1200000 - 10);
    frame(20);
    EXPECT_FLOAT_EQ(handler->getPlayTime(), 0);
}

TEST_F(SceneHandlerTest, TheCharacterMemoryStartsOnAndCanBeSwitched)
{
    EXPECT_TRUE(handler->getNPCStateActive());
    handler->setNPCStateActive(false);
    EXPECT_FALSE(handler->getNPCStateActive());
}
