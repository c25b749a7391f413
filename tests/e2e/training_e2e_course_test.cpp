// The test course played by input events alone, as a player would, from
// the training hall's transfer bed through the course's opening cut-scenes,
// the moves course, the range, the stealth hall, the cell and the duel
// back to the training hall. The locker room's part (the training kit and
// its weapons) is set up as it leaves the hero.
#include "training_e2e_player.h"

#include "core/savesystem.h"
#include "support/menu_places.h"
#include "support/mission_save.h"

using namespace irr;

class TrainingCourseE2E : public TrainingPlayer {
  protected:
    // The save tool's point of the course scene `id` on the first slot,
    // loaded from the main menu of a first start.
    void loadTheCourseSave(const char* id)
    {
        testing_support::writeFile("zarvel.cfg", "resolution = 1024x768\n");
        testing::internal::CaptureStdout();
        const bool written = testing_support::writeCourseSave(id, "save0");
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(written);
        std::remove("log");
        run = std::make_unique<testing_support::OpeningRun>(app, 20);
        ASSERT_NO_FATAL_FAILURE(run->splashToTitle());
        ASSERT_NO_FATAL_FAILURE(run->chooseLanguage(LN_ENGLISH));
        ASSERT_NO_FATAL_FAILURE(run->loadTheFirstSlot(id));
    }
};

class TrainingCourseInEachLanguage : public TrainingPlayer,
                                     public testing::WithParamInterface<int> {};

// Dressed for training, he comes into the training hall from the school,
// hears the teacher, lies down on the bed behind the opened door, plays
// the course and wakes up in the hall again.
TEST_P(TrainingCourseInEachLanguage, TheWholeCourseFromTheTransferBedBackToTheTrainingHall)
{
    ASSERT_NO_FATAL_FAILURE(startAGame(GetParam()));
    Inventory* inv = game()->getInventory();
    inv->setOutfit(OF_TRAINING);
    inv->getWeapon(0)->setWeapon(W_LOCK91);
    inv->getWeapon(2)->setWeapon(W_CSG5);
    inv->addClip(W_LOCK91, 2);
    inv->addClip(W_CSG5, 2);
    Quest* school = game()->getProgressManager()->getQuest(QUEST_STORY, false);
    school->status = 2;
    game()->setDestination("arc_training", "arc_school", 3);
    ASSERT_NO_FATAL_FAILURE(run->arriveIn("arc_training"));
    ASSERT_NO_FATAL_FAILURE(run->hearTheTeacher());
    EXPECT_EQ(school->status, 3);
    ASSERT_NO_FATAL_FAILURE(run->lieOnTheTransferBed());

    ASSERT_NO_FATAL_FAILURE(playTheCourse());
    EXPECT_EQ(school->status, 4);
    EXPECT_STREQ(game()->getSceneId(), "arc_training");
    EXPECT_STREQ(game()->getTarget(), "fromTB1");
    ASSERT_NO_FATAL_FAILURE(run->arriveIn("arc_training"));
    EXPECT_EQ(school->status, 4);
    EXPECT_FALSE(game()->getPlayer()->getCinematicMode());
    // On the floor of the bed's room, beside the bed.
    EXPECT_NEAR(run->hero().X, 160, 16);
    EXPECT_NEAR(run->hero().Z, 0, 16);
    EXPECT_GT(run->hero().Y, 0);
    expectACleanLog();
}

INSTANTIATE_TEST_SUITE_P(Training, TrainingCourseInEachLanguage,
                         testing::Values(LN_ENGLISH, LN_FRENCH),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(info.param == LN_FRENCH ? "French" : "English");
                         });

// The save tool's course points, loaded from the main menu: the hero
// stands at the scene's entrance in the training kit, and from the stealth
// hall's the rest of the course plays to its end without a restart.
TEST_F(TrainingCourseE2E, FromTheStealthHallsSaveTheRestOfTheCoursePlaysToTheTrainingHall)
{
    ASSERT_NO_FATAL_FAILURE(loadTheCourseSave("tra_test_stealth"));
    Inventory* inv = game()->getInventory();
    EXPECT_EQ(inv->getOutfit(), OF_TRAINING);
    EXPECT_EQ(inv->getWeapon(0)->getWeapon(), W_LOCK91);
    EXPECT_EQ(inv->getWeapon(2)->getWeapon(), W_CSG5);
    EXPECT_NEAR(run->hero().X, -304, 16);
    EXPECT_NEAR(run->hero().Z, -448, 16);
    Quest* school = game()->getProgressManager()->getQuest(QUEST_STORY, false);
    EXPECT_EQ(school->status, 3);

    ASSERT_NO_FATAL_FAILURE(crossTheStealthHall());
    ASSERT_NO_FATAL_FAILURE(playInto("tra_test3", 60));
    ASSERT_NO_FATAL_FAILURE(walkTo(640, 128));
    ASSERT_NO_FATAL_FAILURE(playInto("tra_test_prison", 60));
    ASSERT_NO_FATAL_FAILURE(escapeTheCell());
    ASSERT_NO_FATAL_FAILURE(playInto("tra_test_arena", 10));
    ASSERT_NO_FATAL_FAILURE(winTheDuel());
    EXPECT_EQ(school->status, 4);
    ASSERT_NO_FATAL_FAILURE(run->arriveIn("arc_training"));
    expectACleanLog();
}

TEST_F(TrainingCourseE2E, FromTheRangesSaveTheRangeIsShotThroughIntoTheStealthHall)
{
    ASSERT_NO_FATAL_FAILURE(loadTheCourseSave("tra_test_wne"));
    EXPECT_EQ(game()->getInventory()->getOutfit(), OF_TRAINING);
    // A loaded game leaves the weapons holstered: the handgun taken in hand.
    app->getDevice()->postEventFromUser(testing_support::keyEvent(irr::KEY_KEY_1, true));
    app->getDevice()->postEventFromUser(testing_support::keyEvent(irr::KEY_KEY_1, false));
    run->frames(20);
    ASSERT_NO_FATAL_FAILURE(shootTheRange());
    ASSERT_NO_FATAL_FAILURE(playInto("tra_test_stealth", 10));
    expectACleanLog();
}

TEST_F(TrainingCourseE2E, TheStealthHallsEntranceIsOutOfTheGuardsSight)
{
    ASSERT_NO_FATAL_FAILURE(enterTheStealthHall());
    // Two full rounds of the guards' walks.
    for (int i = 0; i < 1500; ++i)
        run->frame();
    EXPECT_TRUE(arrived("tra_test_stealth"));
    auto* map = static_cast<S_Map*>(game()->getSceneHandler()->getScene());
    EXPECT_TRUE(map->object("exitDoor")->getActive()) << "the hero was caught";
}

// The partition hides him from the guards but not them from the camera:
// below each gap he watches its guard over it and passes as the guard
// walks away, never caught.
TEST_F(TrainingCourseE2E, TheStealthHallIsPassedByWatchingEachGuardOverThePartition)
{
    ASSERT_NO_FATAL_FAILURE(enterTheStealthHall());
    ASSERT_NO_FATAL_FAILURE(crossTheStealthHall());
    ASSERT_NO_FATAL_FAILURE(playInto("tra_test3", 60));
}

// The stealth hall keeps no guard's state, so that every retry meets fresh
// guards. Left by loading a saved game from the game-over box, the game
// keeps the characters' state between scenes again.
TEST_F(TrainingCourseE2E, LeftByALoadTheStealthHallNoLongerStopsTheCharactersStateBeingKept)
{
    ASSERT_NO_FATAL_FAILURE(startAGame());
    ASSERT_EQ(app->getSaveSystem()->saveData(false), 0);
    game()->getInventory()->setOutfit(OF_TRAINING);
    game()->setDestination("tra_test_stealth", "tra_test_wne", 1);
    ASSERT_NO_FATAL_FAILURE(playInto("tra_test_stealth", 10));
    ASSERT_FALSE(game()->getSceneHandler()->getNPCStateActive());

    // The course heals him as he is hurt: the game-over box comes as his
    // fall would bring it. Its "Load game", confirmed.
    game()->setState(GS_GAMEOVER);
    run->frames(2);
    run->click(menu_places::GAMEOVER_ROW3[1]);
    run->click(menu_places::CONFIRM_YES);
    ASSERT_NO_FATAL_FAILURE(playInto("sur_sghouse_day", 10));
    EXPECT_TRUE(game()->getSceneHandler()->getNPCStateActive());
}

// The hall's west corridor leaves the follow camera its distance behind a
// hero who turns it east to watch the lanes over the partition, wherever he
// stands below a gap, on the walking line as in its middle.
TEST_F(TrainingCourseE2E, TheStealthCorridorLeavesTheCameraItsDistanceLookingAtTheLanes)
{
    ASSERT_NO_FATAL_FAILURE(enterTheStealthHall());
    Player* hero = game()->getPlayer();
    for (const float lane : {-96.0f, 256.0f, 608.0f})
        for (const float x : {-304.0f, -384.0f}) {
            SCOPED_TRACE(testing::Message() << "at " << x << ", " << lane - 96);
            ASSERT_NO_FATAL_FAILURE(walkTo(x, lane - 96));
            ASSERT_TRUE(lookAround(90, 45));
            run->frames(150);
            EXPECT_FLOAT_EQ(hero->getCameraNode()->getPosition().Z, -128.0f);
        }
}

// Between the first two gaps he is out of the guards' sight wherever he
// walks up and down the corridor and waits, from the west wall to the
// partition, as long as he keeps out of the view through a gap: the guards'
// eyes and his head are both at 50 over the floor, under the partition's
// top, so they see him only along lines through a gap, which fan out behind
// it from the guard waiting at the lane's west end (x -32).
TEST_F(TrainingCourseE2E, BetweenTheGapsNoGuardSeesHimOutOfTheViewThroughAGap)
{
    ASSERT_NO_FATAL_FAILURE(enterTheStealthHall());
    auto* map = static_cast<S_Map*>(game()->getSceneHandler()->getScene());
    Object* exit = map->object("exitDoor");
    const auto seen = [exit] { return !exit->getActive(); };
    ASSERT_NO_FATAL_FAILURE(slipPastTheGaps({{"ter0", -96}}, seen));
    for (const float x : {-520.0f, -384.0f, -304.0f, -244.0f}) {
        // How far the view through a gap 64 wide, from the guard at its
        // lane's middle, reaches beyond the gap's edges at this line, and
        // the hero's own half width.
        const float beyond = 32.0f * (-32.0f - x) / (-32.0f + 224.0f) - 32.0f + 24.0f;
        const float north = -64.0f + beyond;
        const float south = 224.0f - beyond;
        for (const float y : {north, south, north}) {
            SCOPED_TRACE(testing::Message() << "at " << x << ", " << y);
            ASSERT_NO_FATAL_FAILURE(walkTo(x, 80, 12));
            ASSERT_NO_FATAL_FAILURE(walkTo(x, y, 6));
            ASSERT_FALSE(seen());
            // A whole beat of both guards.
            for (int i = 0; i < 700 && !seen(); ++i)
                run->frame();
            ASSERT_FALSE(seen());
        }
    }
}

