// The main menu's options, key capture and credit pages, driven with the
// menu's own input on the demo data.
#include "core/gameconfig.h"
#include "core/zarvel.h"
#include "menus/mainmenu.h"
#include "menus/menu.h"
#include "support/events.h"
#include "support/harness.h"
#include "support/menu_places.h"
#include "support/recording_font.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace irr;
using testing_support::keyEvent;
using testing_support::mouseEvent;
using testing_support::readLines;
using testing_support::TempDirTest;
using testing_support::TestApp;
using testing_support::writeFile;

namespace {

using namespace menu_places;
// The key button of an action on the input tab.
core::position2di keyButton(int action)
{
    // x is a screen column, while y is counted from the middle of the 768 pixel high screen.
    // AKC_JUMP at (577, 230) gives the point (577, 384 + 230 = 614).
    struct Place {
        int action, x, y;
    };
    static const Place PLACES[] = {
        {AKC_MOVE_FORWARD, 245, -150}, {AKC_MOVE_BACKWARD, 245, -110}, {AKC_MOVE_LEFT, 245, -70},
        {AKC_MOVE_RIGHT, 245, -30},    {AKC_ACTION, 245, 110},         {AKC_ACTION2, 245, 150},
        {AKC_GRAB, 245, 190},          {AKC_WHISTLE, 245, 230},        {AKC_AIM, 577, -150},
        {AKC_SWITCH_WEAPON, 577, -110}, {AKC_RELOAD, 577, -70},        {AKC_SWITCH_STANCE, 577, -30},
        {AKC_RUN, 577, 110},           {AKC_DISCRETE, 577, 150},       {AKC_CROUCH, 577, 190},
        {AKC_JUMP, 577, 230},          {AKC_USE_POWER, 909, -150},     {AKC_INFO, 909, -110},
        {AKC_QMENU, 909, 20},          {AKC_IGMENU, 909, 60},
    };
    for (const Place& p : PLACES)
        if (p.action == action)
            return core::position2di(p.x, 384 + p.y);
    // An action without a row gives the screen's corner, where this table has no key button.
    return core::position2di(0, 0);
}

// Reads the settings file back through the game's own parser. The defaults are filled in first, so
// a setting that the file leaves out reads as its default and not as garbage.
GameConfig readBack()
{
    GameConfig written;
    fillDefaultConfig(written);
    for (const std::string& line : readLines("zarvel.cfg"))
        readConfigLine(written, line);
    return written;
}

} // namespace

// Starts the whole game on a settings file, brings it to the main menu and offers small steps for
// driving it. Input goes through the device as a player's would, and results are read from the
// menu's state, its working copy of the settings and the texts caught by the recording font.
class OptionsTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        installGameData();
    }

    // Ends with the main column on the screen. The ASSERTs return from start() alone, so callers
    // wrap it in ASSERT_NO_FATAL_FAILURE; without that a test would go on with null pointers after
    // a failed start.
    void start(const std::string& settings)
    {
        // The file has to exist before startUp(), which reads it. The resolution is fixed because
        // the places clicked are screen points for 1024 x 768.
        writeFile("zarvel.cfg", "resolution = 1024x768\n" + settings);
        ASSERT_EQ(app.startUp(), -1);
        device = app->getDevice();
        // The main menu fetches its font when the splash screen ends.
        font = testing_support::recordFont(device->getGUIEnvironment(), "fonts/verdana.xml");
        // The splash runs on engine time (it hands over at frame 632), but
        // only once per process: a second test in the same process stays
        // on it, so each test needs a process of its own, as CTest gives.
        for (int frame = 0; frame < 3000 && app->getState() == ZS_SPLASH; ++frame)
            app.pass(16);
        ASSERT_EQ(app->getState(), ZS_MENU) << "the splash screen has already run in this process";
        menu = app->getMainMenu();
        // One frame of the title screen passes before the key that leaves it is pressed.
        app.pass(16);
        post(keyEvent(KEY_SPACE, true));
        post(keyEvent(KEY_SPACE, false));
        // MMS_EMPTY is the main column with no window open, the state from which the tests begin
        // and to which Cancel, Confirm and Back return.
        ASSERT_EQ(menu->getState(), MMS_EMPTY);
    }
    // The options open on the display tab, so a test of another tab clicks it first.
    void openOptions(const std::string& settings = "language = 1\n")
    {
        ASSERT_NO_FATAL_FAILURE(start(settings));
        click(OPTIONS);
        ASSERT_EQ(menu->getState(), MMS_OPTIONS_GRAPHICS);
    }

    void post(const SEvent& e) { device->postEventFromUser(e); }
    // The order matters: the cursor is moved before the frame so that the menu sees it there, and
    // the list is cleared so that it holds this frame's texts and none from an earlier page.
    void frameAt(core::position2di p)
    {
        device->getCursorControl()->setPosition(p.X, p.Y);
        font->drawn.clear();
        app.pass(16);
    }
    // The menu acts on the left button's release.
    void click(core::position2di p)
    {
        // The frame comes first so that the menu finds the button under the cursor before the
        // release arrives. No frame follows the release, so the page it opens is drawn by the next
        // frameAt() or app.pass().
        frameAt(p);
        post(mouseEvent(EMIE_LMOUSE_PRESSED_DOWN, p));
        post(mouseEvent(EMIE_LMOUSE_LEFT_UP, p));
    }
    // Gives the button the menu finds under p after a fresh frame. Over no button that is
    // MENU_NO_BUTTON, over the bare panel MENU_FRAME_ID.
    int hoveredAt(core::position2di p)
    {
        frameAt(p);
        return menu->getActiveButton();
    }
    bool heroShown()
    {
        // Searches the children at every depth; a portrait that does not exist counts as not
        // shown.
        gui::IGUIElement* e = device->getGUIEnvironment()->getRootGUIElement()->getElementFromId(
            PMI_HERO_DIGIT, true);
        return e && e->isVisible();
    }
    // This refers to the menu's own object, which later clicks change. A value needed for a
    // comparison has to be copied out beforehand.
    const GameConfig& copy() { return *menu->getNewConfig(); }
    // The text drawn on the button under p in the last frame.
    std::wstring textAt(core::position2di p)
    {
        // Moves the cursor and draws a new frame, so the recorded texts are replaced. The first
        // text whose rectangle holds p wins, and an empty string means that none does.
        frameAt(p);
        for (const auto& t : font->drawn)
            if (t.at.isPointInside(p))
                return t.text;
        return L"";
    }

    TestApp app;
    // These pointers stay null until start() fills them, since the device exists only once the
    // game has started.
    IrrlichtDevice* device = nullptr;
    MainMenu* menu = nullptr;
    testing_support::RecordingFont* font = nullptr;
};

struct TabCase {
    const char* name;
    int language;
    // In the order of TAB: display, game, input, audio.
    const wchar_t* tabs[4];
    const wchar_t* cancel;
    const wchar_t* confirm;
};

// The test framework finds this function by the type of its argument and prints the name instead
// of the raw bytes of the struct.
void PrintTo(const TabCase& c, std::ostream* os)
{
    *os << c.name;
}

class OptionsTabs : public OptionsTest, public ::testing::WithParamInterface<TabCase> {};

TEST_P(OptionsTabs, EachTabTakesThePanelAndTheCurrentOneCannotBeClicked)
{
    const TabCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(openOptions("language = " + std::to_string(c.language) + "\n"));
    EXPECT_FALSE(heroShown());
    const int states[4] = {MMS_OPTIONS_GRAPHICS, MMS_OPTIONS_GAME, MMS_OPTIONS_INPUT,
                           MMS_OPTIONS_AUDIO};
    // The options open on tab 0, so starting with 1 makes each click a real change, and 0 comes
    // last to be reached from another tab.
    for (int i : {1, 2, 3, 0}) {
        click(TAB[i]);
        EXPECT_EQ(menu->getState(), states[i]);
        // A new frame is needed: the click changed the page after its own frame was drawn. The tab
        // is no button any more, so the panel behind it is found under the cursor.
        frameAt(TAB[i]);
        EXPECT_EQ(menu->getActiveButton(), MENU_FRAME_ID) << "the current tab";
        EXPECT_TRUE(font->has(L"OPTIONS"));
        for (int t = 0; t < 4; ++t)
            EXPECT_TRUE(font->has(c.tabs[t])) << t;
        EXPECT_EQ(textAt(OPTIONS_CANCEL), c.cancel);
        EXPECT_EQ(textAt(OPTIONS_CONFIRM), c.confirm);
        EXPECT_EQ(hoveredAt(START), MENU_NO_BUTTON) << "no main column under the options";
    }
}

// The last argument names each test after its case. Such names have to be unique within the suite
// and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Languages, OptionsTabs,
    ::testing::Values(TabCase{"English", LN_ENGLISH, {L"Display", L"Game", L"Input", L"Audio"},
                              L"Cancel", L"Confirm"},
                      TabCase{"French", LN_FRENCH,
                              {L"Affichage", L"Jeu", L"Commandes", L"Audio"}, L"Retour",
                              L"Valider"}),
    [](const ::testing::TestParamInfo<TabCase>& info) { return std::string(info.param.name); });

// One setting: where it is, what the file starts with (fractions in tenths), and what it reads
// (and shows) after each click.
struct EditCase {
    // Also the end of the test's name, so letters and digits without spaces.
    const char* name;
    // Whole lines, each with its line break, put after the language line. Fractions are given in
    // tenths: mousespeed = 98 is read as 9.80.
    std::string settings;
    int tab;
    core::position2di button;
    // Turns the setting into text, so that whole numbers, fractions and the resolution's pair fit
    // one type of case.
    std::function<std::string(const GameConfig&)> field;
    // The first entry is the value before any click, so three entries mean two clicks.
    std::vector<std::string> after; // after 0, 1, 2 ... clicks
    // May be shorter than the values above or empty; the clicks beyond its end go without a check
    // of the text.
    std::vector<std::wstring> shown; // the button's text, English, when checked
};

void PrintTo(const EditCase& c, std::ostream* os)
{
    *os << c.name;
}

// Rounding to two decimals hides the small errors of adding tenths in a float, so the values can
// be compared as text.
std::string twoDigits(float v)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
    return buf;
}

class OptionsEdit : public OptionsTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(OptionsEdit, ChangesOnlyTheWorkingCopy)
{
    const EditCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(openOptions("language = 1\n" + c.settings));
    click(TAB[c.tab]);
    // A copy by value: a pointer to the live settings would change along with them and the last
    // check could not fail.
    const GameConfig live = *app->getConfig();
    // The first round clicks nothing and checks what the file gave. textAt() below moves the
    // cursor but does not click, so n stays the number of clicks.
    for (std::size_t n = 0; n < c.after.size(); ++n) {
        if (n > 0)
            click(c.button);
        EXPECT_EQ(c.field(copy()), c.after[n]) << "after " << n << " clicks";
        if (n < c.shown.size())
            EXPECT_EQ(textAt(c.button), c.shown[n]) << "after " << n << " clicks";
    }
    // No Confirm was clicked, so the live setting has to read as it did before the edits.
    EXPECT_EQ(c.field(*app->getConfig()), c.field(live)) << "the live settings stay";
}

// Makes a reader for one whole-number setting; the expression names the settings as g.
#define FIELD(expr) [](const GameConfig& g) { return std::to_string(expr); }

// Settings end in different ways. The dust limit wraps, 1, 0, 30, 29 going down, while mouse speed
// and volume stop at their ends and a further click changes nothing. Violence 2 can come from the
// file, but the clicks then go 0, 1, 0 and do not return to it.
INSTANTIATE_TEST_SUITE_P(
    Settings, OptionsEdit,
    ::testing::Values(
        EditCase{"ResolutionCycle", "", 0, optionRow(-160),
                 [](const GameConfig& g) {
                     // Width and height are two settings, so they are joined here. Ten clicks pass
                     // through ten sizes and end at the first one again.
                     return std::to_string(g.width) + "x" + std::to_string(g.height);
                 },
                 {"1024x768", "1152x864", "1280x800", "1280x960", "1280x1024", "1366x768",
                  "1360x1024", "1440x900", "1680x1050", "1920x1080", "1024x768"},
                 {L"1024x768", L"1152x864"}},
        EditCase{"Fullscreen", "fullscreen = 0\n", 0, optionRow(-100), FIELD(g.fullscreen),
                 {"0", "1", "0"}, {L"No", L"Yes"}},
        EditCase{"AntiAliasing", "aa = 0\n", 0, optionRow(-40), FIELD(g.aa),
                 {"0", "2", "4", "8", "0"}, {L"No", L"2x", L"4x", L"8x", L"No"}},
        EditCase{"VSync", "vsync = 0\n", 0, optionRow(20), FIELD(g.vsync), {"0", "1", "0"}, {}},
        // The null driver has no shading language: start-up turned it off.
        EditCase{"Shaders", "shaders = 1\n", 0, optionRow(120), FIELD(g.shaders), {"0", "1", "0"},
                 {}},
        EditCase{"Decals", "decals = 1\n", 0, optionRow(180), FIELD(g.decals), {"1", "2", "3", "0", "1"},
                 {L"Yes", L"Allways", L"Infinite", L"No"}},
        EditCase{"Hdt", "hdt = 1\n", 0, optionRow(240), FIELD(g.hdt), {"1", "0", "1"}, {}},
        EditCase{"Language", "", 1, optionRow(-100), FIELD(g.language),
                 {"1", "2", "1"}, {L"English", L"Fran\u00e7ais", L"English"}},
        EditCase{"ViolenceFlowersFromTheFile", "violence = 2\n", 1, optionRow(0), FIELD(g.violence),
                 {"2", "0", "1", "0"}, {L"Flowers !", L"No", L"Yes"}},
        EditCase{"Battledust", "battledust = 1\n", 1, core::position2di(512, 524),
                 FIELD(g.battledust), {"1", "0", "1"}, {}},
        EditCase{"BattledustLimitBelowZeroWraps", "battledustLimit = 1\n", 1,
                 core::position2di(452, 584), FIELD(g.battledustLimit), {"1", "0", "30", "29"},
                 {}},
        EditCase{"BattledustLimitAboveThirtyWraps", "battledustLimit = 29\n", 1,
                 core::position2di(572, 584), FIELD(g.battledustLimit), {"29", "30", "0", "1"},
                 {}},
        EditCase{"MouseSpeedStopsAtNineNine", "mousespeed = 98\n", 2,
                 core::position2di(904, 584),
                 [](const GameConfig& g) { return twoDigits(g.mousespeed); },
                 {"9.80", "9.90", "9.90"}, {}},
        EditCase{"MouseSpeedStopsAtZero", "mousespeed = 1\n", 2, core::position2di(784, 584),
                 [](const GameConfig& g) { return twoDigits(g.mousespeed); },
                 {"0.10", "0.00", "0.00"}, {}},
        EditCase{"InvertY", "invertyaxis = 0\n", 2, core::position2di(844, 644),
                 FIELD(g.invertYAxis), {"0", "1", "0"}, {L"Not inverted Y", L"Inverted Y"}},
        EditCase{"VolumeStopsAtZero", "globalvolume = 1\n", 3, core::position2di(567, 354),
                 [](const GameConfig& g) { return twoDigits(g.globalVolume); },
                 {"0.10", "0.00", "0.00"}, {}},
        EditCase{"VolumeStopsAtOne", "globalvolume = 9\n", 3, core::position2di(687, 354),
                 [](const GameConfig& g) { return twoDigits(g.globalVolume); },
                 {"0.90", "1.00", "1.00"}, {}},
        EditCase{"Music", "playmusic = 1\n", 3, optionRow(30), FIELD(g.playMusic), {"1", "0", "1"},
                 {L"Yes", L"No"}}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

#undef FIELD

TEST_F(OptionsTest, NamedKeyCodesReadTheirNameAndEveryOtherCodeReadsOther)
{
    ASSERT_NO_FATAL_FAILURE(start("language = 1\n"));
    struct Case {
        int code;
        const wchar_t* name;
    };
    // The codes stand at the edges of the named ranges: 90 is the last letter and 123 the last
    // function key, and 124 already reads Other. Digits have no name, and negative codes must give
    // Other as well.
    const Case cases[] = {
        {0, L"None"},    {1, L"LBtn"},    {2, L"RBtn"},   {3, L"Other"},   {4, L"MBtn"},
        {9, L"TAB"},     {13, L"Rtrn"},   {27, L"Esc"},   {32, L"Space"},  {46, L"Del"},
        {48, L"Other"},  {53, L"Other"},  {65, L"A"},     {90, L"Z"},      {96, L"NP0"},
        {105, L"NP9"},   {112, L"F1"},    {123, L"F12"},  {124, L"Other"}, {160, L"LShift"},
        {165, L"RAlt"},  {166, L"Other"}, {-1, L"Other"}, {-100000, L"Other"},
    };
    // Compares the characters; EXPECT_EQ on two wide string pointers would compare their
    // addresses.
    for (const Case& c : cases)
        EXPECT_STREQ(menu->getStringFromKeyCode(c.code), c.name) << c.code;
}

// One capture: the action's key button, the input the player gives, and
// what the action is bound to after it (or the capture still running).
struct CaptureCase {
    const char* name;
    int action;
    // Posted in this order with no frame in between.
    std::vector<SEvent> input;
    bool stillCapturing;
    // Looked at only when the capture has ended. Cases that go on capturing give 0 and a null text
    // to fill the place.
    int bound;
    const wchar_t* shown;
};

void PrintTo(const CaptureCase& c, std::ostream* os)
{
    *os << c.name;
}

class KeyCapture : public OptionsTest, public ::testing::WithParamInterface<CaptureCase> {};

TEST_P(KeyCapture, BindsWhatComesFirstAndRefusesWhatMustNotBeBound)
{
    const CaptureCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(openOptions());
    click(TAB[2]);
    // Read before the capture starts; a refused input has to leave the copy at this value.
    const int before = copy().keyCode[c.action];
    click(keyButton(c.action));
    ASSERT_EQ(menu->getState(), MMS_OPTIONS_CC);
    EXPECT_EQ(menu->getCommandToChange(), c.action);
    // The click drew its frame before the capture began, so another one is needed for the page's
    // text to be recorded.
    frameAt(core::position2di(300, 600));
    EXPECT_TRUE(font->has(L"Press a key to bind it"));
    EXPECT_EQ(hoveredAt(TAB[0]), MENU_NO_BUTTON) << "the tabs are not drawn";

    // The cursor still rests where the first tab would be, after hoveredAt() above, and so not on
    // Cancel: a left button given here is an input to bind.
    for (const SEvent& e : c.input)
        post(e);
    app.pass(16);
    EXPECT_EQ(menu->getState(), c.stillCapturing ? MMS_OPTIONS_CC : MMS_OPTIONS_INPUT);
    EXPECT_EQ(copy().keyCode[c.action], c.stillCapturing ? before : c.bound);
    // The copy starts out equal to the live settings, so the value read from the copy serves for
    // both.
    EXPECT_EQ(app->getConfig()->keyCode[c.action], before) << "the live settings stay";
    if (!c.stillCapturing) {
        EXPECT_EQ(menu->getCommandToChange(), 0);
        EXPECT_EQ(textAt(keyButton(c.action)), c.shown);
    }
}

// Mouse buttons are bound on their release, keys when pressed. A refused input leaves the capture
// running: for the pause key the left button is turned down and the Escape after it is taken. As
// Escape was bound there already, the end of the capture is what shows that it was accepted.
INSTANTIATE_TEST_SUITE_P(
    Inputs, KeyCapture,
    ::testing::Values(
        // The release that follows finds the input tab and changes nothing.
        CaptureCase{"AKey", AKC_JUMP, {keyEvent(KEY_KEY_J, true), keyEvent(KEY_KEY_J, false)},
                    false, KEY_KEY_J, L"J"},
        CaptureCase{"RightButtonForJump", AKC_JUMP, {mouseEvent(EMIE_RMOUSE_LEFT_UP)}, false,
                    KEY_RBUTTON, L"RBtn"},
        CaptureCase{"MiddleButtonForReload", AKC_RELOAD, {mouseEvent(EMIE_MMOUSE_LEFT_UP)},
                    false, KEY_MBUTTON, L"MBtn"},
        CaptureCase{"LeftButtonOutsideCancel", AKC_GRAB, {mouseEvent(EMIE_LMOUSE_LEFT_UP)}, false,
                    KEY_LBUTTON, L"LBtn"},
        CaptureCase{"NoMouseForThePauseKey", AKC_IGMENU,
                    {mouseEvent(EMIE_LMOUSE_LEFT_UP), mouseEvent(EMIE_RMOUSE_LEFT_UP)}, true, 0,
                    nullptr},
        CaptureCase{"NoMouseForTheQuickMenu", AKC_QMENU, {mouseEvent(EMIE_MMOUSE_LEFT_UP)}, true,
                    0, nullptr},
        // The pause key is bound to Escape, which does not cancel.
        CaptureCase{"EscapeForThePauseKey", AKC_IGMENU,
                    {mouseEvent(EMIE_LMOUSE_LEFT_UP), keyEvent(KEY_ESCAPE, true)}, false,
                    KEY_ESCAPE, L"Esc"},
        CaptureCase{"DigitsOneToNineAreKept", AKC_JUMP, {keyEvent(KEY_KEY_5, true)}, true, 0,
                    nullptr},
        CaptureCase{"ZeroIsBoundAndReadsOther", AKC_JUMP, {keyEvent(KEY_KEY_0, true)}, false,
                    KEY_KEY_0, L"Other"}),
    [](const ::testing::TestParamInfo<CaptureCase>& info) {
        // Gives names such as
        // Inputs/KeyCapture.BindsWhatComesFirstAndRefusesWhatMustNotBeBound/AKey, by which one
        // case can be run alone.
        return std::string(info.param.name);
    });

TEST_F(OptionsTest, TheCaptureCancelButtonBindsNothing)
{
    ASSERT_NO_FATAL_FAILURE(openOptions());
    click(TAB[2]);
    const int before = copy().keyCode[AKC_JUMP];
    click(keyButton(AKC_JUMP));
    ASSERT_EQ(menu->getState(), MMS_OPTIONS_CC);
    // Cancel is clicked with the left button, which could itself be bound to jump. Over this
    // button the release must end the capture and leave the binding alone.
    click(CAPTURE_CANCEL);
    EXPECT_EQ(menu->getState(), MMS_OPTIONS_INPUT);
    EXPECT_EQ(copy().keyCode[AKC_JUMP], before);
    EXPECT_EQ(menu->getCommandToChange(), 0);
}

struct DefaultKeys {
    const char* name;
    // The language in the settings file; the test turns the copy to the other one.
    int liveLanguage;
    // The keys that the test takes from the case. Backward and right are the same in both
    // languages, the other three differ.
    int forward, backward, left, right, usePower;
};

void PrintTo(const DefaultKeys& c, std::ostream* os)
{
    *os << c.name;
}

class RestoreDefault : public OptionsTest, public ::testing::WithParamInterface<DefaultKeys> {};

TEST_P(RestoreDefault, FollowsTheLiveLanguageNotTheCopys)
{
    const DefaultKeys& c = GetParam();
    // Jump, the pause key and forward start on keys other than their defaults, so a restore that
    // did nothing would be seen.
    ASSERT_NO_FATAL_FAILURE(openOptions("language = " + std::to_string(c.liveLanguage) +
                                        "\nkey_jump = 74\nkey_igmenu = 80\nkey_forward = 38\n"));
    // The copy's language switched the other way first.
    click(TAB[1]);
    // One click turns English to French or French to English in the copy. Copy and live settings
    // now disagree, which is what lets the test tell which of them the restore follows.
    click(optionRow(-100));
    ASSERT_NE(copy().language, c.liveLanguage);
    click(TAB[2]);
    click(RESTORE_DEFAULT);

    // Indexed by action number, so the order has to follow that of the actions. The fixed numbers
    // are key codes, such as 1 for the left mouse button, 9 for Tab, 27 for Escape and 32 for
    // Space.
    const int expected[AKC_COUNT] = {c.forward, c.backward, c.left, c.right, 16, 17, 67, 32,
                                     1,         70,         71,     88,      2,  69, 82, 4,
                                     c.usePower, 73,        9,      27};
    for (int i = 0; i < AKC_COUNT; ++i)
        EXPECT_EQ(copy().keyCode[i], expected[i]) << "action " << i;
    EXPECT_EQ(app->getConfig()->keyCode[AKC_JUMP], KEY_KEY_J) << "the live settings stay";
}

// On a French keyboard Z, Q and A lie where W, A and Q lie on an English one, so the hands stay in
// the same place.
INSTANTIATE_TEST_SUITE_P(
    Languages, RestoreDefault,
    ::testing::Values(DefaultKeys{"English", LN_ENGLISH, KEY_KEY_W, KEY_KEY_S, KEY_KEY_A,
                                  KEY_KEY_D, KEY_KEY_Q},
                      DefaultKeys{"French", LN_FRENCH, KEY_KEY_Z, KEY_KEY_S, KEY_KEY_Q,
                                  KEY_KEY_D, KEY_KEY_A}),
    [](const ::testing::TestParamInfo<DefaultKeys>& info) {
        return std::string(info.param.name);
    });

TEST_F(OptionsTest, CancelForgetsEveryEditAndWritesNothing)
{
    ASSERT_NO_FATAL_FAILURE(openOptions());
    const GameConfig live = *app->getConfig();
    // Read after the start, so that anything the start itself writes is not taken for a write by
    // Cancel.
    const std::string file = testing_support::readFile("zarvel.cfg");
    // Edits of several kinds are made: the resolution, the anti-aliasing, violence on the next tab
    // and a key.
    click(optionRow(-160));
    click(optionRow(-40));
    click(TAB[1]);
    click(optionRow(0));
    click(TAB[2]);
    click(keyButton(AKC_JUMP));
    post(keyEvent(KEY_KEY_J, true));
    // Shows that an edit did reach the copy; without one, the comparisons after Cancel would prove
    // nothing.
    ASSERT_EQ(copy().keyCode[AKC_JUMP], KEY_KEY_J);

    click(OPTIONS_CANCEL);
    EXPECT_EQ(menu->getState(), MMS_EMPTY);
    EXPECT_TRUE(heroShown());
    // Both are compared as settings text, so one check covers the edits and all else that is
    // written out. The copy has to be reset too, or the edits would be back when the options open
    // again.
    EXPECT_EQ(formatConfig(copy()), formatConfig(live)) << "every field of the copy, keys too";
    EXPECT_EQ(formatConfig(*app->getConfig()), formatConfig(live));
    EXPECT_EQ(testing_support::readFile("zarvel.cfg"), file);
    // Under the options this place gave no button; now the start button answers there again.
    EXPECT_EQ(hoveredAt(START), PMI_START_B) << "the main column again";
}

TEST_F(OptionsTest, ConfirmMakesTheCopyLiveAndWritesTheSettingsFile)
{
    ASSERT_NO_FATAL_FAILURE(openOptions());
    // One step from 1024x768 to 1152x864, hence the width of 1152 below.
    click(optionRow(-160));
    click(TAB[3]);
    click(optionRow(30)); // music off
    click(TAB[2]);
    click(keyButton(AKC_JUMP));
    post(keyEvent(KEY_KEY_J, true));

    click(OPTIONS_CONFIRM);
    EXPECT_EQ(menu->getState(), MMS_EMPTY);
    EXPECT_TRUE(heroShown());
    const GameConfig* live = app->getConfig();
    EXPECT_EQ(live->width, 1152);
    EXPECT_EQ(live->playMusic, 0);
    EXPECT_EQ(live->keyCode[AKC_JUMP], KEY_KEY_J);
    // Taken from the file on the disk, so the comparison shows that what was saved reads back as
    // what is live.
    const GameConfig written = readBack();
    EXPECT_EQ(formatConfig(written), formatConfig(*live));
    // The writer goes through a temporary file, which must not be left behind after a save that
    // succeeded.
    EXPECT_FALSE(testing_support::fileExists("zarvel.cfg.tmp"));
}

TEST_F(OptionsTest, AConfirmThatCannotBeWrittenHoldsForTheRunAndSaysSo)
{
    ASSERT_NO_FATAL_FAILURE(openOptions());
    // Taken before the failed save, to show that the old settings survive it whole.
    const std::string file = testing_support::readFile("zarvel.cfg");
    // A folder with something in it where the writer makes its temporary file.
    writeFile("zarvel.cfg.tmp/inside", "x");
    click(optionRow(-160));
    click(OPTIONS_CONFIRM);

    // The new settings go live even though the save fails; the message and the log line tell that
    // they will not last.
    EXPECT_EQ(app->getConfig()->width, 1152) << "the settings hold for the run";
    EXPECT_EQ(menu->getState(), MMS_MESSAGE);
    frameAt(MESSAGE_BACK);
    EXPECT_TRUE(font->has(L"Your settings could not be saved."));
    EXPECT_EQ(testing_support::readFile("zarvel.cfg"), file) << "the file is as it was";
    const auto lines = testing_support::logLines();
    // The words in brackets are the system's own text for the error, as Linux gives it for a
    // folder opened for writing.
    EXPECT_TRUE(testing_support::contains(
        lines, "ERROR : zarvel.cfg : zarvel.cfg.tmp cannot be created (Is a directory); the "
               "settings are kept for this run only"));
    // Back on the message leads to the main column and not to the options, as a Confirm that was
    // saved does.
    click(MESSAGE_BACK);
    EXPECT_EQ(menu->getState(), MMS_EMPTY);
    EXPECT_TRUE(heroShown());
}

TEST_F(OptionsTest, SwitchTurnsThroughTheRealPagesAfterTheMockOneAndBackLeaves)
{
    ASSERT_NO_FATAL_FAILURE(start("language = 1\n"));
    click(CREDITS);
    ASSERT_EQ(menu->getState(), MMS_CREDITS);
    frameAt(CREDITS_SWITCH);
    EXPECT_TRUE(font->has(L"CREDITS"));
    EXPECT_FALSE(font->has(L"(true ones)"));
    EXPECT_TRUE(font->has(L"CONCEPT / IDEAS :"));
    EXPECT_EQ(hoveredAt(START), MENU_NO_BUTTON) << "only Back and Switch";
    EXPECT_EQ(hoveredAt(CREDITS_BACK), PMI_QCREDITS_B);

    // After the fourth real page the turn goes to the first real one; the mock page does not come
    // back.
    const int pages[] = {MMS_TRUECREDITS0, MMS_TRUECREDITS1, MMS_TRUECREDITS2,
                         MMS_TRUECREDITS3, MMS_TRUECREDITS0, MMS_TRUECREDITS1};
    for (int page : pages) {
        click(CREDITS_SWITCH);
        EXPECT_EQ(menu->getState(), page);
        // Draws the page that the click has just opened. The list was cleared first, so the texts
        // counted below are this page's own.
        frameAt(CREDITS_SWITCH);
        EXPECT_TRUE(font->has(L"(true ones)"));
        EXPECT_GT(font->drawn.size(), 5u) << "the page's lines";
    }
    // Clicked on the second real page: Back leaves the credits at once and does not step back
    // through the pages.
    click(CREDITS_BACK);
    EXPECT_EQ(menu->getState(), MMS_EMPTY);
    EXPECT_TRUE(heroShown());
}

TEST_F(OptionsTest, TheCreditsBackButtonReadsRetourInFrench)
{
    ASSERT_NO_FATAL_FAILURE(start("language = 2\n"));
    click(CREDITS);
    EXPECT_EQ(textAt(CREDITS_BACK), L"Retour");
    EXPECT_EQ(textAt(CREDITS_SWITCH), L"Switch");
    // Back is tried from a real page here, where it has to lead to the main column as well.
    click(CREDITS_SWITCH);
    click(CREDITS_BACK);
    EXPECT_EQ(menu->getState(), MMS_EMPTY);
    EXPECT_TRUE(heroShown());
}

// The main column, the start window, a new game's slot window and the quit
// box, in each language.
struct WindowTexts {
    const char* name;
    const char* settings;
    const wchar_t* start;
    const wchar_t* quit;
    const wchar_t* newGame;
    const wchar_t* loadGame;
    // In French it differs from the button's text by one small letter, Nouvelle partie against
    // Nouvelle Partie, so the two have fields of their own.
    const wchar_t* slotTitle;
    const wchar_t* quitQuestion;
};

void PrintTo(const WindowTexts& c, std::ostream* os)
{
    *os << c.name;
}

class MainWindows : public OptionsTest, public ::testing::WithParamInterface<WindowTexts> {};

TEST_P(MainWindows, SpeakTheConfiguredLanguage)
{
    const WindowTexts& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(start(c.settings));
    // textAt() only hovers, so the main column is read without opening anything.
    EXPECT_EQ(textAt(START), c.start);
    EXPECT_EQ(textAt(QUIT), c.quit);
    click(START);
    EXPECT_EQ(textAt(NEW_GAME), c.newGame);
    EXPECT_EQ(textAt(LOAD_GAME), c.loadGame);
    click(NEW_GAME);
    // The slot window opened after the click's frame, so a new one is drawn, with the cursor in
    // the corner away from the buttons.
    frameAt(core::position2di(1, 1));
    EXPECT_TRUE(font->has(c.slotTitle));
    // The quit button of the main column still answers while the slot window is open, so no step
    // back is needed.
    click(QUIT);
    frameAt(core::position2di(1, 1));
    EXPECT_TRUE(font->has(c.quitQuestion));
}

// Each case starts the game anew with its own settings line, so the language is the one read at
// the start and not one changed while running.
INSTANTIATE_TEST_SUITE_P(
    Languages, MainWindows,
    ::testing::Values(WindowTexts{"English", "language = 1\n", L"START", L"QUIT", L"New Game",
                                  L"Load Game", L"New Game", L"Quit ?"},
                      WindowTexts{"French", "language = 2\n", L"JOUER", L"QUITTER",
                                  L"Nouvelle Partie", L"Charger Partie", L"Nouvelle partie",
                                  L"Quitter ?"}),
    [](const ::testing::TestParamInfo<WindowTexts>& info) { return std::string(info.param.name); });
