// The bird frame by frame: its box, its flight, climbing on beating wings
// and gliding, its landing (not over a bottomless spot, never for one that
// always flies), walking and standing on the ground, the rules of its
// take-off, its dive and peck with an attack range, its fall when shot;
// and the fly made of the same class.
#include "creatures/creature_fixture.h"

#include "core/gameconfig.h"
#include "creatures/object_bird.h"

#include <gtest/gtest.h>

using namespace irr;
using object::Bird;

namespace {
// Never defined, since it serves only as a template argument. Being in the unnamed namespace, it
// makes the specialization below distinct from those of other test files.
struct BirdTag;
}

// Gives the tests a way to the hero's private shooting flag. It returns a reference, so the same
// call both sets and clears it.
template <>
struct PlayerTestAccess<BirdTag> {
    static bool& shooting(Player& p) { return p._shoot; }
};

namespace {

const unsigned FRAME = 16;
// High enough above the floor that a bird whose time runs out is still coming down a frame later.
const core::vector3df NEST(0, 120, 0);

} // namespace

class BirdTest : public testing_support::CreatureTest {
protected:
    // The defaults describe a harmless bird in flight with room to move; a test changes just the
    // fields it is about.
    struct Setup {
        int limit = 200;
        float speed = 100;
        int size = 5;
        int attackRange = 0;
        bool onGround = false, alwaysFly = false, dontMove = false;
        const char* model = nullptr;
    };

    Bird* bird(const Setup& s, core::vector3df at = NEST)
    {
        auto* b = adopt(new Bird(&app.zarvel()));
        b->setName("bird");
        // Left out when no model is given, so the class keeps its own default.
        if (s.model)
            b->setModel(s.model);
        b->setTexture("textures/bird0.png");
        b->setAttackRange(s.attackRange);
        b->setOnGround(s.onGround);
        b->setAlwaysFly(s.alwaysFly);
        b->setDontMove(s.dontMove);
        // load() comes after all the setters, so the options are in place when the bird is set up.
        b->load(at, s.limit, s.speed, s.size);
        return b;
    }

    void frame(Object* o, unsigned ms = FRAME)
    {
        tick(ms);
        o->draw();
    }
};

TEST_F(BirdTest, ItLivesInABoxAroundWhereItWasPutAndTheHeroWalksThroughIt)
{
    Bird* b = bird(Setup());
    ASSERT_NE(b->getNode(), nullptr);
    EXPECT_EQ(b->getMaxHp(), 1);
    EXPECT_EQ(b->getNode()->getScale(), core::vector3df(5, 5, 5));
    // The limit counts from the centre in both directions, so 200 gives a box 400 across. In
    // height it reaches 4000 up and down from the nest, from -3880 to 4120.
    EXPECT_EQ(b->getBox().MinEdge, NEST - core::vector3df(200, 4000, 200));
    EXPECT_EQ(b->getBox().MaxEdge, NEST + core::vector3df(200, 4000, 200));
    EXPECT_EQ(b->getFlightState(), OS_FLY);
    // The time is drawn at random, so the test can only check its range. The upper end matters
    // below, where a frame of 20001 ms outlasts whatever was drawn.
    EXPECT_GE(b->getStateTime(), 0);
    EXPECT_LE(b->getStateTime(), 20000);
    EXPECT_EQ(b->getPlayerCollisionAnimator(), nullptr);
    EXPECT_FALSE(b->getFly());
    Setup grounded;
    grounded.onGround = true;
    EXPECT_EQ(bird(grounded)->getFlightState(), OS_NONE);
}

TEST_F(BirdTest, ItFliesItsHeadingBeatingItsWingsToClimbAndGlidingDown)
{
    Bird* b = bird(Setup());
    b->removeSceneCollision();
    // Heading north, level: it glides on frame 10.
    b->getNode()->setRotation(core::vector3df(0, 0, 0));
    // A frame of no length lets the bird settle its first leg without moving, so the distance is
    // measured from a known place.
    frame(b, 0);
    const core::vector3df from = b->getNode()->getPosition();
    frame(b, 100);
    const core::vector3df step = b->getNode()->getPosition() - from;
    // At speed 100 a frame of 100 ms covers 10 units. The height is left out because the climb is
    // random.
    EXPECT_NEAR(core::vector3df(step.X, 0, step.Z).getLength(), 10, 0.5f) << "100 units a second";
    const int first = b->getNode()->getStartFrame();
    // The random climb may go either way, so the expected animation is chosen from the value the
    // bird really drew.
    if (b->getClimb() > 0)
        EXPECT_EQ(first, 1) << "climbing, it beats its wings";
    else
        EXPECT_EQ(first, 10) << "level or down, it glides";
}

TEST_F(BirdTest, AtTheEdgeOfItsBoxItTakesANewHeading)
{
    Setup s;
    s.limit = 20;
    Bird* b = bird(s);
    b->removeSceneCollision();
    // Its first frame: the climb of a new leg, then the look ahead leaves
    // the box (100 units ahead of a box 40 across) and draws a heading.
    seedWhere([] {
        return random(5000, 10000) >= 0 && random(-50, 50) >= -50 && random(0, 359) == 123;
    });
    frame(b);
    EXPECT_EQ(b->getHeading(), 123);
    // Far inside a wide box it keeps its heading.
    Setup wide;
    wide.limit = 5000;
    Bird* free = bird(wide);
    free->removeSceneCollision();
    frame(free);
    // Read after the first frame. Ten more frames cover about 16 units of a box that reaches 5000
    // each way, so the look ahead stays inside.
    const int heading = free->getHeading();
    for (int i = 0; i < 10; ++i)
        frame(free);
    EXPECT_EQ(free->getHeading(), heading);
}

TEST_F(BirdTest, ItLandsWhenItsTimeRunsOutUnlessNothingIsBelowOrItAlwaysFlies)
{
    // Height and the alwaysFly option decide what follows once the time is up: 4 units above the
    // floor the bird is down by the second frame, from 120 it is still on its way, and without a
    // floor below it does not begin to land.
    struct Case {
        const char* what;
        core::vector3df at;
        bool alwaysFly;
        int state;
    } cases[] = {
        {"just over the floor: it lands", {0, 4, 0}, false, OS_NONE},
        {"high up: it comes down", {0, 120, 0}, false, OS_LAND},
        {"over a bottomless spot: it flies on", {0, -400, 0}, false, OS_FLY},
        {"it always flies", {0, 4, 0}, true, OS_FLY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Setup s;
        s.alwaysFly = c.alwaysFly;
        // So slow that even the 20 second frame moves it only about 0.2 units, which keeps it over
        // the chosen spot.
        s.speed = 0.01f;
        Bird* b = bird(s, c.at);
        b->removeSceneCollision();
        // Its time aloft runs out.
        frame(b, 20001);
        // The long frame uses up the time aloft; the outcome is read after one more ordinary
        // frame.
        frame(b);
        EXPECT_EQ(b->getFlightState(), c.state);
        if (c.state == OS_NONE)
            EXPECT_EQ(b->getHeading(), object::BIRD_STANDING);
        b->setActive(false);
    }
}

TEST_F(BirdTest, OnTheGroundItWalksOrStandsAndWithDontMoveOnlyTurns)
{
    for (bool dontMove : {false, true}) {
        SCOPED_TRACE(dontMove);
        Setup s;
        s.onGround = true;
        s.dontMove = dontMove;
        Bird* b = bird(s, core::vector3df(100, 0, 100));
        b->removeSceneCollision();
        // A walk due east.
        seedWhere([] { return random(0, 2) == 1 && random(0, 2000) >= 0 && random(0, 359) == 90; });
        frame(b);
        EXPECT_EQ(b->getHeading(), 90);
        const core::vector3df from = b->getNode()->getPosition();
        const f32 yaw = b->getNode()->getRotation().Y;
        frame(b, 100);
        EXPECT_NE(b->getNode()->getRotation().Y, yaw) << "it turns";
        // Turning is common to both cases; only the change of place depends on dontMove.
        EXPECT_EQ(b->getNode()->getPosition() != from, !dontMove);
        EXPECT_EQ(b->getFlightState(), OS_NONE);
        b->setActive(false);
    }
}

TEST_F(BirdTest, ItTakesOffForAHeroWithin128ForALoudShotOrWhenItsTimeRunsOut)
{
    // The reasons to take off are tried one at a time. Where the hero should not matter he stands
    // at (-200, 0, -200), about 283 units away. 127 startles the bird and 128 does not, so the
    // limit itself is outside. Running out of time lifts only a bird that landed by itself, not
    // one put on the ground.
    struct Case {
        const char* what;
        bool onGround;
        core::vector3df hero;
        bool shot;
        unsigned ms;
        bool takesOff;
    } cases[] = {
        {"landed, its time on the ground out", false, {-200, 0, -200}, false, 60001, true},
        {"put on the ground, its time out", true, {-200, 0, -200}, false, 60001, false},
        {"the hero at 127", true, {0, 0, 127}, false, 16, true},
        {"the hero at 128", true, {0, 0, 128}, false, 16, false},
        {"an unsuppressed shot", true, {-200, 0, -200}, true, 16, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Setup s;
        s.onGround = c.onGround;
        // Keeps the bird from walking, so its distance to the hero stays the one in the table.
        s.dontMove = true;
        s.speed = 0.01f;
        Bird* b = bird(s, core::vector3df(0, c.onGround ? 0.0f : 4.0f, 0));
        b->removeSceneCollision();
        placeHero(c.hero);
        if (!c.onGround) {
            // A bird that came down by itself, once its time aloft ran out.
            frame(b, 20001);
            frame(b);
            ASSERT_EQ(b->getFlightState(), OS_NONE);
        }
        // The flag is raised for a single frame and cleared again, so the next case does not start
        // with a shot.
        PlayerTestAccess<BirdTag>::shooting(*player) = c.shot;
        frame(b, c.ms);
        PlayerTestAccess<BirdTag>::shooting(*player) = false;
        EXPECT_EQ(b->getFlightState(), c.takesOff ? OS_FLY : OS_NONE);
        if (c.takesOff) {
            EXPECT_FALSE(b->getDontMove()) << "cleared by the take-off";
            EXPECT_FALSE(b->getOnGround());
            EXPECT_FLOAT_EQ(b->getClimb(), 1.0f);
        }
        b->setActive(false);
    }
}

TEST_F(BirdTest, WithAnAttackRangeItDivesOnceAndPecksTheHeroForHalfItsSize)
{
    // The loss is half the size in whole numbers: 5 costs 2, 8 costs 4, and a bird of size 1 pecks
    // without doing harm.
    struct Case {
        int size;
        int lost;
    } cases[] = {{5, 2}, {8, 4}, {1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        Setup s;
        s.attackRange = 300;
        s.size = c.size;
        s.alwaysFly = true;
        Bird* b = bird(s, core::vector3df(0, 150, 0));
        b->removeSceneCollision();
        // From 150 up, the hero at 200 along Z is 250 units away in a straight line, within the
        // range of 300.
        placeHero(core::vector3df(0, 0, 200));
        frame(b);
        ASSERT_EQ(b->getFlightState(), OS_ATTACK);
        const int hp = heroHp();
        // Stops after 400 frames, 6.4 seconds, so a dive that never ended would fail the next
        // check instead of hanging the test.
        for (int i = 0; i < 400 && b->getFlightState() == OS_ATTACK; ++i)
            frame(b);
        EXPECT_EQ(b->getFlightState(), OS_FLY);
        EXPECT_EQ(hp - heroHp(), c.lost);
        EXPECT_TRUE(b->getAttacked());
        // No second dive until the hero has left the range.
        b->getNode()->setPosition(core::vector3df(0, 150, 0));
        frame(b);
        EXPECT_NE(b->getFlightState(), OS_ATTACK);
        placeHero(core::vector3df(0, 0, 900));
        frame(b);
        EXPECT_FALSE(b->getAttacked());
        b->setActive(false);
        // Restores the hero's full hit points for the next size.
        player->setHp(player->getMaxHp());
    }
    AnlzInfo* info = bird(Setup())->getAnalyzerInfo();
    EXPECT_FALSE(info->hostile) << "without an attack range";
    Setup hostile;
    hostile.attackRange = 100;
    EXPECT_TRUE(bird(hostile)->getAnalyzerInfo()->hostile);
}

TEST_F(BirdTest, ShotItFallsToTheGroundAndLiesThereGrey)
{
    Bird* b = bird(Setup());
    // The radar has to be the active equipment for the corpse's blip to be examined at the end.
    game->getInventory()->setActiveEquipment(EQP_RADAR);
    placeHero(core::vector3df(0, 0, 100));
    b->setHp(0);
    // Death takes two frames: this one marks the bird as killed, the next starts the fall at frame
    // 30.
    frame(b);
    EXPECT_TRUE(b->getKilled());
    frame(b);
    EXPECT_EQ(b->getNode()->getStartFrame(), 30);
    EXPECT_FALSE(b->getFallEnd());
    // Set just above the floor, so one more frame ends the fall and changes the animation to 32,
    // without playing out the drop from 120.
    b->getNode()->setPosition(core::vector3df(0, 0.5f, 0));
    frame(b);
    EXPECT_TRUE(b->getFallEnd());
    EXPECT_EQ(b->getNode()->getStartFrame(), 32);
    const RadarEntry corpse = blipOf([&] { frame(b); });
    EXPECT_EQ(corpse.color, video::SColor(0xFFC0C0C0));
    EXPECT_EQ(corpse.size, 2u);
}

TEST_F(BirdTest, AModelNamedFlyMakesAFlyThatBuzzesAndNeverGlides)
{
    Setup s;
    s.model = "models/fly.b3d";
    Bird* fly = bird(s);
    ASSERT_NE(fly->getNode(), nullptr);
    EXPECT_TRUE(fly->getFly());
    fly->removeSceneCollision();
    // Several frames are drawn because a bird may change between wing beat and glide; the fly must
    // stay in the beat starting at frame 1, at the same speed.
    for (int i = 0; i < 5; ++i) {
        frame(fly);
        EXPECT_EQ(fly->getNode()->getStartFrame(), 1);
        EXPECT_NEAR(fly->getNode()->getAnimationSpeed(), 30, 0.01f);
    }
    for (int language : {LN_ENGLISH, LN_FRENCH}) {
        // The name is chosen when the information is asked for, so the fly made before the change
        // answers in the new language without being loaded again.
        app->getConfig()->language = language;
        EXPECT_EQ(fly->getAnalyzerInfo()->name, language == LN_FRENCH ? L"Mouche" : L"Fly");
        EXPECT_EQ(bird(Setup())->getAnalyzerInfo()->name,
                  language == LN_FRENCH ? L"Oiseau" : L"Bird");
    }
}
