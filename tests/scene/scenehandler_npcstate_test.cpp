// The characters' memory between scenes: what a map remembers of its
// humans when the hero leaves it, and how it lays them out on his return.
#include "support/entity_reader.h"

#include "ai/aimanager.h"
#include "ai/object_human.h"
#include "core/progressmanager.h"
#include "core/zarvel.h"
#include "objects/object_flies.h"

#include <gtest/gtest.h>

#include <string>

using namespace irr;
using testing_support::EntityReaderTest;

namespace {

// The order matters: the tests address the first human as routine 0 and the second as routine 1.
const char* const GUARDS = "{\n\"classname\" \"npc_human\"\n\"name\" \"g\"\n\"origin\" \"0 0 4\"\n"
                           "\"model\" \"soldier\"\n\"weapon\" \"lock91\"\n\"behavior\" \"hostile\"\n}\n"
                           "{\n\"classname\" \"npc_human\"\n\"name\" \"c\"\n\"origin\" \"96 0 4\"\n"
                           "\"behavior\" \"neutral\"\n}\n";

} // namespace

class NPCMemory : public EntityReaderTest {
protected:
    SceneHandler* handler() { return app->getGame()->getSceneHandler(); }
    AIManager* ai() { return app->getGame()->getAIManager(); }

    // object() gives null on a quiet miss and the cast passes it on, so null covers both a missing
    // entity and one of another type. Loading replaces the entities, so a pointer from before
    // leaveAndReturn() must be fetched again.
    object::Human* human(const char* name)
    {
        return dynamic_cast<object::Human*>(handler()->getScene()->object(name, true));
    }

    // The hero leaves the room the way a scene change does, and comes back.
    void leaveAndReturn(float playedMs = 0)
    {
        // The state has to be saved while the old entities still exist, and restored after the
        // list has been loaded again. In between, time passes in steps of 1000, each followed by
        // handleNPCState(), which ages the records.
        app->getGame()->getProgressManager()->checkReg();
        handler()->saveNPCState();
        for (float t = 0; t < playedMs; t += 1000) {
            app.pass(1000);
            handler()->handleNPCState();
        }
        loadList(GUARDS);
        handler()->restoreNPCState(1);
        handler()->restoreNPCState(2);
    }

    int count(const std::string& what)
    {
        int n = 0;
        for (Object* o : *handler()->getScene()->getObject())
            if (what == "flies" && dynamic_cast<object::Flies*>(o))
                ++n;
        return n;
    }
};

TEST_F(NPCMemory, AKilledGuardLiesWhereHeFellWithAStainAndFliesOnlyAfterAWhile)
{
    // One killed guard at three ages: after 100 seconds there is only the body, after 200 the
    // flies as well, after 301 neither.
    struct Case {
        float played;
        bool body;
        int flies;
    } cases[] = {{100000, true, 0}, {200000, true, 1}, {301000, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.played);
        // Records and register are emptied so that a case does not start from the death in the one
        // before.
        handler()->clearNPCState();
        app->getGame()->getProgressManager()->clearReg();
        loadList(GUARDS);
        object::Human* g = human("g");
        ASSERT_NE(g, nullptr);
        // Away from the listed origin of 0 0 4, so finding X at 40 and the turn of 33 later proves
        // that they came from the record and not from the list.
        g->getNode()->setPosition(core::vector3df(40, 0, 24));
        g->getNode()->setRotation(core::vector3df(0, 33, 0));
        g->kill();
        leaveAndReturn(c.played);
        g = human("g");
        ASSERT_NE(g, nullptr);
        EXPECT_TRUE(g->getKilled());
        EXPECT_EQ(g->getNode()->isVisible(), c.body);
        if (c.body) {
            EXPECT_TRUE(g->getActive());
            EXPECT_EQ(g->getStatus(), OS_KILLED);
            EXPECT_EQ(g->getHp(), NPC_HP_INSTANT_KILL);
            EXPECT_NEAR(g->getNode()->getPosition().X, 40, 0.01);
            EXPECT_EQ(g->getNode()->getRotation().Y, 33);
            EXPECT_EQ(g->getPlayerCollisionAnimator(), nullptr);
            EXPECT_NE(app->getDevice()->getSceneManager()->getMeshCache()->getMeshByName(
                          "plane_pers"),
                      nullptr);
        }
        EXPECT_EQ(count("flies"), c.flies);
    }
}

TEST_F(NPCMemory, AStunnedGuardStaysDownAndAnAlertedOneComesBackSearching)
{
    loadList(GUARDS);
    human("g")->stun();
    leaveAndReturn();
    EXPECT_TRUE(human("g")->getStunned());
    EXPECT_EQ(human("g")->getStatus(), OS_KILLED);
    EXPECT_EQ(ai()->getRoutine(human("g")->getRoutineId()).state, AS_NORMAL);

    handler()->clearNPCState();
    loadList(GUARDS);
    ai()->getPointerToRoutine(0)->state = AS_ALERT;
    ai()->getPointerToRoutine(1)->state = AS_SCARED;
    leaveAndReturn();
    // An alert is not resumed as such but as a search, while the scared neutral comes back with a
    // changed behavior, BH_SCARED_ONVIEW.
    const Routine g = ai()->getRoutine(0);
    EXPECT_EQ(g.state, AS_SEARCH);
    EXPECT_EQ(g.behavior, BH_HOSTILE);
    EXPECT_EQ(ai()->getRoutine(1).behavior, BH_SCARED_ONVIEW);
    ASSERT_EQ(handler()->getNPCStates().size(), 2u);
    EXPECT_EQ(handler()->getNPCStates()[0].state, STR_SEARCH);
    EXPECT_EQ(handler()->getNPCStates()[1].state, STR_SCARED);
}

TEST_F(NPCMemory, ASecondLeaveKeepsTheRunningTimerAndTheRecordsAgeFromTheFront)
{
    loadList(GUARDS);
    human("g")->kill();
    leaveAndReturn(10000);
    const float left = handler()->getNPCStates().at(0).timer;
    EXPECT_NEAR(left, NPC_STATE_DEAD_TIME - 10000, 1);
    // The guard is saved a second time while lying dead. A fresh record would start at
    // NPC_STATE_DEAD_TIME again, 10000 more than what is left.
    leaveAndReturn();
    EXPECT_NEAR(handler()->getNPCStates().at(0).timer, left, 1);

    // While this is switched off, leaving saves nothing, so even a fresh kill gives no record.
    handler()->setNPCStateActive(false);
    handler()->clearNPCState();
    loadList(GUARDS);
    human("g")->kill();
    leaveAndReturn();
    EXPECT_TRUE(handler()->getNPCStates().empty());
}
