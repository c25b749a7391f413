// The HUD on the null driver, with fixed frame times: its requests and how
// long they last, the gauges' step, the ammunition warning, the message
// box, the dialog box's clicks, the quick menu, the scope and the fader.
#include "hud/hudmanager.h"
#include "ai/aimanager.h"
#include "hud/hudrules.h"

#include "core/game.h"
#include "core/progressmanager.h"
#include "core/zarvel.h"
#include "player/inventory.h"
#include "player/player.h"
#include "player/weapon.h"
#include "support/harness.h"
#include "support/recording_font.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <climits>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

using namespace irr;
using testing_support::TempDirTest;
using testing_support::TestApp;

namespace {

const unsigned FRAME = 16;

// Every GUI element under `root`, depth first, in creation order.
void collect(gui::IGUIElement* root, std::vector<gui::IGUIElement*>& out)
{
    for (gui::IGUIElement* child : root->getChildren()) {
        out.push_back(child);
        collect(child, out);
    }
}

// Sizes of the buffers that playing sources hold.
std::vector<ALint> playingBufferSizes()
{
    std::vector<ALint> sizes;
    for (ALuint id = 1; id < 1024; ++id) {
        if (!alIsSource(id))
            continue;
        ALint state = 0;
        alGetSourcei(id, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING)
            continue;
        ALint buffer = 0;
        alGetSourcei(id, AL_BUFFER, &buffer);
        ALint size = -1;
        alGetBufferi(static_cast<ALuint>(buffer), AL_SIZE, &size);
        sizes.push_back(size);
    }
    return sizes;
}

} // namespace

// A loaded game whose HUD the test drives itself: the application runs no
// module, so each pass only sets the frame time.
class HudTest : public testing_support::LoadedGameTest {
protected:
    HudTest() : LoadedGameTest(-1) {}

    void SetUp() override
    {
        LoadedGameTest::SetUp();
        if (HasFatalFailure())
            return;
        // The first scene is a cut-scene; the HUD is tested at play.
        testing_support::putHeroInLevel(app.zarvel(), "test_box");
        hud = game->getHUD();
        ASSERT_NE(hud, nullptr);
        player = game->getPlayer();
        pmgr = game->getProgressManager();
        gui = app->getDevice()->getGUIEnvironment();
        cursor = app->getDevice()->getCursorControl();
        app.pass(100);
    }

    // One frame of the full HUD, or of the boxes alone.
    void frame(unsigned ms = FRAME)
    {
        app.pass(ms);
        hud->draw();
    }
    void boxesFrame(unsigned ms = FRAME)
    {
        app.pass(ms);
        hud->drawDialogTab();
    }

    gui::IGUIStaticText* staticText(const wchar_t* text)
    {
        std::vector<gui::IGUIElement*> all;
        collect(gui->getRootGUIElement(), all);
        for (gui::IGUIElement* e : all)
            if (e->getType() == gui::EGUIET_STATIC_TEXT && core::stringw(text) == e->getText())
                return static_cast<gui::IGUIStaticText*>(e);
        return nullptr;
    }
    // The message box: the static text over (25, 25)-(265, 165).
    gui::IGUIElement* messageBox()
    {
        return elementAt(gui::EGUIET_STATIC_TEXT, core::rect<s32>(25, 25, 265, 165));
    }
    gui::IGUIElement* dialogTab()
    {
        const int cx = width() / 2, cy = height() / 2;
        return elementAt(gui::EGUIET_TAB, core::rect<s32>(cx - 250, cy + 100, cx + 250, cy + 270));
    }
    int width() { return static_cast<int>(app->getDevice()->getVideoDriver()->getScreenSize().Width); }
    int height()
    {
        return static_cast<int>(app->getDevice()->getVideoDriver()->getScreenSize().Height);
    }
    gui::IGUIElement* elementAt(gui::EGUI_ELEMENT_TYPE type, core::rect<s32> r)
    {
        std::vector<gui::IGUIElement*> all;
        collect(gui->getRootGUIElement(), all);
        for (gui::IGUIElement* e : all)
            if (e->getType() == type && e->getAbsolutePosition() == r)
                return e;
        return nullptr;
    }
    // The tab's children: the page text, the five answer lines, the cue.
    gui::IGUIStaticText* boxLine(int i)
    {
        auto it = dialogTab()->getChildren().begin();
        for (int k = 0; k < i; ++k)
            ++it;
        return static_cast<gui::IGUIStaticText*>(*it);
    }
    gui::IGUIStaticText* pageText() { return boxLine(0); }
    gui::IGUIStaticText* answer(int i) { return boxLine(1 + i); }
    gui::IGUIStaticText* cue() { return boxLine(1 + 5); }

    // A left click as the in-game input delivers it to an open box.
    void click(core::position2di at)
    {
        cursor->setPosition(at);
        hud->handle_event();
        hud->setNextPage(true);
    }
    core::position2di onAnswer(int i) { return answer(i)->getAbsolutePosition().getCenter(); }

    std::wstring messageText() { return messageBox()->getText(); }

    HUDManager* hud = nullptr;
    Player* player = nullptr;
    ProgressManager* pmgr = nullptr;
    gui::IGUIEnvironment* gui = nullptr;
    gui::ICursorControl* cursor = nullptr;
};

TEST(HudRules, GaugesStepOnePixelTowardTheirTarget)
{
    const struct {
        int shown, target, next;
    } whole[] = {{0, 0, 0}, {0, 100, 1}, {100, 0, 99}, {50, 51, 51}, {51, 50, 50}};
    for (const auto& c : whole)
        EXPECT_EQ(hudGaugeStep(c.shown, c.target), c.next) << c.shown << " -> " << c.target;

    // The light gauge is fractional: a gauge half a pixel off settles on the
    // whole step above its target.
    EXPECT_FLOAT_EQ(hudGaugeStep(10.0f, 9.5f), 10.0f);
    EXPECT_FLOAT_EQ(hudGaugeStep(9.0f, 9.5f), 10.0f);
    EXPECT_FLOAT_EQ(hudGaugeStep(20.0f, 9.5f), 19.0f);

    std::optional<int> gauge;
    EXPECT_EQ(followGauge(gauge, 120), 120) << "a new gauge starts at its target";
    EXPECT_EQ(followGauge(gauge, 0), 119);
}

TEST(HudRules, TargetsOfTheGaugesAndTheCrosshair)
{
    EXPECT_EQ(hudHealthTarget(70, 70), 0);
    EXPECT_EQ(hudHealthTarget(35, 70), 100);
    EXPECT_EQ(hudHealthTarget(1, 70), 198);
    EXPECT_EQ(hudHealthTarget(0, 70), 200);
    EXPECT_EQ(hudHealthTarget(10, 0), 200) << "no maximum, no division";
    EXPECT_FLOAT_EQ(hudLightTarget(0), 75.0f);
    EXPECT_FLOAT_EQ(hudLightTarget(50), 37.5f);
    EXPECT_FLOAT_EQ(hudLightTarget(100), 0.0f);
    EXPECT_FLOAT_EQ(hudLightTarget(160), 0.0f) << "over-lit reads full";
    EXPECT_EQ(hudBossTarget(300, 300), 0);
    EXPECT_EQ(hudBossTarget(10, 300), 387);
    EXPECT_EQ(hudBossTarget(-111, 100), 400) << "a fatal hit empties the bar, no further";
    EXPECT_EQ(hudBossTarget(150, 100), 0) << "above the maximum the bar is full";
    EXPECT_EQ(hudBossTarget(2000000000, 100), 0);
    EXPECT_EQ(hudBossTarget(10, -5), 400) << "no maximum, no bar";
    // Hit points of a save or a script at the ends of the range.
    EXPECT_EQ(hudHealthTarget(INT_MIN, 70), INT_MAX);
    EXPECT_EQ(hudHealthTarget(INT_MAX, 1), 200 - INT_MAX);
    EXPECT_EQ(hudBossTarget(INT_MIN, 300), 400) << "no emptier than empty";
    EXPECT_EQ(hudBossTarget(INT_MAX, -1), 400);
    EXPECT_TRUE(hudClipIsLow(INT_MIN, 30));
    EXPECT_FALSE(hudClipIsLow(INT_MAX, 30));

    const struct {
        int precision;
        bool moving;
        int stance;
        int spread;
    } crosshair[] = {
        {70, false, STA_C_NORMAL, 30},     {70, true, STA_C_NORMAL, 80},
        {70, false, STA_C_CROUCHING, 20},  {70, false, STA_C_LYING_DOWN, 10},
        {20, true, STA_C_NORMAL, 100},     {100, false, STA_C_LYING_DOWN, 0},
    };
    for (const auto& c : crosshair)
        EXPECT_EQ(hudCrosshairSpread(c.precision, c.moving, c.stance), c.spread)
            << c.precision << " " << c.moving << " " << c.stance;
}

TEST(HudRules, TheClipTurnsRedAtAQuarterOfItsCapacity)
{
    const struct {
        int clip, capacity;
        bool low;
    } cases[] = {{10, 32, false}, {8, 32, true}, {9, 32, false}, {4, 15, false},
                 {3, 15, true},   {0, 7, true},  {15, 15, false}, {0, 0, true}};
    for (const auto& c : cases)
        EXPECT_EQ(hudClipIsLow(c.clip, c.capacity), c.low) << c.clip << "/" << c.capacity;
}

TEST_F(HudTest, TheHealthBarFollowsTheHeroOnePixelPerFrame)
{
    frame();
    ASSERT_TRUE(hud->getGauges().health);
    EXPECT_EQ(*hud->getGauges().health, 0) << "the first frame shows the true value";

    player->setHp(35);
    frame();
    EXPECT_EQ(*hud->getGauges().health, 1);
    for (int i = 1; i < 100; ++i)
        frame(40);
    EXPECT_EQ(*hud->getGauges().health, 100) << "one pixel per frame, whatever its length";
    frame();
    EXPECT_EQ(*hud->getGauges().health, 100);

    // An unlit hero's light gauge is empty from the first frame on.
    ASSERT_TRUE(hud->getGauges().light);
    EXPECT_FLOAT_EQ(*hud->getGauges().light, 75.0f);
}

TEST_F(HudTest, OneFrameRequestsVanishUnlessSentAgain)
{
    hud->setDrawInfo(true);
    hud->setDrawBossHp("Flying soul", 10, 300);
    // Frames without the full HUD keep them waiting.
    boxesFrame();
    EXPECT_TRUE(hud->getDrawInfo());
    EXPECT_TRUE(hud->getDrawBossHp());

    frame();
    EXPECT_FALSE(hud->getDrawInfo());
    EXPECT_FALSE(hud->getDrawBossHp());
    ASSERT_TRUE(hud->getGauges().boss);
    EXPECT_EQ(*hud->getGauges().boss, 387);

    // Sent again, the boss bar shows his hit points at once; not sent, it
    // stands still.
    hud->setDrawBossHp("Flying soul", 300, 300);
    frame();
    EXPECT_EQ(*hud->getGauges().boss, 0);
    hud->setDrawBossHp("Flying soul", 150, 300);
    frame();
    EXPECT_EQ(*hud->getGauges().boss, 200);
    frame();
    frame();
    EXPECT_EQ(*hud->getGauges().boss, 200);
    EXPECT_FALSE(hud->getDrawBossHp());

    // A boss without a maximum shows its name only.
    hud->setDrawBossHp("Nameless", 5, 0);
    frame();
    EXPECT_EQ(*hud->getGauges().boss, 200);
}

TEST_F(HudTest, TheMessageStaysForItsGameTime)
{
    // At half speed the same message stays twice as many frames.
    for (const float speed : {1.0f, 0.5f}) {
        game->setSpeed(speed);
        hud->drawMessage(L"Checkpoint.", 5000);
        const int frames = speed == 1.0f ? 313 : 625;
        for (int i = 0; i < frames; ++i) {
            boxesFrame();
            ASSERT_TRUE(messageBox()->isVisible()) << "speed " << speed << " frame " << i;
        }
        EXPECT_EQ(messageText(), L"Checkpoint.");
        boxesFrame();
        EXPECT_FALSE(messageBox()->isVisible()) << "speed " << speed;
    }
}

TEST_F(HudTest, TheQuickMenuHidesTheMessageAndKeepsItsTime)
{
    hud->drawMessage(L"Go left.", 100);
    boxesFrame();
    boxesFrame();    // 68 ms left

    hud->setQuickMenu(true);
    for (int i = 0; i < 50; ++i) {
        frame();
        ASSERT_FALSE(messageBox()->isVisible());
    }
    EXPECT_EQ(game->getState(), GS_QMENU);

    hud->setQuickMenu(false);
    EXPECT_EQ(game->getState(), GS_PLAY);
    for (int i = 0; i < 5; ++i) {
        boxesFrame();
        ASSERT_TRUE(messageBox()->isVisible()) << i;
    }
    boxesFrame();
    EXPECT_FALSE(messageBox()->isVisible());
}

TEST_F(HudTest, AMessageReplacesTheOneShown)
{
    hud->drawMessage(L"first", 5000);
    boxesFrame();
    hud->drawMessage(L"second", 20);
    boxesFrame();
    EXPECT_EQ(messageText(), L"second");
    EXPECT_TRUE(messageBox()->isVisible());
    boxesFrame();
    boxesFrame();
    EXPECT_FALSE(messageBox()->isVisible()) << "the time restarted with the new message";
}

TEST_F(HudTest, TheBoxShowsEitherThePageTextOrItsAnswers)
{
    hud->drawDialog(L"Which way?", L"Left", L"Right", L"Back", nullptr, nullptr);
    ASSERT_TRUE(hud->getInDialog());
    EXPECT_FALSE(pageText()->isVisible());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(answer(i)->isVisible(), i < 3) << i;
    EXPECT_EQ(std::wstring(answer(2)->getText()), L"Back");

    hud->drawDialog(L"Sure?", L"Yes", L"No", nullptr, nullptr, nullptr);
    EXPECT_TRUE(answer(1)->isVisible());
    EXPECT_FALSE(answer(2)->isVisible()) << "the third line of the page before is gone";

    hud->drawDialog(L"Off you go.", nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(pageText()->isVisible());
    EXPECT_EQ(std::wstring(pageText()->getText()), L"Off you go.");
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(answer(i)->isVisible()) << i;

    hud->stopDialog();
    EXPECT_FALSE(hud->getInDialog());
}

TEST_F(HudTest, ClicksOnTheBoxBecomeAnswersOrNext)
{
    hud->drawDialog(L"Which way?", L"Left", L"Right", nullptr, nullptr, nullptr);

    // Outside every answer: no action, and Next waits while answers show.
    click(core::position2di(5, 5));
    EXPECT_EQ(hud->getDialogButton(), 0);
    EXPECT_EQ(hud->getDialogButton(), 0);
    // On an answer: that answer, with the waiting Next cleared with it.
    click(onAnswer(1));
    EXPECT_EQ(hud->getDialogButton(), DA_QBUTTON1_CLICKED);
    EXPECT_EQ(hud->getDialogButton(), 0);

    // An answer line's edges count; a hidden line is never hit.
    click(answer(0)->getAbsolutePosition().UpperLeftCorner);
    EXPECT_EQ(hud->getDialogButton(), DA_QBUTTON0_CLICKED);
    click(answer(3)->getAbsolutePosition().getCenter());
    EXPECT_EQ(hud->getDialogButton(), 0);

    // A page without answers turns on Next; reading it clears it.
    hud->drawDialog(L"Off you go.", nullptr, nullptr, nullptr, nullptr, nullptr);
    click(core::position2di(5, 5));
    EXPECT_EQ(hud->getDialogButton(), DA_NEXTBUTTON_CLICKED);
    EXPECT_EQ(hud->getDialogButton(), 0);
}

TEST_F(HudTest, APendingClickDoesNotOutliveThePageItWasMadeOn)
{
    // Next pressed while answers show, then the box closes or moves on.
    hud->drawDialog(L"Which way?", L"Left", L"Right", nullptr, nullptr, nullptr);
    click(core::position2di(5, 5));
    hud->stopDialog();
    hud->drawDialog(L"Hello.", nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(hud->getDialogButton(), 0) << "after the box was closed";

    hud->drawDialog(L"Which way?", L"Left", L"Right", nullptr, nullptr, nullptr);
    click(core::position2di(5, 5));
    hud->drawDialog(L"Hello.", nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(hud->getDialogButton(), 0) << "with the box left open";
}

TEST_F(HudTest, NextIsOnlyTakenWhileTheBoxIsShown)
{
    hud->setNextPage(true);
    hud->drawDialog(L"Hello.", nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(hud->getDialogButton(), 0);
}

namespace {

// WCAG's relative luminance of an opaque colour, and the contrast of two.
double luminance(video::SColor c)
{
    auto linear = [](u32 v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.getRed()) + 0.7152 * linear(c.getGreen()) +
           0.0722 * linear(c.getBlue());
}
double contrast(video::SColor a, video::SColor b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

TEST_F(HudTest, TheAnswerUnderTheCursorIsWhiteAndTheOthersReadOnTheBox)
{
    hud->drawDialog(L"Which way?", L"Left", L"Right", L"Back", nullptr, nullptr);
    cursor->setPosition(onAnswer(1));
    boxesFrame();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(answer(i)->getOverrideColor(),
                  i == 1 ? video::SColor(0xFFFFFFFF) : HUD_DIALOG_ANSWER)
            << i;
    cursor->setPosition(onAnswer(2));
    frame();
    EXPECT_EQ(answer(1)->getOverrideColor(), HUD_DIALOG_ANSWER);
    EXPECT_EQ(answer(2)->getOverrideColor(), video::SColor(0xFFFFFFFF));

    // The box is three quarters black: over a white wall it is 0x404040.
    // Answers and the cue read on it (4.5 to 1 at least), and the answer
    // under the cursor stands out from the others.
    const video::SColor worstBox(0xFF404040);
    EXPECT_GE(contrast(HUD_DIALOG_ANSWER, worstBox), 4.5);
    EXPECT_GE(contrast(HUD_DIALOG_CUE, video::SColor(0xFF000000)), 4.5) << "on the footer";
    EXPECT_GE(contrast(HUD_DIALOG_ANSWER_UNDER_CURSOR, HUD_DIALOG_ANSWER), 1.5);
}

TEST_F(HudTest, APageThatWaitsForAClickSaysSoInTheFooter)
{
    hud->drawDialog(L"Hello.", nullptr, nullptr, nullptr, nullptr, nullptr);
    boxesFrame();
    EXPECT_TRUE(cue()->isVisible());
    EXPECT_EQ(std::wstring(cue()->getText()), L"(Click to continue)");
    const core::rect<s32> box = dialogTab()->getAbsolutePosition();
    EXPECT_EQ(cue()->getAbsolutePosition().LowerRightCorner.Y, box.LowerRightCorner.Y)
        << "in the footer, at the bottom of the box";

    // A page with answers waits for one of them, not for any click.
    hud->drawDialog(L"Which way?", L"Left", L"Right", nullptr, nullptr, nullptr);
    boxesFrame();
    EXPECT_FALSE(cue()->isVisible());

    app->getConfig()->language = LN_FRENCH;
    hud->drawDialog(L"Bonjour.", nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(cue()->isVisible());
    EXPECT_EQ(std::wstring(cue()->getText()), L"(Cliquez pour continuer)");
}

TEST_F(HudTest, TheHintIconNamesTheKeyThatOpensTheHint)
{
    // The HUD's font, recorded from its next load on.
    testing_support::RecordingFont* font =
        testing_support::recordFont(gui, "fonts/ammocounter.xml");
    hud->load();
    hud->setDrawInfo(true);
    frame();
    const std::vector<testing_support::RecordingFont::Drawn> key = font->find(L"I");
    ASSERT_EQ(key.size(), 1u) << "the default binding, beside the icon";
    // Right of the icon, level with it (the icon is centred 128 pixels above
    // the middle of the screen).
    EXPECT_GT(key[0].at.UpperLeftCorner.X, width() / 2);
    EXPECT_EQ(key[0].at.getCenter().Y, height() / 2 - 128);
    EXPECT_TRUE(key[0].vcentre);

    font->drawn.clear();
    app->getConfig()->keyCode[AKC_INFO] = KEY_KEY_H;
    hud->setDrawInfo(true);
    frame();
    EXPECT_TRUE(font->has(L"H")) << "the key as he bound it";
    EXPECT_FALSE(font->has(L"I"));

    font->drawn.clear();
    frame();
    EXPECT_FALSE(font->has(L"H")) << "only while the hint is there";
}

TEST_F(HudTest, TheQuickMenuIsRefusedWhileTheDialogBoxShows)
{
    hud->drawDialog(L"Hello.", nullptr, nullptr, nullptr, nullptr, nullptr);
    hud->setQuickMenu(true);
    EXPECT_FALSE(hud->getQuickMenu());
    frame();
    EXPECT_EQ(game->getState(), GS_PLAY);

    hud->stopDialog();
    hud->setQuickMenu(true);
    EXPECT_TRUE(hud->getQuickMenu());
}

TEST_F(HudTest, TheObjectiveShowsInTheQuickMenuDuringMissionsOnly)
{
    gui::IGUIElement* objective =
        elementAt(gui::EGUIET_STATIC_TEXT, core::rect<s32>(30, height() - 180, 420, height() - 30));
    ASSERT_NE(objective, nullptr);
    const struct {
        int status;
        bool shown;
    } cases[] = {{0, false}, {10, true}, {8999, true}, {9000, false}, {9003, false}};
    for (const auto& c : cases) {
        pmgr->getQuest(QUEST_CAMPAIGN, false)->status = c.status;
        hud->setQuickMenu(true);
        frame();
        EXPECT_EQ(game->getState(), GS_QMENU);
        EXPECT_EQ(objective->isVisible(), c.shown) << c.status;
        hud->setQuickMenu(false);
        frame();
        EXPECT_FALSE(objective->isVisible()) << c.status;
    }
}

TEST_F(HudTest, ACompletedMissionGivesItsJingleAndMessageOnce)
{
    const std::string jingle = "sounds/mission_over.wav";
    const ALint jingleSize = static_cast<ALint>(std::filesystem::file_size(jingle)) - 44;
    auto jinglePlays = [&]() {
        for (ALint size : playingBufferSizes())
            if (size == jingleSize)
                return true;
        return false;
    };
    const std::wstring message = L"Mission completed !\nGo back to the Vudidove.";

    pmgr->getQuest(QUEST_CAMPAIGN, false)->status = 10;
    pmgr->getQuest(10, false)->end = true;
    frame();
    EXPECT_EQ(messageText(), message);
    EXPECT_TRUE(jinglePlays());

    hud->drawMessage(L"Something else.", 5000);
    frame();
    frame();
    EXPECT_EQ(messageText(), L"Something else.") << "given once only";

    // Back without a mission: the jingle stops, and the next one counts again.
    pmgr->getQuest(QUEST_CAMPAIGN, false)->status = 0;
    frame();
    EXPECT_FALSE(jinglePlays());
    app->getConfig()->language = LN_FRENCH;
    pmgr->getQuest(QUEST_CAMPAIGN, false)->status = 10;
    frame();
    EXPECT_EQ(messageText(), L"Mission accomplie !\nRetournez \u00e0 l'Vudidove.");
}

// The banner, the alarm's label and the quick menu's titles, as the HUD's
// font draws them, in each language; an unset language reads English.
TEST_F(HudTest, ItsTextsAreThoseOfTheConfiguredLanguage)
{
    testing_support::RecordingFont* font = testing_support::recordFont(gui, "fonts/ammocounter.xml");
    hud->load();
    pmgr->getQuest(QUEST_CAMPAIGN, false)->status = 10;
    pmgr->getQuest(10, false)->end = true;
    game->getAIManager()->setAlarm(0.0f);

    const struct {
        int language;
        const wchar_t* banner;
        const wchar_t* alarm;
        const wchar_t* objective;
        const wchar_t* inventory;
    } cases[] = {
        {LN_ENGLISH, L"MISSION COMPLETE", L"Alarm:", L"OBJECTIVE", L"INVENTORY"},
        {LN_FRENCH, L"MISSION TERMINEE", L"Alarme:", L"OBJECTIF", L"INVENTAIRE"},
        {LN_NONE, L"MISSION COMPLETE", L"Alarm:", L"OBJECTIVE", L"INVENTORY"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        app->getConfig()->language = c.language;
        font->drawn.clear();
        frame();
        EXPECT_TRUE(font->has(c.banner));
        EXPECT_TRUE(font->has(c.alarm));
        hud->setQuickMenu(true);
        font->drawn.clear();
        frame();
        EXPECT_TRUE(font->has(c.objective));
        EXPECT_TRUE(font->has(c.inventory));
        hud->setQuickMenu(false);
        frame();
    }
}

TEST_F(HudTest, NoMissionMeansNoMissionComplete)
{
    // The school's own quest 0 is not a mission, whatever its end flag says.
    pmgr->getQuest(QUEST_CAMPAIGN, false)->status = 0;
    pmgr->getQuest(QUEST_STORY, false)->end = true;
    frame();
    frame();
    EXPECT_FALSE(messageBox()->isVisible());
}

TEST_F(HudTest, TheScopeZoomsBetweenThreeAndTheWeaponsZoom)
{
    Weapon* weapon = game->getInventory()->getWeapon(0);
    weapon->setWeapon(W_MAMBA);    // zoom 4
    player->setSlot(0);
    weapon->setAttribute("scope", 1);
    player->setGState(STA_C_AIMING);

    for (int i = 0; i < 3; ++i)
        hud->zoomIn();
    EXPECT_EQ(hud->getZoomLevel(), 4);
    frame();
    scene::ICameraSceneNode* camera = app->getDevice()->getSceneManager()->getActiveCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_NEAR(camera->getFOV(), core::PI / 4, 1e-5);
    EXPECT_NEAR(camera->getNearValue(), 0.2f, 1e-6);

    for (int i = 0; i < 3; ++i)
        hud->zoomOut();
    EXPECT_EQ(hud->getZoomLevel(), 3);
    frame();
    EXPECT_NEAR(camera->getFOV(), core::PI / 3, 1e-5);

    // Leaving the aim resets the zoom and the field of view.
    hud->zoomIn();
    player->setGState(STA_C_NORMAL);
    frame();
    EXPECT_EQ(hud->getZoomLevel(), 3);
    EXPECT_NEAR(camera->getFOV(), 2 * core::PI / 5, 1e-5);
    EXPECT_NEAR(camera->getNearValue(), 1.0f, 1e-6);
}

TEST_F(HudTest, AWeaponWithoutZoomDoesNotZoom)
{
    game->getInventory()->getWeapon(0)->setWeapon(W_LOCK91);
    player->setSlot(0);
    hud->zoomIn();
    EXPECT_EQ(hud->getZoomLevel(), 3);
}

TEST_F(HudTest, TheFaderDropsOrRestartsAFadeAskedForWhileOneRuns)
{
    const unsigned t0 = app.now();
    hud->setFaderColor(video::SColor(0xFF000000));

    // With the check, a request during a fade is dropped.
    hud->fadeOut(1000, false);
    app.setTime(t0 + 500);
    EXPECT_FALSE(hud->isFaderReady());
    hud->fadeOut(250, true);
    app.setTime(t0 + 900);
    EXPECT_FALSE(hud->isFaderReady()) << "the 250 ms fade would have ended";
    app.setTime(t0 + 1001);
    EXPECT_TRUE(hud->isFaderReady());

    // Without it, the fader starts over at once.
    const unsigned t1 = app.now();
    hud->fadeIn(1000, true);
    app.setTime(t1 + 100);
    hud->fadeOut(250, false);
    app.setTime(t1 + 349);
    EXPECT_FALSE(hud->isFaderReady());
    app.setTime(t1 + 351);
    EXPECT_TRUE(hud->isFaderReady());
}
