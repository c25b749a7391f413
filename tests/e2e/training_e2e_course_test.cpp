// The test course played by input events alone, as a player would, from
// the course's opening cut-scenes through the moves course, the range, the
// stealth hall, the cell and the duel to the way back to the training hall.
// The hub's part (dressing in the locker room and lying down on the
// training hall's transfer bed) is set up as it leaves the hero.
#include "training_e2e_player.h"

using namespace irr;

using TrainingCourseE2E = TrainingPlayer;

class TrainingCourseInEachLanguage : public TrainingPlayer,
                                     public testing::WithParamInterface<int> {};

// Dressed for training as the locker room leaves him, he lies down on the
// training hall's bed, which leads into the course's first cut-scene.
TEST_P(TrainingCourseInEachLanguage, TheWholeCourseFromTheTransferBedBackToTheTrainingHall)
{
    ASSERT_NO_FATAL_FAILURE(startAGame(GetParam()));
    Inventory* inv = game()->getInventory();
    Player* hero = game()->getPlayer();
    inv->setOutfit(OF_TRAINING);
    inv->getWeapon(0)->setWeapon(W_LOCK91);
    inv->getWeapon(2)->setWeapon(W_CSG5);
    inv->addClip(W_LOCK91, 2);
    inv->addClip(W_CSG5, 2);
    Quest* school = game()->getProgressManager()->getQuest(QUEST_STORY, false);
    school->status = 3;
    game()->setDestination("testcn0", "null", 3);

    // The two opening cut-scenes play by themselves; the instructor's word
    // is read to its end.
    ASSERT_NO_FATAL_FAILURE(playInto("tra_test1", 90));
    EXPECT_FALSE(hero->getCinematicMode());
    ASSERT_NO_FATAL_FAILURE(crossTheMovesCourse());
    ASSERT_NO_FATAL_FAILURE(playInto("tra_test_wne", 10));
    ASSERT_NO_FATAL_FAILURE(shootTheRange());
    ASSERT_NO_FATAL_FAILURE(playInto("tra_test_stealth", 10));
    ASSERT_NO_FATAL_FAILURE(crossTheStealthHall());
    // The teacher's talk.
    ASSERT_NO_FATAL_FAILURE(playInto("tra_test3", 60));
    EXPECT_TRUE(game()->getSceneHandler()->getNPCStateActive());
    // East through the gallery's doorway into the trap.
    ASSERT_NO_FATAL_FAILURE(walkTo(640, 128));
    ASSERT_NO_FATAL_FAILURE(playInto("tra_test_prison", 60));
    EXPECT_EQ(inv->getWeapon(2)->getWeapon(), W_NULL);
    ASSERT_NO_FATAL_FAILURE(escapeTheCell());
    ASSERT_NO_FATAL_FAILURE(playInto("tra_test_arena", 10));
    ASSERT_NO_FATAL_FAILURE(winTheDuel());

    EXPECT_EQ(school->status, 4);
    EXPECT_STREQ(game()->getSceneId(), "arc_training");
    EXPECT_STREQ(game()->getTarget(), "fromTB1");
    for (const std::string& line : testing_support::logLines())
        EXPECT_EQ(line.rfind("ERROR", 0), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(Training, TrainingCourseInEachLanguage,
                         testing::Values(LN_ENGLISH, LN_FRENCH),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(info.param == LN_FRENCH ? "French" : "English");
                         });

TEST_F(TrainingCourseE2E, TheStealthHallsEntranceIsOutOfTheGuardsSight)
{
    ASSERT_NO_FATAL_FAILURE(startAGame());
    game()->getInventory()->setOutfit(OF_TRAINING);
    game()->setDestination("tra_test_stealth", "tra_test_wne", 1);
    ASSERT_NO_FATAL_FAILURE(playInto("tra_test_stealth", 10));
    // Two full rounds of the guards' walks.
    for (int i = 0; i < 1500; ++i)
        run->frame();
    EXPECT_TRUE(arrived("tra_test_stealth"));
    auto* map = static_cast<S_Map*>(game()->getSceneHandler()->getScene());
    EXPECT_TRUE(map->object("exitDoor")->getActive()) << "the hero was caught";
}
