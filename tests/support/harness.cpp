/*
 * Runs the game under a test's control, with a throwaway working directory, a clock the test moves
 * and helpers for the files involved. A fixture enters its directory and links the data before the
 * application starts, because names such as "log" and "scripts" are relative to it. TestApp then
 * starts the game and steps it pass by pass, while putHeroInLevel swaps levels in a game already
 * loaded.
 */
#include "support/harness.h"

#include "core/game.h"
#include "core/gameconfig.h"
#include "core/libs.h"
#include "player/player.h"
#include "scene/scene.h"
#include "scene/scenehandler.h"

#include <AL/alut.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace testing_support {

std::string gameDir()
{
    return ZARVEL_TEST_GAME_DIR;
}

std::string sourceDir()
{
    return ZARVEL_TEST_SOURCE_DIR;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeFile(const std::string& path, const std::string& text)
{
    const fs::path p(path);
    // A bare name such as "zarvel.cfg" has no parent, and create_directories would fail on an
    // empty path.
    if (p.has_parent_path())
        fs::create_directories(p.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
}

bool fileExists(const std::string& path)
{
    return fs::exists(path);
}

std::vector<std::string> readLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

std::vector<std::string> logLines()
{
    // Flushes every open C output stream, so lines still buffered by a running game are in the
    // file before it is read.
    std::fflush(nullptr);
    return readLines("log");
}

const char* const WORLDSPAWN_ENTITY =
    "// entity 0\n{\n\"classname\" \"worldspawn\"\n}\n// entity 1\n";

// The file's second and third coordinates are the engine's z and y. boxBrush(10, 20, 30) puts its
// first three planes through (0 0 20), (0 30 0) and (10 0 0); the other three pass through the
// origin.
std::string boxBrush(int ax, int ay, int az)
{
    return "{\n( 0 0 " + std::to_string(ay) + " ) ( 1 0 0 ) ( 0 1 0 ) t 0 0 0 1 1\n" +
           "( 0 " + std::to_string(az) + " 0 ) ( 1 0 0 ) ( 0 0 1 ) t 0 0 0 1 1\n" + "( " +
           std::to_string(ax) + " 0 0 ) ( 0 1 0 ) ( 0 0 1 ) t 0 0 0 1 1\n" +
           "( 0 0 0 ) ( 0 1 0 ) ( 1 0 0 ) t 0 0 0 1 1\n" +
           "( 0 0 0 ) ( 0 0 1 ) ( 1 0 0 ) t 0 0 0 1 1\n" +
           "( 0 0 0 ) ( 0 0 1 ) ( 0 1 0 ) t 0 0 0 1 1\n}\n";
}

std::string crowdedTestBox(int guards)
{
    std::string text = readFile(sourceDir() + "/data/scripts/maps/test_box.map");
    // Guard 25 stands at x = -190 + 20 * 5 = -90 and y = 20 * 1 = 20; guard 200 wraps round to
    // guard 0's place.
    for (int i = 0; i < guards; ++i)
        text += "{\n\"classname\" \"npc_human\"\n\"name\" \"guard" + std::to_string(i) +
                "\"\n\"origin\" \"" + std::to_string(-190 + 20 * (i % 20)) + " " +
                std::to_string(20 * (i / 20 % 10)) +
                " 8\"\n\"weapon\" \"lock91\"\n\"behavior\" \"hostile\"\n\"angle\" \"270\"\n}\n";
    return text;
}

bool inOrder(const std::vector<std::string>& lines, const std::vector<std::string>& expected)
{
    auto it = lines.begin();
    for (const std::string& e : expected) {
        it = std::find(it, lines.end(), e);
        if (it == lines.end())
            return false;
        // Steps past the match, so a line expected twice must also occur twice.
        ++it;
    }
    return true;
}

bool contains(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

void startGameForTheHero(TestApp& app)
{
    ASSERT_EQ(app.startUp(), -1);
    app->setState(ZS_COUNT);
    app->getConfig()->shaders = 0;
    app->getGame()->load();
}

Scene* putHeroInLevel(Zarvel& zarvel, const char* level, const std::function<void()>& beforeHero)
{
    Game* game = zarvel.getGame();
    SceneHandler* handler = game->getSceneHandler();
    Player* player = game->getPlayer();
    // The old scene, the hero's state and the remaining scene nodes go before setScene makes the
    // new level, so that the clear cannot take away nodes of the new one.
    handler->deleteScene();
    player->clear();
    zarvel.getDevice()->getSceneManager()->clear();
    handler->setScene(level);
    if (beforeHero)
        beforeHero();
    player->load();
    Scene* scene = handler->getScene();
    scene->load();
    player->setScene(scene);
    return scene;
}

// Tries seeds from 1 upwards until the first draw fits. Without `avoid`, `wanted` must lie in 0 to
// 1000, or the search never ends.
void seedDraw(int wanted, bool avoid)
{
    random(0, 0); // the first call seeds from the clock; seed after it
    for (unsigned seed = 1;; ++seed) {
        std::srand(seed);
        // Scales the low 15 bits to 0..1000: 23701 to 23733 all give 724, for instance.
        const int draw = static_cast<int>(((std::rand() & 0x7FFF) * 1001LL) / 32768);
        if ((draw == wanted) != avoid) {
            // The trial used up the seed's first number, so seeding again makes the game's next
            // draw that same one.
            std::srand(seed);
            return;
        }
    }
}

void TempDirTest::SetUp()
{
    _oldDir = fs::current_path().string();
    std::string tmpl = (fs::temp_directory_path() / "zarvel-test-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so `tmpl` holds the real directory name afterwards.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    _dir = tmpl;
    fs::current_path(_dir);
}

void TempDirTest::TearDown()
{
    // Steps out before the removal. remove_all deletes symbolic links without following them, so
    // the linked game data survives, and with `ec` a failed removal does not throw.
    fs::current_path(_oldDir);
    std::error_code ec;
    if (std::getenv("ZARVEL_KEEP_TEST_DIRS") == nullptr)
        fs::remove_all(_dir, ec);
}

// These are links, not copies: a file written under scripts/ would land in the shared game folder.
// A folder the game lacks is skipped.
void TempDirTest::installGameData(bool withArchive)
{
    const fs::path game(gameDir());
    if (withArchive)
        fs::create_symlink(game / "data.bin", "data.bin");
    for (const char* folder : {"sounds", "scripts"}) {
        if (fs::exists(game / folder))
            fs::create_directory_symlink(game / folder, folder);
    }
}

void TempDirTest::installGameDataWithOwnScripts()
{
    const fs::path game(gameDir());
    fs::create_symlink(game / "data.bin", "data.bin");
    fs::create_directory_symlink(game / "sounds", "sounds");
    fs::create_directories("scripts/maps");
    fs::create_directories("scripts/dialogs/en");
}

void LoadedGameTest::SetUp()
{
    TempDirTest::SetUp();
    installGameData();
    // On failure this returns with `game` still null.
    ASSERT_EQ(app.startUp(), -1);
    game = app->getGame();
    game->load();
    app->setState(_state);
}

AlutHeldByTheTest::AlutHeldByTheTest()
{
    alutInit(nullptr, nullptr);
}

AlutHeldByTheTest::~AlutHeldByTheTest()
{
    alutExit();
    alutGetError(); // nothing of this holder is left for the next run
}

TestApp::TestApp(irr::video::E_DRIVER_TYPE driver, bool doubleBuffer, bool steppedSound)
{
    Zarvel::Seams seams;
    seams.driverType = driver;
    seams.doubleBuffer = doubleBuffer;
    // The lambda keeps `this`, so the TestApp has to stay at its address as long as its Zarvel
    // lives.
    seams.sleep = [this](unsigned ms) { sleeps.push_back(ms); };
    // The same numbers in every run of a test, and sound that plays on only
    // as the test's clock moves.
    seams.randomSeed = 1;
    seams.steppedSound = steppedSound;
    _zarvel = std::make_unique<Zarvel>(seams);
}

// `_zarvel` is declared after `sleeps` and so destroyed first; sleeps during the shutdown still
// have a vector to go to.
TestApp::~TestApp() = default;

int TestApp::startUp(unsigned startTime)
{
    const int code = _zarvel->startUp();
    // A failed start may leave no device, and its code is still returned.
    if (irr::IrrlichtDevice* device = _zarvel->getDevice()) {
        device->getTimer()->stop();
        device->getTimer()->setTime(startTime);
    }
    return code;
}

unsigned TestApp::now() const
{
    return _zarvel->getDevice()->getTimer()->getTime();
}

void TestApp::setTime(unsigned ms)
{
    _zarvel->getDevice()->getTimer()->setTime(ms);
}

// The clock and the sound move by the same `ms` before the pass, so the frame sees both at the new
// time: after startUp(), pass(40) runs at 40.
void TestApp::pass(unsigned ms)
{
    setTime(now() + ms);
    _zarvel->advanceSound(ms);
    _zarvel->getDevice()->run();
    _zarvel->pass();
}

void TestApp::shutDown()
{
    // From here on only `sleeps` may be used; the other methods would go through a null pointer.
    _zarvel.reset();
}

} // namespace testing_support
