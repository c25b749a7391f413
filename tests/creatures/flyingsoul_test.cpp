// The flying soul, Legion, frame by frame: its load (solid, dodging, its
// trail and path), its pursuit of the hero by distance and height, its
// jumps to its path's points, its dodges, its attacks as a soul's, its
// death that hides it at once and gives nothing, its analyzer record and
// the stop-time power.
#include "creatures/creature_fixture.h"

#include "creatures/object_flyingsoul.h"

#include <gtest/gtest.h>

using namespace irr;
using object::FlyingSoul;

namespace {

const unsigned FRAME = 16;

// The jump test draws an index from 0 to 2 into these points.
const std::vector<core::vector3df> PATH = {{-160, 128, 0}, {160, 128, 0}, {0, 128, -160}};

} // namespace

class FlyingSoulTest : public testing_support::CreatureTest {
protected:
    void SetUp() override
    {
        CreatureTest::SetUp();
        // A failed assertion in the base's SetUp only leaves that function, so it is checked here
        // before app and the room are used.
        if (HasFatalFailure())
            return;
        boss = adopt(new FlyingSoul(&app.zarvel()));
        boss->setName("legion");
        boss->load(core::vector3df(-200, 128, -200), 0, PATH);
        ASSERT_NE(boss->getNode(), nullptr);
        // About 580 units from the boss, beyond the 384 at which it starts to fly at him.
        placeHero(core::vector3df(200, 0, 200));
    }

    void draw(unsigned ms = FRAME)
    {
        tick(ms);
        boss->draw();
    }

    // Updates the absolute position as well, which would otherwise stay at the old place until the
    // scene next updates the node.
    void put(core::vector3df at)
    {
        boss->getNode()->setPosition(at);
        boss->getNode()->updateAbsolutePosition();
    }

    FlyingSoul* boss = nullptr;
};

TEST_F(FlyingSoulTest, LoadsSolidWithItsTrailPathAndDodge)
{
    EXPECT_EQ(boss->getHp(), 300);
    EXPECT_EQ(boss->getNode()->getScale(), core::vector3df(12, 12, 12));
    EXPECT_EQ(boss->getNode()->getMaterial(0).MaterialType, video::EMT_SOLID);
    EXPECT_EQ(boss->getDodge(), 8);
    EXPECT_TRUE(boss->getNocturnalVision());
    EXPECT_EQ(boss->getPath(), PATH);
    EXPECT_EQ(boss->getProjectiles().size(), 10u);
    ASSERT_NE(boss->getTrail(), nullptr);
    EXPECT_EQ(boss->getTrail()->getParent(), boss->getNode()->getJointNode("Corps"));
    EXPECT_NE(boss->getTrail()->getEmitter(), nullptr) << "the smoke runs from the start";
}

TEST_F(FlyingSoulTest, ItFliesAtTheHeroFrom384OnAndAttacksNearer)
{
    struct Case {
        f32 distance;
        bool flies;
    } const cases[] = {{480, true}, {384, true}, {383.9f, false}, {200, false}};
    // Across the room, at the hero's height.
    placeHero(core::vector3df(-240, 0, 0));
    // The status is set back to flight for each row, so that an attack begun in one row does not
    // carry over into the next. The rows at 384 and 383.9 show that the limit itself still counts
    // as far.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        boss->setStatus(OS_FLY);
        const core::vector3df from(-240 + c.distance, 0, 0);
        put(from);
        draw();
        const f32 moved = boss->getNode()->getPosition().getDistanceFrom(from);
        if (c.flies) {
            EXPECT_EQ(boss->getStatus(), OS_FLY);
            // One frame of 16 ms at 200 units a second is 3.2 units.
            EXPECT_NEAR(moved, 200.0f * FRAME / 1000, 0.01f) << "200 units a second";
            EXPECT_EQ(boss->getNode()->getStartFrame(), 91);
        } else {
            EXPECT_EQ(boss->getStatus(), OS_ATTACK);
            EXPECT_FLOAT_EQ(moved, 0);
        }
    }
}

TEST_F(FlyingSoulTest, BelowItsFlightFloorItClosesInLevelOnly)
{
    put(core::vector3df(-200, 100, -200));
    // The hero is higher than the boss in both halves and more than 384 away, so it flies at him
    // each time; only its starting height, 100 or 150, decides whether it climbs.
    placeHero(core::vector3df(200, 180, 200));
    draw();
    EXPECT_FLOAT_EQ(boss->getNode()->getPosition().Y, 100) << "no climb below 128";
    put(core::vector3df(-200, 150, -200));
    draw();
    EXPECT_GT(boss->getNode()->getPosition().Y, 150.0f);
}

TEST_F(FlyingSoulTest, EveryTwoSecondsOneChanceInThreeLandsItOnAPointOfItsPath)
{
    // Near enough to attack: the pursuit does not move it.
    put(core::vector3df(200, 128, 0));
    // The hero is about 237 units away here, inside the 384 of the pursuit.
    boss->setStatus(OS_ATTACK);
    // Twenty frames of 100 ms bring the timer to exactly 2000, which does not yet trigger a jump;
    // the frame after the loop does, at 2100.
    for (int ms = 0; ms < 2000; ms += 100) {
        seedFor(0, 5, 0); // the attack waits
        draw(100);
    }
    ASSERT_EQ(boss->getNode()->getPosition(), core::vector3df(200, 128, 0));
    // The next frame passes 2000 ms: the chance, then the point.
    for (unsigned s = 1; s < 10000; ++s) {
        // Looks for a seed whose first draw is the 0 that grants the jump and whose second is 2,
        // the index of the point. Seeding again rewinds the sequence, so the boss draws these same
        // two numbers.
        std::srand(s);
        if (random(0, 2) == 0 && random(0, 2) == 2) {
            std::srand(s);
            break;
        }
    }
    draw(100);
    EXPECT_EQ(boss->getNode()->getPosition(), PATH[2]);
}

TEST_F(FlyingSoulTest, ADodgeJumpsItAtMost64PerAxisNeverBelowItsFloorThenItFlies)
{
    // Repeated because the jump is random. From 130 the floor is only 2 units down, so a large
    // downward draw would pass it if the height were not held. The 4 units of slack exceed one
    // frame's flight of 3.2.
    for (int i = 0; i < 20; ++i) {
        const core::vector3df at(0, 130, 0);
        put(at);
        boss->setStatus(OS_DODGE);
        draw();
        const core::vector3df p = boss->getNode()->getPosition();
        EXPECT_EQ(boss->getStatus(), OS_FLY);
        EXPECT_LE(std::abs(p.X - at.X), 64.0f + 4);
        EXPECT_LE(std::abs(p.Z - at.Z), 64.0f + 4);
        EXPECT_GE(p.Y, 128.0f);
    }
}

TEST_F(FlyingSoulTest, NearTheHeroItAttacksAsASoulAndAHitSendsItBackToFlight)
{
    put(core::vector3df(200, 128, 0));
    boss->setStatus(OS_ATTACK);
    draw();
    while (boss->getAttackTimer() >= 0)
        draw();
    // Seeded only once the attack timer has run out, so that the frames spent waiting cannot use
    // up the draw. The next frame picks the eyes with a 5, and the frame after it shows them.
    seedFor(0, 5, 5);
    draw();
    ASSERT_EQ(boss->getAttack(), object::SA_EYES);
    draw();
    EXPECT_TRUE(boss->getEye(0)->isVisible());
    boss->setStatus(OS_WOUNDED);
    draw();
    EXPECT_FALSE(boss->getEye(0)->isVisible());
    // Frame 38 ends the wounded animation, and the boss flies again.
    showFrame(boss, 38);
    draw();
    EXPECT_EQ(boss->getStatus(), OS_FLY);
}

TEST_F(FlyingSoulTest, ItsDeathHidesItAtOnceGivesNoPointsAndFinishesAtFrame48)
{
    const int before = score();
    boss->setHp(0);
    draw();
    EXPECT_FALSE(boss->getNode()->isVisible());
    EXPECT_EQ(boss->getStatus(), OS_KILLED);
    EXPECT_EQ(score(), before);
    // Hidden is not yet killed: the death frames still run unseen, and getKilled() turns true only
    // at frame 48.
    EXPECT_FALSE(boss->getKilled());
    showFrame(boss, 48);
    draw();
    EXPECT_TRUE(boss->getKilled());
    EXPECT_EQ(score(), before);
}

TEST_F(FlyingSoulTest, TheAnalyzerReadsItsTwoUnknownWordsInGreyAndNoStrength)
{
    // The record's position is taken from the head joint, so the node and its joints must be up to
    // date before it is read.
    boss->getNode()->updateAbsolutePosition();
    boss->getNode()->animateJoints(true);
    AnlzInfo* info = boss->getAnalyzerInfo();
    EXPECT_EQ(info->name, L"L?(3GI4O!-");
    EXPECT_EQ(info->info, L"?F?4/!??");
    EXPECT_EQ(info->infoColor, video::SColor(0xC0808080));
    EXPECT_EQ(info->maxHp, 0);
    EXPECT_FALSE(info->hostile);
    EXPECT_EQ(info->count, 2);
    EXPECT_EQ(info->position, boss->getNode()->getJointNode("Tete")->getAbsolutePosition() +
                                  core::vector3df(0, 16, 0));
}

TEST_F(FlyingSoulTest, StopTimeFreezesItWholeJumpTimerIncluded)
{
    const core::vector3df at = boss->getNode()->getPosition();
    stopTime(true);
    // Thirty frames of 100 ms make 3000 ms, longer than the 2000 ms between jump chances, so a
    // timer still running would have come due.
    for (int i = 0; i < 30; ++i)
        draw(100);
    EXPECT_EQ(boss->getNode()->getPosition(), at);
    stopTime(false);
    // Time runs again, and with the hero about 580 units away the first frame already moves it.
    draw();
    EXPECT_NE(boss->getNode()->getPosition(), at);
}
