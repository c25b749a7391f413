// Teira's cut-scenes through the game's own frames on the null driver and
// the realm's own maps: the little boy's homecoming "1101end".
#include "cinematics/s_1101end.h"

#include "ai/object_npc.h"
#include "core/game.h"
#include "core/progressmanager.h"
#include "core/quest.h"
#include "core/zarvel.h"
#include "hud/dialog.h"
#include "player/player.h"
#include "scene/scenehandler.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace irr;

namespace {

class TeiraCutScenes : public testing_support::LoadedGameTest {
protected:
    bool pending() { return std::strcmp(game->getSceneId(), "null") != 0; }

    Quest* quest(int id)
    {
        game->getProgressManager()->addQuest(id);
        return game->getProgressManager()->getQuest(id, true);
    }

    template <class C> C* enter(const char* key)
    {
        game->setDestination(key, "null", 1);
        for (int i = 0; i < 500; ++i) {
            app.pass(20);
            if (std::strcmp(game->getSceneHandler()->getSceneId(), key) == 0 && !pending())
                break;
        }
        C* c = dynamic_cast<C*>(game->getSceneHandler()->getScene());
        EXPECT_NE(c, nullptr) << key;
        return c;
    }

    bool untilStep(const S_Cinematic* c, int step, unsigned maxMs = 20000)
    {
        for (unsigned t = 0; t < maxMs && c->getStep() < step; t += 20)
            app.pass(20);
        return c->getStep() == step;
    }
};

} // namespace

TEST_F(TeiraCutScenes, TheBoyComesHomeToHisParentsWhoTurnToHim)
{
    quest(1003)->status = 3;
    quest(1101)->status = 2;
    S_1101End* scene = enter<S_1101End>("1101end");
    ASSERT_NE(scene, nullptr);
    EXPECT_STREQ(scene->getSceneId(), "tei_higgate_h1");
    ASSERT_EQ(scene->getCameras().size(), 1u);
    EXPECT_EQ(scene->getCameras()[0]->getPosition(), core::vector3df(144, 96, 76));
    EXPECT_EQ(scene->getCameras()[0]->getTarget(), core::vector3df(-24, 32, 0));
    EXPECT_EQ(app->getDevice()->getSceneManager()->getActiveCamera(), scene->getCameras()[0]);
    EXPECT_LT(game->getPlayer()->getNode()->getPosition().Y, -500) << "parked below the house";
    EXPECT_NE(scene->object("tei_husband_bl", true), nullptr) << "both parents are home";
    EXPECT_NE(scene->object("tei_wife_bl", true), nullptr);
    EXPECT_NE(scene->object("cine0", true), nullptr);

    // Half a second in, the talk.
    Dialog* talk = scene->dialog("dialog0");
    EXPECT_FALSE(talk->getActive());
    ASSERT_TRUE(untilStep(scene, 1));
    EXPECT_TRUE(talk->getActive());
    EXPECT_EQ(talk->getCurrentPage(), 0);

    // A second into it the parents look at the boy.
    auto* husband = dynamic_cast<object::NPC*>(scene->object("tei_husband_bl", true));
    ASSERT_NE(husband, nullptr);
    scene::ISceneNode* head = husband->getNode()->getJointNode("Tete");
    ASSERT_NE(head, nullptr);
    const core::vector3df before = head->getRotation();
    for (int i = 0; i < 60; ++i)
        app.pass(20);
    EXPECT_NE(head->getRotation(), before) << "the head turned";
    EXPECT_EQ(quest(1101)->status, 2) << "the talk goes on";

    talk->end();
    app.pass(20);
    EXPECT_EQ(quest(1101)->status, 3);
    EXPECT_STREQ(game->getSceneId(), "tei_higgate_h1");
    EXPECT_STREQ(game->getTarget(), "tei_higgate");
    EXPECT_EQ(scene->getStep(), 1) << "the request is repeated until the change";
}

TEST_F(TeiraCutScenes, TheBoyComesHomeAloneWhenHisParentsAreNotTogether)
{
    quest(1003)->status = 1;
    quest(1101)->status = 2;
    S_1101End* scene = enter<S_1101End>("1101end");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->object("tei_husband_bl", true), nullptr);
    ASSERT_TRUE(untilStep(scene, 1));
    scene->dialog("dialog0")->end();
    app.pass(20);
    EXPECT_EQ(quest(1101)->status, 5);

    // Back in the playable house: the boy waits at home.
    for (int i = 0; i < 400 && (pending() || std::strcmp(game->getSceneHandler()->getSceneId(),
                                                         "tei_higgate_h1") != 0);
         ++i)
        app.pass(20);
    EXPECT_STREQ(game->getSceneHandler()->getSceneId(), "tei_higgate_h1");
    EXPECT_FALSE(game->getPlayer()->getCinematicMode());
    for (int i = 0; i < 5; ++i)
        app.pass(20);
    S_Map* house = static_cast<S_Map*>(game->getSceneHandler()->getScene());
    EXPECT_NE(house->object("littleboy_home", true), nullptr);
    EXPECT_EQ(house->object("littleboy", true), nullptr) << "no companion at home";
}
