/*
 * Runs the game object on demo data in a temporary folder and checks it from outside, through its
 * getters, the log, standard output and the state of the OpenAL sources. The fixture starts the
 * application but leaves the game unloaded, so each test picks its own moment for load(); what has
 * to be set beforehand, such as the music setting, goes in between. Sound behaviour is measured in
 * two ways: loads are counted as marker lines in the log, and playing sounds are recognised by the
 * size of their buffers. Because the log keeps growing, tests that count loads take a baseline
 * first and compare differences.
 */
#include "cinematics/s_start.h"
#include "core/csound.h"
#include "core/game.h"
#include "core/zarvel.h"
#include "menus/bankmenu.h"
#include "menus/computermenu.h"
#include "menus/enpselectormenu.h"
#include "menus/enpshopmenu.h"
#include "menus/igmenu.h"
#include "menus/menutable.h"
#include "menus/missionmenu.h"
#include "menus/ofselectormenu.h"
#include "menus/ofshopmenu.h"
#include "menus/trainingmenu.h"
#include "menus/wselectormenu.h"
#include "menus/wshopmenu.h"
#include "scene/scenehandler.h"
#include "support/harness.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace fs = std::filesystem;
using testing_support::inOrder;
using testing_support::gameDir;
using testing_support::logLines;
using testing_support::TempDirTest;
using testing_support::TestApp;

namespace {

// Each sound load starts with this line.
const char* const SOUND_LOAD = "ErrorCheck : On start";

long countOf(const std::vector<std::string>& lines, const std::string& line)
{
    // Whole lines are compared, so a line that merely contains or begins with the text is not
    // counted.
    return std::count(lines.begin(), lines.end(), line);
}

// Sound loads logged between two lines (both must be there, in order).
long loadsBetween(const std::vector<std::string>& lines, const std::string& from,
                  const std::string& to)
{
    // The second search starts where the first ended, so an earlier occurrence of the closing line
    // cannot match. If the opening line is absent, both iterators reach the end and the
    // expectation fails.
    const auto a = std::find(lines.begin(), lines.end(), from);
    const auto b = std::find(a, lines.end(), to);
    EXPECT_NE(b, lines.end()) << from << " ... " << to;
    // The range runs from the opening line up to, but not including, the closing one. With three
    // load markers between the click and transporter lines the result is 3.
    return std::count(a, b, std::string(SOUND_LOAD));
}

ALint sourceState(const CSound& s)
{
    const ALint v = s.getState();
    return v;
}

ALint bufferSize(ALuint buffer)
{
    // OpenAL leaves the output untouched when a query fails, so -1 remains for a name that is no
    // buffer and cannot be confused with a real size.
    ALint size = -1;
    alGetBufferi(buffer, AL_SIZE, &size);
    return size;
}

// OpenAL names its sources with small numbers; every live one is below this.
const ALuint MAX_SOURCE = 1024;

void stopAllSources()
{
    // Names are probed one by one because OpenAL has no call that lists the live sources. This
    // reaches sources owned by any part of the game, without going through their CSound objects.
    for (ALuint id = 1; id < MAX_SOURCE; ++id)
        if (alIsSource(id))
            alSourceStop(id);
}

// Sizes of the buffers that playing sources hold.
std::vector<ALint> playingBufferSizes()
{
    // Sizes come out in order of source name, one entry per playing source, so two sources sharing
    // a buffer give two equal entries. Sources that exist but are stopped, paused or not yet
    // started are left out.
    std::vector<ALint> sizes;
    for (ALuint id = 1; id < MAX_SOURCE; ++id) {
        if (!alIsSource(id))
            continue;
        ALint state = 0;
        alGetSourcei(id, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING)
            continue;
        ALint buffer = 0;
        alGetSourcei(id, AL_BUFFER, &buffer);
        sizes.push_back(bufferSize(static_cast<ALuint>(buffer)));
    }
    return sizes;
}

} // namespace

// The game on the demo data, in a sounds folder of its own whose three
// clicks differ in length, so that the one playing can be told apart.
class GameTest : public TempDirTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first: the relative paths below are meant to land in the
        // temporary folder, not in the built game's.
        TempDirTest::SetUp();
        // The archive is only linked, while the sounds are copied, because some of them are
        // replaced below and the built originals must stay as they are.
        fs::create_symlink(fs::path(gameDir()) / "data.bin", "data.bin");
        fs::create_directory("sounds");
        const fs::path built = fs::path(gameDir()) / "sounds";
        for (const auto& file : fs::directory_iterator(built))
            fs::copy_file(file.path(), fs::path("sounds") / file.path().filename());
        // The loop above has already put a bip1.wav here if the build has one, and copy_file fails
        // on an existing target unless told to overwrite. The file keeps its name but takes the
        // content of another sound, which gives it another length.
        fs::copy_file(built / "main_theme.wav", "sounds/bip1.wav",
                      fs::copy_options::overwrite_existing);
        fs::copy_file(built / "test_stereo.wav", "sounds/cashreg.wav",
                      fs::copy_options::overwrite_existing);

        // A start-up that goes well returns -1 here, not 0. The assertion ends the set-up early,
        // before a game pointer is fetched from an application that did not start.
        ASSERT_EQ(app.startUp(), -1);
        game = app->getGame();
        ASSERT_NE(game, nullptr);
    }

    // Owns the game. After app.shutDown() the pointer below must no longer be used, since the
    // shutdown deletes the game.
    TestApp app;
    Game* game = nullptr;
};

TEST_F(GameTest, ANewGameIsEmptyWithItsStartValues)
{
    EXPECT_STREQ(game->getSceneId(), "null");
    EXPECT_STREQ(game->getTarget(), "start");
    EXPECT_FLOAT_EQ(game->getSpeed(), 1.0f);
    EXPECT_EQ(game->getState(), GS_PLAY);
    EXPECT_FALSE(game->getArcadeMode());
    EXPECT_EQ(game->getBackgroundColor(), irr::video::SColor(0));
    EXPECT_EQ(game->getSceneHandler(), nullptr);
    EXPECT_EQ(game->getPlayer(), nullptr);
    EXPECT_EQ(game->getMenu(), nullptr);
    EXPECT_EQ(game->getComputerMenu(), nullptr);
    EXPECT_EQ(game->getMusic(), nullptr);

    // Music and clicks asked for before the game is loaded do nothing.
    game->setMusic("test_tone.wav", 1.0f);
    game->setAmbientSound("test_tone.wav", 1.0f);
    game->playMusic(false);
    // There are no click sounds yet at this point, so the call must cope with missing objects; the
    // run flag checked next shows that the application was not told to quit.
    game->playClick(0);
    EXPECT_TRUE(app->getRun());
}

TEST_F(GameTest, LoadCreatesEveryModuleInItsOrder)
{
    game->load();

    // The expected lines must appear in this order, but other lines may stand between them, so
    // extra logging does not break the test.
    const auto lines = logLines();
    EXPECT_TRUE(inOrder(lines, {"Creating music...", "Creating ambientSound...",
                                "Creating click...", "Creating transsound...",
                                "Creating sceneHandler", "Creating Inventory", "Creating Player",
                                "Creating HUDManager", "Creating Menu",
                                "> Creating IGMenu...", "> Creating WShopMenu...",
                                "> Creating WSelectorMenu...", "> Creating MissionMenu...",
                                "> Creating OfShopMenu...", "> Creating OfSelectorMenu...",
                                "> Creating BankMenu...", "> Creating EnPShopMenu...",
                                "> Creating EnPSelectorMenu...", "> Creating TrainingMenu...",
                                "> Creating ComputerMenu...", "Creating GameOver",
                                "Setting scene", "SceneHandler::setScene()",
                                "Creating AIManager", "Creating AnimManager",
                                "Creating ProgressManager", "Loading scene",
                                "Getting ProgressManager",
                                "Creating CEventReceiver", "Grabbing Scene", "Grabbing Player",
                                "Grabbing IGMenu"}));
    EXPECT_EQ(countOf(lines, "ERROR : Game::load() -> no scene \"start\" to load"), 0);
    // The music and the ambient sound wait for their files; the three
    // clicks and the transporter sound load at once.
    EXPECT_EQ(loadsBetween(lines, "Creating music...", "Creating click..."), 0);
    EXPECT_EQ(loadsBetween(lines, "Creating click...", "Creating transsound..."), 3);
    EXPECT_EQ(loadsBetween(lines, "Creating transsound...", "Creating sceneHandler"), 1);

    EXPECT_NE(game->getSceneHandler(), nullptr);
    EXPECT_NE(game->getInventory(), nullptr);
    EXPECT_NE(game->getPlayer(), nullptr);
    EXPECT_NE(game->getHUD(), nullptr);
    EXPECT_NE(game->getGameOver(), nullptr);
    EXPECT_NE(game->getAIManager(), nullptr);
    EXPECT_NE(game->getAnimManager(), nullptr);
    EXPECT_NE(game->getProgressManager(), nullptr);
    ASSERT_NE(game->getMusic(), nullptr);
    EXPECT_FALSE(game->getMusic()->isLoaded());
    ASSERT_NE(game->getAmbientSound(), nullptr);
    EXPECT_FALSE(game->getAmbientSound()->isLoaded());
    // The pause menu is already the active slot after loading although the state is still play:
    // having a current menu does not mean that one is open.
    EXPECT_NE(dynamic_cast<IGMenu*>(game->getMenu()), nullptr);
    EXPECT_NE(game->getComputerMenu(), nullptr);
    EXPECT_EQ(game->getState(), GS_PLAY);
    // Every game opens on the first cut-scene.
    ASSERT_NE(game->getSceneHandler()->getScene(), nullptr);
    EXPECT_NE(dynamic_cast<S_Start*>(game->getSceneHandler()->getScene()), nullptr);
    EXPECT_STREQ(game->getSceneHandler()->getSceneId(), "start");
    EXPECT_TRUE(app->getRun());
}

TEST_F(GameTest, DeletingTheGameFreesEveryModuleInItsOrder)
{
    game->load();
    // Capturing starts after load(), so only the output of the deletion is searched below.
    testing::internal::CaptureStdout();
    app.shutDown();
    const std::string out = testing::internal::GetCapturedStdout();

    const auto lines = logLines();
    EXPECT_TRUE(inOrder(lines, {"Deleting game...", "Deleting SceneHandler...",
                                "SceneHandler destructor", "Scene destructor",
                                "Deleting Player...",
                                "Deleting Menu...", "Deleting GameOver...",
                                "Deleting HUDManager...", "Deleting Inventory...",
                                "Deleting AIManager...", "Deleting AnimManager...",
                                "Deleting ProgressManager...", "Deleting Receiver...",
                                "Game deleted.", "Deleting config..."}));
    // Once for the menus, then once before each of them.
    EXPECT_EQ(countOf(lines, "Deleting Menu..."), static_cast<long>(menuCount()) + 1);

    // Each menu's number follows its line on standard output.
    size_t at = out.find("Deleting Menu...\n");
    ASSERT_NE(at, std::string::npos);
    for (std::size_t i = 0; i < menuCount(); ++i) {
        // The number must come directly on the line after its step. For the first menu the text
        // sought is "Deleting Menu...", a line break, then "Menu 0".
        const std::string step = "Deleting Menu...\nMenu " + std::to_string(i) + "\n";
        const size_t next = out.find(step, at);
        ASSERT_NE(next, std::string::npos) << "menu " << i;
        // Moving past each match forces the next menu to be found later in the output, so the
        // menus must be deleted in ascending order.
        at = next + step.size();
    }
    EXPECT_LE(at, out.find("Deleting GameOver..."));
}

TEST_F(GameTest, DeletingAGameNeverLoadedSkipsEveryModule)
{
    app.shutDown();
    const auto lines = logLines();
    EXPECT_TRUE(inOrder(lines, {"Deleting game...", "Deleting Menu...", "Game deleted."}));
    // The single line is the heading of the menu step, written even when there are no menus; the
    // per-menu lines are absent.
    EXPECT_EQ(countOf(lines, "Deleting Menu..."), 1);
    for (const char* step : {"Deleting SceneHandler...", "Deleting Player...",
                             "Deleting GameOver...", "Deleting HUDManager...",
                             "Deleting Inventory...", "Deleting AIManager...",
                             "Deleting AnimManager...", "Deleting ProgressManager...",
                             "Deleting Receiver..."})
        EXPECT_EQ(countOf(lines, step), 0) << step;
}

TEST_F(GameTest, SetMenuOpensTheMenuOfItsKeywordAndThePauseMenuForAnyOther)
{
    game->load();
    const struct {
        const char* keyword;
        std::type_index menu;
    } cases[] = {
        {"pause", typeid(IGMenu)},
        {"weapon_shop", typeid(WShopMenu)},
        {"weapon_selector", typeid(WSelectorMenu)},
        {"mission", typeid(MissionMenu)},
        {"outfit_shop", typeid(OfShopMenu)},
        {"outfit_selector", typeid(OfSelectorMenu)},
        {"bank", typeid(BankMenu)},
        {"enp_shop", typeid(EnPShopMenu)},
        {"enp_selector", typeid(EnPSelectorMenu)},
        {"training", typeid(TrainingMenu)},
        {"computer", typeid(ComputerMenu)},
        // Exact words only.
        {"Computer", typeid(IGMenu)},
        {"BANK", typeid(IGMenu)},
        {"bank ", typeid(IGMenu)},
        {"weapon", typeid(IGMenu)},
        {"", typeid(IGMenu)},
        {"inventory", typeid(IGMenu)},
    };
    for (const auto& c : cases) {
        game->setMenu("bank"); // leaves another slot active before each case
        // Back to play first, so that the menu state seen after the call can only come from the
        // call with the case's keyword.
        game->setState(GS_PLAY);
        game->setMenu(c.keyword);
        EXPECT_EQ(game->getState(), GS_MENU) << c.keyword;
        ASSERT_NE(game->getMenu(), nullptr);
        // typeid on the dereferenced pointer gives the object's actual class and must match
        // exactly, whereas a dynamic_cast would also accept a derived menu.
        EXPECT_EQ(std::type_index(typeid(*game->getMenu())), c.menu) << '"' << c.keyword << '"';
    }
    game->setMenu("computer");
    EXPECT_EQ(game->getMenu(), game->getComputerMenu());

    game->setMenu("bank");
    // A null keyword counts as an unknown word and opens the pause menu. The bank is opened first
    // so that the pause menu is not simply left over.
    game->setMenu(nullptr);
    EXPECT_NE(dynamic_cast<IGMenu*>(game->getMenu()), nullptr);
}

TEST_F(GameTest, GetStatePrintsTheStateEachTime)
{
    game->setState(GS_GAMEOVER);
    testing::internal::CaptureStdout();
    EXPECT_EQ(game->getState(), GS_GAMEOVER);
    EXPECT_EQ(game->getState(), GS_GAMEOVER);
    // The getter has a visible side effect: two calls print the number of the state twice, each on
    // its own line.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "4\n4\n");
}

TEST_F(GameTest, SetDestinationKeepsAtMost49CharactersOfEachName)
{
    // The lengths surround the limit: 48 and 49 characters are kept whole, 50 loses one and 200 is
    // cut to 49. Length 0 gives an empty name.
    for (size_t length : {0u, 1u, 48u, 49u, 50u, 200u}) {
        const std::string scene(length, 's');
        const std::string target(length, 't');
        game->setDestination(scene.c_str(), target.c_str(), 2);
        EXPECT_EQ(game->getSceneId(), scene.substr(0, 49)) << length;
        EXPECT_EQ(game->getTarget(), target.substr(0, 49)) << length;
    }
    // Short names after the 200-character ones: nothing of the longer text may remain behind them.
    game->setDestination("les_forest", "fromSave", 0);
    EXPECT_STREQ(game->getSceneId(), "les_forest");
    EXPECT_STREQ(game->getTarget(), "fromSave");
}

TEST_F(GameTest, PlayClickPlaysTheClickForAnIndexOutsideTheThree)
{
    game->load();
    // Loads the file through the game's own sound class and reads the resulting buffer's size, so
    // the comparison does not depend on the size of the file on disk.
    const auto sizeOf = [this](const char* file) {
        CSound s(&app.zarvel());
        s.load(file);
        return bufferSize(s.getBuffer());
    };
    const ALint click = sizeOf("click.wav");
    const ALint bip = sizeOf("bip1.wav");
    const ALint cash = sizeOf("cashreg.wav");
    // Guards the test itself: if the default click had the same size as another one, a wrong
    // choice would go unnoticed.
    ASSERT_NE(click, bip);
    ASSERT_NE(click, cash);

    const struct {
        int index;
        ALint size;
    } cases[] = {{0, click}, {1, bip}, {2, cash}, {3, click}, {7, click}, {-1, click}};
    for (const auto& c : cases) {
        // Without this, a click still sounding from the previous case, or any other sound, would
        // add its size to the list and break the exact comparison.
        stopAllSources();
        game->playClick(c.index);
        // The list must hold exactly one entry, so a second sound started alongside the right one
        // fails as well. Index 3, 7 and -1 all give the size of click 0.
        EXPECT_EQ(playingBufferSizes(), std::vector<ALint>{c.size}) << c.index;
    }
    EXPECT_TRUE(app->getRun());
}

// The music and the ambient sound follow the same rules, each with its own
// remembered file.
struct Channel {
    const char* name;
    // Pointers to members let one test body run against both sounds; they are called as
    // (game->*ch.set)(file, volume).
    void (Game::*set)(std::string, float);
    CSound* (Game::*sound)() const;
};

const Channel CHANNELS[] = {
    {"music", &Game::setMusic, &Game::getMusic},
    {"ambient", &Game::setAmbientSound, &Game::getAmbientSound},
};

TEST_F(GameTest, TheSameFileTwiceLoadsOnceAndOnlyChangesTheVolume)
{
    game->load();
    for (const Channel& ch : CHANNELS) {
        // Fetched once and used after every later setter call, so the setters must reuse this
        // object and not replace it.
        CSound* sound = (game->*ch.sound)();
        const long before = countOf(logLines(), SOUND_LOAD);
        (game->*ch.set)("test_tone.wav", 0.5f);
        ASSERT_TRUE(sound->isLoaded()) << ch.name;
        // Looped, so that the tone cannot run out by itself before the state is checked below.
        sound->play(true, CSOUND_LOOP);
        (game->*ch.set)("test_tone.wav", 0.25f);
        EXPECT_EQ(countOf(logLines(), SOUND_LOAD) - before, 1) << ch.name;
        EXPECT_FLOAT_EQ(sound->getVolume(), 0.25f) << ch.name;
        EXPECT_EQ(sourceState(*sound), AL_PLAYING) << ch.name << ": not restarted";

        // Another file replaces it.
        (game->*ch.set)("main_theme.wav", 0.5f);
        // Still counted from the same baseline: one load for the tone, none for its repetition,
        // one for the new file.
        EXPECT_EQ(countOf(logLines(), SOUND_LOAD) - before, 2) << ch.name;
    }
}

TEST_F(GameTest, NoneStopsTheSoundAndTheSameFileThenLoadsAgain)
{
    game->load();
    for (const Channel& ch : CHANNELS) {
        CSound* sound = (game->*ch.sound)();
        (game->*ch.set)("test_tone.wav", 0.5f);
        sound->play(true, CSOUND_LOOP);
        ASSERT_EQ(sourceState(*sound), AL_PLAYING) << ch.name;

        // The baseline is taken after the first load, so only loads caused from "none" onwards
        // count.
        const long before = countOf(logLines(), SOUND_LOAD);
        (game->*ch.set)("none", 0.5f);
        EXPECT_NE(sourceState(*sound), AL_PLAYING) << ch.name;
        (game->*ch.set)("none", 0.5f);
        (game->*ch.set)("test_tone.wav", 0.5f);
        // Neither "none" loads anything, and the tone loads once more because "none" made the
        // channel forget its remembered file. Had it been kept, the difference would be 0.
        EXPECT_EQ(countOf(logLines(), SOUND_LOAD) - before, 1) << ch.name;
    }
    EXPECT_TRUE(app->getRun());
}

TEST_F(GameTest, MusicSwitchedOffInTheSettingsNeverLoadsButTheAmbientSoundDoes)
{
    // Set before load(), so the game is built with music already switched off.
    app->getConfig()->playMusic = 0;
    game->load();
    // Taken after load(), which loads the clicks and the transporter sound itself.
    const long before = countOf(logLines(), SOUND_LOAD);
    game->setMusic("main_theme.wav", 1.0f);
    game->setMusic("none", 1.0f);
    game->setMusic("main_theme.wav", 1.0f);
    EXPECT_FALSE(game->getMusic()->isLoaded());
    EXPECT_EQ(countOf(logLines(), SOUND_LOAD), before);

    game->setAmbientSound("test_tone.wav", 1.0f);
    EXPECT_TRUE(game->getAmbientSound()->isLoaded());
}

TEST_F(GameTest, TheComputerKeepsTwoHundredMailReadFlagsAndRefusesOtherIds)
{
    game->load();
    ComputerMenu* computer = game->getComputerMenu();
    ASSERT_NE(computer, nullptr);
    for (int id = 0; id < 200; ++id)
        ASSERT_FALSE(computer->getMailRead(id)) << id;

    // The two ends of the valid range, 0 and 199, are set so that an error of one at either limit
    // shows.
    computer->setMailRead(0, true);
    computer->setMailRead(199, true);
    for (int id : {-1, 200, 1000, -1000})
        computer->setMailRead(id, true);
    EXPECT_TRUE(computer->getMailRead(0));
    EXPECT_TRUE(computer->getMailRead(199));
    // The neighbours of the set flags stay unread, so neither a valid nor a refused id has spilled
    // into another slot.
    EXPECT_FALSE(computer->getMailRead(1));
    EXPECT_FALSE(computer->getMailRead(198));
    // Reading an id out of range answers false, even after an attempt to set it.
    for (int id : {-1, 200, 1000, -1000})
        EXPECT_FALSE(computer->getMailRead(id)) << id;

    computer->setMailRead(199, false);
    EXPECT_FALSE(computer->getMailRead(199));
}
