// The road to mission 12 through the real program loop, by input events
// alone: a recruit who played missions 10 and 11 and was paid for both
// (campaign level 2) asks the mission giver, finds the inn's room offered
// after the intruder, chooses it, and goes from the transporter hall to
// Higanva's cellar (the one the girl's fate made), up into the west
// quarter, east to the market, into the inn and up its stair to room 4,
// where the machine waits as the mission starts it. In English with the
// girl shot, in French with her spared.
#include "teira_e2e_player.h"

#include "scripts/script_tei.h"
#include "support/mission_save.h"

#include <ostream>

namespace {

struct Road {
    const char* name;
    int language;
    int girl;           // quest 11's status: 3 shot, 5 spared
    const char* cellar; // where the hall's transporter leads then
};

void PrintTo(const Road& r, std::ostream* os)
{
    *os << r.name;
}

class TeiraRoadE2E : public TeiraPlayer, public ::testing::WithParamInterface<Road> {
protected:
    void SetUp() override
    {
        TeiraPlayer::SetUp();
        // Back in the office after the intruder's mission, paid.
        std::unique_ptr<SavedGame> record = testing_support::afterTheFirstMissionRecord();
        record->quest[1].level = 2;
        for (Quest& q : record->quest)
            if (q.id == 11) {
                q.end = true;
                q.status = GetParam().girl;
            }
        testing_support::writeFirstSlot(*record);
    }
};

TEST_P(TeiraRoadE2E, FromTheOfficeAtLevelTwoThroughTheMenuAndTheHallToRoomFour)
{
    const Road& road = GetParam();
    ASSERT_NO_FATAL_FAILURE(chooseInTheOffice(0, 2, road.language));
    EXPECT_EQ(quest(1)->status, 12) << "the inn's room, offered after the intruder";

    // The hall's transporter, to the cellar of the girl's story.
    auto* hall = exitDoor(map()->object("transporter", true));
    ASSERT_NE(hall, nullptr);
    EXPECT_EQ(hall->getSceneId(), std::string(road.cellar));
    useAt(0, 120, 0, 1);
    ASSERT_NO_FATAL_FAILURE(run->arriveIn(road.cellar, 4000));
    auto* transporter = exitDoor(map()->object("transporter", true));
    ASSERT_NE(transporter, nullptr);
    EXPECT_TRUE(transporter->getLocked()) << "no way back before the cube's end";

    // Up the stair into the west quarter, east along its north side and
    // down the street to the market.
    useAt(-416, 580, 0, 1);
    ASSERT_NO_FATAL_FAILURE(run->arriveIn("tei_higwst"));
    walkUntil(0, -1, [](irr::core::vector3df p) { return p.Z <= 1000; });
    walkUntil(1, 0, [](irr::core::vector3df p) { return p.X >= 1200; });
    walkUntil(0, -1, [](irr::core::vector3df p) { return p.Z <= 320; });
    ASSERT_NO_FATAL_FAILURE(leaveBy(1, 0, "tei_higmrkt"));

    // Along the market to the inn's door, in, and up the stair that is open
    // during the cube's missions.
    useAt(-640, 690, 0, 1);
    ASSERT_NO_FATAL_FAILURE(run->arriveIn("tei_higmrkt_h2"));
    ASSERT_NE(map()->object("tdoor_toroom4", true), nullptr) << "the stair is open";
    EXPECT_EQ(map()->object("room4door", true), nullptr) << "and not barred";
    walkUntil(0, -1, [](irr::core::vector3df p) { return p.Z <= -300; });
    useAt(440, 264, 0, 1);
    ASSERT_NO_FATAL_FAILURE(run->arriveIn("tei_higmrkt_h2_room4"));
    run->frames(5);

    // The mission as it starts: nothing of the cube done, the machine off,
    // its cursors on their first notch, its panel there to be set.
    EXPECT_EQ(quest(1)->status, 12);
    EXPECT_EQ(quest(12)->status, 0);
    EXPECT_FALSE(quest(12)->end);
    for (int v : {tei::MACHINE_POWER, tei::MACHINE_SWITCH, tei::MACHINE_ACTIVATED})
        EXPECT_EQ(quest(12)->var[v], 0) << "var " << v;
    for (int v : {tei::MACHINE_CURSOR1, tei::MACHINE_CURSOR2, tei::MACHINE_CURSOR3})
        EXPECT_EQ(quest(12)->var[v], 1) << "cursor " << v;
    EXPECT_NE(map()->object("settings", true), nullptr) << "the panel";
    EXPECT_NE(map()->object("tdoor_toinn", true), nullptr) << "the way back down";
    expectACleanLog();
}

const Road ROADS[] = {{"EnglishGirlShot", LN_ENGLISH, 3, "tei_higwst_h2"},
                      {"FrenchGirlSpared", LN_FRENCH, 5, "tei_higwst_h2_sg"}};
INSTANTIATE_TEST_SUITE_P(Roads, TeiraRoadE2E, ::testing::ValuesIn(ROADS),
                         [](const ::testing::TestParamInfo<Road>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
