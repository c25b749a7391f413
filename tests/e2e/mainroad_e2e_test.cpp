// The main road in one run of the program, by input events alone: the title
// screen, a new game, the opening house and the legend, the academy's
// lesson, the locker room's training kit, the training hall's bed, the
// whole test course, back in the training hall, the uniform at the school,
// the centre's tour, the save at home, a mission chosen at the mission
// giver's desk and the way to the transporter hall; then mission 10 in
// Teira to the Order's pass and back to the hall, which pays it.
#include "teira_e2e_player.h"

#include "menus/missionmenu.h"
#include "support/menu_places.h"

namespace {

class MainRoadE2E : public TeiraPlayer {
protected:

    int story() { return game()->getProgressManager()->getQuest(QUEST_STORY, false)->status; }
};

TEST_F(MainRoadE2E, FromANewGameToTheTransporterHall)
{
    run = std::make_unique<testing_support::OpeningRun>(app, 20);
    ASSERT_NO_FATAL_FAILURE(run->splashToTitle());
    ASSERT_NO_FATAL_FAILURE(run->chooseLanguage(LN_ENGLISH));
    ASSERT_NO_FATAL_FAILURE(run->newGameOnFirstSlot());

    // The house, the legend.
    ASSERT_NO_FATAL_FAILURE(run->walkToTheTelevision());
    ASSERT_NO_FATAL_FAILURE(run->watchTheTelevision());
    while (run->actionHintAt() < 0 && std::strcmp(scene(), "sur_sghouse_day") == 0)
        run->frame();
    ASSERT_NO_FATAL_FAILURE(run->sitOnTheCouch());
    ASSERT_NO_FATAL_FAILURE(run->watchTheLegend());

    // The academy, to the training hall's bed.
    ASSERT_NO_FATAL_FAILURE(run->sitTheLesson());
    ASSERT_NO_FATAL_FAILURE(run->leaveTheClassroom());
    ASSERT_NO_FATAL_FAILURE(run->crossTheSchoolToTheLockerRoom());
    ASSERT_NO_FATAL_FAILURE(run->dressForTraining());
    ASSERT_NO_FATAL_FAILURE(run->goToTheTrainingHall());
    ASSERT_NO_FATAL_FAILURE(run->hearTheTeacher());
    ASSERT_EQ(story(), 3);
    ASSERT_NO_FATAL_FAILURE(run->lieOnTheTransferBed());

    // The course, with the kit and weapons the locker room gave him.
    ASSERT_NO_FATAL_FAILURE(playTheCourse());
    ASSERT_EQ(story(), 4);
    ASSERT_NO_FATAL_FAILURE(run->arriveIn("arc_training"));

    // Through the doorway into the front room, the view turned square to
    // the hall again (the course left it where the last shot went), to the
    // teacher's desk.
    ASSERT_NO_FATAL_FAILURE(walkTo(-100, 0));
    ASSERT_NO_FATAL_FAILURE(squareTheView());
    ASSERT_NO_FATAL_FAILURE(run->hearTheTeacherAgain());
    EXPECT_EQ(story(), 5);
    ASSERT_NO_FATAL_FAILURE(run->backToTheSchool());
    ASSERT_NO_FATAL_FAILURE(run->changeIntoTheUniform());
    EXPECT_EQ(story(), 6);
    EXPECT_EQ(game()->getInventory()->getOutfit(), OF_ORDER_NH);
    ASSERT_NO_FATAL_FAILURE(run->takeTheCentresTour());
    EXPECT_EQ(story(), 7);
    ASSERT_NO_FATAL_FAILURE(run->goHome());
    ASSERT_NO_FATAL_FAILURE(run->saveAtHome());
    EXPECT_EQ(story(), 8);
    EXPECT_TRUE(testing_support::fileExists("save0"));

    // The mission giver's first realm, its first mission.
    ASSERT_NO_FATAL_FAILURE(run->backToTheCentre());
    ASSERT_NO_FATAL_FAILURE(run->askTheMissionGiver());
    ASSERT_NE(dynamic_cast<MissionMenu*>(game()->getMenu()), nullptr);
    run->click(menu_places::missionRealm(0));
    run->click(menu_places::MISSION_SELECT);
    EXPECT_EQ(game()->getProgressManager()->getQuest(QUEST_CAMPAIGN, false)->status, 10);
    ASSERT_EQ(game()->getState(), GS_PLAY);
    ASSERT_NO_FATAL_FAILURE(run->leaveTheOffice());
    ASSERT_NO_FATAL_FAILURE(run->goToTheTransporterHall());

    // Mission 10, and back to the hall, which pays it into the bank.
    const int account = game()->getProgressManager()->getAccount();
    ASSERT_NO_FATAL_FAILURE(playMissionTen());
    EXPECT_EQ(game()->getProgressManager()->getAccount(), account + 2000);
    EXPECT_EQ(game()->getProgressManager()->getQuest(QUEST_CAMPAIGN, false)->level, 1);

    const std::vector<std::string> expected = {
        "start",          "sur_sghouse_day", "intro",          "intro1",
        "arc_classrooms", "arc_school",      "intro2",         "arc_lockerroom",
        "arc_school",     "arc_training",    "testcn0",        "arc_training",
        "arc_school",     "arc_lockerroom",  "arc_school",     "arc_center",
        "arc_home",       "arc_center",      "arc_admin",      "arc_center",
        "arc_trans",      "tei_higwst_h2",   "tei_higwst",     "tei_higgate",
        "tei_higgate_h3", "tei_higcliff",    "tei_higwst_sikar_1st", "tei_higwst_sikar",
        "tei_higwst",     "tei_higwst_h2",   "arc_trans"};
    // The course's own rooms and cut-scenes after its first one are left
    // out: their test says what they are.
    std::vector<std::string> road;
    for (const std::string& id : run->sceneIds())
        if (id == "testcn0" || (id.rfind("tra_", 0) != 0 && id.rfind("testcn", 0) != 0))
            road.push_back(id);
    EXPECT_EQ(road, expected);
    expectACleanLog();
}

} // namespace
