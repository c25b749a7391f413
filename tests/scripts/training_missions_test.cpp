// The scored training missions: the score set aside at the start of a run,
// the stealth penalties, and the end of a run.
#include "training_fixture.h"

#include "scene/scenehandler.h"

namespace {

// These ids serve twice: as the campaign quest's status they say which training is running, and as
// quest ids they fetch that training's own record.
const int ARCADE = 9000;   // "Training !"
const int SURVIVAL = 9001; // "Home, sweet home"
const int STEALTH = 9002;  // "Virus ?!", counter 10000

} // namespace

class TrainingRun : public TrainingTest {
  protected:
    // Training `id` chosen in the menu, the hero entering its first map
    // from the hall with `score` points.
    void start(int id, const char* level, int score, bool firstFrame = true)
    {
        pmgr->getQuest(QUEST_CAMPAIGN, false)->status = id;
        pmgr->setScore(score);
        // A new run is one entered from another map. The restart test enters the run's map from
        // itself, and there the score is not set aside again.
        enter("arc_intro");
        enter(level);
        // Tests that must change the scene before the script first runs pass false here.
        if (firstFrame)
            step();
    }

    // While a run is on, its var[1] keeps the score the hero brought along.
    Quest* campaign() { return pmgr->getQuest(QUEST_CAMPAIGN, false); }
};

TEST_F(TrainingRun, TheScoreIsSetAsideOncePerRun)
{
    start(STEALTH, "tra_m2_0", 5000);
    EXPECT_EQ(campaign()->var[1], 5000);
    EXPECT_EQ(pmgr->getScore(), 10000);

    // A restart after game over comes from the run's own map.
    pmgr->setScore(1234);
    enter("tra_m2_0");
    step();
    EXPECT_EQ(campaign()->var[1], 5000);
    EXPECT_EQ(pmgr->getScore(), 1234);
}

TEST_F(TrainingRun, RunsOtherThanStealthStartFromNothing)
{
    start(ARCADE, "tra_m0_0", 700);
    EXPECT_EQ(campaign()->var[1], 700);
    EXPECT_EQ(pmgr->getScore(), 0);
}

struct SightCase {
    int sight;
    BEHAVIOR behavior;
    unsigned frame;
    int cost;
};

class StealthPenalty : public TrainingRun, public testing::WithParamInterface<SightCase> {};

// Level 2 costs a point per millisecond, level 1 a quarter of that: 16 ms cost 16 or 4. A cost
// that would come out below one is raised to 1, as for 2 ms at level 1 or a frame of 0 ms at level
// 2. Level 3 costs 1 for its 16 ms; level 0 and a guard who is only suspicious cost nothing.
TEST_P(StealthPenalty, EachFrameInSightCostsByTheSightLevel)
{
    const SightCase& c = GetParam();
    start(STEALTH, "tra_m2_0", 0);
    auto* virus = guard("watcher", c.behavior);
    sight(virus, c.sight);
    step(c.frame);
    EXPECT_EQ(pmgr->getScore(), 10000 - c.cost);
}

INSTANTIATE_TEST_SUITE_P(
    Training, StealthPenalty,
    testing::Values(SightCase{2, BH_HOSTILE, 16, 16}, SightCase{1, BH_HOSTILE, 16, 4},
                    SightCase{1, BH_HOSTILE, 2, 1}, SightCase{2, BH_HOSTILE, 0, 1},
                    SightCase{3, BH_HOSTILE, 16, 1}, SightCase{0, BH_HOSTILE, 16, 0},
                    SightCase{2, BH_SUSPICIOUS, 16, 0}));

TEST_F(TrainingRun, SightCostsNothingOutsideStealthRuns)
{
    start(ARCADE, "tra_m0_0", 0);
    pmgr->setScore(500);
    // The same sight would cost 16 points in a stealth run.
    sight(guard("watcher", BH_HOSTILE), 2);
    step(16);
    EXPECT_EQ(pmgr->getScore(), 500);
}

TEST_F(TrainingRun, EndOfMissionRanksTheRunAndGoesBackToTheHall)
{
    start(ARCADE, "tra_m0_0", 300);
    game->setArcadeMode(true);
    pmgr->setScore(12000);
    player->remHp(30, false, true);
    inv->getPointerToItemVector()->push_back(Item("card", L"Card", "card.png"));
    Object* end = map->object("endOfMission", true);
    ASSERT_NE(end, nullptr);
    end->trigger();
    step();
    EXPECT_FALSE(game->getArcadeMode());
    EXPECT_EQ(player->getHp(), player->getMaxHp());
    EXPECT_TRUE(inv->getPointerToItemVector()->empty());
    EXPECT_TRUE(headingFor("arc_training", "fromTB1"));
    Quest* training = pmgr->getQuest(ARCADE, false);
    EXPECT_EQ(training->var[1], 1);
    EXPECT_EQ(training->var[3], 12000);
    EXPECT_EQ(training->var[4], 11660);
    // The 12000 of the run are added to the 300 set aside at its start.
    EXPECT_EQ(pmgr->getScore(), 12300);

    // Once over, the run is not ranked again.
    step();
    EXPECT_EQ(training->var[1], 1);
}

TEST_F(TrainingRun, SurvivalEndsWhenTheSpawnersAreSpent)
{
    // The first frame is held back so that the three objects below are in place before the script
    // looks up its spawners.
    start(SURVIVAL, "tra_m1_0", 0, false);
    // Stand-ins for the three spawners, still sending their waves.
    Object* spawners[3];
    for (int i = 0; i < 3; ++i) {
        spawners[i] = named(("spawner" + std::to_string(i)).c_str());
        spawners[i]->setActive(true);
    }
    inv->getPointerToItemVector()->push_back(Item("card", L"Card", "card.png"));
    step();
    pmgr->setScore(900);
    // Two spent spawners of three are not enough to end the run.
    spawners[0]->setActive(false);
    spawners[1]->setActive(false);
    step();
    EXPECT_STREQ(game->getSceneId(), "null");
    spawners[2]->setActive(false);
    step();
    EXPECT_TRUE(headingFor("arc_training", "fromTB1"));
    EXPECT_EQ(pmgr->getQuest(SURVIVAL, false)->var[1], 1);
    // Unlike the arcade run's end above, this one leaves the hero his items.
    EXPECT_EQ(inv->getPointerToItemVector()->size(), 1u);
}

TEST_F(TrainingRun, TheSurvivalHallsSpawnersKeepTheRunGoingAtFirst)
{
    start(SURVIVAL, "tra_m1_0", 0);
    for (const char* name : {"spawner0", "spawner1", "spawner2"}) {
        // These are the map's own spawners, which the test above covers with its own objects.
        Object* spawner = map->object(name, true);
        ASSERT_NE(spawner, nullptr) << name;
        EXPECT_TRUE(spawner->getActive()) << name;
    }
    step();
    EXPECT_STREQ(game->getSceneId(), "null");
}
