// The game-over screen, answered through the game's own input.
#include "menus/gameover.h"

#include "core/libs.h"
#include "core/progressmanager.h"
#include "core/savesystem.h"
#include "ingame_fixture.h"
#include "player/player.h"
#include "support/menu_places.h"

using namespace irr;
using testing_support::logLines;

namespace {

using namespace menu_places;

} // namespace

// Drives the game-over screen with real cursor moves and clicks and checks its buttons, the lives,
// score and scene change they cause, and the wording in each language. A test first prepares
// saves, checkpoint and lives, then calls die() to bring the screen up, and then hovers or clicks
// at the places of a two-button or three-button row. Lives must go through arriveWithLives(),
// since the screen takes them in load(). A scene change is only requested by the click; it takes
// untilArrived() to carry it out.
class GameOverTest : public InGameMenuTest, public ::testing::WithParamInterface<MenuLanguage> {
protected:
    void SetUp() override
    {
        InGameMenuTest::SetUp();
        setLanguage(GetParam().language);
        french = GetParam().language == LN_FRENCH;
        // This pointer and the two below are borrowed from the game and the application; the
        // fixture never frees them.
        pmgr = game->getProgressManager();
        screen = game->getGameOver();
        saves = app->getSaveSystem();
    }
    // The hero died: the game-over screen from the next frame on.
    void die()
    {
        game->setState(GS_GAMEOVER);
        app.pass(16);
    }
    // A scene arrival with this many lives (what the screen reads them at).
    void arriveWithLives(int lives)
    {
        pmgr->setLives(lives);
        screen->load();
    }
    // The active button is worked out in a frame, so one is run with the cursor at p before the id
    // is read. That frame also replaces the recorded text.
    int hovered(core::position2di p)
    {
        frameAt(p);
        return screen->getActiveButton();
    }
    // What the row shows, and its face holds the text.
    void expectRow(core::position2di p, int id, const wchar_t* text)
    {
        EXPECT_EQ(hovered(p), id) << narrow(text);
        const testing_support::RecordingFont::Drawn* t = font->first(text);
        // Guards the use of t below. A failure here leaves only this helper; the calling test runs
        // on.
        ASSERT_NE(t, nullptr) << narrow(text);
        EXPECT_TRUE(t->at.isPointInside(p)) << narrow(text);
    }
    // The run's number is kept in the status of quest 1. From 9000 up the screen treats it as
    // training.
    void startTraining(int run)
    {
        pmgr->getQuest(1)->status = run;
    }

    bool french = false;
    ProgressManager* pmgr = nullptr;
    GameOver* screen = nullptr;
    SaveSystem* saves = nullptr;
};

TEST_P(GameOverTest, WithLivesItOffersContinueLoadAndQuitOnBlack)
{
    writeSave("save0");
    saves->setSlot(0);
    // With a save file, a chosen slot and a checkpoint all present, no button is greyed, so each
    // must report its own id.
    saves->saveCheckPoint();
    arriveWithLives(2);
    die();
    EXPECT_TRUE(font->has(L"Game Over..."));
    expectRow(GAMEOVER_ROW3[0], GOI_CONTINUE_B, french ? L"Continuer" : L"Continue");
    expectRow(GAMEOVER_ROW3[1], GOI_LOADSAVEDGAME_B, french ? L"Charger sauvegarde" : L"Load game");
    expectRow(GAMEOVER_ROW3[2], GOI_QUIT_B, french ? L"Quitter" : L"Quit");
    EXPECT_TRUE(device->getCursorControl()->isVisible());
}

TEST_P(GameOverTest, WithoutLivesOnlyLoadAndQuitAndLoadAsksNothing)
{
    writeSave("save0");
    saves->setSlot(0);
    // With no life left there is nothing to lose by loading, so the click below acts at once and
    // the box never turns into a question.
    arriveWithLives(0);
    die();
    expectRow(GAMEOVER_ROW2[0], GOI_LOADSAVEDGAME_B, french ? L"Charger sauvegarde" : L"Load game");
    expectRow(GAMEOVER_ROW2[1], GOI_QUIT_B, french ? L"Quitter" : L"Quit");
    EXPECT_FALSE(font->has(french ? L"Continuer" : L"Continue"));

    click(GAMEOVER_ROW2[0]);
    EXPECT_EQ(screen->getState(), GOS_BOX) << "loaded at once";
    EXPECT_STREQ(game->getTarget(), "fromSave");
    EXPECT_STREQ(game->getSceneId(), "test_box");
    EXPECT_EQ(game->getState(), GS_GAMEOVER) << "the screen stays up until the arrival";
    untilArrived();
    EXPECT_EQ(game->getState(), GS_PLAY);
    // Lives were 0 at death; the 2 comes from writeSave()'s default and shows that the record was
    // really restored.
    EXPECT_EQ(pmgr->getLives(), 2) << "the save's lives";
}

TEST_P(GameOverTest, WithoutASaveFileOrASlotTheLoadButtonIsGreyedAndDoesNothing)
{
    arriveWithLives(0);
    die();
    // No slot chosen yet, then a slot without its file.
    for (int slot : {-1, 1}) {
        // No save is written in this test, so slot 1 is as useless as -1. Both must give the
        // frame's id, and the click must leave the scene id at "null", meaning no travel was
        // requested.
        saves->setSlot(slot);
        EXPECT_EQ(hovered(GAMEOVER_ROW2[0]), MENU_FRAME_ID) << "slot " << slot;
        click(GAMEOVER_ROW2[0]);
        app.pass(16);
        EXPECT_STREQ(game->getSceneId(), "null");
        EXPECT_EQ(screen->getState(), GOS_BOX);
    }
}

TEST_P(GameOverTest, ContinueRestoresTheCheckpointForALifeAndPlaysOnArrival)
{
    saves->setSlot(0);
    // The checkpoint keeps the lives it was taken with.
    arriveWithLives(1);
    saves->saveCheckPoint();
    die();
    click(GAMEOVER_ROW3[0]);
    // A second click while the game travels spends nothing more.
    click(GAMEOVER_ROW3[0]);
    // A second click that still counted would give -1 here.
    EXPECT_EQ(pmgr->getLives(), 0);
    EXPECT_STREQ(game->getTarget(), "fromCheckPoint");
    EXPECT_EQ(game->getState(), GS_GAMEOVER);
    untilArrived();
    EXPECT_EQ(game->getState(), GS_PLAY);
    // The checkpoint holds 1 life, so restoring it must not hand back the life just paid.
    EXPECT_EQ(pmgr->getLives(), 0) << "never below zero";
    EXPECT_EQ(game->getPlayer()->getHp(), game->getPlayer()->getMaxHp());

    // The last life is spent: at the next death there is no Continue.
    EXPECT_FALSE(screen->getGotLives());
    die();
    // Compared with NE because the row has fewer buttons now, and this point may lie on another
    // one or on the frame.
    EXPECT_NE(hovered(GAMEOVER_ROW3[0]), GOI_CONTINUE_B);
    for (const std::string& line : logLines())
        EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
}

TEST_P(GameOverTest, BeforeAnyCheckpointContinueIsGreyedAndCostsNoLife)
{
    // Lives are there but no checkpoint is, so only the missing checkpoint can grey the button.
    arriveWithLives(2);
    die();
    EXPECT_EQ(hovered(GAMEOVER_ROW3[0]), MENU_FRAME_ID);
    click(GAMEOVER_ROW3[0]);
    EXPECT_EQ(pmgr->getLives(), 2);
    EXPECT_STREQ(game->getSceneId(), "null");
}

TEST_P(GameOverTest, ANegativeLifeCountFromASaveLeavesNoLifeToSpend)
{
    // A checkpoint exists, so the negative count alone must withhold Continue. A test for "not
    // zero" would let -3 through; the count has to be above zero.
    saves->saveCheckPoint();
    arriveWithLives(-3);
    EXPECT_FALSE(screen->getGotLives());
    die();
    EXPECT_NE(hovered(GAMEOVER_ROW3[0]), GOI_CONTINUE_B);
    click(GAMEOVER_ROW3[0]);
    EXPECT_EQ(pmgr->getLives(), -3);
}

TEST_P(GameOverTest, LoadWithALifeLeftAsksAndTheAnswersReadOuiAndNonInBothLanguages)
{
    writeSave("save0");
    saves->setSlot(0);
    saves->saveCheckPoint();
    arriveWithLives(2);
    die();
    // Same button as in the test without lives, but with 2 left the screen asks before loading.
    click(GAMEOVER_ROW3[1]);
    EXPECT_EQ(screen->getState(), GOS_CONFIRM_LOAD);
    // The click drew its frame before the press, so the recorded text is still the old box. This
    // frame records the question, and the check that "Game Over..." is gone depends on it.
    frameAt(CONFIRM_YES);
    EXPECT_TRUE(font->has(french ? L"\u00cates vous s\u00fbr ?" : L"Are you sure ?"));
    EXPECT_TRUE(font->has(french ? L"(Toute progression sera perdue)"
                                 : L"(You'll lose your progress)"));
    ASSERT_TRUE(font->has(L"Oui") && font->has(L"Non"));
    EXPECT_TRUE(font->first(L"Oui")->at.isPointInside(CONFIRM_YES));
    EXPECT_TRUE(font->first(L"Non")->at.isPointInside(CONFIRM_NO));
    EXPECT_FALSE(font->has(L"Game Over..."));

    click(CONFIRM_NO);
    EXPECT_EQ(screen->getState(), GOS_BOX);
    EXPECT_STREQ(game->getSceneId(), "null");
    click(GAMEOVER_ROW3[1]);
    click(CONFIRM_YES);
    EXPECT_EQ(screen->getState(), GOS_BOX);
    EXPECT_STREQ(game->getTarget(), "fromSave");
    // Unlike Continue, loading takes no life.
    EXPECT_EQ(pmgr->getLives(), 2);
}

TEST_P(GameOverTest, QuitAlwaysAsksAndOuiEndsTheProgram)
{
    arriveWithLives(0);
    die();
    click(GAMEOVER_ROW2[1]);
    EXPECT_EQ(screen->getState(), GOS_CONFIRM_QUIT);
    // No must come first: after Yes the program's run flag is off and can't show that No left it
    // alone.
    click(CONFIRM_NO);
    EXPECT_EQ(screen->getState(), GOS_BOX);
    EXPECT_TRUE(app->getRun());
    click(GAMEOVER_ROW2[1]);
    click(CONFIRM_YES);
    EXPECT_FALSE(app->getRun());
    EXPECT_EQ(screen->getState(), GOS_BOX);
}

TEST_P(GameOverTest, ATrainingRunOffersRestartAndTheHubWhateverTheLives)
{
    for (int lives : {0, 2}) {
        arriveWithLives(lives);
        // Marks the run as training in both rounds, so the row must be the same two buttons with 0
        // and with 2 lives.
        startTraining(9000);
        die();
        expectRow(GAMEOVER_ROW2[0], GOI_RESTART_B, french ? L"Recommencer" : L"Restart");
        expectRow(GAMEOVER_ROW2[1], GOI_VUDIDOVE_B,
                  french ? L"Retour \u00e0 l'Vudidove" : L"Back to the Vudidove");
    }
    // One below is a mission.
    startTraining(8999);
    arriveWithLives(2);
    EXPECT_EQ(hovered(GAMEOVER_ROW3[2]), GOI_QUIT_B);
    EXPECT_FALSE(font->has(french ? L"Recommencer" : L"Restart"));
}

TEST_P(GameOverTest, RestartTravelsToTheRunsFirstLevelWithItsStartingScore)
{
    struct Case {
        int type;
        int expectedScore;
    };
    // Type 1 starts again with the run's reward as score, 700; type 2 starts from 0 although the
    // reward is 700 as well.
    for (const Case& c : {Case{1, 700}, Case{2, 0}}) {
        startTraining(9003);
        Quest* run = pmgr->getQuest(9003);
        run->var[0] = c.type;
        run->reward = 700;
        // Differs from both expected scores, so a score left untouched fails in either case.
        pmgr->setScore(1234);
        game->getPlayer()->setHp(1);
        die();
        click(GAMEOVER_ROW2[0]);
        // Run 9003 leads to "tra_m3_0", the 3 being what is left above 9000.
        EXPECT_STREQ(game->getSceneId(), "tra_m3_0");
        EXPECT_STREQ(game->getTarget(), "mstart");
        EXPECT_EQ(pmgr->getScore(), c.expectedScore) << "type " << c.type;
        EXPECT_EQ(game->getPlayer()->getHp(), game->getPlayer()->getMaxHp());
        // Not travelled: the run's levels are not in the test data.
        game->setDestination("null", "null", 0);
    }
}

TEST_P(GameOverTest, BackToTheHubEndsTheRunAsFailedAndTravelsToTheTrainingHall)
{
    startTraining(9002);
    pmgr->getQuest(1)->var[1] = 4321; // the score stashed at the run's start
    // The run's own score must be thrown away in favour of the stashed 4321.
    pmgr->setScore(99);
    game->setArcadeMode(true);
    die();
    click(GAMEOVER_ROW2[1]);
    EXPECT_FALSE(game->getArcadeMode());
    EXPECT_EQ(pmgr->getScore(), 4321);
    EXPECT_EQ(pmgr->getQuest(1)->var[2], 4) << "the run failed";
    EXPECT_STREQ(game->getSceneId(), "arc_training");
    EXPECT_STREQ(game->getTarget(), "fromTB1");
}

// Runs each TEST_P above once per language, with the language's name at the end of the test's
// name.
INSTANTIATE_TEST_SUITE_P(Languages, GameOverTest, menuLanguages(), menuLanguageName);
