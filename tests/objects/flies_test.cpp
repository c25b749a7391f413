// The swarm of flies: ten flies circling centres of their own around the
// body, the buzz that follows the first one, the centres that scatter from
// a close hero, and the stop-time freeze.
#include "objects/object_flies.h"

#include "objects/blast_fixture.h"

#include <cmath>
#include <vector>

using namespace irr;
using testing_support::BlastTest;
using testing_support::expectNear;

namespace {
struct Tag;
}

template <>
struct object::FliesTestAccess<Tag> {
    static std::vector<scene::ISceneNode*>& centres(Flies& f) { return f._fly; }
    static const CSound* buzz(const Flies& f) { return f._fSound.get(); }
};
using Access = object::FliesTestAccess<Tag>;

class FliesTest : public BlastTest {
protected:
    void SetUp() override
    {
        BlastTest::SetUp();
        flies = adopt(new object::Flies(&app.zarvel()));
        flies->load(body);
    }

    std::vector<scene::ISceneNode*>& centres() { return Access::centres(*flies); }

    core::vector3df buzzPosition()
    {
        ALfloat x = 0, y = 0, z = 0;
        alGetSource3f(Access::buzz(*flies)->getSource(), AL_POSITION, &x, &y, &z);
        return core::vector3df(x, y, -z);
    }

    void frame(unsigned ms)
    {
        tick(ms);
        flies->draw();
    }

    const core::vector3df body = core::vector3df(0, 32, 0);
    object::Flies* flies = nullptr;
};

TEST_F(FliesTest, TenFliesCircleCentresScatteredAroundTheBody)
{
    ASSERT_EQ(centres().size(), 10u);
    for (scene::ISceneNode* centre : centres()) {
        const core::vector3df offset = centre->getPosition() - body;
        for (float c : {offset.X, offset.Y, offset.Z}) {
            EXPECT_LE(std::fabs(c), 16.0f);
            EXPECT_FLOAT_EQ(c, std::round(c)) << "whole-number scatter";
        }
        ASSERT_EQ(centre->getChildren().size(), 1u);
        scene::ISceneNode* fly = *centre->getChildren().begin();
        EXPECT_EQ(fly->getType(), scene::ESNT_BILLBOARD);
        expectNear(fly->getPosition(), core::vector3df(16, 0, 0));
    }
}

TEST_F(FliesTest, CentresFleeAHeroCloserThan96AndTheOthersKeepCircling)
{
    // Two centres lined up on the hero's axis, one just inside his reach
    // and one just at it; the rest far off.
    placeHero(core::vector3df(0, 0, 0));
    for (std::size_t i = 0; i < centres().size(); ++i)
        centres()[i]->setPosition(core::vector3df(200, 100, static_cast<float>(i) * 10));
    centres()[0]->setPosition(core::vector3df(95, 0, 0));
    centres()[1]->setPosition(core::vector3df(-96, 0, 0));
    std::vector<core::vector3df> turned;
    for (scene::ISceneNode* c : centres())
        turned.push_back(c->getRotation());

    frame(50);
    // 200 units a second for 50 ms, straight away from the hero.
    expectNear(centres()[0]->getPosition(), core::vector3df(105, 0, 0));
    expectNear(centres()[0]->getRotation(), turned[0]);
    for (std::size_t i = 1; i < centres().size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(centres()[i]->getPosition().X, i == 1 ? -96.0f : 200.0f) << "not scared";
    }
    // A centre turns by up to 500 degrees a second on each axis.
    const core::vector3df spun = centres()[1]->getRotation() - turned[1];
    for (float a : {spun.X, spun.Y, spun.Z})
        EXPECT_LE(std::fabs(a), 25.0f + 1e-3f);

    // A centre that fled does not gather again.
    placeHero(core::vector3df(-200, 0, -200));
    frame(50);
    expectNear(centres()[0]->getPosition(), core::vector3df(105, 0, 0));
}

TEST_F(FliesTest, TheBuzzLoopsAtTheFirstCentreAndFollowsItsFlight)
{
    frame(16);
    EXPECT_TRUE(playing(Access::buzz(*flies)));
    expectNear(buzzPosition(), centres()[0]->getPosition());

    placeHero(centres()[0]->getPosition() + core::vector3df(-10, 0, 0));
    frame(16);
    frame(16);
    // The buzz was placed before the second move of this frame.
    expectNear(buzzPosition(), centres()[0]->getPosition() - core::vector3df(3.2f, 0, 0));
}

TEST_F(FliesTest, StopTimeHangsThemStillAndSilencesTheBuzzUntilItEnds)
{
    frame(16);
    ASSERT_TRUE(playing(Access::buzz(*flies)));
    std::vector<core::vector3df> held;
    for (scene::ISceneNode* c : centres())
        held.push_back(c->getRotation());

    stopTime(true);
    frame(16);
    EXPECT_FALSE(playing(Access::buzz(*flies)));
    for (int i = 0; i < 20; ++i)
        frame(16);
    for (std::size_t i = 0; i < centres().size(); ++i)
        expectNear(centres()[i]->getRotation(), held[i]);

    stopTime(false);
    frame(16);
    EXPECT_TRUE(playing(Access::buzz(*flies)));
}
