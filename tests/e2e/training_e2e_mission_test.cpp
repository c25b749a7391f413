// The training missions played by input events alone: training 0, the
// arcade run, chosen at the training hall's counter, from the hall's bed
// through its points to the end zone, and its score ranked in the
// training's top five; and runs whose choice in the training menu is set
// up as the menu leaves it.
#include "training_e2e_player.h"

#include "menus/trainingmenu.h"
#include "support/menu_places.h"

using namespace irr;

using TrainingMissionE2E = TrainingPlayer;

TEST_F(TrainingMissionE2E, TheArcadeRunEndsBackInTheHallRankedInTheTopFive)
{
    ASSERT_NO_FATAL_FAILURE(startAGame());
    ProgressManager* pmgr = game()->getProgressManager();
    Quest* campaign = pmgr->getQuest(QUEST_CAMPAIGN, false);
    campaign->status = 9000;
    pmgr->setScore(1500);
    game()->setDestination("tra_m0_0", "mstart", 3);
    ASSERT_NO_FATAL_FAILURE(playInto("tra_m0_0", 10));
    EXPECT_EQ(pmgr->getScore(), 0);
    EXPECT_EQ(campaign->var[1], 1500);

    int run = 0;
    ASSERT_NO_FATAL_FAILURE(runTheArcadeCourse(run));
    EXPECT_EQ(run, 8 * 1000);
    EXPECT_STREQ(game()->getSceneId(), "arc_training");
    EXPECT_STREQ(game()->getTarget(), "fromTB1");

    Quest* training = pmgr->getQuest(9000, false);
    EXPECT_EQ(training->var[1], 1);
    const int* top = &training->var[3];
    EXPECT_NE(std::find(top, top + 5, run), top + 5) << "ranked in the top five";
    EXPECT_EQ(pmgr->getScore(), 1500 + run);
    for (const std::string& line : testing_support::logLines())
        EXPECT_EQ(line.rfind("ERROR", 0), std::string::npos) << line;
}

TEST_F(TrainingMissionE2E, AStealthRunCrossedUnseenKeepsItsWholeCounter)
{
    ASSERT_NO_FATAL_FAILURE(startAGame());
    ProgressManager* pmgr = game()->getProgressManager();
    pmgr->getQuest(QUEST_CAMPAIGN, false)->status = 9002;
    game()->setDestination("tra_m2_0", "mstart", 3);
    ASSERT_NO_FATAL_FAILURE(playInto("tra_m2_0", 10));
    ASSERT_EQ(pmgr->getScore(), 10000);
    ASSERT_NO_FATAL_FAILURE(slipPastTheGaps({{"virus0", -96}, {"virus1", 320}},
                                            [pmgr] { return pmgr->getScore() < 10000; }));
    walkTo(-304, 704, 16, 10);
    EXPECT_STREQ(game()->getSceneId(), "arc_training");
    Quest* training = pmgr->getQuest(9002, false);
    EXPECT_EQ(training->var[1], 1);
    EXPECT_EQ(training->var[5], 10000) << "third, after 11573 and 10942";
}

// A settled agent asks the receptionist for the courses, selects the first
// in her menu, lies down on the bed, runs it and finds his score in its
// top five when he asks again.
TEST_F(TrainingMissionE2E, FromTheReceptionistsMenuToARankedScore)
{
    ASSERT_NO_FATAL_FAILURE(startAGame());
    ProgressManager* pmgr = game()->getProgressManager();
    pmgr->getQuest(QUEST_STORY, false)->status = 8;
    game()->getInventory()->setOutfit(OF_ORDER_NH);
    const int before = pmgr->getScore();
    game()->setDestination("arc_training", "arc_school", 3);
    ASSERT_NO_FATAL_FAILURE(run->arriveIn("arc_training"));

    ASSERT_NO_FATAL_FAILURE(askTheReceptionistForTheCourses());
    ASSERT_NE(dynamic_cast<TrainingMenu*>(game()->getMenu()), nullptr);
    // Her screen's SELECT button.
    run->click(irr::core::position2di(512, 684));
    run->frames(5);
    EXPECT_EQ(game()->getState(), GS_PLAY);
    Quest* campaign = pmgr->getQuest(QUEST_CAMPAIGN, false);
    EXPECT_EQ(campaign->status, QUEST_TRAINING_FIRST);

    // The bed, through the opened door.
    run->useFrom(150, 0, 1, 0, true);
    ASSERT_NO_FATAL_FAILURE(playInto("tra_m0_0", 10));
    int points = 0;
    ASSERT_NO_FATAL_FAILURE(runTheArcadeCourse(points));
    EXPECT_EQ(points, 8 * 1000);
    ASSERT_NO_FATAL_FAILURE(run->arriveIn("arc_training"));
    EXPECT_EQ(pmgr->getScore(), before + points);

    ASSERT_NO_FATAL_FAILURE(walkTo(-100, 0));
    ASSERT_NO_FATAL_FAILURE(squareTheView());
    ASSERT_NO_FATAL_FAILURE(askTheReceptionistForTheCourses());
    // The first course again, run once, the score among its five.
    Quest* training = pmgr->getQuest(QUEST_TRAINING_FIRST, false);
    EXPECT_EQ(training->var[1], 1);
    const int* top = &training->var[3];
    EXPECT_NE(std::find(top, top + 5, points), top + 5) << "ranked in the top five";
    expectACleanLog();
}

// After a run, successful or given up on the game-over screen, the next
// training chosen at the counter leaves from the bed at once.
class TrainingReplayE2E : public TrainingPlayer {
  protected:
    // A settled agent in the training hall, training 0 chosen at the
    // counter and lain down for.
    void chooseTheFirstCourseAndLieDown()
    {
        ASSERT_NO_FATAL_FAILURE(askTheReceptionistForTheCourses());
        run->click(irr::core::position2di(512, 684));
        run->frames(5);
        ASSERT_EQ(game()->getState(), GS_PLAY);
        run->useFrom(150, 0, 1, 0, true);
        ASSERT_NO_FATAL_FAILURE(playInto("tra_m0_0", 10));
    }

    void settleInTheHall()
    {
        ASSERT_NO_FATAL_FAILURE(startAGame());
        game()->getProgressManager()->getQuest(QUEST_STORY, false)->status = 8;
        game()->getInventory()->setOutfit(OF_ORDER_NH);
        game()->setDestination("arc_training", "arc_school", 3);
        ASSERT_NO_FATAL_FAILURE(run->arriveIn("arc_training"));
    }

    // Back at the counter from where a run leaves the hero in the hall.
    void backToTheCounter()
    {
        ASSERT_NO_FATAL_FAILURE(run->arriveIn("arc_training"));
        ASSERT_NO_FATAL_FAILURE(walkTo(-100, 0));
        ASSERT_NO_FATAL_FAILURE(squareTheView());
    }
};

TEST_F(TrainingReplayE2E, AfterACompletedRunTheNextChoiceLeavesFromTheBed)
{
    ASSERT_NO_FATAL_FAILURE(settleInTheHall());
    ASSERT_NO_FATAL_FAILURE(chooseTheFirstCourseAndLieDown());
    int points = 0;
    ASSERT_NO_FATAL_FAILURE(runTheArcadeCourse(points));
    ASSERT_NO_FATAL_FAILURE(backToTheCounter());
    ASSERT_NO_FATAL_FAILURE(chooseTheFirstCourseAndLieDown());
    EXPECT_EQ(game()->getProgressManager()->getScore(), 0) << "a new run";
}

TEST_F(TrainingReplayE2E, AfterARunGivenUpTheNextChoiceLeavesFromTheBed)
{
    ASSERT_NO_FATAL_FAILURE(settleInTheHall());
    ASSERT_NO_FATAL_FAILURE(chooseTheFirstCourseAndLieDown());
    // He falls in the run and goes back to the hub from the game-over box.
    game()->getPlayer()->remHp(999, false, false);
    for (int i = 0; i < 300 && game()->getState() != GS_GAMEOVER; ++i)
        run->frame();
    ASSERT_EQ(game()->getState(), GS_GAMEOVER);
    run->click(menu_places::GAMEOVER_ROW2[1]);
    run->click(menu_places::CONFIRM_YES);
    ASSERT_NO_FATAL_FAILURE(backToTheCounter());
    run->frames(10);
    ASSERT_NO_FATAL_FAILURE(chooseTheFirstCourseAndLieDown());
}
