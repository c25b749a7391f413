// The companion: his distance bands, cowering while the hero aims, the
// see-through look and the catch-up, his frame and the analyzer's line.
#include "human_fixture.h"

#include "ai/object_follower.h"
#include "core/progressmanager.h"

#include <gtest/gtest.h>

using namespace irr;
using testing_support::HumanTest;

namespace {
struct FollowerTag;
}

template <>
struct PlayerTestAccess<FollowerTag> {
    static int& gState(Player& p) { return p._gState; }
};
using Hero = PlayerTestAccess<FollowerTag>;

class Companion : public HumanTest {
protected:
    object::Follower* makeFollower(core::vector3df at)
    {
        auto* f = adopt(new object::Follower(&app.zarvel()));
        f->setName("lyria");
        f->setModel("lyria01");
        f->load(at, 0);
        ai->addRoutine(f, RT_FOLLOWER, 0);
        return f;
    }

    // One companion step with the hero `d` away.
    void step(object::Follower* f, int d)
    {
        Routine& r = *ai->getPointerToRoutine(f->getRoutineId());
        r.distFrmPlayer = d;
        r.lastPlayerPosition = player->getNode()->getPosition();
        ai->followerAI(f->getRoutineId());
    }
};

TEST_F(Companion, WalksBeyondOneAndAQuarterRunsBeyondTwiceAndStopsWithinHisDistance)
{
    object::Follower* f = makeFollower(core::vector3df(0, 0, 0));
    ASSERT_NE(f->getNode(), nullptr);
    EXPECT_EQ(f->getDist(), 128);
    placeHero(core::vector3df(0, 0, 200));
    Hero::gState(*player) = STA_C_NORMAL;
    f->setStatus(OS_STAND);
    const struct {
        int d;
        int before;
        int after;
    } bands[] = {
        {150, OS_STAND, OS_STAND},        {161, OS_STAND, OS_MOVE_FORWARD},
        {200, OS_MOVE_FORWARD, OS_MOVE_FORWARD}, {257, OS_MOVE_FORWARD, OS_RUN},
        {200, OS_RUN, OS_RUN},            {127, OS_RUN, OS_STAND},
    };
    for (const auto& b : bands) {
        SCOPED_TRACE(b.d);
        f->setStatus(b.before);
        step(f, b.d);
        EXPECT_EQ(f->getStatus(), b.after);
    }
}

TEST_F(Companion, CowersWhileTheHeroAimsAndStandsWhenHeStops)
{
    object::Follower* f = makeFollower(core::vector3df(0, 0, 0));
    placeHero(core::vector3df(0, 0, 300));
    for (int s : {OS_STAND, OS_MOVE_FORWARD, OS_RUN}) {
        f->setStatus(s);
        Hero::gState(*player) = STA_C_AIMING;
        step(f, 300);
        EXPECT_EQ(f->getStatus(), OS_SCARED);
    }
    Hero::gState(*player) = STA_C_NORMAL;
    step(f, 300);
    EXPECT_EQ(f->getStatus(), OS_STAND);
}

TEST_F(Companion, IsSeeThroughNextToTheHeroAndIsPutOnHimWhenLeftFarBehind)
{
    object::Follower* f = makeFollower(core::vector3df(150, 0, -150));
    // The camera, never placed in this test, stays far off at the origin.
    placeHero(core::vector3df(150, 0, -130));
    f->setStatus(OS_STAND);
    step(f, 20);
    EXPECT_TRUE(f->getTransparent());
    f->draw();
    EXPECT_EQ(f->getNode()->getMaterial(0).MaterialType, video::EMT_TRANSPARENT_ADD_COLOR)
        << "with shaders off the see-through look is additive";
    placeHero(core::vector3df(150, 0, 50));
    step(f, 200);
    EXPECT_FALSE(f->getTransparent());
    f->draw();
    EXPECT_EQ(f->getNode()->getMaterial(0).MaterialType, video::EMT_SOLID);

    placeHero(core::vector3df(100, 0, 100));
    step(f, 513);
    EXPECT_EQ(f->getNode()->getPosition(), player->getNode()->getPosition());
}

// A companion who follows close behind the hero walks in the camera's
// line to him, farther than its own reach: he turns see-through there,
// and only there, so that the hero stays in the picture.
TEST_F(Companion, IsSeeThroughWhereHeStandsBetweenTheCameraAndTheHero)
{
    object::Follower* f = makeFollower(core::vector3df(0, 0, 0));
    f->setDist(48);
    // The hero facing north, the follow camera 128 behind his head.
    placeHero(core::vector3df(0, 0, 100));
    scene::ISceneNode* pivot = player->getCameraCenterNode();
    ASSERT_NE(pivot, nullptr);
    pivot->setPosition(core::vector3df(0, 48, 100));
    pivot->setRotation(core::vector3df(0, 0, 0));
    player->getCameraNode()->setPosition(core::vector3df(0, 0, -128));
    pivot->updateAbsolutePosition();
    player->getCameraNode()->updateAbsolutePosition();
    f->setStatus(OS_STAND);

    const struct {
        float x, z;
        bool seeThrough;
    } places[] = {
        {0, 52, true},    // his distance behind the hero, 80 from the camera
        {10, 30, true},   // a little aside, still before the hero's head
        {60, 52, false},  // beside the line
        {0, 150, false},  // ahead of the hero
        {0, -120, false}, // behind the camera
    };
    for (const auto& p : places) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.z);
        f->getNode()->setPosition(core::vector3df(p.x, 0, p.z));
        f->getNode()->updateAbsolutePosition();
        step(f, static_cast<int>(
                    core::vector3df(p.x, 0, p.z).getDistanceFrom(core::vector3df(0, 0, 100))));
        EXPECT_EQ(f->getTransparent(), p.seeThrough);
    }
}

TEST_F(Companion, TheHeroWalksThroughHimAndHisDeathPays100Points)
{
    object::Follower* f = makeFollower(core::vector3df(0, 0, 0));
    EXPECT_NE(f->getPlayerCollisionAnimator(), nullptr);
    f->draw();
    EXPECT_EQ(f->getPlayerCollisionAnimator(), nullptr);
    const int before = game->getProgressManager()->getScore();
    f->setHp(0);
    unsigned now = app->getDevice()->getTimer()->getTime();
    for (int k = 0; k < 200 && !f->getKilled(); ++k) {
        tick(20);
        now += 20;
        animateFor(f->getNode(), now);
        f->draw();
    }
    EXPECT_TRUE(f->getKilled());
    EXPECT_EQ(game->getProgressManager()->getScore() - before, 100);
}

TEST_F(Companion, TheAnalyzerSaysHeIsWithTheHero)
{
    object::Follower* f = makeFollower(core::vector3df(0, 0, 0));
    AnlzInfo* info = f->getAnalyzerInfo();
    EXPECT_EQ(info->info, L"Vous accompagne");
    EXPECT_EQ(info->count, 4);
}
