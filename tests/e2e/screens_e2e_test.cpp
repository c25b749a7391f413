// Every screen a player can reach, walked into and out of through the real
// program loop with only the input a player gives (keys, mouse buttons,
// cursor moves) on the demo data: the main menu's options and credits, the
// pause menu in a cut-scene and in a level, and the game-over screen after
// the hero's death. After each, the game is back where it was. (The
// restricted hero of the opening house has no pause key.)
#include "core/game.h"
#include "core/gameconfig.h"
#include "core/progressmanager.h"
#include "core/savedgame.h"
#include "core/zarvel.h"
#include "menus/gameover.h"
#include "menus/igmenu.h"
#include "menus/mainmenu.h"
#include "player/player.h"
#include "scene/scenehandler.h"
#include "support/events.h"
#include "support/harness.h"
#include "support/menu_places.h"
#include "support/opening_run.h"
#include "support/saved_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <ostream>
#include <string>

using namespace irr;
using testing_support::keyEvent;
using testing_support::logLines;
using testing_support::mouseEvent;
using testing_support::OpeningRun;
using testing_support::TempDirTest;
using testing_support::TestApp;

namespace {

using namespace menu_places;
// The jump key's button on the input tab.
const core::position2di JUMP_KEY(577, 614);

struct Language {
    const char* name;
    int language;
};

void PrintTo(const Language& l, std::ostream* os)
{
    *os << l.name;
}

} // namespace

class ScreensE2E : public TempDirTest, public ::testing::WithParamInterface<Language> {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        installGameData();
        testing_support::writeFile("zarvel.cfg", "resolution = 1024x768\n");
    }

    IrrlichtDevice* device() { return app->getDevice(); }
    Game* game() { return app->getGame(); }
    MainMenu* menu() { return app->getMainMenu(); }
    std::string scene() { return game()->getSceneHandler()->getSceneId(); }

    // A hand on the mouse: over the button in one frame, the press and the
    // release, then the next frame.
    void click(core::position2di at)
    {
        device()->getCursorControl()->setPosition(at.X, at.Y);
        run.frame(16);
        device()->postEventFromUser(mouseEvent(EMIE_LMOUSE_PRESSED_DOWN, at));
        device()->postEventFromUser(mouseEvent(EMIE_LMOUSE_LEFT_UP, at));
        run.frame(16);
    }
    void key(EKEY_CODE code)
    {
        device()->postEventFromUser(keyEvent(code, true));
        device()->postEventFromUser(keyEvent(code, false));
        run.frame();
    }
    EKEY_CODE bound(int action)
    {
        return static_cast<EKEY_CODE>(app->getConfig()->keyCode[action]);
    }
    // Frames until the scene change under way has arrived and the hero
    // stands on the floor.
    void untilPlaying()
    {
        for (int i = 0; i < 600 && std::strcmp(game()->getSceneId(), "null") != 0; ++i)
            run.frame();
        ASSERT_STREQ(game()->getSceneId(), "null");
        run.frames(30);
        ASSERT_EQ(game()->getState(), GS_PLAY);
    }
    // Walks north, with the forward key held, until the hero has died and
    // the game-over screen is up.
    void walkToDeath()
    {
        device()->postEventFromUser(keyEvent(bound(AKC_MOVE_FORWARD), true));
        for (int i = 0; i < 2000 && game()->getState() != GS_GAMEOVER; ++i)
            run.frame();
        device()->postEventFromUser(keyEvent(bound(AKC_MOVE_FORWARD), false));
        ASSERT_EQ(game()->getState(), GS_GAMEOVER);
        run.frames(2);
    }
    void expectNoErrorLine()
    {
        for (const std::string& line : logLines())
            EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
    }
    static void writeSave(const std::string& file)
    {
        auto record = testing_support::soundRecord("test_fall");
        record->lives = 2;
        testing_support::writeRecord(file, *record);
    }

    TestApp app;
    OpeningRun run{app};
};

TEST_P(ScreensE2E, OptionsCreditsAndThePauseMenuInTheLegend)
{
    ASSERT_NO_FATAL_FAILURE(run.splashToTitle());
    ASSERT_NO_FATAL_FAILURE(run.chooseLanguage(GetParam().language));
    const GameConfig before = *app->getConfig();

    // The options: every tab, a key capture given up, then Cancel.
    click(OPTIONS);
    ASSERT_EQ(menu()->getState(), MMS_OPTIONS_GRAPHICS);
    const int tabs[4] = {MMS_OPTIONS_GRAPHICS, MMS_OPTIONS_GAME, MMS_OPTIONS_INPUT,
                         MMS_OPTIONS_AUDIO};
    for (int i : {1, 2, 3, 0, 2}) {
        click(TAB[i]);
        EXPECT_EQ(menu()->getState(), tabs[i]);
    }
    click(JUMP_KEY);
    EXPECT_EQ(menu()->getState(), MMS_OPTIONS_CC);
    click(CAPTURE_CANCEL);
    EXPECT_EQ(menu()->getState(), MMS_OPTIONS_INPUT);
    click(OPTIONS_CANCEL);
    EXPECT_EQ(menu()->getState(), MMS_EMPTY);
    EXPECT_EQ(formatConfig(*app->getConfig()), formatConfig(before));

    // Again, out by Confirm: the settings file holds them.
    click(OPTIONS);
    click(TAB[3]);
    click(OPTIONS_CONFIRM);
    EXPECT_EQ(menu()->getState(), MMS_EMPTY);
    EXPECT_EQ(testing_support::readFile("zarvel.cfg"), formatConfig(before));

    // The credits: the mock page, the real ones round, and back.
    click(CREDITS);
    EXPECT_EQ(menu()->getState(), MMS_CREDITS);
    for (int page = 0; page < 5; ++page)
        click(CREDITS_SWITCH);
    EXPECT_EQ(menu()->getState(), MMS_TRUECREDITS0);
    click(CREDITS_BACK);
    EXPECT_EQ(menu()->getState(), MMS_EMPTY);

    // A new game, through the house to the legend told over the hall.
    ASSERT_NO_FATAL_FAILURE(run.newGameOnFirstSlot());
    ASSERT_NO_FATAL_FAILURE(run.walkToTheTelevision());
    ASSERT_NO_FATAL_FAILURE(run.watchTheTelevision());
    while (run.actionHintAt() < 0 && scene() == "sur_sghouse_day")
        run.frame();
    ASSERT_NO_FATAL_FAILURE(run.sitOnTheCouch());
    ASSERT_NO_FATAL_FAILURE(untilPlaying());
    ASSERT_EQ(scene(), "intro");

    // The pause key in the cut-scene: the box over the frozen legend, the
    // quit question declined, the way back not offered (no auto-save), and
    // Resume.
    key(bound(AKC_IGMENU));
    ASSERT_EQ(game()->getState(), GS_MENU);
    const float legendTime = game()->getSceneHandler()->getPlayTime();
    run.frames(150);
    EXPECT_EQ(game()->getSceneHandler()->getPlayTime(), legendTime) << "the legend waits";
    click(PAUSE_QUIT);
    EXPECT_EQ(static_cast<IGMenu*>(game()->getMenu())->getState(), IMS_CONFIRM_QUIT);
    click(CONFIRM_NO);
    EXPECT_EQ(static_cast<IGMenu*>(game()->getMenu())->getState(), IMS_PAUSE);
    click(BACK_TO_HUB);
    EXPECT_EQ(game()->getState(), GS_MENU) << "no way back without an auto-save";
    click(RESUME);
    EXPECT_EQ(game()->getState(), GS_PLAY);
    run.frames(50);
    EXPECT_GT(game()->getSceneHandler()->getPlayTime(), legendTime) << "the legend goes on";
    EXPECT_EQ(scene(), "intro");

    // And the pause key opens and closes it again.
    key(bound(AKC_IGMENU));
    EXPECT_EQ(game()->getState(), GS_MENU);
    key(bound(AKC_IGMENU));
    EXPECT_EQ(game()->getState(), GS_PLAY);
    EXPECT_TRUE(app->getRun());
    expectNoErrorLine();
}

TEST_P(ScreensE2E, TheWayBackToTheAutoSaveAndTheGameOverAfterTheHerosDeath)
{
    writeSave("save0");
    writeSave("asave0");
    ASSERT_NO_FATAL_FAILURE(run.splashToTitle());
    ASSERT_NO_FATAL_FAILURE(run.chooseLanguage(GetParam().language));
    click(START);
    click(LOAD_GAME);
    click(SLOT[0]);
    ASSERT_EQ(app->getState(), ZS_GAME);
    for (int i = 0; i < 300 && scene() != "test_fall"; ++i)
        run.frame();
    ASSERT_EQ(scene(), "test_fall");
    ASSERT_NO_FATAL_FAILURE(untilPlaying());
    ProgressManager* pmgr = game()->getProgressManager();
    ASSERT_EQ(pmgr->getLives(), 2);

    // Back to the auto-save: asked, declined, asked again and taken; the
    // box stays over the trip and closes on arrival.
    key(bound(AKC_IGMENU));
    click(BACK_TO_HUB);
    click(CONFIRM_NO);
    EXPECT_EQ(static_cast<IGMenu*>(game()->getMenu())->getState(), IMS_PAUSE);
    click(BACK_TO_HUB);
    click(CONFIRM_YES);
    EXPECT_STREQ(game()->getTarget(), "fromSave");
    EXPECT_EQ(game()->getState(), GS_MENU);
    ASSERT_NO_FATAL_FAILURE(untilPlaying());
    EXPECT_EQ(scene(), "test_fall");

    // The hero walks into the drop and dies; Continue brings him back to
    // the checkpoint for a life.
    ASSERT_NO_FATAL_FAILURE(walkToDeath());
    click(GAMEOVER_ROW3[0]);
    EXPECT_STREQ(game()->getTarget(), "fromCheckPoint");
    EXPECT_EQ(game()->getState(), GS_GAMEOVER) << "the screen stays over the trip";
    ASSERT_NO_FATAL_FAILURE(untilPlaying());
    EXPECT_EQ(pmgr->getLives(), 1);
    EXPECT_EQ(game()->getPlayer()->getHp(), game()->getPlayer()->getMaxHp());

    // Again, and this time Quit, asked first.
    ASSERT_NO_FATAL_FAILURE(walkToDeath());
    click(GAMEOVER_ROW3[2]);
    EXPECT_EQ(game()->getGameOver()->getState(), GOS_CONFIRM_QUIT);
    click(CONFIRM_NO);
    EXPECT_EQ(game()->getGameOver()->getState(), GOS_BOX);
    EXPECT_TRUE(app->getRun());
    click(GAMEOVER_ROW3[2]);
    click(CONFIRM_YES);
    EXPECT_FALSE(app->getRun());
    expectNoErrorLine();

    app.shutDown();
    EXPECT_TRUE(testing_support::inOrder(
        testing_support::readLines("log"),
        {"PROGRAM TERMINATED", "Deleting splashscreen...", "Deleting mainmenu...",
         "Deleting game...", "Deleting config...", "Dropping device...", "alutExit done.",
         "Exited without errors."}));
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreensE2E,
                         ::testing::Values(Language{"English", LN_ENGLISH},
                                           Language{"French", LN_FRENCH}),
                         [](const ::testing::TestParamInfo<Language>& info) {
                             return std::string(info.param.name);
                         });
