/*
 * Runs the application from start-up through the splash screen into the main menu, then plays it
 * with posted input events and checks the resulting states, settings, files, log lines and sound.
 * The fixture writes the settings file, starts the application and passes frames until the menu
 * state is reached; the tests then leave the title and click at fixed points of the screen. A
 * frame must come between moving the cursor and the button's release, because the menu finds its
 * active button while drawing and the release acts on that button. Tests that need a save put it
 * on disk before they start the application.
 */
#include "core/game.h"
#include "core/gameconfig.h"
#include "core/savesystem.h"
#include "core/zarvel.h"
#include "menus/mainmenu.h"
#include "menus/menu.h"
#include "support/events.h"
#include "support/harness.h"
#include "support/menu_places.h"
#include "support/recording_font.h"
#include "support/saved_record.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace irr;
using testing_support::keyEvent;
using testing_support::mouseEvent;
using testing_support::contains;
using testing_support::logLines;
using testing_support::readLines;
using testing_support::TempDirTest;
using testing_support::TestApp;
using testing_support::writeFile;

namespace {

// The main menu's places on a 1024 x 768 screen: a point inside each button.
using namespace menu_places;
// YES and NO answer the question asked before a save is erased, QUIT_YES and QUIT_NO the quit box.
// The two boxes lay out their buttons differently, so each has its own points.
const core::position2di YES(435, 429);
const core::position2di NO(595, 429);
const core::position2di QUIT_YES(440, 404);
const core::position2di QUIT_NO(590, 404);

// The lines of `expected` appear in `lines` in this order, each right
// after the one before.
bool consecutive(const std::vector<std::string>& lines, const std::vector<std::string>& expected)
{
    // With lines a, b, c the run {a, b} is found but {a, c} is not, since b stands between. The
    // search gives the end iterator only when no such run exists.
    return std::search(lines.begin(), lines.end(), expected.begin(), expected.end()) != lines.end();
}

// OpenAL has no call that lists the existing sources, so this tries the ids one by one. It relies
// on the ids being small numbers: a source numbered 1024 or above would go unnoticed.
bool anySourcePlaying()
{
    for (ALuint id = 1; id < 1024; ++id) {
        if (!alIsSource(id))
            continue;
        // Only AL_PLAYING counts; a source that is paused, stopped or was never started does not.
        ALint state = 0;
        alGetSourcei(id, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING)
            return true;
    }
    return false;
}

} // namespace

// The application run through its splash screen into the main menu, as a
// player meets it, on the demo data.
class MainMenuTest : public TempDirTest {
protected:
    // The application is not started here, so that a test can first put saves in place and choose
    // its settings.
    void SetUp() override
    {
        TempDirTest::SetUp();
        installGameData();
    }

    // With `recording`, the menu draws its texts with a recording font.
    void start(const std::string& settings = "resolution = 1024x768\n", bool recording = false)
    {
        // Written before startUp(), so that the run begins with these settings.
        writeFile("zarvel.cfg", settings);
        // A failed ASSERT returns only from start() itself. The tests therefore call it inside
        // ASSERT_NO_FATAL_FAILURE, or they would go on with null pointers.
        ASSERT_EQ(app.startUp(), -1);
        device = app->getDevice();
        // Swapped in before the splash frames run, so the recording font is in place by the time
        // the menu state is reached.
        if (recording)
            font = testing_support::recordFont(device->getGUIEnvironment(), "fonts/verdana.xml");
        // The limit of 3000 frames makes a splash screen that never ends fail the assertion below
        // instead of hanging the test.
        for (int frame = 0; frame < 3000 && app->getState() == ZS_SPLASH; ++frame)
            app.pass(16);
        ASSERT_EQ(app->getState(), ZS_MENU);
        menu = app->getMainMenu();
        // One more frame with the menu state already reached, before any test sends input.
        app.pass(16);
    }
    // With a language already set, the main column is there once the title is left, and no test
    // using this has to go through the language choice first.
    void startEnglish() { start("resolution = 1024x768\nlanguage = 1\n"); }

    // The event enters at the device, so it reaches the menu through the installed event receiver
    // as real input does.
    void post(const SEvent& e) { device->postEventFromUser(e); }
    // A frame with the cursor there, then the left button's release.
    void click(core::position2di p)
    {
        // The release is built without the point: it acts on the button that this frame found
        // under the cursor. No frame follows it, so callers see the state as the event itself left
        // it.
        device->getCursorControl()->setPosition(p.X, p.Y);
        app.pass(16);
        post(mouseEvent(EMIE_LMOUSE_LEFT_UP));
    }
    // Gives MENU_NO_BUTTON where nothing of the menu lies, and MENU_FRAME_ID where the cursor is
    // on a window but on no clickable button. Nothing is clicked.
    int hoveredAt(core::position2di p)
    {
        device->getCursorControl()->setPosition(p.X, p.Y);
        app.pass(16);
        return menu->getActiveButton();
    }
    gui::IGUIElement* element(int id)
    {
        // `true` searches the whole tree below the root instead of its direct children only. The
        // result is null when no element has the id.
        return device->getGUIEnvironment()->getRootGUIElement()->getElementFromId(id, true);
    }
    // False for a hidden element and for a missing one alike. Tests that must tell the two apart
    // look at element() itself.
    bool shown(int id)
    {
        gui::IGUIElement* e = element(id);
        return e && e->isVisible();
    }
    // The state changes while the event is handled, so it can be checked without passing a frame.
    void leaveTitle()
    {
        post(keyEvent(KEY_SPACE, true));
        ASSERT_EQ(menu->getState(), MMS_EMPTY);
    }

    TestApp app;
    // These pointers are borrowed, not freed here. They are null until start() has run, and the
    // font stays null unless `recording` was asked for.
    IrrlichtDevice* device = nullptr;
    MainMenu* menu = nullptr;
    testing_support::RecordingFont* font = nullptr;
};

TEST_F(MainMenuTest, OpensOnTheTitleWithTheBannerCentredAboveTheMiddle)
{
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_EQ(menu->getState(), MMS_TITLE);
    gui::IGUIElement* banner = element(PMI_TITLE);
    gui::IGUIElement* hero = element(PMI_HERO_DIGIT);
    ASSERT_NE(banner, nullptr);
    ASSERT_NE(hero, nullptr);
    EXPECT_TRUE(banner->isVisible());
    EXPECT_FALSE(hero->isVisible());

    // findTexture() only looks among the textures already loaded, so a null result means that the
    // menu never loaded its banner.
    video::ITexture* texture = device->getVideoDriver()->findTexture("bannier.png");
    ASSERT_NE(texture, nullptr);
    // The original size is the one of the image file; the driver may keep the texture itself at
    // another size.
    const int w = static_cast<int>(texture->getOriginalSize().Width);
    const int h = static_cast<int>(texture->getOriginalSize().Height);
    // Half the image is taken off the screen's centre (512, 384), then 75 more off the height. A
    // banner of 400 x 100 would have its corner at (312, 259).
    EXPECT_EQ(banner->getAbsolutePosition().UpperLeftCorner,
              core::position2di(512 - w / 2, 384 - h / 2 - 75));
    EXPECT_NE(dynamic_cast<MenuEventReceiver*>(device->getEventReceiver()), nullptr)
        << "the menu's receiver takes the input";
    EXPECT_TRUE(device->getCursorControl()->isVisible());
}

// One input and whether it leaves the title. `what` also becomes part of the test's name.
struct TitleInput {
    const char* what;
    SEvent event;
    bool leaves;
};

// GoogleTest finds this by the argument's type and uses it in its messages; without it the
// parameter would be printed as raw bytes.
void PrintTo(const TitleInput& c, std::ostream* os)
{
    *os << c.what;
}

class MainMenuTitle : public MainMenuTest, public ::testing::WithParamInterface<TitleInput> {};

TEST_P(MainMenuTitle, AnyKeyOrALeftClickLeavesTheTitleButNotTheOtherButtons)
{
    const TitleInput& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(start());
    post(c.event);
    app.pass(16);
    EXPECT_EQ(menu->getState(), c.leaves ? MMS_EMPTY : MMS_TITLE);
    // The title and the hero's image change places: before and after, exactly one of the two is
    // shown.
    EXPECT_EQ(shown(PMI_TITLE), !c.leaves);
    EXPECT_EQ(shown(PMI_HERO_DIGIT), c.leaves);
}

// The lambda's result ends the test's name, as in "Inputs/MainMenuTitle.../KeyPress". The names
// must therefore be unique and made of letters and digits, without spaces.
INSTANTIATE_TEST_SUITE_P(
    Inputs, MainMenuTitle,
    ::testing::Values(TitleInput{"KeyPress", keyEvent(KEY_RETURN, true), true},
                      // A key pressed during the splash screen, released in the menu.
                      TitleInput{"KeyRelease", keyEvent(KEY_KEY_X, false), true},
                      TitleInput{"LeftRelease", mouseEvent(EMIE_LMOUSE_LEFT_UP), true},
                      TitleInput{"LeftPress", mouseEvent(EMIE_LMOUSE_PRESSED_DOWN), false},
                      TitleInput{"RightRelease", mouseEvent(EMIE_RMOUSE_LEFT_UP), false},
                      TitleInput{"MiddleRelease", mouseEvent(EMIE_MMOUSE_LEFT_UP), false},
                      TitleInput{"MouseMove", mouseEvent(EMIE_MOUSE_MOVED), false}),
    [](const ::testing::TestParamInfo<TitleInput>& info) { return std::string(info.param.what); });

TEST_F(MainMenuTest, OnTheFirstStartOnlyTheTwoLanguagesCanBeChosen)
{
    ASSERT_NO_FATAL_FAILURE(start());
    // The settings name no language, which leaves LN_NONE. This is what holds back the main column
    // after the title.
    ASSERT_EQ(app->getConfig()->language, LN_NONE);
    ASSERT_NO_FATAL_FAILURE(leaveTitle());
    for (core::position2di p : {START, OPTIONS, QUIT, CREDITS})
        EXPECT_EQ(hoveredAt(p), MENU_NO_BUTTON) << "the main column is not drawn";
    // A click where Start will later stand must do nothing, so the state stays MMS_EMPTY.
    click(START);
    EXPECT_EQ(menu->getState(), MMS_EMPTY);
    EXPECT_EQ(hoveredAt(ENGLISH), PMI_SETENGLISH_B);
    EXPECT_EQ(hoveredAt(FRENCH), PMI_SETFRENCH_B);
    // The middle of the screen lies on the window of the language choice but on neither of its
    // buttons.
    EXPECT_EQ(hoveredAt(core::position2di(512, 384)), MENU_FRAME_ID);
    // The file is compared whole, so even a start that only added default values to it would be
    // noticed.
    EXPECT_EQ(testing_support::readFile("zarvel.cfg"), "resolution = 1024x768\n")
        << "nothing written before the choice";
}

// A language button, the language it must set and the five key codes that have to come with it.
struct LanguageChoice {
    const char* name;
    core::position2di button;
    int language;
    int forward, backward, left, right, usePower;
};

void PrintTo(const LanguageChoice& c, std::ostream* os)
{
    *os << c.name;
}

class MainMenuLanguage : public MainMenuTest,
                         public ::testing::WithParamInterface<LanguageChoice> {};

TEST_P(MainMenuLanguage, SetsItsMoveKeysAndWritesTheSettingsAtOnce)
{
    const LanguageChoice& c = GetParam();
    // Keys bound elsewhere before, which the choice replaces.
    ASSERT_NO_FATAL_FAILURE(
        start("resolution = 1024x768\nkey_forward = 38\nkey_use_power = 69\nkey_jump = 74\n"));
    ASSERT_NO_FATAL_FAILURE(leaveTitle());
    click(c.button);

    const GameConfig* live = app->getConfig();
    EXPECT_EQ(live->language, c.language);
    // Defaults go in first and the file's lines over them, so a setting missing from the file
    // would show up here with its default value. The running settings and the written ones are
    // checked separately, as either could be right without the other.
    GameConfig written;
    fillDefaultConfig(written);
    for (const std::string& line : readLines("zarvel.cfg"))
        readConfigLine(written, line);
    EXPECT_EQ(written.language, c.language);
    // The two arrays run in parallel: entry i of `expected` belongs to action i, so both need the
    // same order and length.
    const int actions[] = {AKC_MOVE_FORWARD, AKC_MOVE_BACKWARD, AKC_MOVE_LEFT, AKC_MOVE_RIGHT,
                           AKC_USE_POWER};
    const int expected[] = {c.forward, c.backward, c.left, c.right, c.usePower};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(live->keyCode[actions[i]], expected[i]) << "action " << actions[i];
        EXPECT_EQ(written.keyCode[actions[i]], expected[i]) << "action " << actions[i];
    }
    EXPECT_EQ(written.keyCode[AKC_JUMP], KEY_KEY_J) << "other keys are kept";
    EXPECT_EQ(written.width, 1024);

    EXPECT_EQ(menu->getState(), MMS_EMPTY);
    // The choice takes effect in the running menu, without a restart.
    EXPECT_EQ(hoveredAt(START), PMI_START_B) << "the main column now stands";
}

// Both sets lie under the same fingers: Z, Q, S, D on a French keyboard are where W, A, S, D are
// on an English one, and likewise A and Q for the power.
INSTANTIATE_TEST_SUITE_P(
    Choices, MainMenuLanguage,
    ::testing::Values(LanguageChoice{"French", FRENCH, LN_FRENCH, KEY_KEY_Z, KEY_KEY_S, KEY_KEY_Q,
                                     KEY_KEY_D, KEY_KEY_A},
                      LanguageChoice{"English", ENGLISH, LN_ENGLISH, KEY_KEY_W, KEY_KEY_S,
                                     KEY_KEY_A, KEY_KEY_D, KEY_KEY_Q}),
    [](const ::testing::TestParamInfo<LanguageChoice>& info) {
        return std::string(info.param.name);
    });

TEST_F(MainMenuTest, TheMainColumnStaysClickableUnderItsWindows)
{
    ASSERT_NO_FATAL_FAILURE(startEnglish());
    ASSERT_NO_FATAL_FAILURE(leaveTitle());
    click(START);
    EXPECT_EQ(menu->getState(), MMS_START);
    // Clicked while the start window is open: the quit box replaces it, with no need to close it
    // first.
    click(QUIT);
    EXPECT_EQ(menu->getState(), MMS_QUIT);
    click(QUIT_NO);
    EXPECT_EQ(menu->getState(), MMS_EMPTY);
    click(QUIT);
    click(START);
    EXPECT_EQ(menu->getState(), MMS_START);
    // The same must hold one window deeper, from the choice of a slot for a new game.
    click(NEW_GAME);
    click(QUIT);
    EXPECT_EQ(menu->getState(), MMS_QUIT);
    // Opening the quit box, even several times, does not end the run; only its Yes does.
    EXPECT_TRUE(app->getRun());
}

TEST_F(MainMenuTest, QuitEndsTheProgramAfterTheFrame)
{
    ASSERT_NO_FATAL_FAILURE(startEnglish());
    ASSERT_NO_FATAL_FAILURE(leaveTitle());
    click(QUIT);
    click(QUIT_YES);
    // Yes clears the run flag and leaves the state at ZS_MENU, so control comes back from the
    // click as usual.
    EXPECT_FALSE(app->getRun());
    const auto lines = logLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "PROGRAM TERMINATED"), lines.end());
    EXPECT_EQ(app->getState(), ZS_MENU);
}

// A screen opened from the main column: its button, and the menu state it must lead to.
struct SideScreen {
    const char* name;
    core::position2di button;
    int state;
};

void PrintTo(const SideScreen& c, std::ostream* os)
{
    *os << c.name;
}

class MainMenuSideScreen : public MainMenuTest,
                           public ::testing::WithParamInterface<SideScreen> {};

TEST_P(MainMenuSideScreen, TakesTheScreenWithoutTheHeroEvenFromTheQuitBox)
{
    const SideScreen& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(startEnglish());
    ASSERT_NO_FATAL_FAILURE(leaveTitle());
    ASSERT_TRUE(shown(PMI_HERO_DIGIT));
    // The quit box is opened first, so the side screen has to replace a window that is already
    // open.
    click(QUIT);
    click(c.button);
    EXPECT_EQ(menu->getState(), c.state);
    EXPECT_FALSE(shown(PMI_HERO_DIGIT));
    // Not MENU_FRAME_ID either: at this point the side screens have neither a button nor a window
    // frame.
    EXPECT_EQ(hoveredAt(START), MENU_NO_BUTTON) << "no main column on these screens";
}

INSTANTIATE_TEST_SUITE_P(Screens, MainMenuSideScreen,
                         ::testing::Values(SideScreen{"Options", OPTIONS, MMS_OPTIONS_GRAPHICS},
                                           SideScreen{"Credits", CREDITS, MMS_CREDITS}),
                         [](const ::testing::TestParamInfo<SideScreen>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(MainMenuTest, ANewGameOnAnEmptySlotStartsTheGame)
{
    ASSERT_NO_FATAL_FAILURE(startEnglish());
    ASSERT_NO_FATAL_FAILURE(leaveTitle());
    click(START);
    click(NEW_GAME);
    ASSERT_EQ(menu->getState(), MMS_NEWGAME);
    // PMI_SLOT0_B + n works because the ids of the three slots follow one another.
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(hoveredAt(SLOT[n]), PMI_SLOT0_B + n) << "empty slots take a new game";
    // Checked before the click as well, so that the silence expected afterwards shows a theme that
    // stopped and not one that never played.
    EXPECT_TRUE(anySourcePlaying()) << "the menu's theme";

    // Slot 1 and not 0, so that a slot number left at zero would be noticed.
    click(SLOT[1]);
    EXPECT_EQ(app->getState(), ZS_GAME);
    EXPECT_EQ(app->getSaveSystem()->getSlot(), 1);
    EXPECT_EQ(menu->getState(), MMS_EMPTY);
    EXPECT_EQ(menu->getActiveButton(), MENU_NO_BUTTON);
    // Null and not just hidden: the elements have been removed from the GUI.
    EXPECT_EQ(element(PMI_TITLE), nullptr) << "the menu's images are gone";
    EXPECT_EQ(element(PMI_HERO_DIGIT), nullptr);
    EXPECT_EQ(device->getCursorControl()->getPosition(), core::position2di(512, 384));
    EXPECT_FALSE(anySourcePlaying()) << "the theme stopped";
    ASSERT_NE(app->getGame()->getSceneHandler(), nullptr) << "the game is loaded";

    const auto lines = logLines();
    // The two runs of lines are checked apart, so other lines may stand between them, but none
    // within either.
    EXPECT_TRUE(consecutive(lines, {"New game launched.", "Drawing load screen...",
                                    "Loading game...", "Creating music..."}));
    EXPECT_TRUE(consecutive(lines, {"Creating CEventReceiver", "Grabbing Scene",
                                    "Grabbing Player", "Grabbing IGMenu", "Done.", "Done."}));
    // A new game must neither read a save nor look for a scene named "start" that does not exist.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Loading saved game..."), 0);
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "ERROR : Game::load() -> no scene \"start\" to load"),
              0);
}

TEST_F(MainMenuTest, ANewGameOverASaveAsksFirstAndYesErasesBothOfItsSaves)
{
    // Slot 2 gets both its saves, the player's and the automatic one; slot 1 has a save that must
    // survive. A single byte is enough for the slot to count as taken.
    writeFile("save2", "x");
    writeFile("asave2", "y");
    writeFile("save1", "other slot");
    ASSERT_NO_FATAL_FAILURE(startEnglish());
    ASSERT_NO_FATAL_FAILURE(leaveTitle());
    click(START);
    click(NEW_GAME);
    EXPECT_EQ(hoveredAt(SLOT[2]), PMI_SLOT2_B);

    click(SLOT[2]);
    EXPECT_EQ(menu->getState(), MMS_NEWGAME_AREYOUSURE);
    EXPECT_EQ(app->getState(), ZS_MENU);
    EXPECT_EQ(hoveredAt(SLOT[2]), MENU_FRAME_ID) << "the slots are not drawn under the question";
    click(NO);
    // No goes back to the slots and not to the bare menu, so another slot can be picked at once.
    EXPECT_EQ(menu->getState(), MMS_NEWGAME);
    EXPECT_TRUE(testing_support::fileExists("save2")) << "No erases nothing";

    click(SLOT[2]);
    ASSERT_EQ(menu->getState(), MMS_NEWGAME_AREYOUSURE);
    click(YES);
    EXPECT_EQ(app->getState(), ZS_GAME);
    // The answer is a click too, yet the game must keep the slot clicked before the question.
    EXPECT_EQ(app->getSaveSystem()->getSlot(), 2) << "Yes is not a slot of its own";
    EXPECT_FALSE(testing_support::fileExists("save2")) << "the box said the save is erased";
    EXPECT_FALSE(testing_support::fileExists("asave2")) << "the automatic save goes too";
    EXPECT_EQ(testing_support::readFile("save1"), "other slot");
    const auto lines = logLines();
    // The slot was clicked twice and the question answered twice, but only the Yes may launch a
    // game.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "New game launched."), 1);
}

TEST_F(MainMenuTest, ASlotWithOnlyAnAutomaticSaveAsksToo)
{
    // There is no save0 beside it, so the question can only come from the automatic save.
    writeFile("asave0", "y");
    ASSERT_NO_FATAL_FAILURE(startEnglish());
    ASSERT_NO_FATAL_FAILURE(leaveTitle());
    click(START);
    click(NEW_GAME);
    click(SLOT[0]);
    ASSERT_EQ(menu->getState(), MMS_NEWGAME_AREYOUSURE);
    click(YES);
    EXPECT_EQ(app->getState(), ZS_GAME);
    EXPECT_FALSE(testing_support::fileExists("asave0"));
}

TEST_F(MainMenuTest, ASaveThatCannotBeErasedKeepsTheMenuAndSaysSo)
{
    // A folder with something in it is what no remove takes away.
    writeFile("save0/inside", "x");
    ASSERT_NO_FATAL_FAILURE(startEnglish());
    ASSERT_NO_FATAL_FAILURE(leaveTitle());
    click(START);
    click(NEW_GAME);
    click(SLOT[0]);
    // Yes tries to erase save0 and fails, because a folder that is not empty cannot be removed.
    click(YES);
    EXPECT_EQ(app->getState(), ZS_MENU) << "no new game while the old save stays";
    EXPECT_EQ(menu->getState(), MMS_MESSAGE);
    ASSERT_NE(menu->getMessage(), nullptr);
    EXPECT_STREQ(menu->getMessage()->en, L"The old save could not be erased.");
    const auto lines = logLines();
    // rfind() from position 0 can match only at the start of the line, so whatever follows the
    // fixed words is left open.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.rfind("ERROR : save0 : cannot be erased", 0) == 0;
    }));
    // The message leads back to the window it came from, here the slots of a new game.
    click(MESSAGE_BACK);
    EXPECT_EQ(menu->getState(), MMS_NEWGAME);
}

TEST_F(MainMenuTest, TheLoadWindowOffersOnlyTheSlotsThatHoldASave)
{
    // A whole record: loading it sends the game to its scene.
    testing_support::writeRecord("save1", *testing_support::soundRecord("test_box"));
    ASSERT_NO_FATAL_FAILURE(startEnglish());
    ASSERT_NO_FATAL_FAILURE(leaveTitle());
    click(START);
    click(LOAD_GAME);
    ASSERT_EQ(menu->getState(), MMS_LOAD);
    // An empty slot counts as plain frame here, the reverse of the new game window, where empty
    // slots can be clicked.
    EXPECT_EQ(hoveredAt(SLOT[0]), MENU_FRAME_ID);
    EXPECT_EQ(hoveredAt(SLOT[1]), PMI_SLOT1_B);
    EXPECT_EQ(hoveredAt(SLOT[2]), MENU_FRAME_ID);

    click(SLOT[0]);
    click(SLOT[2]);
    EXPECT_EQ(menu->getState(), MMS_LOAD) << "empty slots cannot be loaded";
    EXPECT_EQ(app->getState(), ZS_MENU);

    click(SLOT[1]);
    EXPECT_EQ(app->getState(), ZS_GAME);
    EXPECT_EQ(app->getSaveSystem()->getSlot(), 1);
    EXPECT_EQ(menu->getState(), MMS_EMPTY);
    // The save is read only after the game's own parts are in place, right after "Grabbing IGMenu"
    // and its "Done.".
    EXPECT_TRUE(consecutive(logLines(), {"Grabbing IGMenu", "Done.", "Loading saved game...",
                                         "Done."}));
    EXPECT_STREQ(app->getGame()->getTarget(), "fromSave");
}

// A language and the text of the message a player must see in it.
struct RefusedLoad {
    const char* name;
    int language;
    const wchar_t* shown;
};

void PrintTo(const RefusedLoad& c, std::ostream* os)
{
    *os << c.name;
}

class MainMenuRefusedLoad : public MainMenuTest,
                            public ::testing::WithParamInterface<RefusedLoad> {};

TEST_P(MainMenuRefusedLoad, ADamagedSaveStaysInTheMenuWithAMessageAndItsWayBack)
{
    const RefusedLoad& c = GetParam();
    // Half of a sound record: 1120424 / 2 = 560212 bytes. The log line expected below names both
    // numbers, so it has to change along with SAVED_GAME_SIZE.
    const std::string cut = testing_support::recordBytes(*testing_support::soundRecord("test_box"))
                                .substr(0, SAVED_GAME_SIZE / 2);
    writeFile("save0", cut);
    ASSERT_NO_FATAL_FAILURE(
        start("resolution = 1024x768\nlanguage = " + std::to_string(c.language) + "\n", true));
    ASSERT_NO_FATAL_FAILURE(leaveTitle());
    click(START);
    click(LOAD_GAME);
    click(SLOT[0]);

    EXPECT_EQ(app->getState(), ZS_MENU) << "no game starts";
    EXPECT_EQ(menu->getState(), MMS_MESSAGE);
    // The font keeps gathering texts, so it is emptied first; what it holds afterwards was drawn
    // in this one frame.
    font->drawn.clear();
    app.pass(16);
    EXPECT_TRUE(font->has(c.shown));
    EXPECT_TRUE(font->has(c.language == LN_FRENCH ? L"Retour" : L"Back"));
    EXPECT_EQ(hoveredAt(MESSAGE_BACK), PMI_MESSAGE_BACK_B);
    const auto lines = logLines();
    EXPECT_TRUE(contains(lines, "ERROR : save0 : holds 560212 bytes, a saved game is 1120424"));
    EXPECT_FALSE(contains(lines, "New game launched."));

    click(MESSAGE_BACK);
    // Back to the load window, where another slot can still be chosen.
    EXPECT_EQ(menu->getState(), MMS_LOAD);
    EXPECT_EQ(testing_support::readFile("save0"), cut) << "the file is kept";
}

INSTANTIATE_TEST_SUITE_P(
    Languages, MainMenuRefusedLoad,
    ::testing::Values(RefusedLoad{"English", LN_ENGLISH, L"This save is damaged and cannot be loaded."},
                      RefusedLoad{"French", LN_FRENCH,
                                  L"Cette sauvegarde est endommag\u00e9e et ne peut pas \u00eatre "
                                  L"charg\u00e9e."}),
    [](const ::testing::TestParamInfo<RefusedLoad>& info) { return std::string(info.param.name); });

TEST_F(MainMenuTest, ALanguageChoiceThatCannotBeWrittenHoldsForTheRunAndSaysSo)
{
    ASSERT_NO_FATAL_FAILURE(start());
    // The settings file is a folder: it reads as no settings, and the
    // temporary file the writer makes cannot take its place.
    std::remove("zarvel.cfg");
    // This has to come after start(), which writes zarvel.cfg itself, and after the remove, since
    // a file and a folder cannot share the name.
    writeFile("zarvel.cfg/inside", "x");
    ASSERT_NO_FATAL_FAILURE(leaveTitle());
    click(FRENCH);
    // The choice holds in memory although it could not be stored.
    EXPECT_EQ(app->getConfig()->language, LN_FRENCH);
    EXPECT_EQ(menu->getState(), MMS_MESSAGE);
    ASSERT_NE(menu->getMessage(), nullptr);
    EXPECT_STREQ(menu->getMessage()->fr, L"Vos r\u00e9glages n'ont pas pu \u00eatre enregistr\u00e9s.");
    // The failed attempt must not leave its temporary file behind.
    EXPECT_FALSE(testing_support::fileExists("zarvel.cfg.tmp"));
    const auto lines = logLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.rfind("ERROR : zarvel.cfg : zarvel.cfg.tmp cannot take its place", 0) == 0;
    }));
    click(MESSAGE_BACK);
    // Behind the message the menu goes on as after a choice that was written: the main column
    // stands.
    EXPECT_EQ(menu->getState(), MMS_EMPTY);
    EXPECT_EQ(hoveredAt(START), PMI_START_B);
}

TEST_F(MainMenuTest, AfterTheGameStartsTheMenuDrawsNoMore)
{
    ASSERT_NO_FATAL_FAILURE(startEnglish());
    ASSERT_NO_FATAL_FAILURE(leaveTitle());
    click(START);
    click(NEW_GAME);
    click(SLOT[0]);
    ASSERT_EQ(app->getState(), ZS_GAME);
    // Clicks that still reach the menu's receiver find no button.
    device->getCursorControl()->setPosition(START.X, START.Y);
    app.pass(16);
    // In the menu, a release over this point opens the start window. Here no button is active any
    // more, so the state stays MMS_EMPTY.
    post(mouseEvent(EMIE_LMOUSE_LEFT_UP));
    post(keyEvent(KEY_ESCAPE, true));
    EXPECT_EQ(menu->getState(), MMS_EMPTY);
    EXPECT_EQ(app->getState(), ZS_GAME);
}
