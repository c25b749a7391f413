// The thrown grenade: its flight, fall and bounces in the room, the knock,
// the fuse and its explosion, the stop-time freeze, the analyzer read-out
// and the inventory's pool of three per scene.
#include "objects/object_grenade.h"

#include "objects/blast_fixture.h"

#include <string>
#include <vector>

using namespace irr;
using testing_support::BlastTest;
using testing_support::expectNear;

namespace {
// Never defined: it only serves as the template argument that gives this file its own
// specialization of GrenadeTestAccess.
struct Tag;
}

// Static readers for the grenade's underscore members. Each takes the grenade by const reference,
// so a test can look at its state but must go through set() and draw() to change it.
template <>
struct object::GrenadeTestAccess<Tag> {
    static core::vector3df direction(const Grenade& g) { return g._direction; }
    static float speed(const Grenade& g) { return g._speed; }
    static float timer(const Grenade& g) { return g._timer; }
    static const CSound* knock(const Grenade& g) { return g.sharedSound("gronwall.wav"); }
    // A collision object is expected after set(), none after the explosion, and one again after
    // the next throw.
    static bool colliding(const Grenade& g) { return g._sceneCollision != nullptr; }
};
using Access = object::GrenadeTestAccess<Tag>;

class GrenadeTest : public BlastTest {
protected:
    // Parks the grenade idle at y = -10000, the same place where the inventory's pool is expected
    // to wait. Every flight therefore starts with the test's own set().
    object::Grenade* makeGrenade()
    {
        auto* grenade = adopt(new object::Grenade(&app.zarvel()));
        grenade->load(core::vector3df(0, -10000, 0), core::vector3df(0, 0, 0), 1.0f, nullptr);
        grenade->setActive(false);
        return grenade;
    }

    void frame(object::Grenade* grenade, unsigned ms)
    {
        // The clock has to move before the draw, because the draw turns the elapsed time into
        // flight, fall and fuse.
        tick(ms);
        grenade->draw();
    }
};

TEST_F(GrenadeTest, FliesAlongItsDirectionSlowsFallsAndExplodesAfterItsFuse)
{
    object::Grenade* grenade = makeGrenade();
    grenade->set(core::vector3df(0, 128, 0), core::vector3df(1, 0, 0), 1.0f);
    EXPECT_TRUE(grenade->getActive());
    EXPECT_TRUE(grenade->getNode()->isVisible());
    EXPECT_TRUE(Access::colliding(*grenade));

    frame(grenade, 16);
    // At speed 1 the grenade covers 16 units in 16 ms. Y is still 128 although the direction
    // already points down: the step uses the old direction, and the fall of 0.001 per ms counts
    // from the next frame on.
    expectNear(grenade->getNode()->getPosition(), core::vector3df(16, 128, 0));
    EXPECT_NEAR(Access::speed(*grenade), 0.984f, 1e-5f);
    EXPECT_NEAR(Access::direction(*grenade).Y, -0.016f, 1e-5f);

    // 93 frames of 16 ms make 1488 ms, the 94th 1504 ms: over the fuse.
    for (int i = 2; i <= 93; ++i)
        frame(grenade, 16);
    ASSERT_TRUE(grenade->getActive());
    // No blast may be registered before the fuse has run out, not even at the grenade's own
    // position.
    EXPECT_EQ(scene->checkExplosion(grenade->getNode()->getPosition()), nullptr);
    frame(grenade, 16);
    EXPECT_FALSE(grenade->getActive());
    EXPECT_FALSE(grenade->getNode()->isVisible());
    // The timer is back at 0, so a second throw gets a full fuse.
    EXPECT_FLOAT_EQ(Access::timer(*grenade), 0);
    EXPECT_FALSE(Access::colliding(*grenade));

    // The blast is centred 8 units below the node, and checkExplosion() is asked at that point.
    const core::vector3df centre = grenade->getNode()->getPosition() - core::vector3df(0, 8, 0);
    expectNear(scene->getExplosionPosition(), centre);
    std::unique_ptr<ExpRtr> blast = scene->checkExplosion(centre);
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ(blast->power, 50);
    EXPECT_EQ(blast->radius, 512);

    // An exploded grenade lies still until it is thrown again.
    const core::vector3df rest = grenade->getNode()->getPosition();
    frame(grenade, 16);
    expectNear(grenade->getNode()->getPosition(), rest);
    // The second throw goes along Z and must attach the collision again that the explosion
    // removed.
    grenade->set(core::vector3df(0, 128, 0), core::vector3df(0, 0, 1), 1.0f);
    EXPECT_TRUE(Access::colliding(*grenade));
}

// The horizontal speed runs down to a stop, never below: a grenade that
// has stopped does not creep back toward the thrower.
TEST_F(GrenadeTest, ItsSpeedRunsDownToAStopAndNeverBackwards)
{
    object::Grenade* grenade = makeGrenade();
    // 0.01 left, a 16 ms frame would take 0.016 off.
    grenade->set(core::vector3df(0, 128, 0), core::vector3df(1, 0, 0), 0.01f);
    frame(grenade, 16);
    EXPECT_FLOAT_EQ(Access::speed(*grenade), 0);
    // Read after the first frame, since the last 0.01 of speed may still have moved the grenade
    // within it.
    const float stopped = grenade->getNode()->getPosition().X;
    // These 20 frames add 320 ms, far less than the fuse of about 1500 ms, so X stands still
    // because the speed is 0 and not because the grenade has exploded.
    for (int i = 0; i < 20; ++i) {
        frame(grenade, 16);
        EXPECT_FLOAT_EQ(Access::speed(*grenade), 0);
        EXPECT_FLOAT_EQ(grenade->getNode()->getPosition().X, stopped) << "frame " << i;
    }
}

TEST_F(GrenadeTest, AFloorBounceKeepsThirtyPercentAndRestsBelowATenth)
{
    struct Case {
        float atTest;    // vertical component after the frame's fall step
        float after;     // after the bounce
        bool knock;
    };
    // A fall of -0.5 turns into 0.5 * 0.3 = 0.15 upwards and knocks. A fall of -0.2 would leave
    // 0.06, which is below 0.1, so the grenade rests without a sound.
    for (const Case c : {Case{-0.5f, 0.15f, true}, Case{-0.2f, 0.0f, false}}) {
        SCOPED_TRACE(c.atTest);
        object::Grenade* grenade = makeGrenade();
        // Thrown straight down, so that this frame ends with `atTest`.
        grenade->set(core::vector3df(0, 10, 0), core::vector3df(0, c.atTest + 0.016f, 0), 0.0f);
        frame(grenade, 16);
        EXPECT_NEAR(Access::direction(*grenade).Y, c.after, 1e-5f);
        // The node first moves by the thrown component, then bounces, then moves by the new one:
        // 10 - 0.484 * 16 = 2.256, plus 0.15 * 16 gives 4.656. The throw has speed 0, so the
        // vertical path does not depend on the speed.
        const float landed = 10 + (c.atTest + 0.016f) * 16;
        EXPECT_NEAR(grenade->getNode()->getPosition().Y, landed + c.after * 16, 1e-3f);
        EXPECT_EQ(playing(Access::knock(*grenade)), c.knock);
        // Silences the first case's knock, so that the second case cannot mistake it for one of
        // its own.
        alSourceStop(Access::knock(*grenade)->getSource());
    }
}

TEST_F(GrenadeTest, AWallBounceTurnsOnlyTheComponentAcrossTheWall)
{
    object::Grenade* grenade = makeGrenade();
    // 8 ms from the wall at x = -256, flying into it.
    grenade->set(core::vector3df(-250, 128, 0), core::vector3df(-1, -0.2f, 0), 1.0f);
    frame(grenade, 8);
    // X turns from -1 to 0.3. Y only takes the fall step of 8 ms, from -0.2 to -0.208, and is not
    // scaled by the bounce.
    expectNear(Access::direction(*grenade), core::vector3df(0.3f, -0.208f, 0), 1e-5f);
    EXPECT_TRUE(playing(Access::knock(*grenade)));
}

TEST_F(GrenadeTest, StopTimeFreezesItsFlightAndFuse)
{
    object::Grenade* grenade = makeGrenade();
    grenade->set(core::vector3df(0, 128, 0), core::vector3df(1, 0, 0), 1.0f);
    frame(grenade, 16);
    const core::vector3df held = grenade->getNode()->getPosition();

    stopTime(true);
    // 200 frames of 16 ms make 3200 ms, more than twice the fuse, so a grenade that still counted
    // would have exploded.
    for (int i = 0; i < 200; ++i)
        frame(grenade, 16);
    EXPECT_TRUE(grenade->getActive());
    expectNear(grenade->getNode()->getPosition(), held);
    EXPECT_FLOAT_EQ(Access::timer(*grenade), 16);

    stopTime(false);
    frame(grenade, 16);
    // 16 ms from before the stop plus 16 ms from this frame: the 3200 ms in between are not made
    // up for afterwards.
    EXPECT_FLOAT_EQ(Access::timer(*grenade), 32);
    EXPECT_GT(grenade->getNode()->getPosition().X, held.X);
}

TEST_F(GrenadeTest, TheAnalyzerShowsItsTruncatedDistanceToTheHero)
{
    placeHero(core::vector3df(0, 0, 0));
    auto* grenade = adopt(new object::Grenade(&app.zarvel()));
    // 127.9 tells truncation from rounding, which would show 128.
    grenade->load(core::vector3df(127.9f, 0, 0), core::vector3df(0, 0, 0), 1.0f, nullptr);
    // No frame is drawn here, so the node's absolute position has to be brought up to date by
    // hand.
    grenade->getNode()->updateAbsolutePosition();

    const AnlzInfo* info = grenade->getAnalyzerInfo();
    EXPECT_EQ(info->name, L"Grenade");
    EXPECT_EQ(info->info, L"Distance:127");
    EXPECT_EQ(info->infoColor, video::SColor(0xC0FFFFFF));
    EXPECT_EQ(info->count, 2);
    expectNear(info->position, core::vector3df(127.9f, 16, 0));
}

TEST_F(GrenadeTest, TheInventoryPutsThreeIdleHiddenGrenadesIntoEveryScene)
{
    // Remembers where the inventory's objects begin, so that whatever the scene held before is not
    // counted.
    const std::size_t before = scene->getObject()->size();
    game->getInventory()->load();
    std::vector<object::Grenade*> pool;
    for (std::size_t i = before; i < scene->getObject()->size(); ++i)
        if (auto* g = dynamic_cast<object::Grenade*>((*scene->getObject())[i]))
            pool.push_back(g);
    ASSERT_EQ(pool.size(), 3u);

    video::ITexture* rifle = app->getDevice()->getVideoDriver()->getTexture("rifle.png");
    for (object::Grenade* g : pool) {
        EXPECT_STREQ(g->getName(), "Grenade");
        EXPECT_FALSE(g->getActive());
        ASSERT_NE(g->getNode(), nullptr);
        EXPECT_FALSE(g->getNode()->isVisible());
        EXPECT_EQ(g->getNode()->getType(), scene::ESNT_MESH) << "the grenade mesh, not a sphere";
        // The driver hands back the texture it has already loaded under this name, so comparing
        // the pointers is enough.
        EXPECT_EQ(g->getNode()->getMaterial(0).getTexture(0), rifle);
        expectNear(g->getNode()->getScale(), core::vector3df(4, 4, 4));
        expectNear(g->getNode()->getPosition(), core::vector3df(0, -10000, 0));
    }
}
