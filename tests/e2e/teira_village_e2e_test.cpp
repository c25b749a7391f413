// Mission 10 through the real program loop, by input events alone, in both
// languages: from the Order's transporter hall with the mission chosen,
// through the transporter into Higanva, the west quarter, the gate, the
// collector's house and its ladder, the cliff path and Rask's window; Rask
// knocked out from behind (a stunned Rask is a dead one), the Order's pass
// taken, out by the Sikar house's front door that his death opened, back
// to the transporter and the hall, which pays the mission.
#include "teira_e2e_player.h"

#include <ostream>

namespace {

struct Language {
    const char* name;
    int language;
    const wchar_t* completed;
};

void PrintTo(const Language& l, std::ostream* os)
{
    *os << l.name;
}

class TeiraVillageE2E : public TeiraPlayer, public ::testing::WithParamInterface<Language> {
protected:
    void SetUp() override
    {
        TeiraPlayer::SetUp();
        saveInTheHall(10, 0);
    }
};

TEST_P(TeiraVillageE2E, MissionTenFromTheHallToThePassAndBackPaid)
{
    ASSERT_NO_FATAL_FAILURE(loadTheSlot("arc_trans", GetParam().language));
    const int account = game()->getProgressManager()->getAccount();

    ASSERT_NO_FATAL_FAILURE(intoHiganva());
    auto* transporter = exitDoor(map()->object("transporter", true));
    ASSERT_NE(transporter, nullptr);
    EXPECT_TRUE(transporter->getLocked()) << "no way back before the pass";

    ASSERT_NO_FATAL_FAILURE(upToTheCliff());
    ASSERT_NO_FATAL_FAILURE(inByRasksWindow());
    auto* rask = dynamic_cast<object::NPC*>(map()->object("tei_rask_bl", true));
    ASSERT_NE(rask, nullptr);
    EXPECT_TRUE(rask->getKilled()) << "a stunned Rask is a dead one";
    EXPECT_EQ(quest(102)->status, 4);

    ASSERT_NO_FATAL_FAILURE(takeThePass());
    EXPECT_TRUE(quest(10)->end) << "the mission is done";
    run->frames(5);
    EXPECT_NE(run->visibleText(GetParam().completed), nullptr) << "the HUD says so";

    ASSERT_NO_FATAL_FAILURE(backToTheTransporter());
    transporter = exitDoor(map()->object("transporter", true));
    ASSERT_NE(transporter, nullptr);
    EXPECT_FALSE(transporter->getLocked()) << "open now";
    ASSERT_NO_FATAL_FAILURE(homeToTheHall());

    // Paid: the reward in the bank, one mission more, none chosen, and the
    // mission menu offers Lesna and the intruder.
    expectPaid(account, 2000, 1);
    EXPECT_FALSE(game()->getInventory()->getItem("orderpass"));
    EXPECT_LE(quest(11)->level, quest(1)->level);
    EXPECT_GT(quest(12)->level, quest(1)->level);
    EXPECT_LE(quest(20)->level, quest(1)->level);
    expectACleanLog();
}

const Language LANGUAGES[] = {{"English", LN_ENGLISH, L"Mission completed"},
                              {"French", LN_FRENCH, L"Mission accomplie"}};
INSTANTIATE_TEST_SUITE_P(Languages, TeiraVillageE2E, ::testing::ValuesIn(LANGUAGES),
                         [](const ::testing::TestParamInfo<Language>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
