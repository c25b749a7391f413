// A training mission played by input events alone: training 0, the arcade
// run, from the training hall's bed through its points to the end zone,
// and its score ranked in the training's top five. The choice in the
// training menu is set up as the menu leaves it.
#include "training_e2e_player.h"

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

    // Round the crate for the south hall's points, then the north room's.
    const float route[][2] = {{-160, -96}, {160, -96}, {160, 160}, {-160, 160}, {0, 320},
                              {0, 450},    {256, 576}, {-256, 576}, {0, 704}};
    for (const auto& p : route)
        ASSERT_NO_FATAL_FAILURE(walkTo(p[0], p[1], 6));
    const int run = pmgr->getScore();
    EXPECT_EQ(run, 8 * 1000);
    walkTo(0, 800, 16, 10);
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
