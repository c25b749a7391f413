/*
 * Drives the whole application through start-up, single passes of its loop and shutdown, and
 * judges it by its state, its exit code, the sleeps it asks for and the lines of its log. A case
 * first puts settings and archive in place, since start-up reads them, then builds the application
 * and either starts it and steps it with passes of chosen length or lets exec() make the whole
 * run. Checks on the closing lines come after shutdown, which writes them. Missing or damaged
 * archives, a failing sound library, impossible window sizes and an unwritable log are each
 * provoked by real files or a real conflict in the process.
 */
#include "core/game.h"
#include "core/zarvel.h"
#include "menus/mainmenu.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

using testing_support::AlutHeldByTheTest;
using testing_support::inOrder;
using testing_support::contains;
using testing_support::logLines;
using testing_support::TempDirTest;
using testing_support::TestApp;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

bool cursorVisible(Zarvel& z)
{
    return z.getDevice()->getCursorControl()->isVisible();
}

} // namespace

class App : public TempDirTest {
protected:
    // The base set-up goes first, so that the game data is installed in the test's own directory.
    // Settings, archive and log are then all named relative to it.
    void SetUp() override
    {
        TempDirTest::SetUp();
        installGameData();
    }
};

TEST_F(App, StartsUpInTheSplashStateWithEveryModule)
{
    TestApp app;
    // -1 means that start-up went through and the loop may run; other values are exit codes, such
    // as ZARVEL_EXIT_NO_DEVICE. It is asserted because the lines below use the modules and the
    // device without checking them.
    ASSERT_EQ(app.startUp(), -1);
    Zarvel& z = app.zarvel();
    EXPECT_EQ(z.getState(), ZS_SPLASH);
    EXPECT_TRUE(z.getRun());
    EXPECT_NE(z.getGame(), nullptr);
    EXPECT_NE(z.getMainMenu(), nullptr);
    EXPECT_NE(z.getSaveSystem(), nullptr);
    // The null driver has no GLSL: shader materials are off for the run.
    EXPECT_EQ(z.getConfig()->shaders, 0);
    EXPECT_EQ(z.getDevice()->getGUIEnvironment()->getSkin()->getColor(irr::gui::EGDC_3D_FACE),
              irr::video::SColor(255, 128, 128, 128));
    EXPECT_NE(z.getDevice()->getGUIEnvironment()->getSkin()->getFont(), nullptr);

    const auto lines = logLines();
    ASSERT_FALSE(lines.empty());
    // rfind with position 0 can match only at the start of the line, so this tests the prefix
    // without searching the rest.
    EXPECT_EQ(lines[0].rfind("Driver : ", 0), 0u);
    // The prefix takes 9 characters, which leaves at most 40 for the name of the driver.
    EXPECT_LE(lines[0].size(), 49u);
    EXPECT_TRUE(contains(lines, "Creating Zarvel modules..."));
}

TEST_F(App, ReadsTheSettingsFileAtStartUp)
{
    // The file has to exist before startUp(), which reads it: the window is already made at
    // 800x600 when that call returns.
    writeFile("zarvel.cfg", "resolution = 800x600\nlanguage = 2\n");
    TestApp app;
    ASSERT_EQ(app.startUp(), -1);
    EXPECT_EQ(app->getConfig()->language, LN_FRENCH);
    EXPECT_EQ(app->getDevice()->getVideoDriver()->getScreenSize(),
              irr::core::dimension2d<irr::u32>(800, 600));
}

TEST_F(App, SleepsTheRestOfTenMillisecondsCountedInTheNextPass)
{
    TestApp app;
    ASSERT_EQ(app.startUp(), -1);
    app->setState(-5); // draws nothing: only the loop's own rule runs
    // One long pass goes by before the table, and whatever sleep it recorded is dropped, so the
    // cases start from an empty list.
    app.pass(50);
    app.sleeps.clear();

    // A pass shorter than 10 ms sleeps the difference: 4 ms asks for 6, 9 ms for 1, 0 ms for the
    // full 10. At exactly 10 ms nothing is left, and 25 ms must not turn into a negative rest,
    // which as an unsigned number would be a huge sleep.
    struct Case {
        unsigned frame;
        int sleep; // -1: no sleep
    } const cases[] = {{4, 6}, {9, 1}, {10, -1}, {25, -1}, {0, 10}, {1, 9}};
    for (const Case& c : cases) {
        app.sleeps.clear();
        app.pass(c.frame);
        if (c.sleep < 0)
            EXPECT_TRUE(app.sleeps.empty()) << "frame of " << c.frame << " ms";
        else
            EXPECT_EQ(app.sleeps, std::vector<unsigned>{static_cast<unsigned>(c.sleep)})
                << "frame of " << c.frame << " ms";
        // The sleep is only recorded here and does not move the test's clock. After the 4 ms case
        // asked for 6, the next delta is therefore 9 and not 15.
        EXPECT_FLOAT_EQ(app->getDeltaTime(), static_cast<float>(c.frame));
    }
}

TEST_F(App, DeltaTimeIsScaledByTheGameSpeed)
{
    TestApp app;
    ASSERT_EQ(app.startUp(), -1);
    app->setState(-5);
    app.pass(40);
    EXPECT_FLOAT_EQ(app->getDeltaTime(), 40.0f);
    app->getGame()->setSpeed(0.25f);
    // No pass runs between the two readings, so the speed is applied when the delta is read: 40 ms
    // at 0.25 gives 10 at once.
    EXPECT_FLOAT_EQ(app->getDeltaTime(), 10.0f);
}

// The application is constructed but never started, so getDeltaTime() has to cope with a null game
// instead of asking it for its speed. No files are needed, hence no fixture.
TEST(AppWithoutGame, DeltaTimeIsUnscaledBeforeTheGameExists)
{
    Zarvel z;
    EXPECT_EQ(z.getGame(), nullptr);
    EXPECT_FLOAT_EQ(z.getDeltaTime(), 0.0f);
}

// A cursor request is consumed by the pass that follows it. A module that wants the cursor must
// therefore ask again in every pass, and a state without a module leaves it hidden.
TEST_F(App, DispatchesByStateAndShowsTheCursorOnlyWhenAskedThatPass)
{
    TestApp app;
    ASSERT_EQ(app.startUp(), -1);
    Zarvel& z = app.zarvel();

    app.pass(16);
    EXPECT_FALSE(cursorVisible(z)) << "the splash screen hides the cursor";

    z.setState(ZS_MENU);
    // The state is set by hand here, without the splash screen's hand-over, so the test loads the
    // menu itself before the first pass draws it.
    z.getMainMenu()->load();
    app.pass(16);
    EXPECT_TRUE(cursorVisible(z)) << "the main menu asks for it every pass";

    z.setState(7); // no module: nothing drawn, nobody asks
    app.pass(16);
    EXPECT_FALSE(cursorVisible(z));

    z.setCursorVisible(true);
    app.pass(16);
    EXPECT_TRUE(cursorVisible(z));
    app.pass(16);
    EXPECT_FALSE(cursorVisible(z)) << "a request lasts one pass";
}

// The second argument tells an ordinary end from one caused by an error: both log the same text,
// the latter with the ERROR prefix. Both calls log, although the first has already cleared the run
// flag.
TEST_F(App, SetRunEndsTheLoopAndLogsWhy)
{
    TestApp app;
    ASSERT_EQ(app.startUp(), -1);
    app->setRun(false, false);
    app->setRun(false, true);
    EXPECT_FALSE(app->getRun());
    const auto lines = logLines();
    EXPECT_TRUE(inOrder(lines, {"PROGRAM TERMINATED", "ERROR : PROGRAM TERMINATED"}));
    // draw() returns at once: the loop runs only while the run flag is set.
    app->draw();
}

// The modules go first, then the settings, the device and the sound library, and the closing
// verdict comes last. inOrder compares the sequence, so moving one of these steps in the shutdown
// shows up here.
TEST_F(App, ShutsDownInOrderAndClosesTheLog)
{
    TestApp app;
    ASSERT_EQ(app.startUp(), -1);
    app.pass(16);
    app.shutDown();
    const auto lines = logLines();
    EXPECT_TRUE(inOrder(lines, {"Deleting splashscreen...", "Deleting mainmenu...",
                                "Deleting game...", "Game deleted.", "Deleting config...",
                                "Dropping device...", "alutExit done.",
                                "Exited without errors."}));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "") << "the log ends with an empty line";
}

// Ctrl-C in the terminal, raised from inside a pass of the loop.
TEST_F(App, ASignalEndsTheRunInOrderAndTheNextRunIsNotStoppedByIt)
{
    // The second run proves that the signal is forgotten: if it were still pending from the first,
    // the loop would end before its second sleep and the count would differ.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        int sleeps = 0;
        Zarvel::Seams seams;
        seams.driverType = irr::video::EDT_NULL;
        // std::raise runs the handler before it returns, so the signal arrives at a known point,
        // inside the second sleep, and that pass can still finish normally.
        seams.sleep = [&sleeps](unsigned) {
            if (++sleeps == 2)
                std::raise(SIGINT);
        };
        {
            // The inner block destroys the application before the log is read, so its teardown is
            // complete by then.
            Zarvel zarvel(seams);
            EXPECT_EQ(zarvel.exec(), 0);
        }
        EXPECT_EQ(sleeps, 2) << "the pass that saw the signal is the last";
        const auto lines = logLines();
        EXPECT_TRUE(inOrder(lines, {"Deleting game...", "alutExit done.", "Exited without errors."}));
    }
    // Signal handlers belong to the process, not to the application object. The defaults are put
    // back so that later tests do not inherit what these runs installed.
    for (int sig : {SIGINT, SIGTERM, SIGHUP})
        std::signal(sig, SIG_DFL);
}

// Derives from TempDirTest and not from App, whose SetUp would install the archive these tests
// need to be absent.
class AppWithoutArchive : public TempDirTest {};

TEST_F(AppWithoutArchive, ExitsWithOneAndCreatesNoModule)
{
    installGameData(false);
    TestApp app;
    EXPECT_EQ(app->exec(), 1);
    EXPECT_EQ(app->getGame(), nullptr);
    EXPECT_EQ(app->getMainMenu(), nullptr);
    // The failed run had already made its settings and its device, so shutdown still has work to
    // do. The log must show these being released, and no deletion of a game that was never
    // created.
    app.shutDown();
    const auto lines = logLines();
    EXPECT_TRUE(inOrder(lines, {"data.bin not found.", "Deleting config...",
                                "Dropping device...", "alutExit done."}));
    EXPECT_FALSE(contains(lines, "Deleting game..."));
}

TEST_F(AppWithoutArchive, ExitsWithOneEvenWhenSoundFailsToo)
{
    installGameData(false);
    // While the test holds ALUT, the application's own initialization fails, because the library
    // refuses to be initialized twice in one process.
    AlutHeldByTheTest alut;
    TestApp app(irr::video::EDT_NULL, true, false);
    // The sound failure is logged first but does not decide the result: the missing archive still
    // sets the exit code to 1.
    EXPECT_EQ(app->exec(), 1);
    app.shutDown();
    EXPECT_TRUE(inOrder(logLines(),
                        {"ERROR : Error on ALUT initialization.", "data.bin not found."}));
}

// A sound failure does not cut start-up short. The modules are created, but the run flag is
// already cleared when the loop is reached, so it is left at once and the error decides both exit
// code and closing line.
TEST_F(App, AnAlutFailureStillStartsUpButDrawsNoFrameAndEndsAsAnError)
{
    AlutHeldByTheTest alut;
    TestApp app(irr::video::EDT_NULL, true, false);
    EXPECT_EQ(app->exec(), ZARVEL_EXIT_ERROR) << "a run that an error ended is no success";
    EXPECT_NE(app->getGame(), nullptr) << "the modules are still created";
    EXPECT_NE(app->getSaveSystem(), nullptr);
    EXPECT_TRUE(app.sleeps.empty()) << "no pass of the loop ran";
    app.shutDown();
    const auto lines = logLines();
    // Guards the three indexed lines below. The second is only required to hold some text, since
    // its wording belongs to ALUT.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "ERROR : Error on ALUT initialization.");
    EXPECT_FALSE(lines[1].empty()) << "ALUT's own text of the error";
    EXPECT_EQ(lines[2], "ERROR : PROGRAM TERMINATED");
    EXPECT_TRUE(inOrder(lines, {"Creating Zarvel modules...", "Deleting splashscreen...",
                                "alutExit done.", "Exited after an error."}));
    EXPECT_FALSE(contains(lines, "Exited without errors."));
}

TEST_F(App, AnErrorDuringTheRunMakesTheLogSaySo)
{
    TestApp app;
    ASSERT_EQ(app.startUp(), -1);
    app.pass(16);
    app->setRun(false, true); // as a sound that fails to load does
    app.shutDown();
    const auto lines = logLines();
    // The error flag outlives the end of the loop and selects the closing line at shutdown; one
    // pass had run normally before it was set.
    EXPECT_TRUE(inOrder(lines, {"ERROR : PROGRAM TERMINATED", "alutExit done.",
                                "Exited after an error."}));
    EXPECT_FALSE(contains(lines, "Exited without errors."));
}

// An archive that is there but cannot be read whole: the game refuses it
// instead of playing on with what the engine could mount.
enum class BrokenArchive { HALF, ALL_BUT_LAST_BYTE, RANDOM, EMPTY, FOLDER };

class AppWithBrokenArchive : public TempDirTest,
                             public ::testing::WithParamInterface<BrokenArchive> {};

// Each kind of damage is built from the installed archive and replaces it before the application
// starts. The report has to be the unreadable one, as the file is present, and no game may be
// created.
TEST_P(AppWithBrokenArchive, IsReportedAsUnreadableAndExitsWithOne)
{
    installGameData();
    const std::string whole = readFile("data.bin");
    // A tiny or empty archive would make the cut versions nearly the same as the empty case.
    ASSERT_GT(whole.size(), 1000u);
    std::string bytes;
    switch (GetParam()) {
    case BrokenArchive::HALF:
        bytes = whole.substr(0, whole.size() / 2);
        break;
    case BrokenArchive::ALL_BUT_LAST_BYTE:
        bytes = whole.substr(0, whole.size() - 1);
        break;
    case BrokenArchive::RANDOM: {
        bytes.resize(whole.size());
        // A fixed seed gives the same bytes on each run, so a failure can be repeated. The
        // unsigned product wraps by definition, and the byte comes from bit 16 upwards because the
        // low bits of such a generator repeat quickly.
        unsigned seed = 12345;
        for (char& c : bytes) {
            seed = seed * 1103515245u + 12345u;
            c = static_cast<char>(seed >> 16);
        }
        break;
    }
    case BrokenArchive::EMPTY:
    case BrokenArchive::FOLDER:
        break;
    }
    // The installed archive may be a link to the game folder's own.
    std::remove("data.bin");
    // The old entry has to be gone first: writing through a link would damage the archive it
    // points to, and mkdir fails on a name already taken.
    if (GetParam() == BrokenArchive::FOLDER)
        ASSERT_EQ(mkdir("data.bin", 0755), 0);
    else
        writeFile("data.bin", bytes);
    TestApp app;
    EXPECT_EQ(app->exec(), 1);
    EXPECT_EQ(app->getGame(), nullptr);
    app.shutDown();
    const auto lines = logLines();
    EXPECT_FALSE(contains(lines, "data.bin not found."));
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.rfind("ERROR : data.bin is unreadable: ", 0) == 0;
    }));
    EXPECT_TRUE(contains(lines, "Exited after an error."));
}

INSTANTIATE_TEST_SUITE_P(Damage, AppWithBrokenArchive,
                         ::testing::Values(BrokenArchive::HALF, BrokenArchive::ALL_BUT_LAST_BYTE,
                                           BrokenArchive::RANDOM, BrokenArchive::EMPTY,
                                           BrokenArchive::FOLDER));

TEST_F(App, AWindowSizeTheDeviceCannotTakeIsAnErrorNotACrash)
{
    // The log closes with the first shutdown, so only the first case reads
    // it. ("0x768" would read as hexadecimal, as the file's numbers do.)
    bool first = true;
    // Covers a zero and a negative number on either side. "00x768" is read as width 0 and height
    // 768, as the logged message shows.
    for (const char* size : {"00x768", "1024x0", "-640x480", "640x-1"}) {
        writeFile("zarvel.cfg", std::string("resolution = ") + size + "\n");
        TestApp app;
        EXPECT_EQ(app.startUp(), ZARVEL_EXIT_NO_DEVICE) << size;
        EXPECT_EQ(app->getDevice(), nullptr);
        EXPECT_EQ(app->getGame(), nullptr);
        // Shutdown also has to work when neither a device nor a game was made.
        app.shutDown();
        if (first) {
            const auto lines = logLines();
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines[0], "ERROR : Invalid window size 0 x 768.");
            first = false;
        }
    }
}

// One requested size and the window it must lead to; clamped says whether the log has to mention
// the change.
struct WindowCase {
    const char* name;
    const char* resolution;
    irr::u32 width, height;
    bool clamped;
};

// GoogleTest finds this overload through the namespace of WindowCase, so it must stay beside the
// type. Without it a failure would print the raw bytes of the struct.
void PrintTo(const WindowCase& c, std::ostream* os)
{
    *os << c.name;
}

class AppWindow : public App, public ::testing::WithParamInterface<WindowCase> {};

// On the null driver no display tells its size: the bound is a 4K screen.
TEST_P(AppWindow, AWindowLargerThanTheDisplayIsClampedWithOneLineAndTheGameRuns)
{
    const WindowCase& c = GetParam();
    writeFile("zarvel.cfg", std::string("resolution = ") + c.resolution + "\n");
    TestApp app;
    ASSERT_EQ(app.startUp(), -1);
    const irr::core::dimension2d<irr::u32> expected(c.width, c.height);
    EXPECT_EQ(app->getDevice()->getVideoDriver()->getScreenSize(), expected);
    // The settings are brought down together with the window, so code that reads the size from
    // them agrees with the driver.
    EXPECT_EQ(app->getConfig()->width, static_cast<int>(c.width));
    EXPECT_EQ(app->getConfig()->height, static_cast<int>(c.height));
    for (int i = 0; i < 5; ++i)
        app.pass(16);
    EXPECT_TRUE(app->getRun());
    app.shutDown();

    const auto lines = logLines();
    // One line is expected even when both sides were too large, as with 100000x100000.
    const auto clampLines = std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.rfind("ERROR : zarvel.cfg : key \"resolution\" : ", 0) == 0;
    });
    EXPECT_EQ(clampLines, c.clamped ? 1 : 0);
    EXPECT_TRUE(contains(lines, "Exited without errors."));
}

// The sides are bounded separately: 100000x600 keeps its height and becomes 3840x600, 800x5000
// keeps its width and becomes 800x2160. Exactly 3840x2160 passes without a line, so only a larger
// value counts. 65536 would become 0 if it were cut to 16 bits before the comparison.
INSTANTIATE_TEST_SUITE_P(
    Sizes, AppWindow,
    ::testing::Values(WindowCase{"Huge", "100000x100000", 3840, 2160, true},
                      WindowCase{"PastSixteenBits", "65536x65536", 3840, 2160, true},
                      WindowCase{"Large", "16384x16384", 3840, 2160, true},
                      WindowCase{"Wide", "100000x600", 3840, 600, true},
                      WindowCase{"Tall", "800x5000", 800, 2160, true},
                      WindowCase{"TheBound", "3840x2160", 3840, 2160, false},
                      WindowCase{"Usual", "1024x768", 1024, 768, false}),
    [](const ::testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

// Combines both troubles: bringing the size down must not hide the missing archive or change its
// exit code.
TEST_F(AppWithoutArchive, AHugeWindowWithoutTheArchiveStillExitsWithOne)
{
    installGameData(false);
    writeFile("zarvel.cfg", "resolution = 100000x100000\n");
    TestApp app;
    EXPECT_EQ(app->exec(), 1);
    app.shutDown();
    EXPECT_TRUE(contains(logLines(), "data.bin not found."));
}

TEST_F(App, ALogThatCannotBeWrittenIsToldOnStandardErrorAndTheGameGoesOn)
{
    // A folder where the log goes: no file can be made there, as in a
    // game folder the player cannot write to.
    writeFile("log/inside", "x");
    // Capturing starts before the application exists and ends before the first assertion, so the
    // message is caught and the test's own failure output is not swallowed. That is why the
    // start-up code is kept in a variable.
    testing::internal::CaptureStderr();
    TestApp app;
    const int code = app.startUp();
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(code, -1);
    EXPECT_NE(err.find("ERROR : log : cannot be written (Is a directory)"), std::string::npos) << err;
    for (int i = 0; i < 5; ++i)
        app.pass(16);
    EXPECT_TRUE(app->getRun());
    EXPECT_EQ(app->getState(), ZS_SPLASH);
}
