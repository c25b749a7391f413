// Teira's cut-scenes through the game's own frames on the null driver and
// the realm's own maps: the little boy's homecoming "1101end" and the
// souls' fusion into Legion "12_legion".
#include "cinematics/s_1101end.h"
#include "cinematics/s_12_legion.h"

#include "ai/object_npc.h"
#include "core/game.h"
#include "core/progressmanager.h"
#include "core/quest.h"
#include "core/zarvel.h"
#include "hud/dialog.h"
#include "core/csound.h"
#include "objects/object_soundemitter.h"
#include "player/inventory.h"
#include "player/player.h"
#include "player/weapon.h"
#include "scene/scenehandler.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace irr;

namespace {

// The helpers move the loaded game on in frames of 20 ms until a state is reached, and each has a
// cap, so that a scene which stalls fails its test instead of hanging it.
class TeiraCutScenes : public testing_support::LoadedGameTest {
protected:
    // The game's own scene id names the change still asked for and reads "null" when none is
    // waiting. The scene handler's id is the scene really loaded, so the two must not be mixed up.
    bool pending() { return std::strcmp(game->getSceneId(), "null") != 0; }

    // The quest is added on each call, and the tests use this both to set a status and to read it
    // back later. They therefore rely on a second add leaving the status as it was.
    Quest* quest(int id)
    {
        game->getProgressManager()->addQuest(id);
        return game->getProgressManager()->getQuest(id, true);
    }

    // Waits for the handler to hold the key and for the request to be cleared, for at most 500
    // frames, which is ten seconds. A scene of another type gives null from the cast. The check
    // here cannot stop the test, because gtest's ASSERT macros need a void function, so each
    // caller asserts the result itself.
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

    // The loop ends at the step or beyond it, but only the exact step counts as success: waiting
    // for 3 and finding 4 gives false. A skipped step is therefore reported and not passed over.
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
    // With quest 1003 at 3 both parents are found in the house, and the talk's end takes quest
    // 1101 from 2 to 3.
    quest(1003)->status = 3;
    quest(1101)->status = 2;
    S_1101End* scene = enter<S_1101End>("1101end");
    ASSERT_NE(scene, nullptr);
    // The scene's own id is the map it plays on, while the handler knows the same scene as
    // "1101end".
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
    // Kept as a copy, so that it still holds the old angles after the 60 frames, 1.2 seconds, that
    // take the talk past its first second.
    const core::vector3df before = head->getRotation();
    for (int i = 0; i < 60; ++i)
        app.pass(20);
    EXPECT_NE(head->getRotation(), before) << "the head turned";
    EXPECT_EQ(quest(1101)->status, 2) << "the talk goes on";

    // One frame after the talk is ended, the quest has moved on and the way out has been
    // requested.
    talk->end();
    app.pass(20);
    EXPECT_EQ(quest(1101)->status, 3);
    EXPECT_STREQ(game->getSceneId(), "tei_higgate_h1");
    EXPECT_STREQ(game->getTarget(), "tei_higgate");
    EXPECT_EQ(scene->getStep(), 1) << "the request is repeated until the change";
}

TEST_F(TeiraCutScenes, TheBoyComesHomeAloneWhenHisParentsAreNotTogether)
{
    // At status 1 the husband is absent, and the same talk leaves quest 1101 at 5 instead of 3.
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
    // The handler's id is the one to compare here: the cut-scene itself already answered to this
    // map name while it was playing.
    EXPECT_STREQ(game->getSceneHandler()->getSceneId(), "tei_higgate_h1");
    EXPECT_FALSE(game->getPlayer()->getCinematicMode());
    for (int i = 0; i < 5; ++i)
        app.pass(20);
    S_Map* house = static_cast<S_Map*>(game->getSceneHandler()->getScene());
    EXPECT_NE(house->object("littleboy_home", true), nullptr);
    EXPECT_EQ(house->object("littleboy", true), nullptr) << "no companion at home";
}

TEST_F(TeiraCutScenes, LegionGathersItsSoulsAndFusesBeforeTheFight)
{
    // Gives the hero an active weapon, so that the check of the held weapon below has something to
    // look at.
    game->getInventory()->getWeapon(0)->setWeapon(W_LOCK91);
    game->getPlayer()->setSlot(0);
    S_12_Legion* scene = enter<S_12_Legion>("12_legion");
    ASSERT_NE(scene, nullptr);
    EXPECT_STREQ(scene->getSceneId(), "tei_thecube_temple");
    ASSERT_EQ(scene->getCameras().size(), 3u);
    // Fields of view in radians: about 51, 60 and 103 degrees, so the third camera is the wide
    // one.
    const float fovs[3] = {3.1415927f / 3.5f, 3.1415927f / 3.0f, 3.1415927f / 1.75f};
    for (int c = 0; c < 3; ++c)
        EXPECT_FLOAT_EQ(scene->getCameras()[c]->getFOV(), fovs[c]) << c;
    EXPECT_FALSE(scene->node("bbEffect", true)->isVisible());
    EXPECT_FALSE(scene->node("pEffect", true)->isVisible());
    if (Weapon* held = game->getInventory()->getActiveWeapon())
        EXPECT_FALSE(held->getHold()) << "the weapon is put away";

    // He walks in to the altar's foot, then the talk.
    ASSERT_TRUE(untilStep(scene, 2));
    const core::vector3df at = game->getPlayer()->getNode()->getPosition();
    EXPECT_NEAR(at.X, 0, 16);
    EXPECT_NEAR(at.Z, 96, 16);
    Dialog* talk = scene->dialog("dialog0");
    EXPECT_TRUE(talk->getActive());
    EXPECT_EQ(talk->getCurrentPage(), 0);

    // The second part, with the second camera; the third, with the wide one.
    talk->end();
    // One dialog serves all three parts, opening at pages 0, 3 and 5. Ending a part moves the
    // scene to its next step, which opens the same dialog again further on, so the pointer is kept
    // throughout.
    ASSERT_TRUE(untilStep(scene, 3));
    EXPECT_EQ(talk->getCurrentPage(), 3);
    // The active camera is read one frame after the step number changes, so the two need not
    // change in the same frame.
    app.pass(20);
    EXPECT_EQ(app->getDevice()->getSceneManager()->getActiveCamera(), scene->getCameras()[1]);
    talk->end();
    ASSERT_TRUE(untilStep(scene, 4));
    EXPECT_EQ(talk->getCurrentPage(), 5);
    app.pass(20);
    EXPECT_EQ(app->getDevice()->getSceneManager()->getActiveCamera(), scene->getCameras()[2]);
    talk->end();

    // The flight, then the fusion.
    ASSERT_TRUE(untilStep(scene, 5));
    // A tighter cap than usual: the flight has 100 frames, two seconds, to reach the fusion.
    ASSERT_TRUE(untilStep(scene, 6, 2000));
    EXPECT_TRUE(scene->node("bbEffect", true)->isVisible());
    EXPECT_TRUE(scene->node("pEffect", true)->isVisible());
    video::SColor colour;
    video::E_FOG_TYPE type;
    f32 start, end, density;
    bool pixel, range;
    // getFog fills all seven values through references, so each needs a variable, though only the
    // density and the colour are checked.
    app->getDevice()->getVideoDriver()->getFog(colour, type, start, end, density, pixel, range);
    EXPECT_FLOAT_EQ(density, 0.003f);
    EXPECT_EQ(colour, video::SColor(0));
    EXPECT_FALSE(pending());

    // Three seconds later, the fight.
    for (int i = 0; i < 160 && !pending(); ++i)
        app.pass(20);
    // The wait allows 160 frames, 3.2 seconds, and stops at the first one with a request, so the
    // names are read while the change is still pending.
    EXPECT_STREQ(game->getSceneId(), "tei_thecube_fight");
    EXPECT_STREQ(game->getTarget(), "fromCn");
}
