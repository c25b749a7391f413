// Mission 30 from its save to its end, through the real program loop on the
// demo data and by input events only, in English and in French: from the
// hub's transporter hall with the mission chosen, through the transporter
// to XE-89; the closet's radar put into a slot; the guide's greeting in the
// men's toilets and its walk from room to room, the radar showing it, to the
// pass of the first simulation room; back through the flickering
// observation access, the wraith in the hall gone at the counter, the
// reception terminal that opens the dormitories, the diary there; and back
// through the transporter to the hall, which pays the mission. No "ERROR"
// line on the way.
#include "core/game.h"
#include "core/gameconfig.h"
#include "core/progressmanager.h"
#include "core/quest.h"
#include "core/zarvel.h"
#include "hud/hudmanager.h"
#include "player/inventory.h"
#include "player/player.h"
#include "scene/scenehandler.h"
#include "support/events.h"
#include "support/harness.h"
#include "support/menu_places.h"
#include "support/mission_save.h"
#include "support/opening_run.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace irr;
using testing_support::OpeningRun;

namespace {

const int MISSION = 30;
const char* const PASS = "xe8_pass_lv1";

struct Language {
    int language;
    const wchar_t* takeTheRadar;
    const wchar_t* unlock;
};

const Language RUN_LANGUAGES[] = {{LN_ENGLISH, L"Take it.", L"Unlock it."},
                              {LN_FRENCH, L"Le prendre.", L"D\u00e9verrouiller."}};

// The selector's second equipment slot and the radar among the goods.
const core::position2di SECOND_EQUIPMENT_SLOT(185, 329);
const core::position2di RADAR_CHOICE(577, 260);

} // namespace

class Mission30E2E : public testing_support::MissionStartTest,
                    public testing::WithParamInterface<Language> {
protected:
    Mission30E2E() : MissionStartTest(MISSION) {}

    // A key of the keyboard pressed and let go.
    void press(OpeningRun& run, EKEY_CODE key)
    {
        app->getDevice()->postEventFromUser(testing_support::keyEvent(key, true));
        run.frames(2);
        app->getDevice()->postEventFromUser(testing_support::keyEvent(key, false));
        run.frames(2);
    }

    // Next through the conversation's pages until the answer beginning with
    // `text` is offered, that answer, then the rest read.
    void answerWhenAsked(OpeningRun& run, const wchar_t* text)
    {
        HUDManager* hud = game()->getHUD();
        for (int i = 0; i < 20 && !hud->getInDialog(); ++i)
            run.frame();
        ASSERT_TRUE(hud->getInDialog()) << "a conversation opens";
        for (int page = 0; page < 12 && !run.visibleText(text); ++page) {
            run.click(core::position2di(512, 700));
            run.frames(5);
        }
        ASSERT_NO_FATAL_FAILURE(run.answer(text));
        ASSERT_NO_FATAL_FAILURE(run.readToTheEnd());
    }

    // He waits where he stands, watching the guide's dot, until it is gone
    // (the guide has shown the next room's way).
    void followTheGuide(OpeningRun& run, int step)
    {
        for (int i = 0; i < 3000 && mission()->var[0] == step; ++i)
            run.frame();
        ASSERT_EQ(mission()->var[0], step + 1) << "the guide walked its way";
    }

};

TEST_P(Mission30E2E, FromTheHallThroughXe89ToTheDiaryAndBackPaid)
{
    const Language& l = GetParam();
    OpeningRun run(app);
    ASSERT_NO_FATAL_FAILURE(run.splashToTitle());
    ASSERT_NO_FATAL_FAILURE(run.chooseLanguage(l.language));
    ASSERT_NO_FATAL_FAILURE(run.loadTheFirstSlot("arc_trans"));
    ASSERT_EQ(campaign()->status, MISSION);
    const int level = campaign()->level;
    const int account = game()->getProgressManager()->getAccount();

    // The hall's transporter to XE-89: its own transporter stays shut.
    run.useFrom(0, 100, 0, 1);
    ASSERT_NO_FATAL_FAILURE(run.arriveIn("xe8_sroom3_in", 3000));
    run.useFrom(0, 200, 0, 1);
    ASSERT_NO_FATAL_FAILURE(run.arriveIn("xe8_sroom3"));

    // The closet's radar, into the second equipment slot, and in his hand.
    EXPECT_FALSE(game()->getProgressManager()->getEquipment(EQP_RADAR));
    run.useFrom(-380, 304, -1, 0);
    ASSERT_NO_FATAL_FAILURE(answerWhenAsked(run, l.takeTheRadar));
    EXPECT_TRUE(game()->getProgressManager()->getEquipment(EQP_RADAR));
    run.frames(10);
    run.click(SECOND_EQUIPMENT_SLOT);
    run.click(RADAR_CHOICE);
    run.click(menu_places::MENU_CLOSE);
    run.frames(10);
    EXPECT_EQ(inv()->getEquipment(1), EQP_RADAR);
    press(run, KEY_KEY_5);
    EXPECT_EQ(inv()->getActiveEquipment(), EQP_RADAR);

    // Through the access and the hall to the men's toilets.
    run.useFrom(440, 0, 1, 0, true);
    ASSERT_NO_FATAL_FAILURE(run.arriveIn("xe8_sraccess"));
    run.useFrom(64, 40, 0, 1);
    ASSERT_NO_FATAL_FAILURE(run.arriveIn("xe8_hall"));
    run.useFrom(-260, 16, -1, 0, true);
    ASSERT_NO_FATAL_FAILURE(run.arriveIn("xe8_toilets_m"));

    // The guide's greeting, its look at the radar, and its way out.
    ASSERT_NO_FATAL_FAILURE(followTheGuide(run, 0));
    run.useFrom(0, 60, 0, 1);
    ASSERT_NO_FATAL_FAILURE(run.arriveIn("xe8_hall"));
    ASSERT_NO_FATAL_FAILURE(followTheGuide(run, 1));
    run.useFrom(64, -240, 0, -1, true);
    ASSERT_NO_FATAL_FAILURE(run.arriveIn("xe8_sraccess"));
    ASSERT_NO_FATAL_FAILURE(followTheGuide(run, 2));
    run.useFrom(320, 0, 1, 0);
    ASSERT_NO_FATAL_FAILURE(run.arriveIn("xe8_obsaccess"));
    ASSERT_NO_FATAL_FAILURE(followTheGuide(run, 3));

    // Along the corridors to the first simulation room, and its pass.
    run.walkTo(448, 0);
    run.walkTo(448, 208, true);
    run.walkTo(0, 208);
    run.walkTo(0, 704, true);
    run.useFrom(-700, 704, -1, 0);
    ASSERT_NO_FATAL_FAILURE(run.arriveIn("xe8_sroom1"));
    run.walkToward(-1, 0, [this](core::vector3df) { return inv()->getItem(PASS); }, 10000);
    ASSERT_TRUE(inv()->getItem(PASS));
    run.frames(5);
    EXPECT_EQ(mission()->var[0], 5) << "the lights start to flicker";

    // Back through the dark corridors, and the access lets the wraith loose.
    run.useFrom(440, 0, 1, 0, true);
    ASSERT_NO_FATAL_FAILURE(run.arriveIn("xe8_obsaccess"));
    run.walkTo(0, 704);
    run.walkTo(0, 208, true);
    run.walkTo(448, 208);
    run.walkTo(448, 0, true);
    run.useFrom(0, 0, -1, 0);
    ASSERT_NO_FATAL_FAILURE(run.arriveIn("xe8_sraccess"));
    EXPECT_EQ(mission()->var[0], 6);
    run.useFrom(64, 40, 0, 1);
    ASSERT_NO_FATAL_FAILURE(run.arriveIn("xe8_hall"));

    // The wraith waits by the terminal and is gone at the counter's end.
    run.walkTo(64, 330, true);
    run.walkTo(264, 330);
    EXPECT_EQ(mission()->var[0], 7);
    run.walkTo(264, 240, true);
    run.useFrom(264, 200, 0, -1, true);
    ASSERT_NO_FATAL_FAILURE(answerWhenAsked(run, l.unlock));
    EXPECT_EQ(mission()->var[3], 1) << "the dormitories are open";

    // The dormitories: the diary on the bunk.
    run.walkTo(264, 416, true);
    run.useFrom(-260, 416, -1, 0);
    ASSERT_NO_FATAL_FAILURE(run.arriveIn("xe8_dormitories"));
    run.walkTo(-224, 0);
    run.walkTo(-224, 200, true);
    run.useFrom(-408, 200, 0, 1);
    ASSERT_NO_FATAL_FAILURE(run.readToTheEnd());
    run.frames(5);
    EXPECT_EQ(mission()->status, 1);
    EXPECT_TRUE(mission()->end) << "the mission counts as complete";

    // All the way back to the transporter, open now, and home.
    run.walkTo(-224, 0);
    run.useFrom(380, 0, 1, 0);
    ASSERT_NO_FATAL_FAILURE(run.arriveIn("xe8_hall"));
    run.walkTo(64, 416);
    run.useFrom(64, -240, 0, -1, true);
    ASSERT_NO_FATAL_FAILURE(run.arriveIn("xe8_sraccess"));
    run.useFrom(-320, 0, -1, 0);
    ASSERT_NO_FATAL_FAILURE(run.arriveIn("xe8_sroom3"));
    run.walkTo(0, 0);
    run.useFrom(0, -320, 0, -1, true);
    ASSERT_NO_FATAL_FAILURE(run.arriveIn("xe8_sroom3_in"));
    run.useFrom(0, 80, 0, -1, true);
    ASSERT_NO_FATAL_FAILURE(run.arriveIn("arc_trans", 3000));
    EXPECT_EQ(campaign()->status, 0) << "back in the hall, the mission is over";
    EXPECT_EQ(campaign()->level, level + 1);
    EXPECT_EQ(game()->getProgressManager()->getAccount(), account + mission()->reward);
    EXPECT_GT(game()->getPlayer()->getHp(), 0);
    for (const std::string& line : testing_support::logLines())
        EXPECT_EQ(line.rfind("ERROR", 0), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(Languages, Mission30E2E, testing::ValuesIn(RUN_LANGUAGES),
                         [](const testing::TestParamInfo<Language>& info) {
                             return std::string(info.param.language == LN_FRENCH ? "French"
                                                                                 : "English");
                         });
