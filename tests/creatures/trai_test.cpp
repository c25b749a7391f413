// The trai frame by frame: it hovers or flies a segment by its timer, it
// shoots by its cadence at where its routine last saw the hero from a pool
// of ten shots, it dies at once for its points and its body falls ever
// faster; and what a death from outside and stop-time leave of it.
#include "creatures/creature_fixture.h"

#include "creatures/object_trai.h"
#include "objects/object_projectile.h"

#include <gtest/gtest.h>

using namespace irr;
using object::Trai;

namespace {

const unsigned FRAME = 16;

int inFlight(const Trai* trai)
{
    int n = 0;
    for (const object::Projectile* p : trai->getProjectiles())
        n += p->getActive();
    return n;
}

} // namespace

class TraiTest : public testing_support::CreatureTest {
protected:
    void SetUp() override
    {
        CreatureTest::SetUp();
        if (HasFatalFailure())
            return;
        trai = make<Trai>(core::vector3df(0, 100, 0), "trai");
        ASSERT_NE(trai->getNode(), nullptr);
        ai->addRoutine(trai, RT_TRAI, 0);
        placeHero(core::vector3df(0, 0, 200));
    }

    void draw(unsigned ms = FRAME)
    {
        tick(ms);
        trai->draw();
    }

    // The flight timer's next draws: the segment (0 a hover) and, for a
    // flight, its direction.
    void segment(int move, core::vector3df direction = core::vector3df(0, 0, 0))
    {
        while (trai->getFlightTime() > 0)
            draw(100);
        seedWhere([&] {
            if (random(0, 2) != move || random(500, 1000) > 1000)
                return false;
            return move == 0 || (random(-10, 10) == direction.X && random(-10, 10) == direction.Y &&
                                 random(-10, 10) == direction.Z);
        });
    }

    Routine* routine() { return ai->getPointerToRoutine(trai->getRoutineId()); }

    Trai* trai = nullptr;
};

TEST_F(TraiTest, LoadsFlyingWithItsHitPointsSkinAndAPoolOfTenShots)
{
    EXPECT_EQ(trai->getMaxHp(), 30);
    EXPECT_EQ(trai->getNode()->getScale(), core::vector3df(10, 10, 10));
    const video::ITexture* skin = trai->getNode()->getMaterial(0).getTexture(0);
    ASSERT_NE(skin, nullptr);
    EXPECT_NE(std::string(skin->getName().getPath().c_str()).find("trai.png"), std::string::npos);
    ASSERT_EQ(trai->getProjectiles().size(), 10u);
    for (object::Projectile* p : trai->getProjectiles()) {
        EXPECT_FALSE(p->getActive());
        ASSERT_NE(p->getNode(), nullptr);
        EXPECT_FALSE(p->getNode()->isVisible());
        EXPECT_NE(std::find(scene->getObject()->begin(), scene->getObject()->end(), p),
                  scene->getObject()->end())
            << "the scene owns its shots";
    }
    // No gravity: left alone it stays in the air.
    const core::vector3df at = trai->getNode()->getPosition();
    trai->getNode()->setRotation(core::vector3df(0, 0, 0));
    seedWhere([] { return random(0, 2) == 0; });
    for (int i = 0; i < 10; ++i)
        draw();
    EXPECT_NEAR(trai->getNode()->getPosition().Y, at.Y, 0.5f);
}

TEST_F(TraiTest, ItHoversOrFliesASegmentAt25UnitsASecond)
{
    trai->removeSceneCollision();
    struct Case {
        const char* what;
        int move;
        core::vector3df direction, step;
    } cases[] = {
        {"a hover", 0, {0, 0, 0}, {0, 0, 0}},
        {"a flight up", 1, {0, 10, 0}, {0, 2.5f, 0}},
        {"a flight north-east", 2, {3, 0, 4}, {1.5f, 0, 2}},
        {"a flight of no direction", 1, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The segment in progress runs out; the next frame draws the next.
        segment(c.move, c.direction);
        draw(1);
        EXPECT_EQ(trai->getMove(), c.move);
        const core::vector3df from = trai->getNode()->getPosition();
        draw(100);
        testing_support::expectNear(trai->getNode()->getPosition() - from, c.step, 0.02f);
    }
    // The segment lasts its 500 to 1000 ms, then the next is drawn.
    const float left = trai->getFlightTime();
    EXPECT_GE(left, 400);
    EXPECT_LE(left, 1000);
    segment(0);
    draw(1);
    EXPECT_EQ(trai->getMove(), 0);
}

TEST_F(TraiTest, AttackingItShootsByItsCadenceAtTheRoutinesLastSightOfTheHero)
{
    trai->removeSceneCollision();
    routine()->lastPlayerPosition = core::vector3df(0, 0, 300);
    trai->setStatus(OS_ATTACK);
    // Cadence 25: a shot when random(0, 25) gives 0, scattered by one draw.
    seedWhere([] { return random(0, 25) == 1; });
    draw();
    EXPECT_EQ(inFlight(trai), 0);
    seedWhere([] { return random(0, 25) == 0 && random(-48, 48) == 0; });
    draw();
    ASSERT_EQ(inFlight(trai), 1);
    object::Projectile* shot = trai->getProjectiles().front();
    // It flies at 32 over the position the routine keeps.
    const core::vector3df from = shot->getNode()->getPosition();
    core::vector3df aim = core::vector3df(0, 32, 300) - from;
    aim.normalize();
    tick(10);
    shot->draw();
    core::vector3df went = shot->getNode()->getPosition() - from;
    went.normalize();
    testing_support::expectNear(went, aim, 0.001f);

    // Cadence 0: a shot every attacking frame, until all ten fly; then the
    // shot sound starts again and nothing leaves.
    trai->setCadence(0);
    for (int i = 0; i < 12; ++i)
        draw();
    EXPECT_EQ(inFlight(trai), 10);
    trai->setStatus(OS_STAND);
    for (int i = 0; i < 5; ++i)
        draw();
    EXPECT_EQ(inFlight(trai), 10) << "no shot while it does not attack";
}

TEST_F(TraiTest, ItDiesAtOnceForItsPointsThenFallsEverFasterUntilTheGround)
{
    const int before = score();
    trai->setHp(0);
    // The frame of its death still shows it alive on the radar.
    const RadarEntry alive = blipOf([&] { draw(); });
    EXPECT_EQ(alive.color, video::SColor(0xFF568D81));
    EXPECT_EQ(alive.size, 3u);
    EXPECT_TRUE(trai->getKilled());
    EXPECT_EQ(score(), before + object::TRAI_POINTS);
    EXPECT_EQ(trai->getPlayerCollisionAnimator(), nullptr);
    EXPECT_FALSE(trai->getNode()->getAnimators().empty()) << "the level still stops it";

    trai->removeSceneCollision();
    const f32 y0 = trai->getNode()->getPosition().Y;
    draw(100);
    const f32 first = y0 - trai->getNode()->getPosition().Y;
    EXPECT_NEAR(first, 100 * 100 * 0.001f, 0.01f);
    draw(100);
    const f32 second = y0 - trai->getNode()->getPosition().Y - first;
    EXPECT_NEAR(second, 200 * 100 * 0.001f, 0.01f) << "one unit per ms faster each second";
    EXPECT_EQ(trai->getNode()->getStartFrame(), 10);
    const RadarEntry corpse = blipOf([&] { draw(); });
    EXPECT_EQ(corpse.color, video::SColor(0xFFC0C0C0));
    EXPECT_EQ(corpse.size, 2u);
    EXPECT_EQ(score(), before + object::TRAI_POINTS);
}

TEST_F(TraiTest, KilledFromOutsideItLosesBothCollisionsAndGivesNoPoints)
{
    const int before = score();
    trai->kill();
    draw();
    EXPECT_EQ(trai->getHp(), 0);
    EXPECT_TRUE(trai->getNode()->getAnimators().empty());
    EXPECT_EQ(score(), before);
}

TEST_F(TraiTest, StopTimeHoldsItAndAnInactiveOneNeitherMovesNorShows)
{
    game->getInventory()->setActiveEquipment(EQP_RADAR);
    trai->setStatus(OS_ATTACK);
    trai->setCadence(0);
    const core::vector3df at = trai->getNode()->getPosition();
    stopTime(true);
    EXPECT_EQ(blipOf([&] { draw(500); }).size, 0u);
    EXPECT_EQ(inFlight(trai), 0);
    EXPECT_EQ(trai->getNode()->getPosition(), at);
    stopTime(false);
    trai->setActive(false);
    EXPECT_EQ(blipOf([&] { draw(500); }).size, 0u);
    EXPECT_EQ(inFlight(trai), 0);

    AnlzInfo* info = trai->getAnalyzerInfo();
    EXPECT_EQ(info->name, L"Trai'kana");
    EXPECT_TRUE(info->hostile);
    EXPECT_EQ(info->count, 3);
}
