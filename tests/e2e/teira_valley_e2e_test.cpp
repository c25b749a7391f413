// Mission 11 through the real program loop, by input events alone, in both
// languages: from the Order's transporter hall with the intruder's mission
// chosen, through Higanva and its gate down to the valley, across the
// corrupted plain into the looters' camp, its corridor and its cells, to
// the girl from Suraja in cell E; she is shot, the cell opens, and the way
// back leads to the transporter and the hall, which pays the mission.
#include "teira_e2e_player.h"

#include <ostream>

namespace {

struct Language {
    const char* name;
    int language;
    const wchar_t* objective;
};

void PrintTo(const Language& l, std::ostream* os)
{
    *os << l.name;
}

class TeiraValleyE2E : public TeiraPlayer, public ::testing::WithParamInterface<Language> {
protected:
    void SetUp() override
    {
        TeiraPlayer::SetUp();
        saveInTheHall(11, 1);
    }
};

TEST_P(TeiraValleyE2E, MissionElevenFromTheHallToTheGirlsCellAndBackPaid)
{
    ASSERT_NO_FATAL_FAILURE(loadTheSlot("arc_trans", GetParam().language));
    const int account = game()->getProgressManager()->getAccount();
    ASSERT_NO_FATAL_FAILURE(intoHiganva());

    // Through the west quarter to the gate, and out of the city.
    useAt(-416, 580, 0, 1);
    ASSERT_NO_FATAL_FAILURE(run->arriveIn("tei_higwst"));
    walkUntil(0, -1, [](irr::core::vector3df p) { return p.Z <= -880; });
    walkUntil(1, 0, [](irr::core::vector3df p) { return p.X >= 0; });
    ASSERT_NO_FATAL_FAILURE(leaveBy(0, -1, "tei_higgate"));
    walkUntil(0, -1, [](irr::core::vector3df p) { return p.Z <= -1400; });
    useAt(0, -1430, 0, -1);
    ASSERT_NO_FATAL_FAILURE(run->arriveIn("tei_higriver"));

    // Across the frozen river, east to the plain and its camp.
    walkUntil(0, -1, [](irr::core::vector3df p) { return p.Z <= -832; });
    ASSERT_NO_FATAL_FAILURE(leaveBy(1, 0, "tei_plain_corrupted"));
    walkUntil(1, 0, [](irr::core::vector3df p) { return p.X >= 1880; });
    useAt(1960, 0, 1, 0);
    ASSERT_NO_FATAL_FAILURE(run->arriveIn("tei_lootercamp_leftcorridor"));

    // Up the corridor, quietly past the sleeping looter to cell E.
    walkUntil(0, 1, [](irr::core::vector3df p) { return p.Z >= 860; });
    useAt(0, 940, 0, 1);
    ASSERT_NO_FATAL_FAILURE(run->arriveIn("tei_lootercamp_cells_al"));
    walkUntil(1, 0, [](irr::core::vector3df p) { return p.X >= 300; });
    useAt(384, 250, 0, 1);
    ASSERT_NO_FATAL_FAILURE(run->arriveIn("tei_lootercamp_cell_e"));
    EXPECT_NE(run->visibleText(GetParam().objective), nullptr) << "the next objective";
    EXPECT_FALSE(map()->object("tdoor0", true)->getActive()) << "her fate first";

    // The girl, shot.
    auto* girl = dynamic_cast<object::NPC*>(map()->object("tei_surajagirl_bl", true));
    ASSERT_NO_FATAL_FAILURE(shootDead(girl));
    run->frames(5);
    EXPECT_EQ(quest(11)->status, 3);
    EXPECT_TRUE(quest(11)->end);
    EXPECT_TRUE(map()->object("tdoor0", true)->getActive());

    // The way back: the cells, the corridor, the plain, the valley, the
    // gate, the west quarter and the transporter.
    ASSERT_NO_FATAL_FAILURE(squareTheView());
    useAt(0, -200, 0, -1);
    ASSERT_NO_FATAL_FAILURE(run->arriveIn("tei_lootercamp_cells_al"));
    walkUntil(0, -1, [](irr::core::vector3df p) { return p.Z <= -250; });
    walkUntil(-1, 0, [](irr::core::vector3df p) { return p.X <= -700; });
    useAt(-830, -288, -1, 0, true);
    ASSERT_NO_FATAL_FAILURE(run->arriveIn("tei_lootercamp_leftcorridor"));
    walkUntil(0, -1, [](irr::core::vector3df p) { return p.Z <= -860; });
    useAt(0, -950, 0, -1);
    ASSERT_NO_FATAL_FAILURE(run->arriveIn("tei_plain_corrupted"));
    ASSERT_NO_FATAL_FAILURE(leaveBy(-1, 0, "tei_higriver"));
    walkUntil(-1, 0, [](irr::core::vector3df p) { return p.X <= 0; });
    ASSERT_NO_FATAL_FAILURE(leaveBy(0, 1, "tei_higgate"));
    ASSERT_NO_FATAL_FAILURE(leaveBy(0, 1, "tei_higwst"));
    walkUntil(0, 1, [](irr::core::vector3df p) { return p.Z >= -900; });
    walkUntil(-1, 0, [](irr::core::vector3df p) { return p.X <= -760; });
    walkUntil(0, 1, [](irr::core::vector3df p) { return p.Z >= 1100; });
    ASSERT_NO_FATAL_FAILURE(fromTheSquareHome());
    expectPaid(account, 5000, 2);
    expectACleanLog();
}

const Language LANGUAGES[] = {
    {"English", LN_ENGLISH, L"Objective complete : Find the girl."},
    {"French", LN_FRENCH, L"Objectif rempli : Trouver la jeune femme."}};
INSTANTIATE_TEST_SUITE_P(Languages, TeiraValleyE2E, ::testing::ValuesIn(LANGUAGES),
                         [](const ::testing::TestParamInfo<Language>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
