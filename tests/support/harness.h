// Shared test harness: every test runs in a fresh temporary working
// directory, and the application object can be created on the engine's
// null driver with the engine timer under the test's control.
#pragma once

#include "core/zarvel.h"

class Game;
class Scene;

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

class TestApp;

// Path of the ready game folder (program, data.bin, sounds/, scripts/).
std::string gameDir();
std::string sourceDir();

// Reads a whole file; empty when it cannot be opened.
std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& text);
bool fileExists(const std::string& path);
std::vector<std::string> readLines(const std::string& path);
// The lines of the game's log file "log" in the working directory so far.
std::vector<std::string> logLines();

// The lines of `expected` appear in `lines` in this order (others between).
bool inOrder(const std::vector<std::string>& lines, const std::vector<std::string>& expected);
bool contains(const std::vector<std::string>& lines, const std::string& line);

// Starts the application with shaders off, its main loop only keeping the
// time (the test runs the hero's frames itself), and loads the game.
void startGameForTheHero(TestApp& app);

// Tears the running game's scene down as a scene change does and puts the
// hero into the level: the scene made and loaded, the hero loaded into it.
// The game must be loaded. `beforeHero`, when given, runs just before the
// hero loads. Returns the new scene.
Scene* putHeroInLevel(Zarvel& zarvel, const char* level,
                      const std::function<void()>& beforeHero = {});

// Makes the next random(0, 1000) draw give `wanted` (or, with `avoid`,
// anything but it): the game's numbers come from rand().
void seedDraw(int wanted, bool avoid);
// The draw of a hero's load that gives him the rare look.
const int RARE_LOOK_DRAW = 724;

// Entity-file text for fixtures: a worldspawn entity followed by the next
// entity's comment line (the worldspawn reader reads up to it), and a box
// brush whose planes give corner A = (ax, ay, az) and corner B = the origin,
// in engine axes.
extern const char* const WORLDSPAWN_ENTITY;
std::string boxBrush(int ax, int ay, int az);
// The demo's entity file of "test_box" followed by `guards` armed hostile
// guards facing the hero's start, in rows of 20 (ten rows deep, then the
// next ones stand among the first).
std::string crowdedTestBox(int guards);

// A test that runs in its own empty working directory, removed afterwards.
class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Puts the demo data (data.bin, sounds/, scripts/) into the working
    // directory, as the game folder has it.
    void installGameData(bool withArchive = true);
    // The archive and the sounds, with empty entity and dialog folders of
    // the test's own: the test writes the files its levels need.
    void installGameDataWithOwnScripts();

    std::string _dir;
    std::string _oldDir;
};

// The application on the null driver. Its sleeps are recorded instead of
// slept, once started the engine timer only moves when the test says, its
// sound plays on only as that timer does, and its random numbers are the
// same in every run.
class TestApp {
public:
    // `steppedSound` false plays through OpenAL's configured output, in
    // real time, as the shipped game does.
    explicit TestApp(irr::video::E_DRIVER_TYPE driver = irr::video::EDT_NULL,
                     bool doubleBuffer = true, bool steppedSound = true);
    ~TestApp();

    Zarvel& zarvel() { return *_zarvel; }
    Zarvel* operator->() { return _zarvel.get(); }

    // Runs the start-up; returns what Zarvel::startUp returns. Afterwards
    // the engine timer is stopped at `startTime`.
    int startUp(unsigned startTime = 0);
    // Advances the stopped engine timer and the sound by `ms`, then runs one
    // main-loop pass.
    void pass(unsigned ms);
    // The engine timer's time.
    unsigned now() const;
    void setTime(unsigned ms);

    // Destroys the application (its shutdown sequence runs).
    void shutDown();

    std::vector<unsigned> sleeps;

private:
    std::unique_ptr<Zarvel> _zarvel;
};

// ALUT started by the test itself for its lifetime: the application's own
// start of it then fails, as it does on a machine without a sound output.
class AlutHeldByTheTest {
public:
    AlutHeldByTheTest();
    ~AlutHeldByTheTest();

    AlutHeldByTheTest(const AlutHeldByTheTest&) = delete;
    AlutHeldByTheTest& operator=(const AlutHeldByTheTest&) = delete;
};

// A test on the demo data with the application started and the game loaded,
// the main loop in `state` (play unless the fixture asks for another). A
// fixture that adds to SetUp calls this one first and stops on a fatal
// failure.
class LoadedGameTest : public TempDirTest {
protected:
    explicit LoadedGameTest(int state = ZS_GAME) : _state(state) {}
    void SetUp() override;

    TestApp app;
    Game* game = nullptr;

private:
    int _state;
};

} // namespace testing_support
