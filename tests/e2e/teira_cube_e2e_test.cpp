// Mission 12 through the real program loop, by input events alone, in both
// languages: from room 4 of Higanva's inn, down to the cellar's generator
// (power two, the main switch on), back up to the room's panel (the three
// cursors to seven, three and five, as the register says), into the room's
// other version and through it into the cube: the west hall and the pit
// that turn the view over, the maze with its lever, gates and stalkers,
// the holes, the emptiness, the souls' fusion in the temple, and the fight
// with Legion to its death and the temple; then home through the inn, the
// market and the west quarter to the transporter and the hall, which pays
// the mission.
#include "teira_e2e_player.h"

#include "creatures/object_flyingsoul.h"

#include <ostream>

namespace {

struct Language {
    const char* name;
    int language;
    const wchar_t* power2;
    const wchar_t* mainSwitch;
    const wchar_t* on;
    const wchar_t* leave;
    const wchar_t* cursor[3];
    const wchar_t* up;
    const wchar_t* back;
    const wchar_t* pull;
};

void PrintTo(const Language& l, std::ostream* os)
{
    *os << l.name;
}

class TeiraCubeE2E : public TeiraPlayer, public ::testing::WithParamInterface<Language> {
protected:
    void SetUp() override
    {
        TeiraPlayer::SetUp();
        // Missions 10 and 11 behind him, the cube's mission chosen, and a
        // heavy revolver for what waits in it.
        saveInTheHall(12, 2, "tei_higmrkt_h2_room4", [](SavedGame& record) {
            record.equipedWeapon[0] = "mamba";
            record.clip[0] = 6;
            record.ammo[0].weapon = "mamba";
            record.ammo[0].amount = 30;
        });
    }

    const Language& text() const { return GetParam(); }

    // The talk is open: Next until `answer` is offered, then it.
    void choose(const wchar_t* answer)
    {
        ASSERT_NO_FATAL_FAILURE(readPagesUntil(answer));
        ASSERT_NO_FATAL_FAILURE(run->answer(answer));
    }

    // The cellar's generator: power two and the main switch on. From the
    // hall's stair, south past the tables, then west to the hatch.
    void setTheGenerator()
    {
        useAt(-450, -320, -1, -1, true);
        ASSERT_NO_FATAL_FAILURE(run->arriveIn("tei_higmrkt_machinery"));
        useAt(240, 90, 0, 1);
        ASSERT_NO_FATAL_FAILURE(choose(text().power2));
        ASSERT_NO_FATAL_FAILURE(choose(text().mainSwitch));
        ASSERT_NO_FATAL_FAILURE(choose(text().on));
        ASSERT_NO_FATAL_FAILURE(choose(text().leave));
        ASSERT_NO_FATAL_FAILURE(readToTheEnd());
        EXPECT_EQ(quest(12)->var[0], 2);
        EXPECT_NE(quest(12)->var[4], 0);
    }

    // The panel of room 4: each cursor up to its notch.
    void setTheCursors()
    {
        useAt(200, 120, 1, 0);
        const int notches[3] = {7, 3, 5};
        for (int c = 0; c < 3; ++c) {
            ASSERT_NO_FATAL_FAILURE(choose(text().cursor[c]));
            while (quest(12)->var[1 + c] < notches[c]) {
                const int before = quest(12)->var[1 + c];
                ASSERT_NO_FATAL_FAILURE(choose(text().up));
                // The notch's page, then back to the cursor's.
                run->click(irr::core::position2di(512, 700));
                run->frames(5);
                ASSERT_EQ(quest(12)->var[1 + c], before + 1);
                if (std::strcmp(game()->getSceneId(), "null") != 0)
                    return; // the last notch switches the room over
            }
            ASSERT_NO_FATAL_FAILURE(choose(text().back));
        }
    }

    // Keeps running along (dx, dz) in the maze, as long as `reached` is not.
    void runIn(float dx, float dz, const std::function<bool(irr::core::vector3df)>& reached)
    {
        walkUntil(dx, dz, reached, 60000);
        ASSERT_TRUE(reached(run->hero()) || std::strcmp(scene(), "tei_thecube_maze") != 0)
            << "stopped at " << run->hero().X << ", " << run->hero().Z;
    }
};

TEST_P(TeiraCubeE2E, MissionTwelveFromRoomFourThroughTheCubeToLegionsDeathAndTheTemple)
{
    ASSERT_NO_FATAL_FAILURE(loadTheSlot("tei_higmrkt_h2_room4", text().language));
    const int account = game()->getProgressManager()->getAccount();

    // Down to the generator by the inn's hall, and back up.
    useAt(-290, 0, -1, 0);
    ASSERT_NO_FATAL_FAILURE(run->arriveIn("tei_higmrkt_h2"));
    ASSERT_NO_FATAL_FAILURE(setTheGenerator());
    // Up the cellar's stair.
    useAt(-360, -320, -1, -1, true);
    ASSERT_NO_FATAL_FAILURE(run->arriveIn("tei_higmrkt_h2"));
    // South of the counter and the tables, then up to the stair.
    walkUntil(0, -1, [](irr::core::vector3df p) { return p.Z <= -300; });
    useAt(440, 264, 0, 1);
    ASSERT_NO_FATAL_FAILURE(run->arriveIn("tei_higmrkt_h2_room4"));

    // The panel: the room turns into its other version.
    ASSERT_NO_FATAL_FAILURE(setTheCursors());
    ASSERT_NO_FATAL_FAILURE(run->arriveIn("tei_higmrkt_h2_room4_ca"));
    EXPECT_EQ(quest(12)->var[5], 1);

    // Into the cube: the west hall, off its platform to the pit.
    useAt(-48, -48, -1, -1);
    ASSERT_NO_FATAL_FAILURE(run->arriveIn("tei_thecube_west"));
    run->frames(5);
    EXPECT_LT(app->getDevice()->getSceneManager()->getActiveCamera()->getFOV(), 0)
        << "the view turned over";
    ASSERT_NO_FATAL_FAILURE(leaveBy(1, 0, "tei_thecube_pit"));
    ASSERT_NO_FATAL_FAILURE(leaveBy(1, 0, "tei_thecube_maze"));

    // The maze: off the ledge, round its walls to the lever, then under the
    // gates to the way out, the stalkers after him.
    runIn(1, 0, [](irr::core::vector3df p) { return p.X >= -800; });
    runIn(0, 1, [](irr::core::vector3df p) { return p.Z >= 900; });
    runIn(1, 0, [](irr::core::vector3df p) { return p.X >= 300; });
    runIn(0, -1, [](irr::core::vector3df p) { return p.Z <= -800; });
    runIn(-1, 0, [](irr::core::vector3df p) { return p.X <= -300; });
    runIn(0, -1, [](irr::core::vector3df p) { return p.Z <= -1360; });
    useAt(0, -1360, 0, -1);
    ASSERT_NO_FATAL_FAILURE(choose(text().pull));
    ASSERT_NO_FATAL_FAILURE(readToTheEnd());
    EXPECT_EQ(quest(12)->status, 1);
    runIn(1, 0, [](irr::core::vector3df p) { return p.X >= 720; });
    runIn(0, 1, [](irr::core::vector3df p) { return p.Z >= 1000; });
    // The gates up over his head.
    for (int i = 0; i < 3000 && map()->node("cube0", true)->getPosition().Y < 200; ++i)
        run->frame();
    ASSERT_NO_FATAL_FAILURE(leaveBy(0, 1, "tei_thecube_holes"));

    // The holes: along the bridges, to the last platform.
    walkUntil(0, 1, [](irr::core::vector3df p) { return p.Z >= 0; });
    walkUntil(1, 0, [](irr::core::vector3df p) { return p.X >= 384; });
    ASSERT_NO_FATAL_FAILURE(leaveBy(0, 1, "tei_thecube_emptiness"));
    EXPECT_EQ(quest(12)->status, 2);

    // The emptiness to its dark corner, and the souls' fusion.
    walkUntil(0, 1, [](irr::core::vector3df p) { return p.Z >= 4030; }, 40000);
    walkUntil(-1, 0, [](irr::core::vector3df) { return false; }, 40000);
    ASSERT_NO_FATAL_FAILURE(playInto("tei_thecube_fight", 120));

    // Legion, shot down.
    auto* legion = dynamic_cast<object::FlyingSoul*>(map()->object("legion", true));
    ASSERT_NE(legion, nullptr);
    EXPECT_TRUE(game()->getHUD()->getGauges().boss) << "its bar";
    ASSERT_NO_FATAL_FAILURE(shootDead(legion));
    EXPECT_EQ(quest(12)->status, 3);
    EXPECT_TRUE(quest(12)->end);
    ASSERT_NO_FATAL_FAILURE(run->arriveIn("tei_thecube_temple", 600));

    // Home: the temple's door to room 4, which the machine, still set,
    // turns to its other version; the inn's hall, the market, the west
    // quarter and the transporter; and the hall pays the mission.
    ASSERT_NE(map()->object("tdoor_toroom4", true), nullptr) << "the way home";
    ASSERT_NO_FATAL_FAILURE(squareTheView());
    useAt(0, -320, 0, -1);
    ASSERT_NO_FATAL_FAILURE(run->arriveIn("tei_higmrkt_h2_room4_ca"));
    useAt(-290, 0, -1, 0);
    ASSERT_NO_FATAL_FAILURE(run->arriveIn("tei_higmrkt_h2"));
    walkUntil(0, -1, [](irr::core::vector3df p) { return p.Z <= -300; });
    useAt(0, -330, 0, -1);
    ASSERT_NO_FATAL_FAILURE(run->arriveIn("tei_higmrkt"));
    walkUntil(0, -1, [](irr::core::vector3df p) { return p.Z <= 320; });
    ASSERT_NO_FATAL_FAILURE(leaveBy(-1, 0, "tei_higwst"));
    walkUntil(-1, 0, [](irr::core::vector3df p) { return p.X <= 1200; });
    walkUntil(0, 1, [](irr::core::vector3df p) { return p.Z >= 1000; });
    walkUntil(-1, 0, [](irr::core::vector3df p) { return p.X <= -760; });
    ASSERT_NO_FATAL_FAILURE(fromTheSquareHome());
    expectPaid(account, 25000, 3);
    expectACleanLog();
}

const Language LANGUAGES[] = {
    {"English", LN_ENGLISH, L"Power 2", L"Main switch", L"On", L"Leave.",
     {L"Cursor 1", L"Cursor 2", L"Cursor 3"}, L"Up.", L"Back.", L"Pull it."},
    {"French", LN_FRENCH, L"Puissance 2", L"Interrupteur principal", L"Enclencher", L"Partir.",
     {L"Curseur 1", L"Curseur 2", L"Curseur 3"}, L"Monter.", L"Retour.", L"Le tirer."}};
INSTANTIATE_TEST_SUITE_P(Languages, TeiraCubeE2E, ::testing::ValuesIn(LANGUAGES),
                         [](const ::testing::TestParamInfo<Language>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
