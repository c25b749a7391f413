// The nifoui frame by frame: the rings it keeps round the hero (it flees
// within 96, watches to 128, follows from above 128 to below 512, wanders
// at exactly 128 and from 512 on), its wandering, its death without
// points, its name in both languages.
#include "creatures/creature_fixture.h"

#include "core/gameconfig.h"
#include "creatures/object_nifoui.h"

#include <gtest/gtest.h>

using namespace irr;
using object::Nifoui;

namespace {

const unsigned FRAME = 16;

} // namespace

class NifouiTest : public testing_support::CreatureTest {
protected:
    void SetUp() override
    {
        CreatureTest::SetUp();
        if (HasFatalFailure())
            return;
        animal = make<Nifoui>(core::vector3df(0, 0, 0), "nifoui");
        ASSERT_NE(animal->getNode(), nullptr);
        // Its collision with the level set aside: the distances stay exact.
        animal->removeSceneCollision();
    }

    void draw(unsigned ms = FRAME)
    {
        tick(ms);
        animal->draw();
    }

    // The hero `d` units north of it.
    void heroAt(float d) { placeHero(animal->getNode()->getPosition() + core::vector3df(0, 0, d)); }

    Nifoui* animal = nullptr;
};

TEST_F(NifouiTest, ItKeepsTheHeroInItsRings)
{
    struct Case {
        float d;
        const char* what;
        // Moved towards (+1) or away from (-1) him, or not (0); its frames.
        int moved;
        int first, last;
        bool resetsTimer;
    } cases[] = {
        {50, "flees", -1, 10, 28, true},
        {95.9f, "flees at the ring's edge", -1, 10, 28, true},
        {96, "watches from 96", 0, 3, 3, false},
        {127.9f, "watches", 0, 3, 3, false},
        {128.1f, "follows past 128", 1, 10, 28, true},
        {511.9f, "follows to 512", 1, 10, 28, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        heroAt(c.d);
        // A wander timer running, which only fleeing and following reset.
        seedWhere([] { return random(0, 2) == 1; });
        heroAt(1000);
        draw();
        ASSERT_GT(animal->getWanderTime(), 0);
        // Facing the way it will go: its turning is one step a frame.
        animal->getNode()->setPosition(core::vector3df(0, 0, 0));
        animal->getNode()->setRotation(core::vector3df(0, c.moved < 0 ? 180.0f : 0.0f, 0));
        heroAt(c.d);
        const float timer = animal->getWanderTime();
        draw(100);
        const f32 z = animal->getNode()->getPosition().Z;
        if (c.moved > 0)
            EXPECT_GT(z, 0.5f);
        else if (c.moved < 0)
            EXPECT_LT(z, -0.5f);
        else
            EXPECT_EQ(animal->getNode()->getPosition(), core::vector3df(0, 0, 0));
        EXPECT_EQ(animal->getNode()->getStartFrame(), c.first);
        EXPECT_EQ(animal->getNode()->getEndFrame(), c.last);
        EXPECT_EQ(animal->getWanderTime() == 0, c.resetsTimer);
        if (!c.resetsTimer)
            EXPECT_FLOAT_EQ(animal->getWanderTime(), timer) << "watching keeps the timer";
    }
}

TEST_F(NifouiTest, AtExactly128OrFrom512OnItWandersAsIfHeWereNotThere)
{
    for (float d : {128.0f, 512.0f, 900.0f}) {
        SCOPED_TRACE(d);
        animal->getNode()->setPosition(core::vector3df(0, 0, 0));
        heroAt(d);
        // A fresh choice: to stand, frame 1, for 1000 to 4000 ms.
        while (animal->getWanderTime() > 0)
            draw(1000);
        seedWhere([] { return random(0, 2) == 0; });
        draw();
        EXPECT_EQ(animal->getHeading(), object::NIFOUI_STANDING);
        EXPECT_EQ(animal->getNode()->getStartFrame(), 1);
        EXPECT_GE(animal->getWanderTime(), 1000);
        EXPECT_LE(animal->getWanderTime(), 4000);
        EXPECT_EQ(animal->getNode()->getPosition(), core::vector3df(0, 0, 0));
    }
    // Then a walk on a heading of its own at 45 units a second.
    while (animal->getWanderTime() > 0)
        draw(1000);
    seedWhere([] { return random(0, 2) == 2 && random(1000, 4000) >= 0 && random(0, 359) == 90; });
    animal->getNode()->setRotation(core::vector3df(0, 90, 0));
    draw(100);
    EXPECT_EQ(animal->getHeading(), 90);
    EXPECT_NEAR(animal->getNode()->getPosition().X, 4.5f, 0.01f);
    EXPECT_EQ(animal->getNode()->getStartFrame(), 10);
}

TEST_F(NifouiTest, ShotItLosesTheHerosCollisionPlaysItsDeathAndIsKilledAtFrame46)
{
    animal->addSceneCollision();
    const int before = score();
    animal->setHp(0);
    draw();
    EXPECT_EQ(animal->getStatus(), OS_KILLED);
    EXPECT_EQ(animal->getPlayerCollisionAnimator(), nullptr);
    EXPECT_EQ(animal->getNode()->getStartFrame(), 30);
    EXPECT_FALSE(animal->getKilled());
    // Stop-time holds the death frames.
    showFrame(animal, 40);
    stopTime(true);
    draw(500);
    EXPECT_FALSE(animal->getKilled());
    stopTime(false);
    // The frames run again from where they stood.
    draw();
    showFrame(animal, 46);
    draw();
    EXPECT_TRUE(animal->getKilled());
    EXPECT_EQ(score(), before) << "no points";
    EXPECT_FALSE(animal->getNode()->getAnimators().empty()) << "it lies on the ground";
    const RadarEntry corpse = blipOf([&] { draw(); });
    EXPECT_EQ(corpse.color, video::SColor(0xFFC0C0C0));
    EXPECT_EQ(corpse.size, 2u);
}

TEST_F(NifouiTest, TheAnalyzerShowsNifouiInFrenchTooAndNeverHostile)
{
    for (int language : {LN_ENGLISH, LN_FRENCH}) {
        app->getConfig()->language = language;
        AnlzInfo* info = animal->getAnalyzerInfo();
        EXPECT_EQ(info->name, L"Nifoui");
        EXPECT_FALSE(info->hostile);
        EXPECT_EQ(info->count, 2);
    }
    EXPECT_EQ(blipOf([&] { draw(); }).color, video::SColor(0xFF806040));
}
