// Mission 50 from its save to its end, through the real program loop on the
// demo data and by input events only: from the hub's transporter hall with
// the mission chosen, the transporter to the Order's post on Suraja, the
// ship to the camp, the road to the base and Lyria's talk; into the base by
// its gate and the hatch, the adjudant knocked out for keycard B, caught in
// the stocks, the cell, Lyria's rescue; out of the prison, the explosives
// and the switch in the stocks, the Major knocked out from behind for his
// keycards, the laboratory's two panels, the charge that destroys the
// transporter, and out through the blasted wall to the camp, the mission
// complete; home by the ship and the post's transporter to the hall, which
// pays it, in English and in French. No "ERROR" line on the way.
#include "ai/aimanager.h"
#include "ai/object_npc.h"
#include "core/game.h"
#include "core/gameconfig.h"
#include "core/progressmanager.h"
#include "core/quest.h"
#include "core/zarvel.h"
#include "hud/hudmanager.h"
#include "objects/object_pickup_item.h"
#include "player/inventory.h"
#include "player/player.h"
#include "scene/s_map.h"
#include "scene/scenehandler.h"
#include "support/harness.h"
#include "support/mission_save.h"
#include "support/opening_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

using namespace irr;
using testing_support::OpeningRun;

namespace {

const int MISSION = 50;
const char* const KEYCARD_A = "sur_a_keycard_a";
const char* const KEYCARD_B = "sur_a_keycard_b";

} // namespace

class Mission50E2E : public testing_support::MissionStartTest,
                    public testing::WithParamInterface<int> {
protected:
    Mission50E2E() : MissionStartTest(MISSION) {}

    Player* hero() { return game()->getPlayer(); }
    Scene* scene() { return game()->getSceneHandler()->getScene(); }
    core::vector3df at() { return hero()->getNode()->getPosition(); }

    // The discreet walk: held down through the walks that follow.
    void sneak(OpeningRun& run, bool on) { run.key(AKC_DISCRETE, on); }

    // A cut-scene (or any scene) played until `next` is asked for and
    // reached, its dialog pages clicked on as they show.
    void playThrough(OpeningRun& run, const char* next, int maxFrames = 20000)
    {
        HUDManager* hud = game()->getHUD();
        for (int i = 0; i < maxFrames; ++i) {
            if (std::strcmp(game()->getSceneHandler()->getSceneId(), next) == 0 &&
                std::strcmp(game()->getSceneId(), "null") == 0)
                break;
            if (hud->getInDialog() && i % 6 == 0)
                run.click(core::position2di(512, 700));
            else
                run.frame();
        }
        ASSERT_NO_FATAL_FAILURE(run.arriveIn(next, 10));
    }

    // Walks over the keycard of that id lying in the room, until it is his.
    void pickUp(OpeningRun& run, const char* id)
    {
        run.frames(60); // it lands, where he may stand already
        if (inv()->getItem(id))
            return;
        object::PickUp_Item* card = nullptr;
        for (Object* o : *scene()->getObject())
            if (auto* item = dynamic_cast<object::PickUp_Item*>(o))
                if (item->getItem()->id == id && !item->getKilled())
                    card = item;
        ASSERT_NE(card, nullptr) << id << " lies here";
        // Toward it one axis after the other, until it is in his hands (it
        // may lie against furniture he cannot walk into).
        const core::vector3df p = card->getNode()->getPosition();
        auto held = [this, id] { return inv()->getItem(id); };
        if (!held() && std::fabs(p.X - at().X) > 6)
            run.walkToward(p.X > at().X ? 1 : -1, 0, [&](core::vector3df h) {
                return held() || (p.X > h.X ? h.X >= p.X - 2 : h.X <= p.X + 2) ||
                       std::fabs(h.X - p.X) < 6;
            }, 20000);
        if (!held() && std::fabs(p.Z - at().Z) > 6)
            run.walkToward(0, p.Z > at().Z ? 1 : -1, [&](core::vector3df h) {
                return held() || std::fabs(h.Z - p.Z) < 6;
            }, 20000);
        for (int i = 0; i < 100 && !inv()->getItem(id); ++i)
            run.frame();
        ASSERT_TRUE(inv()->getItem(id)) << id;
    }

    // Sneaks up behind the character and knocks him out.
    void knockOut(OpeningRun& run, object::NPC* npc)
    {
        run.key(AKC_ACTION2, true);
        run.frames(5);
        run.key(AKC_ACTION2, false);
        for (int k = 0; k < 1000 && !npc->getStunned(); ++k)
            run.frame();
        ASSERT_TRUE(npc->getStunned());
        run.frames(60);
    }

};

TEST_P(Mission50E2E, FromTheHallThroughTheBaseToTheTransportersEnd)
{
    OpeningRun run(app);
    ASSERT_NO_FATAL_FAILURE(run.splashToTitle());
    ASSERT_NO_FATAL_FAILURE(run.chooseLanguage(GetParam()));
    ASSERT_NO_FATAL_FAILURE(run.loadTheFirstSlot("arc_trans"));
    Quest* campaign = game()->getProgressManager()->getQuest(QUEST_CAMPAIGN, false);
    ASSERT_EQ(campaign->status, MISSION);
    const int level = campaign->level;
    const int account = game()->getProgressManager()->getAccount();

    // The hall's transporter, then the ship from the Order's post.
    run.useFrom(0, 100, 0, 1);
    ASSERT_NO_FATAL_FAILURE(run.arriveIn("arc_suraja", 3000));
    run.useFrom(0, 180, 0, 1);
    ASSERT_NO_FATAL_FAILURE(run.arriveIn("50_arrival"));
    ASSERT_NO_FATAL_FAILURE(run.arriveIn("sur_a_camp"));

    // The road south, and Lyria waiting by the base.
    run.useFrom(-400, -740, 0, -1);
    ASSERT_NO_FATAL_FAILURE(run.arriveIn("50_lyria01", 200));
    ASSERT_NO_FATAL_FAILURE(playThrough(run, "sur_a_base_outside"));
    EXPECT_EQ(mission()->status, 1) << "Lyria told him the way";

    // Through the gate, then the entrance's hatch, sneaking.
    sneak(run, true);
    run.useFrom(0, 960, 0, 1);
    ASSERT_NO_FATAL_FAILURE(run.arriveIn("sur_a_base_entrance"));
    run.useFrom(460, 320, 1, 0, true);
    ASSERT_NO_FATAL_FAILURE(run.arriveIn("sur_a_base_se"));

    // The adjudant at his desk, his back to the door: keycard B.
    run.useFrom(-320, 150, 0, 1);
    ASSERT_NO_FATAL_FAILURE(run.arriveIn("sur_a_base_se_dormitories"));
    auto* adjudant = dynamic_cast<object::NPC*>(scene()->object("sur_a_adjudant_bl", true));
    ASSERT_NE(adjudant, nullptr);
    run.walkTo(272, 170);
    run.walkTo(272, 222);
    ASSERT_NO_FATAL_FAILURE(knockOut(run, adjudant));
    ASSERT_NO_FATAL_FAILURE(pickUp(run, KEYCARD_B));
    run.useFrom(0, -220, 0, -1);
    ASSERT_NO_FATAL_FAILURE(run.arriveIn("sur_a_base_se"));

    // The stocks: the ambush across the store.
    run.useFrom(320, 150, 0, 1);
    ASSERT_NO_FATAL_FAILURE(run.arriveIn("sur_a_base_stocks"));
    const int east = run.keyToward(1, 0);
    run.key(east, true);
    for (int i = 0; i < 3000 && std::strcmp(game()->getSceneId(), "null") == 0; ++i)
        run.frame();
    run.key(east, false);
    sneak(run, false);
    ASSERT_NO_FATAL_FAILURE(run.arriveIn("50_caught", 200));
    ASSERT_NO_FATAL_FAILURE(playThrough(run, "sur_a_base_se_prison_cell2"));
    EXPECT_EQ(mission()->status, 2);
    EXPECT_EQ(mission()->var[2], 1) << "the Major took keycard B";
    EXPECT_EQ(inv()->getOutfit(), OF_PRISONER);
    EXPECT_FALSE(inv()->getItem(KEYCARD_B));

    // The cell, until Lyria comes.
    ASSERT_NO_FATAL_FAILURE(playThrough(run, "50_prison", 3000));
    ASSERT_NO_FATAL_FAILURE(playThrough(run, "sur_a_base_se_prison"));
    EXPECT_EQ(inv()->getActiveWeapon()->getWeapon(), W_NEBULA);

    // Back to the stocks: the charges, the switch, the north door.
    sneak(run, true);
    run.useFrom(468, 160, 1, 0, true);
    ASSERT_NO_FATAL_FAILURE(run.arriveIn("sur_a_base_se"));
    run.useFrom(320, 150, 0, 1);
    ASSERT_NO_FATAL_FAILURE(run.arriveIn("sur_a_base_stocks"));
    run.useFrom(-240, 250, 0, 1);
    EXPECT_EQ(inv()->getEquipmentAmount(EQP_EXPLOSIVE), 9);
    run.walkTo(-240, 180, true);
    run.useFrom(700, 180, 1, 0);
    EXPECT_EQ(mission()->var[1], 1) << "the switch opens the north door";
    run.useFrom(700, 64, 1, 0, true);
    ASSERT_NO_FATAL_FAILURE(run.arriveIn("50_major", 200));
    sneak(run, false);
    ASSERT_NO_FATAL_FAILURE(playThrough(run, "sur_a_base_n"));

    // Round the crates to the Major's back, and down with him.
    auto* major = dynamic_cast<object::NPC*>(scene()->object("sur_a_major_bl", true));
    ASSERT_NE(major, nullptr);
    EXPECT_EQ(major->getMaxHp(), 200) << "the fight is on";
    sneak(run, true);
    run.walkTo(-400, 300, true);
    run.walkTo(560, 300);
    run.walkTo(560, 2, true);
    ASSERT_NO_FATAL_FAILURE(knockOut(run, major));
    EXPECT_EQ(mission()->status, 3);
    ASSERT_NO_FATAL_FAILURE(pickUp(run, KEYCARD_A));
    ASSERT_NO_FATAL_FAILURE(pickUp(run, KEYCARD_B));
    run.walkTo(832, 300, true);
    run.useFrom(832, 470, 0, 1);
    ASSERT_NO_FATAL_FAILURE(run.arriveIn("sur_a_base_lab"));

    // The two panels, each in its order.
    const float y[3] = {-48, 0, 48};
    run.walkTo(-440, -48);
    for (int b : {2, 0, 1})
        run.useFrom(-440, y[b], -1, 0);
    run.walkTo(440, 0);
    for (int b : {1, 2, 0})
        run.useFrom(440, y[b], 1, 0);
    run.frames(80);
    EXPECT_EQ(mission()->var[3], 1) << "both panels solved";
    run.walkTo(300, -48);
    run.walkTo(300, 470, true);
    run.useFrom(0, 470, 0, 1);
    ASSERT_NO_FATAL_FAILURE(run.arriveIn("sur_a_base_trans"));
    sneak(run, false);

    // A charge by the transporter, set off from the door.
    run.walkTo(0, 170, true);
    run.key(AKC_USE_POWER, true);
    run.frames(3);
    run.key(AKC_USE_POWER, false);
    run.frames(60);
    run.walkTo(0, -200, true);
    run.key(AKC_USE_POWER, true);
    run.frames(3);
    run.key(AKC_USE_POWER, false);
    ASSERT_NO_FATAL_FAILURE(playThrough(run, "sur_a_base_trans_d", 1000));
    EXPECT_EQ(mission()->status, 4);
    EXPECT_TRUE(mission()->end) << "the mission counts as complete";

    // Out through the blasted wall, back in the camp.
    run.useFrom(480, -64, 1, 0, true);
    ASSERT_NO_FATAL_FAILURE(run.arriveIn("sur_a_camp"));
    EXPECT_TRUE(mission()->end);

    // Home: the ship's ladder, the flight to the Order's post, its
    // transporter open now, and the hall, which pays the mission.
    run.useFrom(0, -430, 0, -1, true);
    ASSERT_NO_FATAL_FAILURE(run.arriveIn("50_leaving"));
    ASSERT_NO_FATAL_FAILURE(run.arriveIn("arc_suraja"));
    run.useFrom(-192, -90, 0, 1, true);
    ASSERT_NO_FATAL_FAILURE(run.arriveIn("arc_trans", 3000));
    EXPECT_EQ(campaign->status, 0) << "back in the hall, the mission is over";
    EXPECT_EQ(campaign->level, level + 1);
    EXPECT_EQ(game()->getProgressManager()->getAccount(), account + mission()->reward);
    EXPECT_GT(hero()->getHp(), 0);
    for (const std::string& line : testing_support::logLines())
        EXPECT_EQ(line.rfind("ERROR", 0), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(Languages, Mission50E2E, testing::Values(LN_ENGLISH, LN_FRENCH),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(info.param == LN_FRENCH ? "French" : "English");
                         });
