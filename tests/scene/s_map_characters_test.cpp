// The character readers: guards and civilians with their routines, and the
// spawners with their pools.
#include "support/entity_reader.h"

#include "ai/aimanager.h"
#include "ai/object_human.h"
#include "core/progressmanager.h"
#include "objects/object_spawner.h"
#include "player/player.h"
#include "player/weapon.h"

#include <gtest/gtest.h>

#include <string>

using namespace irr;
using testing_support::EntityReaderTest;

namespace {

// Wraps the keys in a complete guard entity. No origin is included, so each test has to give its
// own.
std::string human(const std::string& keys)
{
    return "{\n\"classname\" \"npc_human\"\n" + keys + "}\n";
}

// Name and origin are fixed here; the name matters because the guards of the pool are named after
// it.
std::string spawner(const std::string& keys)
{
    return "{\n\"classname\" \"npc_spawner\"\n\"name\" \"sq\"\n\"origin\" \"0 0 8\"\n" + keys +
           "}\n";
}

} // namespace

// Each load() in these tests reads a map with the given entities and returns the objects of the
// requested type.
class HumanReader : public EntityReaderTest {
protected:
    AIManager* ai() { return app->getGame()->getAIManager(); }
};

// Pins the defaults for keys that are left out. The generated name begins with "base", and the
// rotation of 90 is what a heading of 0 becomes in engine axes.
TEST_F(HumanReader, AnEntityWithOnlyAnOriginIsANeutralUnarmedStanderOfTheDefaultModel)
{
    auto humans = load<object::Human>(human("\"origin\" \"0 0 8\"\n"));
    ASSERT_EQ(humans.size(), 1u);
    object::Human* h = humans[0];
    EXPECT_EQ(std::string(h->getName()).rfind("base", 0), 0u);
    EXPECT_EQ(h->getModel(), "template_new");
    EXPECT_EQ(h->getWeapon(), nullptr);
    EXPECT_EQ(h->getWeaponNode(), nullptr);
    EXPECT_TRUE(h->getActive());
    ASSERT_NE(h->getNode(), nullptr);
    EXPECT_EQ(h->getNode()->getRotation().Y, 90);
    EXPECT_EQ(h->getType(), OT_HUMAN);
    ASSERT_EQ(ai()->getRoutineCount(), 1);
    const Routine r = ai()->getRoutine(0);
    EXPECT_EQ(r.type, RT_STAND);
    EXPECT_EQ(r.behavior, BH_NEUTRAL);
    EXPECT_EQ(r.junction, 0);
}

// Lines apply in order and the last behavior wins: "none" after "hostile" leaves no routine, while
// the reverse gives a hostile one. Words must match with their case, so "Followpath" falls back to
// standing. A dead human gets no routine either.
TEST_F(HumanReader, BehaviorAndRoutineWordsFollowTheirTables)
{
    struct Case {
        const char* keys;
        int routines;
        int behavior;
        int type;
    } cases[] = {
        {"\"behavior\" \"hostile\"\n\"behavior\" \"none\"\n", 0, 0, 0},
        {"\"behavior\" \"none\"\n\"behavior\" \"hostile\"\n", 1, BH_HOSTILE, RT_STAND},
        {"\"aitype\" \"camp_lying_down\"\n", 1, BH_NEUTRAL, RT_CAMP},
        {"\"aitype\" \"Followpath\"\n", 1, BH_NEUTRAL, RT_STAND},
        {"\"aitype\" \"followpath\"\n\"behavior\" \"suspicious\"\n", 1, BH_SUSPICIOUS,
         RT_FOLLOWPATH},
        {"\"behavior\" \"dead\"\n", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        load<object::Human>(human(std::string("\"origin\" \"0 0 8\"\n") + c.keys));
        // The count is that of this load alone, so routines of the case before must not remain.
        ASSERT_EQ(ai()->getRoutineCount(), c.routines);
        // Without a routine there is no entry 0 to ask for.
        if (c.routines) {
            EXPECT_EQ(ai()->getRoutine(0).behavior, c.behavior);
            EXPECT_EQ(ai()->getRoutine(0).type, c.type);
        }
    }
}

// Death is set while the entity is read: the health and status are final and no collision animator
// is attached. The register entry is still made, as for a living human.
TEST_F(HumanReader, ADeadHumanLiesWithoutCollisionsAndIsStillRegistered)
{
    auto humans = load<object::Human>(
        human("\"origin\" \"0 0 8\"\n\"name\" \"corpse\"\n\"behavior\" \"dead\"\n"));
    ASSERT_EQ(humans.size(), 1u);
    EXPECT_EQ(humans[0]->getHp(), NPC_HP_INSTANT_KILL);
    EXPECT_EQ(humans[0]->getStatus(), OS_KILLED);
    EXPECT_EQ(humans[0]->getPlayerCollisionAnimator(), nullptr);
    EXPECT_TRUE(app->getGame()->getProgressManager()->getIfInReg("corpse", false));
}

// Only a missing weapon key leaves a human unarmed; a word that names no weapon still gives the
// W_LOCK91. With norespawn set the name is kept out of the register, while the second human,
// without that key, is entered.
TEST_F(HumanReader, AngleWeaponAndRespawnKeys)
{
    auto humans = load<object::Human>(
        human("\"origin\" \"0 0 8\"\n\"name\" \"a\"\n\"angle\" \"0\"\n\"weapon\" \"nothing\"\n"
              "\"norespawn\" \"1\"\n") +
        human("\"origin\" \"64 0 8\"\n\"name\" \"b\"\n\"angle\" \"90\"\n"));
    ASSERT_EQ(humans.size(), 2u);
    EXPECT_EQ(humans[0]->getNode()->getRotation().Y, 90);
    ASSERT_NE(humans[0]->getWeapon(), nullptr);
    EXPECT_EQ(humans[0]->getWeapon()->getWeapon(), W_LOCK91);
    EXPECT_FALSE(app->getGame()->getProgressManager()->getIfInReg("a", false));
    // The first human's 90 is also the default, so this second heading is what shows that the key
    // is really read.
    EXPECT_EQ(humans[1]->getNode()->getRotation().Y, 0);
    EXPECT_TRUE(app->getGame()->getProgressManager()->getIfInReg("b", false));
}

// The wraith yields no human, but its lines must be consumed up to its closing one, or the entity
// after it would be misread.
TEST_F(HumanReader, ACreatureWordIsReadPastAndTheNextEntityStillBuilds)
{
    auto humans = load<object::Human>(
        "{\n\"classname\" \"npc_wraith\"\n\"origin\" \"0 0 8\"\n}\n" +
        human("\"origin\" \"0 0 8\"\n\"name\" \"after\"\n"));
    ASSERT_EQ(humans.size(), 1u);
    EXPECT_STREQ(humans[0]->getName(), "after");
}

// The stop comes before the load, so not even the first of the two entities is built, and the log
// names the map that was left unread.
TEST_F(HumanReader, AStopAskedForEndsTheReadBeforeTheNextEntity)
{
    app->getDevice()->closeDevice(); // the player closed the window
    auto humans = load<object::Human>(human("\"origin\" \"0 0 8\"\n") +
                                      human("\"origin\" \"0 0 8\"\n"));
    EXPECT_TRUE(humans.empty());
    EXPECT_TRUE(testing_support::contains(
        testing_support::logLines(),
        "S_Map::loadFromFile() -> stop asked for, scripts/maps/test_box.map read no further"));
}

// The whole pool is built during the load, with names made of the spawner's name and a number from
// 0, so the third guard is sq2. Guards wait inactive and hidden, but each already has a hostile
// routine in the search state.
TEST_F(HumanReader, ASpawnerBuildsItsPoolParkedAndNamedAfterIt)
{
    auto spawners = load<object::Spawner>(
        spawner("\"max\" \"3\"\n\"activated_by\" \"alarm\"\n\"model\" \"soldier\"\n"));
    ASSERT_EQ(spawners.size(), 1u);
    object::Spawner* s = spawners[0];
    EXPECT_FALSE(s->getActive());
    EXPECT_EQ(s->getActivatedBy(), "alarm");
    ASSERT_EQ(s->getHumans().size(), 3u);
    EXPECT_STREQ(s->getHumans()[2]->getName(), "sq2");
    for (object::Human* h : s->getHumans()) {
        EXPECT_FALSE(h->getActive());
        EXPECT_FALSE(h->getNode()->isVisible());
        EXPECT_TRUE(h->getTexturePath().empty());
    }
    ASSERT_EQ(ai()->getRoutineCount(), 3);
    EXPECT_EQ(ai()->getRoutine(0).behavior, BH_HOSTILE);
    EXPECT_EQ(ai()->getRoutine(0).state, AS_SEARCH);
    // The pool comes before the spawner in the object list.
    std::vector<Object*>& list = *app->getGame()->getSceneHandler()->getScene()->getObject();
    EXPECT_EQ(list.back(), s);
}

// Without the activated_by key a spawner starts active. "Active" with a capital is not the known
// word, so the spawner sleeps and nothing matches to wake it. A max of 0 keeps guards out of the
// test.
TEST_F(HumanReader, ASpawnerWithoutAWordIsAwakeAndOneWithACapitalWordNeverWakes)
{
    auto spawners =
        load<object::Spawner>(spawner("\"max\" \"0\"\n") +
                              spawner("\"max\" \"0\"\n\"activated_by\" \"Active\"\n"));
    ASSERT_EQ(spawners.size(), 2u);
    EXPECT_TRUE(spawners[0]->getActive());
    EXPECT_FALSE(spawners[1]->getActive());
    // An alarm is raised and a frame is run, so that the spawner has both a reason and a chance to
    // wake.
    app->getGame()->getAIManager()->setAlarm(1000);
    spawners[1]->draw();
    EXPECT_FALSE(spawners[1]->getActive());
}

// Without a model the pool still gets its human, but one that has no node.
TEST_F(HumanReader, ASpawnerWithoutAModelNeverBringsInABodilessGuard)
{
    auto spawners = load<object::Spawner>(spawner("\"max\" \"1\"\n\"frequency\" \"0\"\n"));
    ASSERT_EQ(spawners.size(), 1u);
    ASSERT_EQ(spawners[0]->getHumans().size(), 1u);
    EXPECT_EQ(spawners[0]->getHumans()[0]->getNode(), nullptr);
    // The hero is moved far from the spawner and the frequency is 0, so neither his nearness nor a
    // wait explains why the guard stays out.
    app->getGame()->getPlayer()->getNode()->setPosition(core::vector3df(1000, 0, 1000));
    app.pass(20);
    spawners[0]->draw();
    EXPECT_FALSE(spawners[0]->getHumans()[0]->getActive());
    // The guard is passed over but counted, so the spawner moves on instead of stopping at him.
    EXPECT_EQ(spawners[0]->getIterator(), 1);
}
