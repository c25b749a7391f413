// Explosions and battle dust: the reach of a running explosion, its growth,
// fading and removal, the cloud under it, the hero's explosion damage by
// distance, the clouds that shots make, their life, their limit, the x-ray
// and the hero's exposure to them.
#include "scene/scene.h"

#include "core/gameconfig.h"
#include "objects/blast_fixture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace irr;
using testing_support::BlastTest;
using testing_support::expectNear;

namespace {

// Left incomplete on purpose, since it is only used as a template argument. Being in the unnamed
// namespace, it makes the specialisation below a type of this file alone.
struct Tag;

// The using declarations lift members of Scene to public, so a test can read the lists and timers
// and run explosion() or battleDust() by itself instead of a whole frame.
class DustScene : public Scene {
public:
    explicit DustScene(Zarvel* zarvel) : Scene(zarvel) {}
    void load() override
    {
        // The name has to be set before load_base(), which takes no argument to say which map is
        // meant.
        _mapName = "test_box.bsp";
        load_base();
    }
    void draw() override { draw_base(); }

    using Scene::_battleDustSystem;
    using Scene::_explosion;
    using Scene::_playerShots;
    using Scene::_targetShots;
    using Scene::_vLight;
    using Scene::_vLightTimer;
    using Scene::battleDust;
    using Scene::explosion;
};

// Halving these channels and dropping the fractions gives 112, 71 and 38, the values expected
// halfway through the fade.
const video::SColor ORANGE(0, 224, 143, 77);

} // namespace

// Lets a test hold the trigger down without any input events and read the hero's dust exposure,
// both of which live in members the tests cannot reach directly.
template <>
struct PlayerTestAccess<Tag> {
    static void setShot(Player& p, bool shot) { p._shoot = shot; }
    static float dustTime(const Player& p) { return p._battleDustTimer; }
};
using HeroAccess = PlayerTestAccess<Tag>;

// Two scenes exist side by side here: dust, built by this fixture for explosions and clouds, and
// scene from the base fixture, which the hero's damage test uses.
class ExplosionTest : public BlastTest {
protected:
    void SetUp() override
    {
        BlastTest::SetUp();
        app->getConfig()->battledust = 1;
        // A limit of 0 does not mean that no cloud is allowed: the x-ray test creates three under
        // it and the others still get theirs.
        app->getConfig()->battledustLimit = 0;
        dust = std::make_unique<DustScene>(&app.zarvel());
        dust->load();
    }
    void TearDown() override
    {
        // The scene was built on the app's Zarvel, so it is destroyed before the base fixture's
        // own teardown runs.
        dust.reset();
        BlastTest::TearDown();
    }

    // The clock moves first, so that explosion() sees ms as the time of this frame. Clouds can be
    // born here, but they do not age, because battleDust() is not run.
    void explosionFrame(unsigned ms)
    {
        tick(ms);
        dust->explosion();
    }
    // The counterpart for dust: shots, wall hits and the age of the clouds are handled here, while
    // explosions stand still.
    void dustFrame(unsigned ms)
    {
        tick(ms);
        dust->battleDust();
    }

    std::unique_ptr<DustScene> dust;
};

// The reach is the radius divided by 4 in whole numbers, and the distance must be less than it. 40
// gives 10, so 9.99 is in and 10 is out. 41 also gives 10, not 10.25, so 10 is still out. 44 gives
// 11, which takes in 10.5. 3 gives 0, so even the centre itself is not reached.
TEST_F(ExplosionTest, ReachesPositionsCloserThanAQuarterOfItsRadius)
{
    struct Case {
        int radius;
        float distance;
        bool reaches;
    };
    for (const Case c : {Case{40, 9.99f, true}, Case{40, 10, false}, Case{41, 10, false},
                         Case{44, 10.5f, true}, Case{3, 0, false}}) {
        SCOPED_TRACE(testing::Message() << c.radius << " at " << c.distance);
        // Each case needs its own scene, since no frame runs to remove the explosion of the case
        // before, and the older one would answer first.
        DustScene fresh(&app.zarvel());
        fresh.load();
        fresh.explosion_createExplosion(core::vector3df(0, 100, 0), 25, c.radius, ORANGE, false);
        std::unique_ptr<ExpRtr> reach =
            fresh.checkExplosion(core::vector3df(c.distance, 100, 0));
        ASSERT_EQ(reach != nullptr, c.reaches);
        if (reach) {
            expectNear(reach->position, core::vector3df(0, 100, 0));
            EXPECT_EQ(reach->power, 25);
            EXPECT_EQ(reach->radius, c.radius);
            // The height is 10 for both radii that reach, 40 and 44, so it does not follow from
            // the quarter radius.
            EXPECT_FLOAT_EQ(reach->height, 10);
        }
    }
}

// Both radii of 400 reach 100 units. At x = 60 both explosions are in reach, and the first one
// answers with power 10 although the second is only 10 away. At x = 140 the first is out of reach
// and the second, 90 away, answers.
TEST_F(ExplosionTest, TheOldestExplosionInReachAnswers)
{
    EXPECT_EQ(dust->checkExplosion(core::vector3df(0, 0, 0)), nullptr);
    // With no explosion running the position is a point far below the map, so callers get a vector
    // and not a failure.
    expectNear(dust->getExplosionPosition(), core::vector3df(0, -10000, 0));
    dust->explosion_createExplosion(core::vector3df(0, 100, 0), 10, 400, ORANGE, false);
    dust->explosion_createExplosion(core::vector3df(50, 100, 0), 20, 400, ORANGE, false);
    expectNear(dust->getExplosionPosition(), core::vector3df(0, 100, 0));
    EXPECT_EQ(dust->checkExplosion(core::vector3df(60, 100, 0))->power, 10);
    EXPECT_EQ(dust->checkExplosion(core::vector3df(140, 100, 0))->power, 20);
}

TEST_F(ExplosionTest, GrowsForAHundredMillisecondsFadesToBlackAndGoesAfterFourHundred)
{
    dust->explosion_createExplosion(core::vector3df(0, 100, 0), 10, 100, ORANGE, true);
    ASSERT_EQ(dust->_explosion.size(), 1u);
    // The reference is into the scene's own list, so it must not be used after the frame that
    // removes the explosion.
    const Explosion& e = dust->_explosion.front();
    EXPECT_EQ(e.node->getMaterial(0).getTexture(0),
              app->getDevice()->getVideoDriver()->getTexture("flash.bmp"));
    // The second node is the first one mirrored in Y; together they form the upper and lower half
    // of the blast.
    expectNear(e.node2->getScale(), core::vector3df(1, -1, 1));

    // Half of the 100 ms of growth gives half of the radius, 50, and the height is half of the
    // width, 25.
    explosionFrame(50);
    expectNear(e.node->getScale(), core::vector3df(50, 25, 50));
    expectNear(e.node2->getScale(), core::vector3df(50, -25, 50));

    explosionFrame(150);   // 200 ms: half the colour, the scale as it was
    EXPECT_EQ(e.node->getFootColor(), video::SColor(0, 112, 71, 38));
    EXPECT_EQ(e.node2->getFootColor(), video::SColor(0, 112, 71, 38));
    // The step from 50 to 200 ms jumps over the end of the growth, so the scale stays at the last
    // value it was given and never gets to the full 100.
    expectNear(e.node->getScale(), core::vector3df(50, 25, 50));

    explosionFrame(100);   // 300 ms
    EXPECT_EQ(e.node->getFootColor(), video::SColor(0, 0, 0, 0));
    explosionFrame(100);   // 400 ms: not yet older than its life
    ASSERT_EQ(dust->_explosion.size(), 1u);
    // Removal needs an age above 400 ms, so one more millisecond is enough.
    explosionFrame(1);
    EXPECT_TRUE(dust->_explosion.empty());
    expectNear(dust->getExplosionPosition(), core::vector3df(0, -10000, 0));
}

// The blast is seen for its whole life, also by a camera it has grown
// round: the engine's light builds its mesh again at each colour change.
TEST_F(ExplosionTest, KeepsItsTextureAndBothFacesWhileItGrowsAndFades)
{
    video::ITexture* flash = app->getDevice()->getVideoDriver()->getTexture("flash.bmp");
    dust->explosion_createExplosion(core::vector3df(0, 100, 0), 10, 512, ORANGE, true);
    const Explosion& e = dust->_explosion.front();
    // The check comes before each frame, which covers the blast before its first frame too. The
    // last of the 20 frames brings the age to exactly 400 ms, when the explosion is still alive
    // and e still valid.
    for (int ms = 0; ms <= 380; ms += 20) {
        SCOPED_TRACE(testing::Message() << ms << " ms");
        for (scene::IVolumeLightSceneNode* node : {e.node, e.node2}) {
            ASSERT_GT(node->getMaterialCount(), 0u);
            EXPECT_EQ(node->getMaterial(0).getTexture(0), flash);
            EXPECT_FALSE(node->getMaterial(0).BackfaceCulling);
        }
        explosionFrame(20);
    }
}

TEST_F(ExplosionTest, EachExplosionLeavesACloudOnTheGroundBelowIt)
{
    // Clouds are born even with the setting off; the setting decides whether dust is processed,
    // not whether an explosion makes it.
    app->getConfig()->battledust = 0;
    dust->explosion_createExplosion(core::vector3df(30, 100, 40), 10, 100, ORANGE, false);
    explosionFrame(16);
    ASSERT_EQ(dust->_vLight.size(), 1u);
    // X and Z come from the explosion, while its height of 100 is replaced by the ground level of
    // the test map, -4.
    expectNear(dust->_vLight[0]->getPosition(), core::vector3df(30, -4, 40));
    explosionFrame(16);
    EXPECT_EQ(dust->_vLight.size(), 1u) << "only in its first frame";

    // The cloud of the first explosion is still there, so a count that stays at 1 means that the
    // second one added nothing.
    dust->_battleDustSystem = false;
    dust->explosion_createExplosion(core::vector3df(30, 100, 40), 10, 100, ORANGE, false);
    explosionFrame(16);
    EXPECT_EQ(dust->_vLight.size(), 1u) << "a scene without dust makes none";
}

TEST_F(ExplosionTest, TheSceneFrameRunsExplosionsAlwaysAndDustOnlyWhenAsked)
{
    app->getConfig()->battledust = 0;
    dust->explosion_createExplosion(core::vector3df(0, 100, 0), 10, 100, ORANGE, false);
    tick(16);
    dust->draw();
    EXPECT_FLOAT_EQ(dust->_explosion.front().timer, 16);
    ASSERT_EQ(dust->_vLight.size(), 1u);
    tick(16);
    dust->draw();
    EXPECT_FLOAT_EQ(dust->_vLightTimer[0], 0) << "clouds keep still without the setting";

    app->getConfig()->battledust = 1;
    tick(16);
    dust->draw();
    // The cloud gets only the time of this frame; the 16 ms that passed while the setting was off
    // are not made up for.
    EXPECT_FLOAT_EQ(dust->_vLightTimer[0], 16);
}

// Only the hero's frames run here, so the explosion in scene never ages and is still there for a
// second hit more than a second later.
TEST_F(ExplosionTest, HurtsTheHeroByDistanceAtMostOnceASecond)
{
    placeHero(core::vector3df(0, 0, 0));
    const int full = player->getHp();
    tick(16);
    player->draw();   // the first frame only counts down
    // A radius of 400 reaches 100 units, and that reach is the divisor of the damage: at distance
    // 50 half of the power of 60 is left.
    scene->explosion_createExplosion(core::vector3df(50, 0, 0), 60, 400, ORANGE, false);
    tick(16);
    player->draw();
    // trunc((1 - 50 / 100) x 60)
    EXPECT_EQ(player->getHp(), full - 30);
    // The wait counts down to 0 in ten frames of 100 ms and below 0 in the
    // eleventh; the twelfth checks again.
    for (int i = 0; i < 11; ++i) {
        tick(100);
        player->draw();
    }
    EXPECT_EQ(player->getHp(), full - 30);
    tick(100);
    player->draw();
    EXPECT_EQ(player->getHp(), full - 60);
}

// Reaching ten shots is not enough: the cloud is made in the frame where shooting has stopped.
// Each shot is stored 45 above the hero's feet, but the cloud lies on the ground at -4.
TEST_F(ExplosionTest, TenHeroShotsLeaveACloudWhereHeStopsShooting)
{
    placeHero(core::vector3df(20, 0, 30));
    HeroAccess::setShot(*player, true);
    for (int i = 0; i < 10; ++i)
        dustFrame(100);
    EXPECT_EQ(dust->_playerShots.size(), 10u);
    expectNear(dust->_playerShots[0], core::vector3df(20, 45, 30));
    EXPECT_TRUE(dust->_vLight.empty());

    HeroAccess::setShot(*player, false);
    dustFrame(16);
    ASSERT_EQ(dust->_vLight.size(), 1u);
    expectNear(dust->_vLight[0]->getPosition(), core::vector3df(20, -4, 30));
    EXPECT_TRUE(dust->_playerShots.empty());
}

// Nine shots are one short of a cloud. They are kept for 100 frames of 100 ms, exactly 10000 ms,
// and the frame that goes over this drops them without making one.
TEST_F(ExplosionTest, NineShotsAndTenSecondsOfQuietMakeNoCloud)
{
    HeroAccess::setShot(*player, true);
    for (int i = 0; i < 9; ++i)
        dustFrame(100);
    HeroAccess::setShot(*player, false);
    for (int i = 0; i < 100; ++i)
        dustFrame(100);
    EXPECT_EQ(dust->_playerShots.size(), 9u) << "10000 ms are not over the wait";
    dustFrame(100);
    EXPECT_TRUE(dust->_playerShots.empty());
    EXPECT_TRUE(dust->_vLight.empty());
}

// battleDust_setTargetPos() only collects positions; the next dust frame counts them and makes the
// cloud. The tenth hit is placed apart from the other nine to show that the last position is used,
// not the first or an average.
TEST_F(ExplosionTest, TenWallHitsLeaveACloudOnTheGroundUnderTheTenth)
{
    for (int i = 0; i < 9; ++i)
        dust->battleDust_setTargetPos(core::vector3df(0, 100, 0));
    dust->battleDust_setTargetPos(core::vector3df(-70, 200, 80));
    dustFrame(16);
    ASSERT_EQ(dust->_vLight.size(), 1u);
    expectNear(dust->_vLight[0]->getPosition(), core::vector3df(-70, -4, 80));
    EXPECT_TRUE(dust->_targetShots.empty());
}

// The life is 10 s of growing, 30 s at full size and 10 s of shrinking. The steps land at 5, 10,
// 40, 45 and 50 s, so the factors are 0.5, 1, 1, 0.5 and 0 of the full scale (750, 200, 750). At
// exactly 50000 ms the cloud still exists with no size.
TEST_F(ExplosionTest, ACloudGrowsHangsShrinksAndGoes)
{
    dust->battleDust_createDust(core::vector3df(0, 0, 0));
    scene::IVolumeLightSceneNode* cloud = dust->_vLight[0];
    EXPECT_EQ(cloud->getFootColor(), video::SColor(0, 32, 32, 32));
    EXPECT_EQ(cloud->getTailColor(), video::SColor(0, 16, 16, 16));
    struct Step {
        unsigned ms;
        float size;
    };
    for (const Step s : {Step{5000, 0.5f}, Step{5000, 1}, Step{30000, 1}, Step{5000, 0.5f},
                         Step{5000, 0}}) {
        dustFrame(s.ms);
        ASSERT_EQ(dust->_vLight.size(), 1u);
        expectNear(cloud->getScale(), core::vector3df(750, 200, 750) * s.size, 0.01f);
    }
    dustFrame(1);
    EXPECT_TRUE(dust->_vLight.empty());
    // Clouds and timers are matched by index, so both lists must lose the same entry together.
    EXPECT_TRUE(dust->_vLightTimer.empty());
}

// The 31st request adds nothing. It sets the oldest cloud's timer to 40000, the 10 s of growth
// plus 30 s of hanging, which is where shrinking begins, and leaves the others alone.
TEST_F(ExplosionTest, AtTheLimitTheOldestCloudStartsShrinkingInsteadOfANewOne)
{
    app->getConfig()->battledustLimit = 30;
    for (int i = 0; i < 30; ++i)
        dust->battleDust_createDust(core::vector3df(0, 0, 0));
    dust->battleDust_createDust(core::vector3df(0, 0, 0));
    EXPECT_EQ(dust->_vLight.size(), 30u);
    EXPECT_FLOAT_EQ(dust->_vLightTimer[0], 40000);
    EXPECT_FLOAT_EQ(dust->_vLightTimer[1], 0);

    // This cloud is already half shrunk; putting it back to 40000 would make it jump to full size
    // again.
    dust->_vLightTimer[0] = 45000;
    dust->battleDust_createDust(core::vector3df(0, 0, 0));
    EXPECT_FLOAT_EQ(dust->_vLightTimer[0], 45000) << "an older one keeps its age";
}

// Visibility is brought up to date in battleDust(), so a dust frame has to run after each change
// of the equipment before the clouds show it.
TEST_F(ExplosionTest, TheXRayHidesEveryCloudWhileItIsInUse)
{
    for (int i = 0; i < 3; ++i)
        dust->battleDust_createDust(core::vector3df(0, 0, 0));
    Inventory* inv = game->getInventory();
    inv->setActiveEquipment(EQP_XRAY);
    inv->setUseEquipment(true);
    dustFrame(16);
    for (scene::IVolumeLightSceneNode* cloud : dust->_vLight)
        EXPECT_FALSE(cloud->isVisible());
    inv->setUseEquipment(false);
    dustFrame(16);
    for (scene::IVolumeLightSceneNode* cloud : dust->_vLight)
        EXPECT_TRUE(cloud->isVisible());
}

// The distance must be below 128: at exactly 128 the exposure stays 0, at 127 it begins to rise.
TEST_F(ExplosionTest, TheHeroBreathesDustOnlyWithin128OfACloud)
{
    dust->battleDust_createDust(core::vector3df(0, 0, 0));
    placeHero(core::vector3df(128, 0, 0));
    dustFrame(100);
    EXPECT_FLOAT_EQ(HeroAccess::dustTime(*player), 0);
    placeHero(core::vector3df(127, 0, 0));
    dustFrame(100);
    EXPECT_GT(HeroAccess::dustTime(*player), 0);
}
