// Mission 21 through the real program loop, by input events alone, in both
// languages: from the office after the first mission, the mission chosen at
// the mission giver's menu; through the farm and the plain to the fallen
// building, where Stif tells of the underground and the tower units keep
// its key; Lyria watching from the forest; down the village's well, along
// the river and round the lake to the underground village, where Arc
// joins; back up into Lyria's ambush and the duel behind her shield, Arc
// throwing supplies; and home with Arc to the transporter and the hall,
// which pays the mission.
#include "lesna_e2e_player.h"

#include "ai/object_follower.h"
#include "scripts/script_les.h"

#include <ostream>

namespace {

struct Language {
    const char* name;
    int language;
    const wchar_t* join;
};

void PrintTo(const Language& l, std::ostream* os)
{
    *os << l.name;
}

class LesnaUndergroundE2E : public LesnaPlayer, public ::testing::WithParamInterface<Language> {
protected:
    void SetUp() override
    {
        LesnaPlayer::SetUp();
        saveAfterTheFirstMission();
    }

    // Next through Arc's words to his question, and the answer that brings
    // him along.
    void bringArc(const wchar_t* join)
    {
        for (int i = 0; i < 40 && !game()->getHUD()->getInDialog(); ++i)
            run->frame();
        ASSERT_TRUE(game()->getHUD()->getInDialog()) << "Arc speaks";
        for (int page = 0; page < 20 && !run->visibleText(join); ++page) {
            run->click(irr::core::position2di(512, 700));
            run->frames(5);
        }
        ASSERT_NO_FATAL_FAILURE(run->answer(join));
        ASSERT_NO_FATAL_FAILURE(readToTheEnd());
    }

    object::NPC* lyria() { return dynamic_cast<object::NPC*>(map()->object("lyria01", true)); }
};

TEST_P(LesnaUndergroundE2E, MissionTwentyOneFromTheMenuToArcAndTheDuelAndBackPaid)
{
    ASSERT_NO_FATAL_FAILURE(chooseAndGo(1, GetParam().language));
    const int account = game()->getProgressManager()->getAccount();

    // Out of the transporter room, across the farm to the plain, north to
    // the building: Stif's talk.
    ASSERT_NO_FATAL_FAILURE(leaveInto(0, -1, "les_farm"));
    go(650, 0);
    ASSERT_NO_FATAL_FAILURE(leaveInto(1, 0, "les_plain"));
    go(0, 0);
    ASSERT_NO_FATAL_FAILURE(leaveInto(0, 1, "les_building"));
    EXPECT_EQ(quest(21)->status, les::UG_MET_STIF);

    // Into the building, its east room: the key, and the tower units.
    go(300, -536, true);
    ASSERT_NO_FATAL_FAILURE(leaveInto(1, 0, "les_building_entrance"));
    go(0, 248, true);
    ASSERT_NO_FATAL_FAILURE(leaveInto(1, 0, "les_building_1_rd"));
    EXPECT_EQ(quest(21)->status, les::UG_IN_BUILDING);
    go(40, 0);
    ASSERT_TRUE(game()->getInventory()->getItem("les_ugkey"));
    ASSERT_NO_FATAL_FAILURE(watchInto("towerunitproblem"));
    ASSERT_NO_FATAL_FAILURE(watchInto("les_building_1_rd"));
    EXPECT_EQ(quest(21)->status, les::UG_TOWER_UNIT);

    // Out again, back across the plain, east: Lyria watching from the
    // forest, then the village.
    go(-60, 0, true);
    ASSERT_NO_FATAL_FAILURE(leaveInto(-1, 0, "les_building_entrance"));
    go(0, 248);
    ASSERT_NO_FATAL_FAILURE(leaveInto(0, -1, "les_building"));
    go(0, -536);
    ASSERT_NO_FATAL_FAILURE(leaveInto(0, -1, "les_plain"));
    go(0, 0, true);
    ASSERT_NO_FATAL_FAILURE(leaveInto(1, 0, "les_village"));
    EXPECT_EQ(quest(21)->var[0], 1) << "she was seen";

    // Down the well with the key, east along the river, round the lake.
    go(0, 100);
    ASSERT_NO_FATAL_FAILURE(useInto(0, 100, 0, -1, "les_ug_river"));
    clearSpiders();
    go(0, 0, true);
    ASSERT_NO_FATAL_FAILURE(leaveInto(1, 0, "les_ug_lake"));
    clearSpiders();
    go(-640, 430, true);
    go(640, 430);
    go(640, 0, true);
    ASSERT_NO_FATAL_FAILURE(leaveInto(1, 0, "les_ug_village"));

    // Arc, among the underground's people.
    useAt(0, 220, 0, 1, true);
    ASSERT_NO_FATAL_FAILURE(bringArc(GetParam().join));
    ASSERT_NO_FATAL_FAILURE(watchInto("les_ug_village"));
    EXPECT_EQ(quest(21)->status, les::UG_ARC_JOINED);
    EXPECT_TRUE(quest(21)->end) << "Arc found";
    ASSERT_NE(dynamic_cast<object::Follower*>(map()->object("arc", true)), nullptr);

    // Back round the lake and up the river's ladder: Lyria waits.
    go(-200, 0, true);
    ASSERT_NO_FATAL_FAILURE(leaveInto(-1, 0, "les_ug_lake"));
    clearSpiders();
    go(640, 430, true);
    go(-640, 430);
    go(-640, 0, true);
    ASSERT_NO_FATAL_FAILURE(leaveInto(-1, 0, "les_ug_river"));
    go(0, 0);
    ASSERT_NO_FATAL_FAILURE(useInto(0, 400, 0, 1, "les_village_fight", true));

    // The duel: her shield worn down shot by shot, until she gives up.
    object::NPC* her = lyria();
    ASSERT_NE(her, nullptr);
    fireAt([her]() { return her->getNode()->getPosition(); },
           [this, her]() { return her->getHp() <= les::LYRIA_BEATEN_HP || scene() != std::string("les_village_fight"); },
           40, 600);
    ASSERT_NO_FATAL_FAILURE(watchInto("les_village"));
    EXPECT_EQ(quest(21)->status, les::UG_LYRIA_BEATEN);

    // Home with Arc: the forest, the plain, the farm, the transporter.
    go(-320, 200);
    ASSERT_NO_FATAL_FAILURE(leaveInto(0, 1, "les_forest"));
    ASSERT_NO_FATAL_FAILURE(leaveInto(0, 1, "les_plain"));
    ASSERT_NO_FATAL_FAILURE(leaveInto(-1, 0, "les_farm"));
    ASSERT_NE(map()->object("arc", true), nullptr) << "he follows";
    go(620, 620, true);
    go(0, 620);
    ASSERT_NO_FATAL_FAILURE(leaveInto(0, 1, "les_trans"));
    ASSERT_NO_FATAL_FAILURE(useInto(0, 360, 0, 1, "arc_trans", true));

    EXPECT_EQ(game()->getProgressManager()->getAccount(), account + 15000);
    EXPECT_EQ(quest(1)->level, 2);
    EXPECT_EQ(quest(1)->status, 0);
    expectACleanLog();
}

const Language LANGUAGES[] = {{"English", LN_ENGLISH, L"Let's go, Arc."},
                              {"French", LN_FRENCH, L"Allons-y, Arc."}};
INSTANTIATE_TEST_SUITE_P(Languages, LesnaUndergroundE2E, ::testing::ValuesIn(LANGUAGES),
                         [](const ::testing::TestParamInfo<Language>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
