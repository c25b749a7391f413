// The iargn frame by frame: its wander and idles by a seeded roll, its
// flight from a near hero, the catch (the hero's seizing frames, the fling
// at his frame 701, its death at 91 with blood on his screen), a shot
// death, the radar and the analyzer.
#include "creatures/creature_fixture.h"

#include "creatures/object_iargn.h"

#include "ai/aimanager.h"
#include "core/game.h"
#include "support/entity_reader.h"

#include <gtest/gtest.h>

#include <string>

using namespace irr;
using object::Iargn;

namespace {

// Milliseconds of a default draw.
const unsigned FRAME = 16;
// Never defined: it serves as a template argument, which an incomplete type can do, and gives this
// file a specialisation of its own.
struct IargnTag;

} // namespace

// The blood on the hero's screen, counted before any overlay shows it.
template <>
struct PlayerTestAccess<IargnTag> {
    // Returns the count itself rather than anything drawn on the screen, so a test can compare it
    // before and after a single draw.
    static int bloodCount(const Player& p) { return p._bloodCount; }
};
using Hero = PlayerTestAccess<IargnTag>;

// The hero starts about 283 units away (200 along X and Z), well beyond the 64 at which the iargn
// flees, so the tests that leave him there see its wander, its shot death and its blip
// undisturbed.
class IargnTest : public testing_support::CreatureTest {
protected:
    void SetUp() override
    {
        CreatureTest::SetUp();
        // The base SetUp may have failed fatally, which does not end this function by itself.
        if (HasFatalFailure())
            return;
        iargn = make<Iargn>(core::vector3df(0, 0, 0), "iargn");
        ASSERT_NE(iargn->getNode(), nullptr);
        placeHero(core::vector3df(200, 0, 200));
        // A catch needs this condition, so it is set here and the tests change it where they want
        // a refusal.
        player->setGState(STA_C_NORMAL);
    }

    // Passes the time first, then lets the iargn act on it. Movement depends on the milliseconds
    // given, so tests that measure a distance pass a longer step.
    void draw(unsigned ms = FRAME)
    {
        tick(ms);
        iargn->draw();
    }

    // Holds or releases the key that a catch requires, by setting the hero's state directly.
    void holdAction(bool on) { player->setState(STA_ACTION2, on, true); }

    Iargn* iargn = nullptr;
};

TEST_F(IargnTest, LoadsWithOneHitPointItsFurAndTheSizeOfASmallAnimal)
{
    EXPECT_EQ(iargn->getHp(), 1);
    EXPECT_EQ(iargn->getNode()->getScale(), core::vector3df(12, 12, 12));
    const video::SMaterial& m = iargn->getNode()->getMaterial(0);
    // Checked before the texture's name is read through this pointer.
    ASSERT_NE(m.getTexture(0), nullptr);
    EXPECT_NE(std::string(m.getTexture(0)->getName().getPath().c_str()).find("iargn.png"),
              std::string::npos);
}

TEST_F(IargnTest, ItWalksAHeadingForAWhileOrIdlesUntilItsFramesEnd)
{
    // A walk: a roll other than 0, then its time and heading.
    seedFor(0, 2, 1);
    // This draw makes the roll and sets the timer; the longer one below shows the walk.
    draw();
    EXPECT_LT(iargn->getDir(), object::IARGN_IDLE);
    EXPECT_GT(iargn->getWanderTimer(), 0.0f);
    const core::vector3df at = iargn->getNode()->getPosition();
    draw(500);
    EXPECT_NE(iargn->getNode()->getPosition(), at);
    // The walk starts at frame 50, and so does the flight from the hero.
    EXPECT_EQ(iargn->getNode()->getStartFrame(), 50);

    // An idle: roll 0 holds it in place for 10000 ms at most, ending with
    // its frames.
    while (iargn->getWanderTimer() > 0)
        draw(500);
    // Seeded after the loop has run the timer down, because a seed set earlier could be used up by
    // the draws in it.
    seedFor(0, 2, 0);
    draw();
    ASSERT_EQ(iargn->getDir(), object::IARGN_IDLE);
    EXPECT_FLOAT_EQ(iargn->getWanderTimer(), 10000);
    // Read from the node, so the test holds whichever idle was picked.
    const int last = static_cast<int>(iargn->getNode()->getEndFrame());
    const core::vector3df still = iargn->getNode()->getPosition();
    draw();
    EXPECT_EQ(iargn->getNode()->getPosition(), still);
    // The timer still has most of its 10000 ms left here, so it is the last frame that ends the
    // idle.
    showFrame(iargn, last);
    draw();
    EXPECT_FLOAT_EQ(iargn->getWanderTimer(), 0) << "the idle ends with its frames";
}

TEST_F(IargnTest, ItRunsFromAHeroNearerThan64)
{
    // 40 units is inside the limit of 64. He stands on the positive X side, so fleeing shows as a
    // negative X.
    placeHero(core::vector3df(40, 0, 0));
    draw(100);
    EXPECT_LT(iargn->getNode()->getPosition().X, 0.0f) << "away from him";
    EXPECT_EQ(iargn->getNode()->getStartFrame(), 50);
    // The flight leaves no wander time running.
    EXPECT_FLOAT_EQ(iargn->getWanderTimer(), 0);
}

// Two refusals at a distance where a catch is otherwise possible: first the key is missing, then
// the key is held but the hero is aiming. The next test has the same 30 units with both conditions
// met.
TEST_F(IargnTest, NoCatchWithoutTheKeyOrOutOfTheNormalCondition)
{
    placeHero(core::vector3df(30, 0, 0));
    draw();
    EXPECT_NE(iargn->getStatus(), OS_ATTACKED_MELEE);
    holdAction(true);
    player->setGState(STA_C_AIMING);
    draw();
    EXPECT_NE(iargn->getStatus(), OS_ATTACKED_MELEE);
}

// The catch is led by two animations. The hero's frames decide when the iargn is let go: held at
// 700, flung at 701. From then on its own frames, from 80, decide when it dies, at 91. The hero
// stays in STA_C_PAUSE until that death gives him back STA_C_NORMAL.
TEST_F(IargnTest, CaughtItIsHeldThenFlungAtTheHerosFrame701AndDiesAt91)
{
    placeHero(core::vector3df(30, 0, 0));
    holdAction(true);
    draw();
    ASSERT_EQ(iargn->getStatus(), OS_ATTACKED_MELEE);
    EXPECT_EQ(player->getGState(), STA_C_PAUSE);
    EXPECT_EQ(player->getNode()->getStartFrame(), 692);
    EXPECT_EQ(iargn->getPlayerCollisionAnimator(), nullptr);
    // Released at once, which shows that the catch runs on without the key.
    holdAction(false);

    // Held while the hero's frame is below 701.
    player->getNode()->setCurrentFrame(700);
    // Kept for two checks: the iargn stays here while held, and its flight is measured from here.
    const core::vector3df held = iargn->getNode()->getPosition();
    draw();
    EXPECT_EQ(iargn->getNode()->getPosition(), held);
    EXPECT_EQ(iargn->getNode()->getStartFrame(), 1);

    // Flung: away from the hero at 500 units a second, bleeding.
    player->getNode()->setCurrentFrame(701);
    draw(100);
    EXPECT_EQ(iargn->getNode()->getStartFrame(), 80);
    // 500 units a second for 100 ms is 50 units, with 1 unit of tolerance.
    EXPECT_NEAR(iargn->getNode()->getPosition().getDistanceFrom(held), 50.0f, 1.0f);
    // An emitter is present while it bleeds in flight and is gone again once it has died.
    EXPECT_NE(iargn->getBloodEffect()->getEmitter(), nullptr);

    // Its blood reaches the hero's screen only with its death, and once.
    const int blood = Hero::bloodCount(*player);
    draw();
    EXPECT_EQ(Hero::bloodCount(*player), blood) << "still flying";
    showFrame(iargn, 91);
    // The draw at frame 91 does everything at once: the death, the hero's release, the end of the
    // bleeding and the 2 added to his blood count.
    draw();
    EXPECT_TRUE(iargn->getKilled());
    EXPECT_EQ(player->getGState(), STA_C_NORMAL);
    EXPECT_EQ(iargn->getBloodEffect()->getEmitter(), nullptr);
    EXPECT_EQ(Hero::bloodCount(*player), blood + 2);
    draw();
    draw();
    EXPECT_EQ(Hero::bloodCount(*player), blood + 2) << "a dead iargn bleeds no more on him";
}

// The same catch adds 2 in his usual outfit; in the prisoner's rags it adds 3 x 2 = 6.
TEST_F(IargnTest, CaughtInThePrisonersRagsItsBloodCountsThreeTimes)
{
    game->getInventory()->setOutfit(OF_PRISONER);
    placeHero(core::vector3df(30, 0, 0));
    holdAction(true);
    draw();
    ASSERT_EQ(iargn->getStatus(), OS_ATTACKED_MELEE);
    holdAction(false);
    const int blood = Hero::bloodCount(*player);
    player->getNode()->setCurrentFrame(701);
    // Flings it. The next draw, at frame 91, brings the death and the blood.
    draw();
    showFrame(iargn, 91);
    draw();
    EXPECT_TRUE(iargn->getKilled());
    EXPECT_EQ(Hero::bloodCount(*player), blood + 6);
}

// A shot death plays frames 70 to 76, not the flung ones from 80 to 91, and leaves the hero's
// blood count as it was.
TEST_F(IargnTest, ShotItDiesWithItsOwnFrames)
{
    const int blood = Hero::bloodCount(*player);
    iargn->setHp(0);
    draw();
    EXPECT_EQ(iargn->getStatus(), OS_KILLED);
    EXPECT_EQ(iargn->getNode()->getStartFrame(), 70);
    showFrame(iargn, 76);
    draw();
    EXPECT_TRUE(iargn->getKilled());
    draw();
    EXPECT_EQ(Hero::bloodCount(*player), blood) << "no blood on the hero's screen";
}

TEST_F(IargnTest, TheRadarShowsItBrownAliveGreyDeadAndTheAnalyzerNamesIt)
{
    game->getInventory()->setActiveEquipment(EQP_RADAR);
    const std::size_t before = radar().size();
    draw();
    ASSERT_EQ(radar().size(), before + 1);
    EXPECT_EQ(radar().back().color, video::SColor(0xFF806040));
    EXPECT_EQ(radar().back().size, 3u);
    iargn->setHp(0);
    draw();
    showFrame(iargn, 76);
    draw();
    // Three draws lead to the grey blip: the first starts the death, the second finishes it at
    // frame 76, and the third shows the corpse.
    draw();
    EXPECT_EQ(radar().back().color, video::SColor(0xFFC0C0C0));
    EXPECT_EQ(radar().back().size, 2u);

    app->getConfig()->language = LN_FRENCH;
    // The node's absolute position is brought up to date first, since the analyzer's point is
    // compared with it, 8 units up.
    iargn->getNode()->updateAbsolutePosition();
    AnlzInfo* info = iargn->getAnalyzerInfo();
    EXPECT_EQ(info->name, L"Iarg'n");
    EXPECT_FALSE(info->hostile);
    EXPECT_EQ(info->count, 2);
    EXPECT_EQ(info->position, iargn->getNode()->getAbsolutePosition() + core::vector3df(0, 8, 0));
}

// Builds its creatures from map entity text instead of placing them by hand, so the class name in
// the text decides which kind comes out.
class IargnReader : public testing_support::EntityReaderTest {};

TEST_F(IargnReader, AParasiteIargnWearsItsOwnFurAndIsKeptOnTheBlackList)
{
    auto found = load<Iargn>(
        "{\n\"classname\" \"npc_iargn\"\n\"name\" \"iargn0\"\n\"origin\" \"0 0 8\"\n}\n"
        "{\n\"classname\" \"npc_iargn_p\"\n\"name\" \"iargnp0\"\n\"origin\" \"64 0 8\"\n}\n");
    // The checks below index both entries: the plain iargn first, the parasite second, as in the
    // text.
    ASSERT_EQ(found.size(), 2u);
    auto skin = [](Iargn* i) {
        return std::string(i->getNode()->getMaterial(0).getTexture(0)->getName().getPath().c_str());
    };
    EXPECT_NE(skin(found[0]).find("iargn.png"), std::string::npos);
    EXPECT_NE(skin(found[1]).find("iargn_p.png"), std::string::npos);
    Game* game = app->getGame();
    // Neither of the two kinds gets an AI routine.
    EXPECT_EQ(game->getAIManager()->getRoutineCount(), 0);
    // Searches a registry list by entity name; an empty list gives false.
    auto listed = [](const std::vector<RegEntry>* list, const char* name) {
        for (const RegEntry& e : *list)
            if (e.name == name)
                return true;
        return false;
    };
    // The plain iargn is on neither list, while the parasite is on the black list.
    EXPECT_FALSE(listed(game->getProgressManager()->getRegVector(), "iargn0"));
    EXPECT_FALSE(listed(game->getProgressManager()->getBlackListVector(), "iargn0"));
    EXPECT_TRUE(listed(game->getProgressManager()->getBlackListVector(), "iargnp0"));
}
