// The stalker frame by frame: its load (black, no collisions, one pain cry
// for all), its walk and run at the hero by the shared switch, its drain in
// contact, its cry when shot, its return whole to where it was put, its
// radar dot, and that neither stop-time nor walls stop it. (The cry goes at
// a scene change with the creatures' other shared sounds.)
#include "creatures/creature_fixture.h"

#include "core/csound.h"
#include "core/sceneshared.h"
#include "creatures/object_stalker.h"

#include "ai/aimanager.h"
#include "core/game.h"
#include "support/entity_reader.h"

#include <gtest/gtest.h>

#include <string>

using namespace irr;
using object::Stalker;

namespace {

// The contact test counts on this length: 31 frames make 496 ms, just short of the 500 ms limit,
// and 32 make 512.
const unsigned FRAME = 16;

} // namespace

// The stalker starts at x -200 and the hero stands at x 200 on the same axis, so an approach reads
// as a growing x and the distance between them is 200 - x.
class StalkerTest : public testing_support::CreatureTest {
protected:
    void SetUp() override
    {
        CreatureTest::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so the failure has to be
        // looked for here before anything it prepares is used.
        if (HasFatalFailure())
            return;
        // The switch is static and shared by all stalkers, and one test turns it on; setting it
        // back here makes each test begin at walking speed.
        Stalker::setFast(&app.zarvel(), false);
        stalker = make<Stalker>(core::vector3df(-200, 0, 0), "stalker");
        ASSERT_NE(stalker->getNode(), nullptr);
        placeHero(core::vector3df(200, 0, 0));
    }

    void draw(unsigned ms = FRAME)
    {
        tick(ms);
        stalker->draw();
    }

    f32 x() const { return stalker->getNode()->getPosition().X; }
    // Facing the hero: it walks towards him at its whole speed.
    void faceTheHero()
    {
        // The short draws give it time to turn, and putting it back after each keeps x at -200,
        // from which the callers measure.
        for (int i = 0; i < 60; ++i) {
            draw(1);
            stalker->getNode()->setPosition(core::vector3df(-200, 0, 0));
        }
    }
    CSound* pain() const { return game->getSceneShared().sound("Stalker pain"); }

    Stalker* stalker = nullptr;
};

TEST_F(StalkerTest, LoadsBlackThroughEverythingWithOnePainCryForAll)
{
    EXPECT_EQ(stalker->getHp(), 20);
    EXPECT_EQ(stalker->getStartPosition(), core::vector3df(-200, 0, 0));
    const video::SMaterial& m = stalker->getNode()->getMaterial(0);
    ASSERT_NE(m.getTexture(0), nullptr);
    EXPECT_NE(std::string(m.getTexture(0)->getName().getPath().c_str()).find("black.jpg"),
              std::string::npos);
    EXPECT_EQ(stalker->getPlayerCollisionAnimator(), nullptr);
    ASSERT_NE(pain(), nullptr);
    // Taken before the second stalker loads, so that a load which replaced the shared sound would
    // show as a different pointer.
    CSound* cry = pain();
    auto* other = make<Stalker>(core::vector3df(-200, 0, 100), "other");
    ASSERT_NE(other->getNode(), nullptr);
    EXPECT_EQ(pain(), cry) << "the second stalker shares the first one's cry";
}

TEST_F(StalkerTest, ItWalksAt30OrRunsAt100WhenTheStalkersAreFast)
{
    faceTheHero();
    draw(1000);
    EXPECT_NEAR(x(), -170, 0.5f);
    EXPECT_EQ(stalker->getNode()->getStartFrame(), 1);
    Stalker::setFast(&app.zarvel(), true);
    // Measured afresh, since the walk has already brought it to about -170; the next second must
    // add 100 instead of 30.
    const f32 before = x();
    draw(1000);
    EXPECT_NEAR(x() - before, 100, 0.5f);
    EXPECT_EQ(stalker->getNode()->getStartFrame(), 10);
    EXPECT_EQ(stalker->getNode()->getEndFrame(), 28);
}

TEST_F(StalkerTest, InContactItDrainsTwoEachTimeMoreThan500msAddUpAt64ItIsNotInContact)
{
    stalker->getNode()->setPosition(core::vector3df(136, 0, 0)); // 64 away
    const int hp = heroHp();
    // It is put back before every draw because a 16 ms walking step of 0.48 units would bring it
    // nearer than 64. The 40 frames last 640 ms, so a drain would have shown if this distance
    // counted as contact.
    for (int i = 0; i < 40; ++i) {
        stalker->getNode()->setPosition(core::vector3df(136, 0, 0));
        draw();
    }
    EXPECT_EQ(heroHp(), hp);
    EXPECT_EQ(stalker->getNode()->getStartFrame(), 1);

    // 16 ms frames pass 500 ms at the 32nd.
    for (int i = 0; i < 31; ++i) {
        stalker->getNode()->setPosition(core::vector3df(170, 0, 0));
        draw();
    }
    EXPECT_EQ(heroHp(), hp);
    EXPECT_EQ(stalker->getNode()->getStartFrame(), 31);
    // At 30 units from the hero, this 32nd draw brings the sum to 512 ms and the first drain falls
    // due.
    stalker->getNode()->setPosition(core::vector3df(170, 0, 0));
    draw();
    EXPECT_EQ(heroHp(), hp - 2);
}

TEST_F(StalkerTest, ShotItCriesAndBroughtDownItStandsAgainWholeWhereItWasPut)
{
    stalker->setStatus(OS_WOUNDED);
    draw();
    EXPECT_EQ(stalker->getStatus(), OS_MOVE_FORWARD);
    // AL_INITIAL is the state of a source that has never played, so the check holds whether the
    // cry is still sounding or has already ended.
    EXPECT_NE(pain()->getState(), AL_INITIAL) << "the cry started";

    // It must first walk away from -200, or the return to its starting place would prove nothing.
    draw(1000);
    ASSERT_NE(x(), -200.0f);
    const int points = score();
    stalker->setHp(0);
    // With no time passing it cannot walk on in the same frame, so x can be compared with exactly
    // -200.
    draw(0);
    EXPECT_EQ(stalker->getHp(), 20);
    EXPECT_FLOAT_EQ(x(), -200);
    EXPECT_FALSE(stalker->getKilled());
    EXPECT_EQ(score(), points);
}

TEST_F(StalkerTest, NeitherStopTimeNorTheLevelStopsIt)
{
    faceTheHero();
    stopTime(true);
    draw(1000);
    EXPECT_NEAR(x(), -170, 0.5f);
    stopTime(false);
    // Where the hero stands 8 units or more above it, it never arrives.
    placeHero(core::vector3df(-170, 40, 0));
    // The hero is now straight above it, so only the height of 40 keeps them apart; its Y staying
    // 0 shows that it does not climb to him.
    for (int i = 0; i < 50; ++i)
        draw();
    EXPECT_EQ(stalker->getStatus(), OS_MOVE_FORWARD);
    EXPECT_FLOAT_EQ(stalker->getNode()->getPosition().Y, 0);
}

TEST_F(StalkerTest, TheRadarShowsItGreyWhileActive)
{
    game->getInventory()->setActiveEquipment(EQP_RADAR);
    const std::size_t before = radar().size();
    draw();
    // Entries stay in the list from frame to frame, so dots are counted by growth: one more after
    // an active draw, none after an inactive one.
    ASSERT_EQ(radar().size(), before + 1);
    EXPECT_EQ(radar().back().color, video::SColor(0xFFC0C0C0));
    EXPECT_EQ(radar().back().size, 3u);
    stalker->setActive(false);
    const f32 at = x();
    // Walking for 500 ms would carry it up to 15 units, enough to show if it still moved.
    draw(500);
    EXPECT_EQ(radar().size(), before + 1);
    EXPECT_FLOAT_EQ(x(), at) << "inactive, it does not move";
}

class StalkerReader : public testing_support::EntityReaderTest {};

TEST_F(StalkerReader, AStalkerHasNoRoutineAndIsRegisteredOnlyWhenItMustNotComeBack)
{
    // The two differ in both flags: the first is active and may come back, the second is inactive
    // and must not, so each check below has its opposite case.
    auto found = load<Stalker>(
        "{\n\"classname\" \"npc_stalker\"\n\"name\" \"stalker0\"\n\"origin\" \"0 0 8\"\n}\n"
        "{\n\"classname\" \"npc_stalker\"\n\"name\" \"stalker1\"\n\"origin\" \"64 0 8\"\n"
        "\"norespawn\" \"1\"\n\"inactive\" \"1\"\n}\n");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_TRUE(found[0]->getActive());
    EXPECT_FALSE(found[1]->getActive());
    Game* game = app->getGame();
    EXPECT_EQ(game->getAIManager()->getRoutineCount(), 0);
    auto registered = [game](const char* name) {
        for (const RegEntry& e : *game->getProgressManager()->getRegVector())
            if (e.name == name)
                return true;
        return false;
    };
    EXPECT_FALSE(registered("stalker0"));
    EXPECT_TRUE(registered("stalker1"));
}
