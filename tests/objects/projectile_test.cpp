// A creature's shot: its straight flight, its end on the level, on the hero
// (direct damage, or its explosion) and after its life, the stop-time
// freeze, and the bare projectile that serves as a placeholder.
#include "objects/object_projectile.h"

#include "objects/blast_fixture.h"

using namespace irr;
using testing_support::BlastTest;
using testing_support::expectNear;

namespace {
struct Tag;
}

template <>
struct object::ProjectileTestAccess<Tag> {
    static float timer(const Projectile& p) { return p._timer; }
};
using Access = object::ProjectileTestAccess<Tag>;

class ProjectileTest : public BlastTest {
protected:
    // A pooled projectile, as creatures keep them: loaded, idle, hidden.
    object::Projectile* makeProjectile(float speed, int power = 7)
    {
        hp = player->getHp();
        auto* p = adopt(new object::Projectile(&app.zarvel()));
        p->load(core::vector3df(0, 128, 0), core::vector3df(0, 128, 1), speed, 4, power, nullptr);
        p->setActive(false);
        p->getNode()->setVisible(false);
        return p;
    }

    // The creature's fire sequence.
    void fire(object::Projectile* p, core::vector3df from, core::vector3df to)
    {
        p->setActive(true);
        p->getNode()->setVisible(true);
        p->getNode()->setPosition(from);
        p->setTarget(to);
    }

    void frame(object::Projectile* p, unsigned ms)
    {
        tick(ms);
        p->draw();
    }

    // Frames of 16 ms until the shot ends; their number.
    int flyOut(object::Projectile* p, int limit = 1000)
    {
        int frames = 0;
        while (p->getActive() && frames < limit) {
            frame(p, 16);
            ++frames;
        }
        return frames;
    }

    core::vector3df heroChest()
    {
        placeHero(core::vector3df(0, 0, 0));
        return player->getNode()->getTransformedBoundingBox().getCenter();
    }

    int hp = 0;

    Explosion blast()
    {
        Explosion e;
        e.color = video::SColor(0, 10, 200, 30);
        e.power = 40;
        e.radius = 200;
        e.flash = false;
        return e;
    }
};

TEST_F(ProjectileTest, FliesStraightAtItsSpeedFacingItsFlight)
{
    object::Projectile* p = makeProjectile(0.75f);
    fire(p, core::vector3df(0, 128, 0), core::vector3df(100, 128, 0));
    frame(p, 16);
    EXPECT_TRUE(p->getActive());
    expectNear(p->getNode()->getPosition(), core::vector3df(12, 128, 0));
    expectNear(p->getNode()->getRotation(), core::vector3df(0, 90, 0));
}

TEST_F(ProjectileTest, ItsTestSegmentReachesTenUnitsAheadToTheWall)
{
    object::Projectile* p = makeProjectile(0.75f);
    // After one frame the shot is at x = 237, 19 from the wall at 256;
    // after the next at 249, within 10 of it.
    fire(p, core::vector3df(225, 128, 0), core::vector3df(300, 128, 0));
    frame(p, 16);
    EXPECT_TRUE(p->getActive());
    frame(p, 16);
    EXPECT_FALSE(p->getActive());
    EXPECT_FALSE(p->getNode()->isVisible());
    EXPECT_EQ(player->getHp(), hp);
    EXPECT_FLOAT_EQ(Access::timer(*p), 0) << "every flight starts with its full life";
}

TEST_F(ProjectileTest, AShotWithoutExplosionHurtsTheHeroOnce)
{
    const core::vector3df chest = heroChest();
    object::Projectile* p = makeProjectile(0.75f, 7);
    fire(p, chest + core::vector3df(0, 0, -100), chest);
    flyOut(p);
    EXPECT_FALSE(p->getActive());
    EXPECT_FALSE(p->getNode()->isVisible());
    EXPECT_EQ(player->getHp(), hp - 7);
    EXPECT_EQ(scene->checkExplosion(p->getNode()->getPosition()), nullptr);
}

TEST_F(ProjectileTest, AShotWithAnExplosionBlowsUpOnTheHeroInsteadOfHurtingHim)
{
    const core::vector3df chest = heroChest();
    object::Projectile* p = makeProjectile(0.75f, 7);
    p->setExplosion(blast());
    fire(p, chest + core::vector3df(0, 0, -100), chest);
    flyOut(p);
    EXPECT_FALSE(p->getActive());
    EXPECT_EQ(player->getHp(), hp);
    expectNear(scene->getExplosionPosition(), p->getNode()->getPosition());
    std::unique_ptr<ExpRtr> reach = scene->checkExplosion(p->getNode()->getPosition());
    ASSERT_NE(reach, nullptr);
    EXPECT_EQ(reach->power, 40);
    EXPECT_EQ(reach->radius, 200);
}

TEST_F(ProjectileTest, ItsLifeEndsAfterTenSecondsAndEveryFlightHasItAnew)
{
    object::Projectile* p = makeProjectile(0.75f);
    // Aimed at its own place: it hangs in the air, touching nothing.
    const core::vector3df still(0, 128, 0);
    for (int flight = 0; flight < 2; ++flight) {
        SCOPED_TRACE(flight);
        fire(p, still, still);
        // 625 frames make exactly 10000 ms, which is not over its life.
        EXPECT_EQ(flyOut(p), 626);
    }

    // A flight cut short by a wall leaves the next one its full life too.
    fire(p, core::vector3df(0, 128, 0), core::vector3df(300, 128, 0));
    const int toWall = flyOut(p);
    EXPECT_LT(toWall, 626);
    fire(p, still, still);
    EXPECT_EQ(flyOut(p), 626);
}

TEST_F(ProjectileTest, StopTimeHoldsItsPlaceAndLife)
{
    object::Projectile* p = makeProjectile(0.75f);
    fire(p, core::vector3df(0, 128, 0), core::vector3df(0, 128, 100));
    frame(p, 16);
    stopTime(true);
    for (int i = 0; i < 700; ++i)
        frame(p, 16);
    EXPECT_TRUE(p->getActive());
    expectNear(p->getNode()->getPosition(), core::vector3df(0, 128, 12));
    EXPECT_FLOAT_EQ(Access::timer(*p), 16);
    stopTime(false);
    frame(p, 16);
    expectNear(p->getNode()->getPosition(), core::vector3df(0, 128, 24));
}

TEST_F(ProjectileTest, AGivenNodeStaysWhereItsOwnerPutIt)
{
    scene::ISceneNode* node = app->getDevice()->getSceneManager()->addEmptySceneNode();
    node->setPosition(core::vector3df(50, 100, 50));
    auto* p = adopt(new object::Projectile(&app.zarvel()));
    p->load(core::vector3df(0, 128, 0), core::vector3df(0, 128, 10), 0.5f, 4, 1, node);
    EXPECT_EQ(p->getNode(), node);
    expectNear(node->getPosition(), core::vector3df(50, 100, 50));
    // The direction still runs from the given position to the target.
    frame(p, 16);
    expectNear(node->getPosition(), core::vector3df(50, 100, 58));
}

TEST_F(ProjectileTest, ABareProjectileIsAHarmlessPlaceholder)
{
    const int hp = player->getHp();
    object::Projectile bare(&app.zarvel());
    EXPECT_STREQ(bare.getName(), "null");
    EXPECT_EQ(bare.getNode(), nullptr);
    bare.setName("ghost");
    bare.setActive(true);
    bare.setTarget(core::vector3df(1, 2, 3));
    bare.draw();
    EXPECT_EQ(player->getHp(), hp);
}
