// The aracnea frame by frame: everything its size scales, its look, the
// leap's single bite inside its frames and reach, and its death: the points
// at once, then the slide back through the death frames facing the hero.
#include "creatures/creature_fixture.h"

#include "core/progressmanager.h"
#include "creatures/object_aracnea.h"

#include <gtest/gtest.h>

#include <string>

using namespace irr;
using object::Aracnea;

namespace {
// Length in milliseconds of an ordinary frame, used where a test does not choose its own.
const unsigned FRAME = 16;
} // namespace

class AracneaTest : public testing_support::CreatureTest {
protected:
    Aracnea* spawn(int size, core::vector3df at = core::vector3df(0, 0, 0), int angle = 0)
    {
        auto* spider = adopt(new Aracnea(&app.zarvel()));
        spider->setName("aracnea");
        spider->load(at, angle, size);
        return spider;
    }
    // The clock moves before the drawing, so the spider sees a frame of exactly this length.
    void draw(Aracnea* spider, unsigned ms = FRAME)
    {
        tick(ms);
        spider->draw();
    }
    // The leap shown at `frame`, as its animation stands there.
    void leapAt(Aracnea* spider, float frame)
    {
        // Status and frame range come first, because Irrlicht limits setCurrentFrame to the range
        // being played. The clock is not moved, so draw() judges the leap at the frame asked for.
        spider->setStatus(OS_ATTACK);
        spider->animate(434, 461, 30, false);
        spider->getNode()->setCurrentFrame(frame);
        spider->draw();
    }
};

TEST_F(AracneaTest, ItsSizeScalesItsHitPointsBoxScaleAndBite)
{
    // The values grow linearly with the size: 18 hit points, 4 units of box and 2 points of bite
    // for each step. Size 6 thus gives 108, 24 and 12.
    const struct {
        int size, hp, box, bite;
    } cases[] = {{4, 72, 16, 8}, {6, 108, 24, 12}, {1, 18, 4, 2}};
    for (const auto& c : cases) {
        Aracnea* spider = spawn(c.size);
        ASSERT_NE(spider->getNode(), nullptr);
        EXPECT_EQ(spider->getHp(), c.hp);
        EXPECT_EQ(spider->getMaxHp(), c.hp);
        EXPECT_EQ(spider->getBox(), core::vector3df(c.box, c.box, c.box));
        const f32 s = static_cast<f32>(c.size);
        EXPECT_EQ(spider->getNode()->getScale(), core::vector3df(s, s, s));
        // 30 units is well within reach, and frame 448 lies inside the biting part of the leap, so
        // the loss shows the bite alone.
        placeHero(core::vector3df(0, 0, 30));
        const int hp = heroHp();
        leapAt(spider, 448);
        EXPECT_EQ(heroHp(), hp - c.bite) << c.size;
        // The spider is retired and the hero healed before the next size, so neither an old spider
        // nor the lost points carry over.
        spider->setActive(false);
        player->addHp(100);
    }
}

TEST_F(AracneaTest, ItSeesInTheDarkAllRoundInItsGreyChitinAndTheHeroWalksThroughIt)
{
    Aracnea* spider = spawn(4);
    EXPECT_TRUE(spider->getNocturnalVision());
    EXPECT_FALSE(spider->getConeVision());
    // Without this animator nothing stops the hero at the spider's body.
    EXPECT_EQ(spider->getPlayerCollisionAnimator(), nullptr);
    ASSERT_GT(spider->getNode()->getMaterialCount(), 0u);
    const video::ITexture* skin = spider->getNode()->getMaterial(0).getTexture(0);
    ASSERT_NE(skin, nullptr);
    EXPECT_NE(std::string(skin->getName().getPath().c_str()).find("gray10.jpg"),
              std::string::npos);
    EXPECT_EQ(spider->getNode()->getJointNode("Corps") != nullptr, true);
}

TEST_F(AracneaTest, TheLeapBitesOnlyBetweenFrames442And455AndWithin64)
{
    Aracnea* spider = spawn(4);
    placeHero(core::vector3df(0, 0, 40));
    const int hp = heroHp();
    // The hero is within reach at 40 units, so the frame alone prevents the bite: both 442 and 455
    // are outside the biting part.
    leapAt(spider, 442);
    EXPECT_EQ(heroHp(), hp) << "not at 442";
    leapAt(spider, 455);
    EXPECT_EQ(heroHp(), hp) << "not at 455";
    EXPECT_FALSE(spider->getAttacked());
    EXPECT_FALSE(spider->getAi()) << "the leap holds the routine";

    // Out of reach: the leap goes on without a bite.
    spider->getNode()->setPosition(core::vector3df(0, 0, 0));
    // Now the frame is right and the distance of 200 is what prevents the bite. The spider was put
    // back at the origin first, because drawing the leap can move it.
    placeHero(core::vector3df(0, 0, 200));
    leapAt(spider, 450);
    EXPECT_EQ(heroHp(), hp);
    EXPECT_FALSE(spider->getAttacked());
}

// The bite is remembered in the attacked flag. Showing the leap again does not clear it; only a
// frame of walking does, and then the next leap can hurt once more.
TEST_F(AracneaTest, OneBitePerLeapThenItWalksOnAndTheNextLeapBitesAgain)
{
    Aracnea* spider = spawn(4);
    placeHero(core::vector3df(0, 0, 30));
    const int hp = heroHp();
    leapAt(spider, 444);
    EXPECT_EQ(heroHp(), hp - 8);
    EXPECT_TRUE(spider->getAttacked());
    for (float f : {446.0f, 450.0f, 454.5f}) {
        // Put back within reach, so that a missing second bite is due to the flag and not to the
        // distance.
        spider->getNode()->setPosition(core::vector3df(0, 0, 0));
        leapAt(spider, f);
    }
    EXPECT_EQ(heroHp(), hp - 8) << "one bite per leap";
    // The leap's last frame hands it back to walking, which clears the bite.
    leapAt(spider, 461);
    EXPECT_EQ(spider->getStatus(), OS_MOVE_FORWARD);
    // The status already changed in the frame before, but it takes this walking frame to clear the
    // flag and give the routine back.
    draw(spider);
    EXPECT_FALSE(spider->getAttacked());
    EXPECT_TRUE(spider->getAi());
    spider->getNode()->setPosition(core::vector3df(0, 0, 0));
    leapAt(spider, 444);
    // Two leaps at size 4 cost 8 points each, 16 in all.
    EXPECT_EQ(heroHp(), hp - 16);
}

TEST_F(AracneaTest, DeadItGivesItsPointsAtOnceThenSlidesBackFacingTheHero)
{
    Aracnea* spider = spawn(4);
    placeHero(core::vector3df(200, 0, 0));
    const int points = score();
    spider->setHp(0);
    // The first frame after the hit points run out only settles the death: points and killed flag.
    // The death animation starts with the next one.
    draw(spider);
    EXPECT_EQ(score(), points + 75);
    EXPECT_TRUE(spider->getKilled());
    EXPECT_NE(frameOf(spider), 463) << "no death frame in the frame of the points";

    // The hero walks round it: it keeps turning to him as it slides away.
    const core::vector3df start = spider->getNode()->getPosition();
    // The hero moves from the X axis to the positive Z axis, so a heading fixed at the moment of
    // death would slide the body the wrong way. Following him means yaw near 0, which looks along
    // positive Z, and a slide towards negative Z.
    placeHero(core::vector3df(0, 0, 200));
    draw(spider);
    EXPECT_EQ(frameOf(spider), 463);
    // 100 frames of 16 ms are 1.6 seconds, time enough to turn round and cover a clear distance.
    for (int i = 0; i < 100; ++i)
        draw(spider);
    const core::vector3df slid = spider->getNode()->getPosition();
    EXPECT_GT(start.Z - slid.Z, 20.0f) << "backwards, away from the hero";
    EXPECT_NEAR(spider->getNode()->getRotation().Y, 0.0f, 5.0f);
    // It lies still at its last frame.
    showFrame(spider, 475);
    draw(spider);
    // The resting place is taken after one frame at the end of the animation; from there 20 more
    // frames must not move it.
    const core::vector3df end = spider->getNode()->getPosition();
    for (int i = 0; i < 20; ++i)
        draw(spider);
    EXPECT_EQ(spider->getNode()->getPosition(), end);
    EXPECT_EQ(score(), points + 75) << "once";
}

TEST_F(AracneaTest, KilledFromOutsideItGivesNoPoints)
{
    Aracnea* spider = spawn(4);
    const int points = score();
    // kill() empties the hit points without passing through the death that rewards the player, and
    // a later draw must not make up for it.
    spider->kill();
    spider->setActive(false);
    draw(spider);
    EXPECT_EQ(spider->getHp(), 0);
    EXPECT_EQ(score(), points);
}
