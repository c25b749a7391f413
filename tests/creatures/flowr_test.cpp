// The walking flowers frame by frame. The flowr keeps 170 to 220 units
// from the hero (walks up from beyond 220 to 500, backs away closer than
// 170, keeps what it does at exactly 170 or 220), backs off when hit,
// never harms him and dies through its death frames. The flowra walks up
// to a hero within 500 and bites him closer than 70, once in each of the
// two windows of its bite, and its body lies 10 seconds after its death.
#include "creatures/creature_fixture.h"

#include "creatures/object_flowr.h"

#include <gtest/gtest.h>

using namespace irr;
using object::Flowr;
using object::Flowra;

namespace {

const unsigned FRAME = 16;

} // namespace

class FlowerTest : public testing_support::CreatureTest {
protected:
    void frame(Object* o, unsigned ms = FRAME)
    {
        tick(ms);
        o->draw();
    }

    // The hero so that the point 16 over his feet is `d` north of the
    // flower's node.
    void heroAt(object::NPC* flower, float d)
    {
        placeHero(flower->getNode()->getPosition() + core::vector3df(0, -16, d));
    }
};

TEST_F(FlowerTest, TheFlowrKeepsItsDistanceFromTheHero)
{
    Flowr* flowr = make<Flowr>(core::vector3df(0, 0, 0), "flowr");
    ASSERT_NE(flowr->getNode(), nullptr);
    flowr->removeSceneCollision();
    struct Case {
        float d;
        const char* what;
        int status;
        int first, last;
        // Along its heading: forward (+1), back (-1), not at all (0).
        int moved;
    } cases[] = {
        {600, "beyond 500: stands", OS_STAND, 1, 28, 0},
        {500, "at 500: walks up", OS_MOVE_FORWARD, 30, 48, 1},
        {300, "walks up", OS_MOVE_FORWARD, 30, 48, 1},
        {220, "at 220: goes on walking, without a step", OS_MOVE_FORWARD, 30, 48, 0},
        {200, "stands between 170 and 220", OS_STAND, 1, 28, 0},
        {170, "at 170: goes on standing", OS_STAND, 1, 28, 0},
        {100, "backs away", OS_MOVE_BACKWARD, 30, 48, -1},
        {170, "at 170: goes on backing away, without a step", OS_MOVE_BACKWARD, 30, 48, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        flowr->getNode()->setPosition(core::vector3df(0, 0, 0));
        flowr->getNode()->setRotation(core::vector3df(0, 0, 0));
        heroAt(flowr, c.d);
        frame(flowr, 100);
        EXPECT_EQ(flowr->getStatus(), c.status);
        EXPECT_EQ(flowr->getNode()->getStartFrame(), c.first);
        EXPECT_EQ(flowr->getNode()->getEndFrame(), c.last);
        const f32 z = flowr->getNode()->getPosition().Z;
        if (c.moved > 0)
            EXPECT_NEAR(z, 6.5f, 0.01f) << "65 units a second";
        else if (c.moved < 0)
            EXPECT_NEAR(z, -7.5f, 0.01f) << "75 units a second";
        else
            EXPECT_EQ(z, 0);
    }
}

TEST_F(FlowerTest, AHitFlowrBacksOffToItsFrame58AndNeverHarmsTheHero)
{
    Flowr* flowr = make<Flowr>(core::vector3df(0, 0, 0), "flowr");
    flowr->removeSceneCollision();
    heroAt(flowr, 200);
    frame(flowr);
    flowr->setStatus(OS_WOUNDED);
    const int hp = heroHp();
    frame(flowr, 100);
    EXPECT_EQ(flowr->getNode()->getStartFrame(), 50);
    EXPECT_EQ(flowr->getNode()->getEndFrame(), 58);
    EXPECT_NEAR(flowr->getNode()->getPosition().Z, -9.5f, 0.01f) << "95 units a second";
    EXPECT_EQ(flowr->getStatus(), OS_WOUNDED) << "whatever the hero's distance";
    showFrame(flowr, 58);
    frame(flowr);
    EXPECT_EQ(flowr->getStatus(), OS_STAND);
    for (float d : {50.0f, 10.0f})
        for (int i = 0; i < 20; ++i) {
            heroAt(flowr, d);
            frame(flowr);
        }
    EXPECT_EQ(heroHp(), hp);
}

TEST_F(FlowerTest, TheFlowrDiesThroughItsFramesWithoutPointsAndGoesOnWhileTimeStandsStill)
{
    Flowr* flowr = make<Flowr>(core::vector3df(0, 0, 0), "flowr");
    flowr->removeSceneCollision();
    heroAt(flowr, 300);
    stopTime(true);
    frame(flowr, 100);
    EXPECT_NEAR(flowr->getNode()->getPosition().Z, 6.5f, 0.01f) << "stop-time does not hold it";
    stopTime(false);

    const int before = score();
    EXPECT_EQ(flowr->getMaxHp(), 20);
    flowr->setHp(0);
    frame(flowr);
    EXPECT_EQ(flowr->getStatus(), OS_KILLED);
    EXPECT_EQ(flowr->getNode()->getStartFrame(), 60);
    EXPECT_EQ(flowr->getPlayerCollisionAnimator(), nullptr);
    showFrame(flowr, 88);
    frame(flowr);
    EXPECT_TRUE(flowr->getKilled());
    EXPECT_EQ(score(), before);
    EXPECT_EQ(blipOf([&] { frame(flowr); }).size, 0u) << "no radar dot";
}

TEST_F(FlowerTest, TheFlowraBitesOnceInEachWindowWhateverTheFrameTime)
{
    Flowra* flowra = make<Flowra>(core::vector3df(0, 0, 0), "flowra");
    ASSERT_NE(flowra->getNode(), nullptr);
    flowra->removeSceneCollision();
    EXPECT_EQ(flowra->getMaxHp(), 80);
    heroAt(flowra, 60);
    frame(flowra);
    ASSERT_EQ(flowra->getStatus(), OS_ATTACK);
    frame(flowra);
    EXPECT_EQ(flowra->getNode()->getStartFrame(), 40);
    EXPECT_EQ(flowra->getNode()->getEndFrame(), 65);

    // Frame times short and long, the bite's frames running at 20 a
    // second as the scene would run them: each window takes one hit point.
    for (unsigned ms : {5u, 16u, 60u}) {
        SCOPED_TRACE(ms);
        int lost = 0;
        for (f32 f = 41; f < 65.999f; f += ms * 0.02f) {
            flowra->getNode()->setCurrentFrame(f);
            const int hp = heroHp();
            heroAt(flowra, 60);
            frame(flowra, ms);
            lost += hp - heroHp();
        }
        EXPECT_EQ(lost, 2);
        player->setHp(player->getMaxHp());
    }
    // At exactly 70 it keeps what it does; beyond, it walks up to him.
    heroAt(flowra, 70);
    frame(flowra);
    EXPECT_EQ(flowra->getStatus(), OS_ATTACK);
    heroAt(flowra, 300);
    frame(flowra);
    EXPECT_EQ(flowra->getStatus(), OS_MOVE_FORWARD);
    heroAt(flowra, 600);
    frame(flowra);
    EXPECT_EQ(flowra->getStatus(), OS_STAND);
}

TEST_F(FlowerTest, ADeadFlowraLiesTenSecondsThenItsBodyGoes)
{
    Flowra* flowra = make<Flowra>(core::vector3df(0, 0, 0), "flowra");
    flowra->removeSceneCollision();
    const int before = score();
    heroAt(flowra, 300);
    flowra->setHp(0);
    frame(flowra);
    EXPECT_EQ(flowra->getStatus(), OS_KILLED);
    EXPECT_EQ(flowra->getPlayerCollisionAnimator(), nullptr);
    frame(flowra);
    EXPECT_TRUE(flowra->getKilled());
    for (int i = 0; i < 9; ++i)
        frame(flowra, 1000);
    EXPECT_TRUE(flowra->getBodyShown());
    frame(flowra, 1000);
    EXPECT_FALSE(flowra->getBodyShown());
    EXPECT_EQ(score(), before);
}
