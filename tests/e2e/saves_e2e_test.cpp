// Saves met through the real program loop with only a player's input: a
// damaged save chosen in the main menu's load window, and a new game over a
// slot that holds saves. A damaged save is refused in the menu with its
// message and the file is kept; the new game erases the slot's saves, so
// the game-over screen has nothing of the old game to load.
#include "core/game.h"
#include "core/progressmanager.h"
#include "core/savesystem.h"
#include "core/zarvel.h"
#include "menus/gameover.h"
#include "menus/mainmenu.h"
#include "menus/menu.h"
#include "player/player.h"
#include "scene/scenehandler.h"
#include "support/harness.h"
#include "support/menu_places.h"
#include "support/opening_run.h"
#include "support/saved_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>

using namespace irr;
using namespace menu_places;
using testing_support::fileExists;
using testing_support::logLines;
using testing_support::OpeningRun;
using testing_support::readFile;
using testing_support::TempDirTest;
using testing_support::TestApp;
using testing_support::writeFile;

namespace {

const int OLD_SCORE = 777;

std::string soundSave(const char* scene)
{
    auto record = testing_support::soundRecord(scene);
    record->score = OLD_SCORE;
    return testing_support::recordBytes(*record);
}

std::string withScene(const char* scene)
{
    return testing_support::withSceneId(soundSave("test_box"), scene);
}

struct DamagedSave {
    const char* name;
    std::function<std::string()> bytes;
};

void PrintTo(const DamagedSave& d, std::ostream* os)
{
    *os << d.name;
}

} // namespace

class SavesE2E : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        installGameData();
        writeFile("zarvel.cfg", "resolution = 1024x768\n");
    }

    Game* game() { return app->getGame(); }
    MainMenu* menu() { return app->getMainMenu(); }

    TestApp app;
    OpeningRun run{app};
};

class DamagedSaveE2E : public SavesE2E, public ::testing::WithParamInterface<DamagedSave> {};

TEST_P(DamagedSaveE2E, IsRefusedInTheMenuAndKeptAndANewGameOnAnotherSlotPlays)
{
    const std::string bytes = GetParam().bytes();
    writeFile("save0", bytes);
    ASSERT_NO_FATAL_FAILURE(run.splashToTitle());
    ASSERT_NO_FATAL_FAILURE(run.chooseLanguage(LN_ENGLISH));
    run.click(START);
    run.click(LOAD_GAME);
    ASSERT_EQ(menu()->getState(), MMS_LOAD);
    run.click(SLOT[0]);

    EXPECT_EQ(app->getState(), ZS_MENU) << "no game starts from it";
    ASSERT_EQ(menu()->getState(), MMS_MESSAGE);
    EXPECT_EQ(menu()->getMessage(), &SAVE_TEXT_DAMAGED);
    int refusals = 0;
    for (const std::string& line : logLines()) {
        if (line.rfind("ERROR : save0 : ", 0) == 0)
            ++refusals;
        else
            EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
        for (const char c : line)
            ASSERT_TRUE(c >= 0x20 && c < 0x7F) << "raw bytes in the log: " << line;
    }
    EXPECT_EQ(refusals, 1);

    // Back to the load window, and a new game on the next slot instead.
    run.click(MESSAGE_BACK);
    ASSERT_EQ(menu()->getState(), MMS_LOAD);
    run.click(START);
    run.click(NEW_GAME);
    run.click(SLOT[1]);
    ASSERT_EQ(app->getState(), ZS_GAME);
    for (int i = 0; i < 300 && std::strcmp(game()->getSceneHandler()->getSceneId(), "sur_sghouse_day") != 0;
         ++i)
        run.frame();
    EXPECT_STREQ(game()->getSceneHandler()->getSceneId(), "sur_sghouse_day");
    run.frames(100);
    EXPECT_TRUE(app->getRun());
    EXPECT_NE(game()->getProgressManager()->getScore(), OLD_SCORE);
    EXPECT_EQ(readFile("save0"), bytes) << "the damaged file is as it was";
}

INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedSaveE2E,
    ::testing::Values(DamagedSave{"CutInHalf", [] { return soundSave("test_box").substr(0, SAVED_GAME_SIZE / 2); }},
                      DamagedSave{"Empty", [] { return std::string(); }},
                      DamagedSave{"ZeroFilled", [] { return std::string(SAVED_GAME_SIZE, '\0'); }},
                      DamagedSave{"RandomBytes", [] { return testing_support::randomRecordBytes(12345); }},
                      DamagedSave{"SceneNull", [] { return withScene("null"); }},
                      DamagedSave{"UnknownLevel", [] { return withScene("lp1"); }},
                      DamagedSave{"APath", [] { return withScene("../../scripts/maps/test_box"); }}),
    [](const ::testing::TestParamInfo<DamagedSave>& info) { return std::string(info.param.name); });

TEST_F(SavesE2E, ANewGameOverAUsedSlotErasesItsSavesAndTheGameOverHasNothingOldToLoad)
{
    writeFile("save0", soundSave("arc_home"));
    writeFile("asave0", soundSave("arc_home"));
    ASSERT_NO_FATAL_FAILURE(run.splashToTitle());
    ASSERT_NO_FATAL_FAILURE(run.chooseLanguage(LN_FRENCH));
    run.click(START);
    run.click(NEW_GAME);
    run.click(SLOT[0]);
    ASSERT_EQ(menu()->getState(), MMS_NEWGAME_AREYOUSURE);
    run.click(CONFIRM_YES);
    ASSERT_EQ(app->getState(), ZS_GAME);
    EXPECT_FALSE(fileExists("save0"));
    EXPECT_FALSE(fileExists("asave0"));

    for (int i = 0; i < 300 && std::strcmp(game()->getSceneHandler()->getSceneId(), "sur_sghouse_day") != 0;
         ++i)
        run.frame();
    ASSERT_STREQ(game()->getSceneHandler()->getSceneId(), "sur_sghouse_day");
    run.frames(60);

    // The hero dies before any save of the new game: "Load game" is greyed
    // on every row it can stand on, and a click there loads nothing.
    game()->getPlayer()->remHp(10000, false, true);
    for (int i = 0; i < 300 && game()->getState() != GS_GAMEOVER; ++i)
        run.frame();
    ASSERT_EQ(game()->getState(), GS_GAMEOVER);
    run.frames(2);
    for (const core::position2di at : {GAMEOVER_ROW3[1], GAMEOVER_ROW2[0]}) {
        run.click(at);
        EXPECT_STREQ(game()->getSceneId(), "null") << "no trip to the old game";
        EXPECT_EQ(game()->getGameOver()->getState(), GOS_BOX);
    }
    EXPECT_NE(game()->getProgressManager()->getScore(), OLD_SCORE);
    EXPECT_TRUE(app->getRun());
}
