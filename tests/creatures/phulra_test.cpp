// The phulra frame by frame: its size sets its hit points and reaches; it
// bites a hero within 5 x size, bites farther within 7 x size and else
// spits a volley of eight from a pool of twenty by a chance of the frame;
// its hurt animations, its death for its points, and no radar dot.
#include "creatures/creature_fixture.h"

#include "creatures/object_phulra.h"
#include "objects/object_projectile.h"

#include <gtest/gtest.h>

using namespace irr;
using object::Phulra;

namespace {

const unsigned FRAME = 16;
// It stands on air 32 over the hero's feet: the distance to his chest is
// then the distance across.
const core::vector3df ROOT(0, 32, 0);

int inFlight(const Phulra* plant)
{
    int n = 0;
    for (const object::Projectile* p : plant->getProjectiles())
        n += p->getActive();
    return n;
}

} // namespace

class PhulraTest : public testing_support::CreatureTest {
protected:
    void SetUp() override
    {
        CreatureTest::SetUp();
        if (HasFatalFailure())
            return;
        plant = adopt(new Phulra(&app.zarvel()));
        plant->setName("phulra");
        plant->load(ROOT, 15);
        ASSERT_NE(plant->getNode(), nullptr);
        ai->addRoutine(plant, RT_PHULRA, 0);
    }

    void draw(unsigned ms = FRAME)
    {
        tick(ms);
        plant->draw();
    }

    // The hero `d` across from it, where its routine last saw him too.
    void heroAt(float d)
    {
        placeHero(core::vector3df(0, 0, d));
        ai->getPointerToRoutine(plant->getRoutineId())->lastPlayerPosition =
            core::vector3df(0, 0, d);
    }

    Phulra* plant = nullptr;
};

TEST_F(PhulraTest, ItsSizeGivesItsHitPointsAndItStaysRootedWhereItWasPut)
{
    EXPECT_EQ(plant->getMaxHp(), 75);
    EXPECT_EQ(plant->getHp(), 75);
    EXPECT_EQ(plant->getNode()->getScale(), core::vector3df(15, 15, 15));
    EXPECT_TRUE(plant->getNocturnalVision());
    EXPECT_EQ(plant->getProjectiles().size(), 20u);
    EXPECT_TRUE(plant->getNode()->getAnimators().empty()) << "no gravity, no level collision";
    heroAt(400);
    for (int i = 0; i < 20; ++i)
        draw(50);
    EXPECT_EQ(plant->getNode()->getPosition(), ROOT);
    EXPECT_EQ(blipOf([&] { draw(); }).size, 0u) << "no radar dot";
}

TEST_F(PhulraTest, TheHerosDistanceChoosesTheBiteTheLongBiteOrTheSpit)
{
    struct Case {
        float d;
        int attack;
        int first, last;
    } cases[] = {
        {74.9f, object::PA_BITE, 63, 74},
        {75, object::PA_LONG_BITE, 75, 86},
        {104.9f, object::PA_LONG_BITE, 75, 86},
        {105, object::PA_SPIT, 52, 61},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d);
        plant->setStatus(OS_STAND);
        draw();
        heroAt(c.d);
        plant->setStatus(OS_ATTACK);
        // The spit's chance at no frame time is one in one.
        tick(0);
        plant->draw();
        EXPECT_EQ(plant->getAttack(), c.attack);
        EXPECT_EQ(plant->getNode()->getStartFrame(), c.first);
        EXPECT_EQ(plant->getNode()->getEndFrame(), c.last);
    }
}

TEST_F(PhulraTest, ABiteLandsOnceWhereTheRoutineLastSawTheHeroAndEndsAtItsLastFrame)
{
    struct Case {
        const char* what;
        float d;
        // Where the routine last saw him, for the bite's hit.
        float seen;
        int landsFrom, lastFrame;
        int hpLost;
    } cases[] = {
        {"the bite", 50, 50, 72, 74, 10},
        {"the long bite", 90, 90, 81, 86, 10},
        {"the bite, but he stepped out of reach", 50, 200, 72, 74, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plant->setStatus(OS_STAND);
        draw();
        player->setHp(player->getMaxHp());
        heroAt(c.d);
        ai->getPointerToRoutine(plant->getRoutineId())->lastPlayerPosition =
            core::vector3df(0, 0, c.seen);
        plant->setStatus(OS_ATTACK);
        draw();
        const int hp = heroHp();
        showFrame(plant, c.landsFrom - 1);
        draw();
        EXPECT_EQ(heroHp(), hp);
        showFrame(plant, c.landsFrom);
        draw();
        draw();
        EXPECT_EQ(hp - heroHp(), c.hpLost);
        showFrame(plant, c.lastFrame);
        draw();
        EXPECT_EQ(plant->getAttack(), object::PA_NONE);
        EXPECT_EQ(hp - heroHp(), c.hpLost) << "once";
    }
}

TEST_F(PhulraTest, TheSpitSendsEightFromThePoolOfTwentyAsLongAsAnyAreFree)
{
    heroAt(300);
    struct Case {
        int before, after;
    } cases[] = {{0, 8}, {8, 16}, {16, 20}, {20, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        ASSERT_EQ(inFlight(plant), c.before);
        plant->setStatus(OS_ATTACK);
        tick(0);
        plant->draw();
        ASSERT_EQ(plant->getAttack(), object::PA_SPIT);
        showFrame(plant, 56);
        draw();
        EXPECT_EQ(inFlight(plant), c.before) << "the volley leaves at frame 57";
        showFrame(plant, 57);
        draw();
        EXPECT_EQ(inFlight(plant), c.after);
        EXPECT_EQ(plant->getAttack(), object::PA_NONE);
    }
    // From its mouth, 2.5 x size up and 2 x size ahead, each shot of a
    // volley scattered on its own: they part as they fly.
    object::Projectile* first = plant->getProjectiles()[0];
    object::Projectile* second = plant->getProjectiles()[1];
    EXPECT_EQ(first->getNode()->getPosition(), ROOT + core::vector3df(0, 37.5f, 30));
    EXPECT_EQ(second->getNode()->getPosition(), first->getNode()->getPosition());
    tick(10);
    first->draw();
    second->draw();
    EXPECT_NE(first->getNode()->getPosition(), second->getNode()->getPosition());
}

TEST_F(PhulraTest, AHitPlaysOneOfItsFourHurtAnimationsThenItStands)
{
    const int ends[4] = {106, 113, 120, 127};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        plant->setStatus(OS_ATTACK);
        plant->setStatus(OS_WOUNDED);
        seedFor(0, 3, k);
        draw();
        EXPECT_EQ(plant->getStatus(), OS_ANIMATE);
        EXPECT_FALSE(plant->getAi()) << "for the frame of the hit";
        EXPECT_EQ(plant->getNode()->getEndFrame(), ends[k]);
        EXPECT_EQ(plant->getAttack(), object::PA_NONE);
        draw();
        EXPECT_TRUE(plant->getAi());
        showFrame(plant, ends[k]);
        draw();
        EXPECT_EQ(plant->getStatus(), OS_STAND);
    }
}

TEST_F(PhulraTest, ItDiesForItsPointsAndItsCorpseKeepsItsPlace)
{
    const int before = score();
    plant->setHp(0);
    draw();
    EXPECT_TRUE(plant->getKilled());
    EXPECT_EQ(score(), before + object::PHULRA_POINTS);
    EXPECT_EQ(plant->getNode()->getStartFrame(), 88);
    EXPECT_EQ(plant->getNode()->getEndFrame(), 99);
    EXPECT_EQ(plant->getPlayerCollisionAnimator(), nullptr);
    for (int i = 0; i < 5; ++i)
        draw();
    EXPECT_EQ(score(), before + object::PHULRA_POINTS);
    EXPECT_EQ(plant->getNode()->getPosition(), ROOT);
    AnlzInfo* info = plant->getAnalyzerInfo();
    EXPECT_EQ(info->name, L"Phulra");
    EXPECT_TRUE(info->hostile);
}
