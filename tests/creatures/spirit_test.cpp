// The spirit: an invisible body that bumps into nothing, its steps towards
// a point and along a path at the frame's time, its light grey dot while
// active, and what neither shots, blasts nor stop-time do to it.
#include "creatures/creature_fixture.h"

#include "creatures/object_spirit.h"
#include "support/entity_reader.h"

#include <gtest/gtest.h>

#include <vector>

using namespace irr;
using object::Spirit;

class SpiritTest : public testing_support::CreatureTest {
protected:
    void SetUp() override
    {
        CreatureTest::SetUp();
        if (HasFatalFailure())
            return;
        spirit = make<Spirit>(core::vector3df(0, 0, 0), "spirit0");
        ASSERT_NE(spirit->getNode(), nullptr);
    }

    // One frame of `ms`: the spirit's draw, then the script's step.
    bool follow(const std::vector<core::vector3df>& path, int speed, unsigned ms = 100)
    {
        tick(ms);
        spirit->draw();
        return spirit->followPath(path, speed);
    }

    core::vector3df at() const { return spirit->getNode()->getPosition(); }

    Spirit* spirit = nullptr;
};

TEST_F(SpiritTest, ItIsAnInvisibleBodyThatBumpsIntoNothing)
{
    EXPECT_EQ(spirit->getHp(), 100);
    EXPECT_EQ(spirit->getNode()->getScale(), core::vector3df(12, 12, 12));
    EXPECT_EQ(spirit->getPlayerCollisionAnimator(), nullptr);
    EXPECT_TRUE(spirit->getAi());
    for (u32 i = 0; i < spirit->getNode()->getMaterialCount(); ++i)
        EXPECT_EQ(spirit->getNode()->getMaterial(i).MaterialType, video::EMT_SOLID);
    // Nothing of its model has any area to see or to shoot at.
    const core::aabbox3df box = spirit->getNode()->getMesh()->getBoundingBox();
    EXPECT_FLOAT_EQ(box.getExtent().getLength(), 0);
}

TEST_F(SpiritTest, ItHeadsForEachPointInTurnAtItsSpeedAndSaysSoOnceAtTheEnd)
{
    const std::vector<core::vector3df> path = {{40, 0, 0}, {40, 0, 40}};
    // 50 units a second, 100 ms a frame: 5 units a step.
    EXPECT_FALSE(follow(path, 50));
    EXPECT_NEAR(at().X, 5, 0.01f);
    int frames = 1;
    while (spirit->getPathIndex() == 0 && frames < 100) {
        EXPECT_FALSE(follow(path, 50));
        ++frames;
    }
    // Within 8 units of x 40 after 7 steps (35); the eighth call finds it
    // there and heads for the next point without moving.
    EXPECT_EQ(frames, 8);
    EXPECT_NEAR(at().X, 35, 0.01f);
    while (spirit->getPathIndex() == 1 && frames < 200) {
        EXPECT_FALSE(follow(path, 50));
        ++frames;
    }
    ASSERT_EQ(spirit->getPathIndex(), 2u) << "at the last point";
    EXPECT_TRUE(follow(path, 50)) << "the call after it reached the last point";
    EXPECT_EQ(spirit->getPathIndex(), 0u) << "ready for the next path";
    EXPECT_FALSE(follow(path, 50));
}

TEST_F(SpiritTest, APointReachedOnEveryAxisIsNotLeftAndEightUnitsAwayIsNotThere)
{
    // Already within 8 units: no step, the next point is next.
    spirit->getNode()->setPosition(core::vector3df(7.9f, -7.9f, 7.9f));
    EXPECT_FALSE(follow({{0, 0, 0}, {100, 0, 0}}, 75));
    EXPECT_EQ(at(), core::vector3df(7.9f, -7.9f, 7.9f));
    EXPECT_EQ(spirit->getPathIndex(), 1u);

    // Exactly 8 away on one axis: it steps.
    Spirit* other = make<Spirit>(core::vector3df(8, 0, 0), "spirit1");
    tick(100);
    other->draw();
    EXPECT_FALSE(other->moveTo(core::vector3df(0, 0, 0), 10));
    EXPECT_NEAR(other->getNode()->getPosition().X, 7, 0.01f);
}

TEST_F(SpiritTest, AtSpeedZeroItNeverArrivesAndAnEmptyPathEndsAtOnce)
{
    for (int i = 0; i < 20; ++i)
        EXPECT_FALSE(follow({{100, 0, 0}}, 0));
    EXPECT_EQ(at(), core::vector3df(0, 0, 0));
    EXPECT_TRUE(follow({}, 75));
}

TEST_F(SpiritTest, AShorterPathGivenMidwayEndsAtOnceAndStartsAfresh)
{
    const std::vector<core::vector3df> longer = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    for (int i = 0; i < 3; ++i)
        follow(longer, 75);
    ASSERT_EQ(spirit->getPathIndex(), 3u);
    EXPECT_TRUE(follow({{50, 0, 0}}, 75));
    EXPECT_EQ(spirit->getPathIndex(), 0u);
}

TEST_F(SpiritTest, ItGoesStraightThroughWallsAndStopTimeDoesNotStopIt)
{
    stopTime(true);
    spirit->getNode()->setPosition(core::vector3df(0, 40, 0));
    // The room's wall stands at x 256: the spirit passes it.
    for (int i = 0; i < 60; ++i)
        follow({{400, 40, 0}}, 75);
    EXPECT_GT(at().X, 256);
    stopTime(false);
}

TEST_F(SpiritTest, ItsLightGreyDotShowsWhileActiveOnly)
{
    game->getInventory()->setActiveEquipment(EQP_RADAR);
    const std::size_t before = radar().size();
    tick(16);
    spirit->draw();
    ASSERT_EQ(radar().size(), before + 1);
    EXPECT_EQ(radar().back().color, video::SColor(0xFFC0C0C0));
    EXPECT_EQ(radar().back().size, 3u);
    spirit->setActive(false);
    tick(16);
    spirit->draw();
    EXPECT_EQ(radar().size(), before + 1);
    // Inactive, it can still be moved.
    EXPECT_FALSE(spirit->followPath({{100, 0, 0}}, 75));
    EXPECT_GT(at().X, 0);
}

TEST_F(SpiritTest, ABlastLeavesItWhole)
{
    scene->explosion_createExplosion(core::vector3df(0, 16, 0), 500, 256,
                                     video::SColor(0xFFFFFFFF), false);
    for (int i = 0; i < 20; ++i) {
        tick(16);
        spirit->draw();
    }
    EXPECT_EQ(spirit->getHp(), 100);
    EXPECT_FALSE(spirit->getKilled());
    // The analyzer's record is the object's own, filled by nothing.
    if (AnlzInfo* info = spirit->getAnalyzerInfo()) {
        EXPECT_EQ(info->name, L"null");
        EXPECT_EQ(info->count, 0);
    }
}

class SpiritReader : public testing_support::EntityReaderTest {};

TEST_F(SpiritReader, BuildsOneWithItsNameAndActivityAndNoRoutine)
{
    auto spirits = load<Spirit>(
        "{\n\"classname\" \"npc_spirit\"\n\"name\" \"spirit0\"\n\"origin\" \"10 20 30\"\n"
        "\"inactive\" \"1\"\n}\n");
    ASSERT_EQ(spirits.size(), 1u);
    EXPECT_STREQ(spirits[0]->getName(), "spirit0");
    EXPECT_FALSE(spirits[0]->getActive());
    EXPECT_EQ(spirits[0]->getNode()->getPosition(), core::vector3df(10, 30, 20));
    EXPECT_EQ(app->getGame()->getAIManager()->getRoutineCount(), 0);
}
