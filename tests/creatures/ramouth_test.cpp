// The ramouth frame by frame: its table of actions, its flight from a hero
// closer than 128 units unless it sleeps, its moans every 3000 ms, its
// death without points, and what stop-time leaves of it.
#include "creatures/creature_fixture.h"

#include "creatures/object_ramouth.h"

#include <gtest/gtest.h>

using namespace irr;
using object::Ramouth;

namespace {

const unsigned FRAME = 16;

} // namespace

// Holds one ramouth with the hero far off. Its choices are random, so the tests seed the generator
// just before the frame that chooses, and let a running action end first.
class RamouthTest : public testing_support::CreatureTest {
protected:
    void SetUp() override
    {
        CreatureTest::SetUp();
        // An ASSERT that fails in the base SetUp does not stop this one, so it has to be asked
        // for.
        if (HasFatalFailure())
            return;
        beast = make<Ramouth>(core::vector3df(100, 0, 100), "ramouth");
        ASSERT_NE(beast->getNode(), nullptr);
        // Far from it: it goes about its own business.
        placeHero(core::vector3df(-200, 0, -200));
    }

    // The clock goes first, then the beast, so a frame of 100 ms moves it by a tenth of its speed
    // per second.
    void draw(unsigned ms = FRAME)
    {
        tick(ms);
        beast->draw();
    }

    // The next action chosen: a first draw of random(0, 2), then (when it
    // stays) one of random(0, 4).
    void choose(int walk, int stay = 0)
    {
        // The condition repeats the beast's own draws in the same order, for the seed to suit
        // them. choose(0, 4) wants 0 and then 4, which is sleep; for a walk the second draw is not
        // made at all, so stay is ignored. It takes effect only if no action is still running.
        seedWhere([&] { return random(0, 2) == walk && (walk != 0 || random(0, 4) == stay); });
        // The frame follows the seeding directly: another random call in between would shift the
        // sequence.
        draw();
    }

    Ramouth* beast = nullptr;
};

TEST_F(RamouthTest, LoadsWithOneHitPointItsScaleSkinAndABroadEllipsoid)
{
    EXPECT_EQ(beast->getMaxHp(), 1);
    EXPECT_EQ(beast->getNode()->getScale(), core::vector3df(20, 20, 20));
    const video::ITexture* skin = beast->getNode()->getMaterial(0).getTexture(0);
    ASSERT_NE(skin, nullptr);
    // Looks for the file name within the path, so the folder it was loaded from does not matter.
    EXPECT_NE(std::string(skin->getName().getPath().c_str()).find("ramouth.png"),
              std::string::npos);
    scene::ISceneNodeAnimatorCollisionResponse* level = nullptr;
    for (scene::ISceneNodeAnimator* a : beast->getNode()->getAnimators())
        if (a->getType() == scene::ESNAT_COLLISION_RESPONSE)
            level = static_cast<scene::ISceneNodeAnimatorCollisionResponse*>(a);
    ASSERT_NE(level, nullptr);
    // Wider than high, 48 against 32, to suit a broad body.
    EXPECT_EQ(level->getEllipsoidRadius(), core::vector3df(48, 32, 48));
    EXPECT_EQ(level->getEllipsoidTranslation(), core::vector3df(0, -32, 0));
}

TEST_F(RamouthTest, EachDrawOfTheActionTableStartsItsAction)
{
    // The two draws come first, then what they must start: status, animation frames and the limits
    // of the action's time in ms. Draws 1 and 2 both walk; after a 0, the second draw gives 3 for
    // eating, 4 for sleeping and less for standing.
    struct Case {
        const char* what;
        int walk, stay;
        int status;
        int first, last;
        float shortest, longest;
    } cases[] = {
        {"walk", 1, 0, OS_MOVE_FORWARD, 50, 68, 1000, 4000},
        {"walk, the other draw", 2, 0, OS_MOVE_FORWARD, 50, 68, 1000, 4000},
        {"eat", 0, 3, OS_EAT, 5, 15, 3000, 10000},
        {"sleep", 0, 4, OS_SLEEP, 18, 28, 10000, 20000},
        {"stand", 0, 0, OS_NONE, 1, 1, 2000, 5000},
        {"stand, the last draw", 0, 2, OS_NONE, 1, 1, 2000, 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The action ends: the next frame chooses again.
        while (beast->getActionTime() > 0)
            draw(500);
        // Read after the old action has run out, since a walk from the row before moves it during
        // those frames.
        const core::vector3df before = beast->getNode()->getPosition();
        choose(c.walk, c.stay);
        EXPECT_EQ(beast->getStatus(), c.status);
        EXPECT_EQ(beast->getNode()->getStartFrame(), c.first);
        EXPECT_EQ(beast->getNode()->getEndFrame(), c.last);
        // The limits are inclusive, so the frame that chooses must not yet take its own time off:
        // a draw of 1000 would read 984 and fail.
        EXPECT_GE(beast->getActionTime(), c.shortest);
        EXPECT_LE(beast->getActionTime(), c.longest);
        const bool walks = c.status == OS_MOVE_FORWARD;
        // A heading below this constant is a direction to walk in; standing, eating and sleeping
        // do not have one.
        EXPECT_EQ(beast->getHeading() < object::RAMOUTH_STANDING, walks);
        EXPECT_EQ(beast->getNode()->getPosition() != before, walks) << "it walks only walking";
    }
}

TEST_F(RamouthTest, ItFleesAHeroCloserThan128UnlessItSleeps)
{
    // It stands first, so that any movement after this comes from the flight.
    choose(0, 0);
    ASSERT_EQ(beast->getStatus(), OS_NONE);
    const core::vector3df at = beast->getNode()->getPosition();

    // At 128 it goes on standing.
    placeHero(at + core::vector3df(0, 0, 128));
    // The bound is strict: 128 is not yet too close, 127.9 is.
    draw();
    EXPECT_EQ(beast->getStatus(), OS_NONE);
    EXPECT_EQ(beast->getNode()->getPosition(), at);

    // Closer, it turns away and runs at 80 units a second.
    placeHero(at + core::vector3df(0, 0, 127.9f));
    // Kept to show that it turns. Only a change is asked for, as one frame does not complete the
    // turn.
    const f32 yaw = beast->getNode()->getRotation().Y;
    draw(100);
    EXPECT_EQ(beast->getStatus(), OS_MOVE_FORWARD);
    EXPECT_NE(beast->getNode()->getRotation().Y, yaw) << "one step of turning away";
    // 80 units a second for 0.1 s. The distance is taken in whatever direction it ran.
    EXPECT_NEAR(beast->getNode()->getPosition().getDistanceFrom(at), 8.0f, 0.01f);
    EXPECT_EQ(beast->getActionTime(), 0) << "the next frame away from him chooses afresh";
    EXPECT_EQ(beast->getNode()->getStartFrame(), 50);

    // Asleep, it lets him come as close as he likes.
    placeHero(core::vector3df(-200, 0, -200));
    // He is moved away before this because the flight comes before any choice; the time left at 0
    // by the flight lets this frame choose.
    choose(0, 4);
    ASSERT_EQ(beast->getStatus(), OS_SLEEP);
    const core::vector3df bed = beast->getNode()->getPosition();
    placeHero(bed + core::vector3df(0, 0, 40));
    for (int i = 0; i < 10; ++i)
        draw();
    EXPECT_EQ(beast->getStatus(), OS_SLEEP);
    EXPECT_EQ(beast->getNode()->getPosition(), bed);
    EXPECT_TRUE(playing(beast->getSnore()));
}

TEST_F(RamouthTest, ItMoansByAChanceEvery3000msWhileItStandsAndChewsWhileItEats)
{
    // Standing for as long as the test needs: the timer drawn long.
    seedWhere([] {
        // Three draws in the beast's order: stay, stand, and the time. More than 4500 ms outlasts
        // the first frame and the three long ones, 3016 ms in all, so no new choice disturbs the
        // moan.
        return random(0, 2) == 0 && random(0, 4) == 0 && random(2000, 5000) > 4500;
    });
    draw();
    ASSERT_EQ(beast->getStatus(), OS_NONE);
    draw(1000);
    draw(1000);
    EXPECT_FALSE(playing(beast->getMoan())) << "2000 ms: no chance yet";
    // The third second brings the chance: one in five.
    seedFor(0, 4, 0);
    draw(1000);
    EXPECT_TRUE(playing(beast->getMoan()));

    // The standing time has to run out before the next seed can choose an action.
    while (beast->getActionTime() > 0)
        draw(500);
    choose(0, 3);
    ASSERT_EQ(beast->getStatus(), OS_EAT);
    draw();
    EXPECT_TRUE(playing(beast->getEating()));
}

TEST_F(RamouthTest, AnyHitKillsItThroughItsDeathFramesWithoutPointsAndItLiesWhereItFell)
{
    const int before = score();
    beast->setHp(0);
    draw();
    EXPECT_EQ(beast->getStatus(), OS_KILLED);
    EXPECT_EQ(beast->getNode()->getStartFrame(), 71);
    EXPECT_EQ(beast->getNode()->getEndFrame(), 76);
    // The hero's collision goes at once, while the one with the level stays and keeps the body on
    // the ground.
    EXPECT_EQ(beast->getPlayerCollisionAnimator(), nullptr);
    EXPECT_FALSE(beast->getNode()->getAnimators().empty()) << "the level still holds it";
    EXPECT_FALSE(beast->getKilled());
    // Death is complete only at the last frame of the animation, so the killed flag is false
    // before it and true after.
    showFrame(beast, 76);
    draw();
    EXPECT_TRUE(beast->getKilled());
    EXPECT_EQ(score(), before);
    const RadarEntry corpse = blipOf([&] { draw(); });
    EXPECT_EQ(corpse.color, video::SColor(0xFFC0C0C0));
    EXPECT_EQ(corpse.size, 2u);
}

TEST_F(RamouthTest, StopTimeHoldsItWithoutARadarDotAndItsAnalyzerIsPeaceful)
{
    choose(1);
    ASSERT_EQ(beast->getStatus(), OS_MOVE_FORWARD);
    // Shows first that a walking ramouth has a dot, so that its absence below is due to stop-time.
    EXPECT_EQ(blipOf([&] { draw(); }).color, video::SColor(0xFF806040));
    stopTime(true);
    const core::vector3df at = beast->getNode()->getPosition();
    EXPECT_EQ(blipOf([&] { draw(); }).size, 0u);
    EXPECT_EQ(beast->getNode()->getPosition(), at);
    stopTime(false);

    // The node's absolute position is a stored value; it is refreshed here so that the analyzer
    // reads the place where the beast now stands.
    beast->getNode()->updateAbsolutePosition();
    AnlzInfo* info = beast->getAnalyzerInfo();
    EXPECT_EQ(info->name, L"Ramouth");
    EXPECT_FALSE(info->hostile);
    EXPECT_EQ(info->count, 2);
    EXPECT_EQ(info->position, beast->getNode()->getAbsolutePosition() + core::vector3df(0, 8, 0));
}
