// The pacnea frame by frame: it waits for a hero within 512, comes at a
// point 192 over him at 120 units a second, swoops within 256, strikes
// once within 110 after frame 43 and sheds its spores only in frames 44
// to 56; a hit breaks off the swoop; it dies at once for its points, falls
// to the ground without a radar dot and shows its grey dot there.
#include "creatures/creature_fixture.h"

#include "creatures/object_pacnea.h"

#include <gtest/gtest.h>

using namespace irr;
using object::Pacnea;

namespace {

// Milliseconds of an ordinary frame. Tests that measure a distance pass 100 instead, so that a
// speed shows at once: 120 units a second give 12 units a frame.
const unsigned FRAME = 16;

// Finds the first collision response among the node's animators by its type, which is what makes
// the static_cast sound. Null means that none is left, so a test that dereferences the result
// relies on the collision still being there.
scene::ISceneNodeAnimatorCollisionResponse* levelOf(object::NPC* npc)
{
    for (scene::ISceneNodeAnimator* a : npc->getNode()->getAnimators())
        if (a->getType() == scene::ESNAT_COLLISION_RESPONSE)
            return static_cast<scene::ISceneNodeAnimatorCollisionResponse*>(a);
    return nullptr;
}

} // namespace

// Holds one pacnea hovering 100 units up. Each test drives it by setting status, hit points or
// animation frame by hand, then runs single frames with draw() and looks at what changed.
class PacneaTest : public testing_support::CreatureTest {
protected:
    void SetUp() override
    {
        CreatureTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so without this check
        // the code below would go on with a half-built world.
        if (HasFatalFailure())
            return;
        // The tests on dots need the radar in use, so that a missing dot comes from the insect and
        // not from his equipment.
        game->getInventory()->setActiveEquipment(EQP_RADAR);
        insect = adopt(new Pacnea(&app.zarvel()));
        insect->setName("pacnea");
        insect->load(core::vector3df(0, 100, 0), 0);
        ASSERT_NE(insect->getNode(), nullptr);
    }

    // Time moves on before the insect draws, so the frame it draws lasts ms.
    void draw(unsigned ms = FRAME)
    {
        tick(ms);
        insect->draw();
    }

    // The hero `d` across from it, at its height.
    void heroAt(float d)
    {
        // Measured from where it is now. Since it moves in its frames, a test calls this again
        // whenever the distance must be exact.
        const core::vector3df p = insect->getNode()->getPosition();
        placeHero(core::vector3df(p.X, p.Y, p.Z + d));
    }

    Pacnea* insect = nullptr;
};

TEST_F(PacneaTest, ItLoadsHoveringWithItsHitPointsAndItsSporesOff)
{
    EXPECT_EQ(insect->getMaxHp(), 150);
    EXPECT_EQ(insect->getNode()->getScale(), core::vector3df(6, 6, 6));
    ASSERT_NE(levelOf(insect), nullptr);
    EXPECT_EQ(levelOf(insect)->getGravity(), core::vector3df(0, 0, 0));
    EXPECT_NE(insect->getNode()->getJointNode("Corps H"), nullptr) << "its spores hang there";
    EXPECT_FALSE(insect->getSporesOn());
}

TEST_F(PacneaTest, ItWaitsForAHeroWithin512ThenComesAtAPointAboveHim)
{
    // Contact with the level could push it aside, and the distances below are compared to a
    // hundredth of a unit.
    insect->removeSceneCollision();
    heroAt(600);
    draw(100);
    EXPECT_EQ(insect->getStatus(), OS_STAND);
    EXPECT_EQ(insect->getNode()->getPosition(), core::vector3df(0, 100, 0));
    heroAt(511);
    draw(100);
    EXPECT_EQ(insect->getStatus(), OS_MOVE_FORWARD);
    // Taken after the frame that notices him, so that the next one is measured as a plain frame of
    // approach.
    const core::vector3df from = insect->getNode()->getPosition();
    const core::vector3df over = player->getNode()->getPosition() + core::vector3df(0, 192, 0);
    draw(100);
    core::vector3df way = over - from;
    way.normalize();
    // 120 units a second for 0.1 s make 12. With the target about 511 across and 192 up, roughly
    // 11.2 of them go across and 4.2 upwards.
    testing_support::expectNear(insect->getNode()->getPosition() - from, way * 12, 0.01f);
    EXPECT_EQ(insect->getNode()->getStartFrame(), 22);
    // Within 256 (measured before it moves) it swoops.
    heroAt(255);
    draw();
    EXPECT_EQ(insect->getStatus(), OS_ATTACK);
}

TEST_F(PacneaTest, TheSwoopStrikesOnceWithin110AfterFrame43AndShedsSporesTill56)
{
    insect->removeSceneCollision();
    heroAt(100);
    // Put straight into the approach, so that one frame within 256 is enough to begin the swoop.
    insect->setStatus(OS_MOVE_FORWARD);
    draw();
    ASSERT_EQ(insect->getStatus(), OS_ATTACK);
    const int hp = heroHp();
    // The rows are successive moments of one swoop and must stay in this order. The loss is
    // counted from its start: 10 at frame 44 and still 10 at 55 means a single strike.
    struct Step {
        int frame;
        bool spores;
        int lost;
    } steps[] = {{40, false, 0}, {43, false, 0}, {44, true, 10}, {50, true, 10}, {55, true, 10}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.frame);
        // It flies on in each frame, so he is set back to 100, inside the 110 at which it can
        // strike.
        heroAt(100);
        showFrame(insect, s.frame);
        draw();
        EXPECT_EQ(insect->getSporesOn(), s.spores);
        EXPECT_EQ(hp - heroHp(), s.lost) << "one strike a swoop";
        // The flag goes up with the strike and bars a second one in the same swoop.
        EXPECT_TRUE(insect->getAttacked() == (s.lost > 0));
    }
    // Faster after frame 43, straight ahead.
    insect->getNode()->setRotation(core::vector3df(0, 0, 0));
    // Far ahead on the axis it now faces, out of striking reach and still beyond 256 when the
    // swoop ends, so that it goes on approaching.
    placeHero(core::vector3df(0, 100, 400));
    const core::vector3df from = insect->getNode()->getPosition();
    draw(100);
    // 25 units in 100 ms are 250 a second, where the approach would have made 12.
    EXPECT_NEAR(insect->getNode()->getPosition().Z - from.Z, 25, 0.5f);
    EXPECT_EQ(insect->getNode()->getPosition().Y, from.Y) << "the swoop keeps its height";
    showFrame(insect, 56);
    draw();
    EXPECT_EQ(insect->getStatus(), OS_MOVE_FORWARD);
    EXPECT_FALSE(insect->getSporesOn());
    draw();
    EXPECT_FALSE(insect->getAttacked()) << "approaching again, the next swoop may strike";
}

TEST_F(PacneaTest, AHitBreaksOffTheSwoopAndStopsTheSpores)
{
    insect->removeSceneCollision();
    // Within 256 but beyond 110: the swoop goes on without a strike.
    heroAt(200);
    insect->setStatus(OS_ATTACK);
    draw();
    // Frame 48 lies inside the spores' frames, so there is something for the hit to stop.
    showFrame(insect, 48);
    draw();
    ASSERT_TRUE(insect->getSporesOn());
    insect->setStatus(OS_WOUNDED);
    draw();
    EXPECT_EQ(insect->getStatus(), OS_MOVE_FORWARD);
    EXPECT_FALSE(insect->getSporesOn());
}

TEST_F(PacneaTest, ItDiesAtOnceForItsPointsFallsWithoutADotAndShowsItsDotOnTheGround)
{
    const int before = score();
    heroAt(600);
    insect->setHp(0);
    draw();
    EXPECT_TRUE(insect->getKilled());
    EXPECT_EQ(score(), before + object::PACNEA_POINTS);
    EXPECT_EQ(insect->getPlayerCollisionAnimator(), nullptr);

    // In the air: the falling frame under gravity, no dot.
    EXPECT_EQ(blipOf([&] { draw(); }).size, 0u);
    EXPECT_EQ(insect->getNode()->getStartFrame(), 60);
    // The level collision outlives the shot: it carries the gravity that brings the body down, and
    // goes from 0 to -10 on Y.
    EXPECT_EQ(levelOf(insect)->getGravity(), core::vector3df(0, -10, 0));
    EXPECT_FALSE(insect->getFallEnd());
    // On the ground: lying, then the grey dot for as long as it is active
    // (the hero near enough for his radar).
    insect->getNode()->setPosition(core::vector3df(0, 0.5f, 0));
    placeHero(core::vector3df(0, 0, 100));
    // This frame finds the ground and ends the fall; the dot is looked for in the next one.
    draw();
    EXPECT_TRUE(insect->getFallEnd());
    EXPECT_EQ(insect->getNode()->getStartFrame(), 62);
    const RadarEntry corpse = blipOf([&] { draw(); });
    EXPECT_EQ(corpse.color, video::SColor(0xFFC0C0C0));
    EXPECT_EQ(corpse.size, 3u);
    EXPECT_EQ(score(), before + object::PACNEA_POINTS);
}

TEST_F(PacneaTest, KilledFromOutsideItFallsFirstThenLosesItsCollisionsWithoutPoints)
{
    const int before = score();
    // Unlike hit points set to 0, this leaves them at 150 until it has landed.
    insect->kill();
    draw();
    EXPECT_EQ(insect->getHp(), 150) << "still falling";
    insect->getNode()->setPosition(core::vector3df(0, 0.5f, 0));
    draw();
    // Landing and clearing up are given a frame each before the checks.
    draw();
    EXPECT_EQ(insect->getHp(), 0);
    EXPECT_EQ(levelOf(insect), nullptr);
    EXPECT_EQ(score(), before);
}

TEST_F(PacneaTest, AliveItShowsItsDotAndItsAnalyzerSaysItIsHostile)
{
    const RadarEntry dot = blipOf([&] { draw(); });
    EXPECT_EQ(dot.color, video::SColor(0xFF804C70));
    EXPECT_EQ(dot.size, 4u);
    // Inactivity takes the dot away, yet the analyzer below still describes it.
    insect->setActive(false);
    EXPECT_EQ(blipOf([&] { draw(); }).size, 0u);
    AnlzInfo* info = insect->getAnalyzerInfo();
    EXPECT_EQ(info->name, L"Pacnea");
    EXPECT_TRUE(info->hostile);
    EXPECT_EQ(info->count, 3);
}
