// Crowded levels met through the game's own loading paths: a level with far
// more characters than OpenAL has sources for their sounds plays on, and a
// stop signal that comes while a huge level loads ends the load and the run
// as a normal stop, with the whole shutdown in the log.
#include "core/game.h"
#include "core/soundpool.h"
#include "core/zarvel.h"
#include "objects/object.h"
#include "scene/scene.h"
#include "scene/scenehandler.h"
#include "support/harness.h"
#include "support/opening_run.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using testing_support::logLines;
using testing_support::OpeningRun;
using testing_support::TempDirTest;
using testing_support::TestApp;

namespace {

// Both tests write their own map under this name, so SetUp leaves the game's file of that name out
// of its links.
const char* const LEVEL = "test_box";

} // namespace

// Each test runs in a directory of links to the game's data where one map is its own. The order is
// fixed: write the map, start a new game, send the hero to the level, shut down, then read the
// log.
class CrowdE2E : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // The game's data, with this test's own entity file for the level.
        const fs::path game(testing_support::gameDir());
        fs::create_symlink(game / "data.bin", "data.bin");
        fs::create_directory_symlink(game / "sounds", "sounds");
        // A real directory, not a link: the test's map is written into it, and through a link it
        // would land in the game's own data.
        fs::create_directories("scripts/maps");
        for (const auto& entry : fs::directory_iterator(game / "scripts"))
            if (entry.path().filename() != "maps")
                fs::create_directory_symlink(entry.path(), "scripts" / entry.path().filename());
        for (const auto& entry : fs::directory_iterator(game / "scripts" / "maps"))
            if (entry.path().filename() != std::string(LEVEL) + ".map")
                fs::create_symlink(entry.path(), "scripts/maps" / entry.path().filename());
        testing_support::writeFile("zarvel.cfg", "resolution = 1024x768\n");
    }

    // A failed assertion returns only from this helper, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    void startANewGame(OpeningRun& run)
    {
        ASSERT_NO_FATAL_FAILURE(run.splashToTitle());
        ASSERT_NO_FATAL_FAILURE(run.chooseLanguage(LN_ENGLISH));
        ASSERT_NO_FATAL_FAILURE(run.newGameOnFirstSlot());
    }

    int humansInTheScene()
    {
        int humans = 0;
        for (Object* o : *app->getGame()->getSceneHandler()->getScene()->getObject())
            humans += o->getType() == OT_HUMAN;
        return humans;
    }

    // Call it after shutDown(): the lines it wants in order are those of the shutdown.
    void expectACleanEnd()
    {
        const auto lines = logLines();
        EXPECT_TRUE(testing_support::inOrder(
            lines, {"Deleting splashscreen...", "Deleting mainmenu...", "Deleting game...",
                    "Deleting config...", "Dropping device...", "alutExit done.",
                    "Exited without errors."}))
            << lines.size() << " lines in the log";
        for (const std::string& line : lines) {
            EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
            // rfind from position 0 matches only at the start of a line, so the words may stand
            // further in.
            EXPECT_EQ(line.rfind("SoundPool :", 0), std::string::npos) << line;
        }
    }

    // gtest builds a new fixture for each test, and this member with it, before SetUp runs; its
    // constructor can't count on the files laid out there.
    TestApp app;
};

TEST_F(CrowdE2E, ALevelOfAHundredArmedGuardsPlaysOnWithTheirSounds)
{
    const int guards = 100; // 300 weapon sounds: more than OpenAL's 256 sources
    testing_support::writeFile(std::string("scripts/maps/") + LEVEL + ".map", testing_support::crowdedTestBox(guards));
    OpeningRun run(app);
    ASSERT_NO_FATAL_FAILURE(startANewGame(run));

    Game* game = app->getGame();
    game->setDestination(LEVEL, "start", 1);
    ASSERT_NO_FATAL_FAILURE(run.arriveIn(LEVEL, 300));
    EXPECT_EQ(humansInTheScene(), guards);
    // The loop leaves early if the game stops running, which the check after it then reports.
    for (int i = 0; i < 300 && app->getRun(); ++i)
        run.frame();
    EXPECT_TRUE(app->getRun());
    SoundPool* pool = app->getSoundPool();
    // Without a sound played the limit below would hold for nothing.
    EXPECT_GT(pool->peakLent(), 0);
    EXPECT_LE(pool->peakLent(), pool->sourceLimit());

    app.shutDown();
    expectACleanEnd();
}

TEST_F(CrowdE2E, AStopSignalDuringAHugeLevelsLoadEndsTheRunAsANormalStop)
{
    const int guards = 20000;
    testing_support::writeFile(std::string("scripts/maps/") + LEVEL + ".map", testing_support::crowdedTestBox(guards));
    OpeningRun run(app);
    ASSERT_NO_FATAL_FAILURE(startANewGame(run));

    // Before the thread starts: by default SIGINT would kill the whole test program.
    Zarvel::catchStopSignals();
    app->getGame()->setDestination(LEVEL, "start", 0);
    // Ctrl-C from the terminal, half a second into the load.
    std::thread terminal([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        kill(getpid(), SIGINT);
    });
    // This thread is busy with the frames, so the signal comes from another. The loop ends at the
    // first frame that leaves the level as the current scene, ten at most.
    for (int i = 0; i < 10 && std::strcmp(app->getGame()->getSceneHandler()->getSceneId(),
                                           LEVEL) != 0; ++i)
        run.frame();
    // Joined before the next ASSERT, which may return: destroying a thread still joinable ends the
    // program.
    terminal.join();
    ASSERT_STREQ(app->getGame()->getSceneHandler()->getSceneId(), LEVEL);
    EXPECT_TRUE(app->stopRequested());
    // Fewer than 10000 of the 20000 guards: a load run to its end would fail here.
    EXPECT_LT(humansInTheScene(), guards / 2) << "the load stopped";
    EXPECT_TRUE(testing_support::contains(
        logLines(), std::string("S_Map::loadFromFile() -> stop asked for, scripts/maps/") +
                        LEVEL + ".map read no further"));

    app->draw(); // the main loop sees the stop at once
    EXPECT_TRUE(app->getRun()) << "a stop, not an error";
    app.shutDown();
    // Signal handlers belong to the process, so the defaults are put back for whatever test runs
    // next in it.
    for (int sig : {SIGINT, SIGTERM, SIGHUP})
        std::signal(sig, SIG_DFL);
    expectACleanEnd();
}
