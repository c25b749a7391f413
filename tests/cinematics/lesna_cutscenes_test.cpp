// Lesna's six cut-scenes through the game's own frames on the null driver
// and the realm's own maps, each talk answered as a player clicking Next
// would: their cameras, the steps that wait on the talks and the walks, the
// quest changes and the scene each hands over to.
#include "cinematics/s_building_legionintro.h"
#include "cinematics/s_l01fight1_end.h"
#include "cinematics/s_l01fight1_start.h"
#include "cinematics/s_lyria01encounter.h"
#include "cinematics/s_stifencounter.h"
#include "cinematics/s_towerunitproblem.h"

#include "ai/object_npc.h"
#include "core/game.h"
#include "core/progressmanager.h"
#include "core/quest.h"
#include "core/zarvel.h"
#include "hud/dialog.h"
#include "hud/hudmanager.h"
#include "player/inventory.h"
#include "player/player.h"
#include "player/weapon.h"
#include "scene/scenehandler.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace irr;

namespace {

class LesnaCutScenes : public testing_support::LoadedGameTest {
protected:
    const char* current() { return game->getSceneHandler()->getSceneId(); }
    bool arrived(const char* id)
    {
        // The handler's id is the scene loaded, the game's id the destination asked for; "null"
        // there means the request has been carried out.
        return std::strcmp(current(), id) == 0 && std::strcmp(game->getSceneId(), "null") == 0;
    }
    Quest* quest(int id)
    {
        // The quest is added before it is fetched, so a test can set its status ahead of the
        // scene. The tests call this again afterwards to read the result, so adding a quest twice
        // has to keep its progress.
        game->getProgressManager()->addQuest(id);
        return game->getProgressManager()->getQuest(id, true);
    }

    // The cut-scene of `key` entered, its first frame played.
    template <class C> C* enter(const char* key, int mission)
    {
        quest(QUEST_CAMPAIGN)->status = mission;
        game->setDestination(key, "null", 1);
        // 500 frames of 20 ms at most; if the scene never arrives, the cast or the caller's own
        // checks fail.
        for (int i = 0; i < 500 && !arrived(key); ++i)
            app.pass(20);
        C* c = dynamic_cast<C*>(game->getSceneHandler()->getScene());
        EXPECT_NE(c, nullptr) << key;
        // One frame more than arrival, so that what the scene does on its first frame, such as
        // setting poses, is done when the test looks.
        app.pass(20);
        return c;
    }

    // Frames of 20 ms with Next pressed on every talk until the scene asks
    // for `next`; the steps met on the way, each once, in order.
    std::vector<int> playTo(S_Cinematic* c, const char* next, int seconds)
    {
        std::vector<int> steps;
        // 50 frames of 20 ms make a second, so 60 seconds are 3000 turns. The loop stops at the
        // request without playing on, which leaves the cut-scene's actors and cameras readable
        // afterwards.
        for (int i = 0; i < seconds * 50 && std::strcmp(game->getSceneId(), next) != 0; ++i) {
            // The step is noted before each frame and only when it differs from the last one
            // noted. A step entered and left within one frame is not listed, and one that came
            // back would be listed twice.
            if (steps.empty() || steps.back() != c->getStep())
                steps.push_back(c->getStep());
            // Next is pressed anew before each frame, whether a talk is open or not, so that no
            // page waits for a player.
            game->getHUD()->setNextPage(true);
            app.pass(20);
        }
        EXPECT_STREQ(game->getSceneId(), next) << "stopped at step " << c->getStep();
        return steps;
    }

    static void expectCamera(S_Cinematic* c, unsigned k, core::vector3df at, core::vector3df target)
    {
        // The index is checked before use; a failed ASSERT returns from this helper only, and
        // needs it to return void.
        ASSERT_LT(k, c->getCameras().size());
        EXPECT_EQ(c->getCameras()[k]->getPosition(), at) << "camera " << k;
        EXPECT_EQ(c->getCameras()[k]->getTarget(), target) << "camera " << k;
    }
};

TEST_F(LesnaCutScenes, StifTalksInFivePartsAndWalksAwayWithMission21AtItsSecondStep)
{
    S_StifEncounter* c = enter<S_StifEncounter>("stifencounter", 21);
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(c->getSceneId(), "les_building");
    ASSERT_EQ(c->getCameras().size(), 5u);
    expectCamera(c, 2, core::vector3df(192, 256, -896), core::vector3df(512, 696, -512));
    EXPECT_NE(c->object("stif", true), nullptr);
    EXPECT_TRUE(game->getPlayer()->getCinematicMode());
    // The scene plays in the map "les_building" and hands over to that same id, so the target
    // checked below is what tells the arrival apart.
    const std::vector<int> steps = playTo(c, "les_building", 120);
    // Only these steps are required. The ones left out, such as 5, 6 or 8, may appear or not
    // without failing the test.
    for (int s : {0, 1, 2, 3, 4, 7, 9, 11, 13})
        EXPECT_NE(std::find(steps.begin(), steps.end(), s), steps.end()) << "step " << s;
    EXPECT_STREQ(game->getTarget(), "fromStifEncounter");
    EXPECT_EQ(quest(21)->status, 2);
    // He ran to the middle of the square, then up to the terrace.
    const core::vector3df hero = game->getPlayer()->getNode()->getPosition();
    EXPECT_NEAR(hero.X, 368, 10);
    EXPECT_NEAR(hero.Z, 392, 10);
}

TEST_F(LesnaCutScenes, OneTowerUnitTurnsAndShootsMission21MovesOnToTheFirstFloor)
{
    // The quest stands at 3 before the scene, so the 4 expected at the end is the scene's own step
    // forward.
    quest(21)->status = 3;
    S_TowerUnitProblem* c = enter<S_TowerUnitProblem>("towerunitproblem", 21);
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(c->getSceneId(), "les_building_entrance");
    ASSERT_EQ(c->getCameras().size(), 4u);
    expectCamera(c, 1, core::vector3df(32, 48, 368), core::vector3df(32, 48, 424));
    // Both units are looked up before the play and examined after it, which works because playTo()
    // stops at the request, before the next map is entered.
    auto* corrupt = dynamic_cast<object::NPC*>(c->object("tower_unit0", true));
    auto* friendly = dynamic_cast<object::NPC*>(c->object("tower_unit1", true));
    ASSERT_NE(corrupt, nullptr);
    ASSERT_NE(friendly, nullptr);
    const std::vector<int> steps = playTo(c, "les_building_1_rd", 60);
    // The last step noted before the hand-over; the steps on the way are not checked here.
    EXPECT_EQ(steps.back(), 9);
    EXPECT_STREQ(game->getTarget(), "fromCn");
    EXPECT_EQ(quest(21)->status, 4);
    video::ITexture* skin = corrupt->getNode()->getMaterial(0).getTexture(0);
    // The texture is checked for null before its path is read. The path is searched for a part of
    // the name only, so the folder and the ending do not matter.
    ASSERT_NE(skin, nullptr);
    EXPECT_NE(std::string(skin->getName().getPath().c_str()).find("template_tex03_re"),
              std::string::npos);
    const core::vector3df walked = friendly->getNode()->getPosition();
    EXPECT_NEAR(walked.X, 32, 8);
    EXPECT_NEAR(walked.Z, 320, 8);
}

TEST_F(LesnaCutScenes, TheLegionsTwoTalksAroundTheWideningViewLeadIntoItsRoom)
{
    S_Building_LegionIntro* c = enter<S_Building_LegionIntro>("building_legionintro", 20);
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(c->getSceneId(), "les_building_boss_cin");
    ASSERT_EQ(c->getCameras().size(), 1u);
    EXPECT_FLOAT_EQ(c->getCameras()[0]->getFOV(), 0.2855994f);
    const std::vector<int> steps = playTo(c, "les_building_boss", 60);
    // The whole list is compared: a step missing, repeated or out of order fails, unlike the
    // checks that only look for steps among others.
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 3, 4}));
    // The view opens from 0.2856, about 16 degrees, to a quarter of PI, 45 degrees; the tolerance
    // is for the last frame of the move.
    EXPECT_NEAR(c->getCameras()[0]->getFOV(), 3.1415927f / 4, 0.03f);
}

TEST_F(LesnaCutScenes, LyriaWatchesTheHeroWalkTheForestWithHerBinoculars)
{
    S_Lyria01Encounter* c = enter<S_Lyria01Encounter>("lyria01encounter", 21);
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(c->getSceneId(), "les_forest");
    ASSERT_EQ(c->getCameras().size(), 2u);
    auto* lyria = dynamic_cast<object::NPC*>(c->object("lyria01", true));
    ASSERT_NE(lyria, nullptr);
    // The joint is found by its name, so the space before the dot belongs to it. The binoculars
    // hang from this joint as its only child.
    scene::ISceneNode* hand = lyria->getNode()->getJointNode("Bras .R");
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->getChildren().size(), 1u) << "the binoculars";
    // The animation frame is a float, so the cast drops its fraction before the comparison.
    EXPECT_EQ(static_cast<int>(lyria->getNode()->getFrameNr()), 870);
    const std::vector<int> steps = playTo(c, "les_village", 60);
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_STREQ(game->getTarget(), "les_forest");
    EXPECT_EQ(quest(21)->var[0], 1);
    const core::vector3df hero = game->getPlayer()->getNode()->getPosition();
    EXPECT_NEAR(hero.X, -320, 10);
    EXPECT_NEAR(hero.Z, -1088, 10);
    // The second camera rose towards 200.
    EXPECT_GT(c->getCameras()[1]->getPosition().Y, 180);
}

TEST_F(LesnaCutScenes, TheFightStartsAfterSevenPartsOfLyriasWordsAndHerMusic)
{
    quest(21)->status = 5;
    // The hero is given a handgun before the scene, so that the holstering checked below has a
    // real weapon to act on.
    game->getInventory()->getWeapon(0)->setWeapon(W_LOCK91);
    S_L01Fight1_Start* c = enter<S_L01Fight1_Start>("l01fight1_start", 21);
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(c->getSceneId(), "les_village_fight");
    ASSERT_EQ(c->getCameras().size(), 6u);
    expectCamera(c, 3, core::vector3df(448, 96, 192), core::vector3df(584, 64, 296));
    EXPECT_FALSE(game->getInventory()->getActiveWeapon()->getHold()) << "holstered";
    auto* arc = dynamic_cast<object::NPC*>(c->object("arc", true));
    ASSERT_NE(arc, nullptr);
    const std::vector<int> steps = playTo(c, "les_village_fight", 120);
    // Each step from 0 to 12 has to be met, but the order and further steps are not checked here.
    for (int s = 0; s <= 12; ++s)
        EXPECT_NE(std::find(steps.begin(), steps.end(), s), steps.end()) << "step " << s;
    EXPECT_STREQ(game->getTarget(), "fromCn");
    // Arc walked up beside the hero.
    EXPECT_NEAR(arc->getNode()->getPosition().X, 0, 8);
    EXPECT_NEAR(arc->getNode()->getPosition().Z, 112, 8);
    EXPECT_EQ(static_cast<int>(arc->getNode()->getFrameNr()), 245);
}

TEST_F(LesnaCutScenes, TheFightEndsWithABeepLyriaRunningAwayAndArcWalkingUp)
{
    quest(21)->status = 6;
    S_L01Fight1_End* c = enter<S_L01Fight1_End>("l01fight1_end", 21);
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(c->getSceneId(), "les_village_fight");
    ASSERT_EQ(c->getCameras().size(), 3u);
    auto* lyria = dynamic_cast<object::NPC*>(c->object("lyria01", true));
    auto* arc = dynamic_cast<object::NPC*>(c->object("arc", true));
    ASSERT_NE(lyria, nullptr);
    ASSERT_NE(arc, nullptr);
    // A copy of her position before the play, since the node itself moves; the distance from it
    // shows that she ran, whichever way she went.
    const core::vector3df lyriaAt = lyria->getNode()->getPosition();
    const std::vector<int> steps = playTo(c, "les_village", 120);
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_STREQ(game->getTarget(), "fromFight");
    // The status was 6 before the scene and has to be 6 after it: this cut-scene leaves the
    // quest's step as it is.
    EXPECT_EQ(quest(21)->status, 6);
    EXPECT_GT(lyria->getNode()->getPosition().getDistanceFrom(lyriaAt), 100) << "she ran";
    EXPECT_NEAR(arc->getNode()->getPosition().X, 128, 8);
    EXPECT_NEAR(arc->getNode()->getPosition().Z, 128, 8);
}

} // namespace
