// The creatures' routines against a test creature: which status each sets,
// how it moves, when a neighbour blocks it; and the creature frame that
// runs before them (the last known position, the reaction pause, the
// dispatch by type).
#include "npc_fixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace irr;
using testing_support::NPCTest;
using testing_support::TestNPC;

namespace {

// What a routine sees this frame, and what it should make of it.
struct Case {
    const char* what;
    ROUTINE_TYPE type;
    // Goes straight into playerVisible: 0 is unseen, 1 and 2 are levels of sight. The routine runs
    // without the perception step, so nothing overwrites it.
    int visible;
    int audible;
    int distance;
    // Milliseconds since the hero was last noticed. Some rows sit on the two sides of a limit: the
    // phulra still attacks at 4999 and stands at 5000.
    float lastSeen;
    bool blocked;
    bool withPath;
    int statusBefore;
    // Where the hero was last known to be. It counts in the rows with the hero lost and no path
    // left, where NEAR makes the aracnea and the iargatrice stand.
    core::vector3df lastPosition;
    // Expected.
    int status;
    bool moved;
    // False in the rows where a neighbour stops the aracnea, the iargatrice, the soul or the
    // wraith; the phulra and the trai ignore blocking and return true.
    bool result;
};

// Far from the creature (just behind the first junction), and near it.
const core::vector3df FAR(0, 0, 400);
// The creature stands at z -50, so this is 110 units from it, against 450 for FAR.
const core::vector3df NEAR(0, 0, 60);

// The wraith rows show two distance limits: it starts an attack at 127, but one under way lasts at
// 192 and ends at 193. The gap keeps it from switching to and fro at the edge.
const Case CASES[] = {
    // type, seen, heard, distance, last seen, blocked, path, status, last position
    {"aracnea blocked", RT_ARACNEA, 2, 0, 100, 0, true, false, OS_RUN, FAR, OS_STAND, false, false},
    {"aracnea close", RT_ARACNEA, 2, 0, 127, 0, false, false, OS_STAND, FAR, OS_ATTACK, false, true},
    {"aracnea near", RT_ARACNEA, 1, 0, 191, 0, false, false, OS_STAND, FAR, OS_MOVE_FORWARD, true, true},
    {"aracnea far", RT_ARACNEA, 2, 0, 400, 0, false, false, OS_STAND, FAR, OS_MOVE_FORWARD, true, true},
    {"aracnea gives up", RT_ARACNEA, 0, 0, 400, 5000, false, true, OS_RUN, FAR, OS_STAND, false, true},
    {"aracnea follows its path", RT_ARACNEA, 0, 0, 400, 1000, false, true, OS_STAND, FAR, OS_MOVE_FORWARD, true, true},
    {"aracnea at the last place", RT_ARACNEA, 0, 0, 400, 1000, false, false, OS_RUN, NEAR, OS_STAND, false, true},

    {"iargatrice blocked", RT_IARGATRICE, 2, 0, 90, 0, true, false, OS_RUN, FAR, OS_STAND, false, false},
    {"iargatrice close", RT_IARGATRICE, 2, 0, 95, 0, false, false, OS_STAND, FAR, OS_ATTACK, false, true},
    {"iargatrice near runs", RT_IARGATRICE, 1, 0, 192, 0, false, false, OS_STAND, FAR, OS_RUN, true, true},
    {"iargatrice far runs its path", RT_IARGATRICE, 2, 0, 400, 0, false, false, OS_STAND, FAR, OS_RUN, true, true},
    {"iargatrice lost runs on", RT_IARGATRICE, 0, 0, 400, 4999, false, true, OS_STAND, FAR, OS_RUN, true, true},
    {"iargatrice lost at the place", RT_IARGATRICE, 0, 0, 400, 1000, false, false, OS_RUN, NEAR, OS_STAND, false, true},
    {"iargatrice lost walks", RT_IARGATRICE, 0, 0, 400, 5000, false, true, OS_STAND, FAR, OS_MOVE_FORWARD, true, true},
    {"iargatrice patrols", RT_IARGATRICE, 0, 0, 400, 10000, false, false, OS_STAND, FAR, OS_MOVE_FORWARD, true, true},

    {"phulra ignores blocking", RT_PHULRA, 0, 0, 400, 4999, true, false, OS_STAND, FAR, OS_ATTACK, false, true},
    {"phulra stops attacking", RT_PHULRA, 0, 0, 400, 5000, false, false, OS_ATTACK, FAR, OS_STAND, false, true},
    {"phulra leaves another status", RT_PHULRA, 0, 0, 400, 5000, false, false, OS_EAT, FAR, OS_EAT, false, true},

    {"soul blocked", RT_SOUL, 2, 0, 400, 0, true, false, OS_RUN, FAR, OS_STAND, false, false},
    {"soul attacks at any distance", RT_SOUL, 1, 0, 3000, 0, false, true, OS_STAND, FAR, OS_ATTACK, false, true},
    {"soul patrols", RT_SOUL, 0, 0, 400, 15000, false, false, OS_STAND, FAR, OS_MOVE_FORWARD, true, true},
    {"soul follows its path", RT_SOUL, 0, 0, 400, 1000, false, true, OS_STAND, FAR, OS_MOVE_FORWARD, true, true},

    {"trai ignores blocking", RT_TRAI, 0, 2, 400, 4999, true, false, OS_STAND, FAR, OS_ATTACK, false, true},
    {"trai stands", RT_TRAI, 0, 0, 400, 5000, false, false, OS_ATTACK, FAR, OS_STAND, false, true},

    {"wraith blocked", RT_WRAITH, 0, 0, 100, 0, true, false, OS_RUN, FAR, OS_STAND, false, false},
    {"wraith strikes unseen", RT_WRAITH, 0, 0, 127, 100000, false, true, OS_STAND, FAR, OS_ATTACK, false, true},
    {"wraith keeps attacking", RT_WRAITH, 0, 0, 192, 100000, false, false, OS_ATTACK, FAR, OS_ATTACK, false, true},
    {"wraith stops attacking", RT_WRAITH, 0, 0, 193, 0, false, false, OS_ATTACK, FAR, OS_STAND, false, true},
    {"wraith gives up", RT_WRAITH, 0, 0, 400, 15000, false, true, OS_RUN, FAR, OS_STAND, false, true},
    {"wraith follows its path", RT_WRAITH, 0, 0, 400, 1000, false, true, OS_STAND, FAR, OS_MOVE_FORWARD, true, true},
};

} // namespace

// Tests can fill a routine's senses by hand and call it through run(), which leaves perception and
// the pause out, or go through ai->draw() for the whole frame.
class CreatureRoutines : public NPCTest {
protected:
    void SetUp() override
    {
        NPCTest::SetUp();
        // A fatal assertion in the base SetUp() leaves that function but not this one, so without
        // this check the rest would work on a fixture that is not fully built.
        if (HasFatalFailure())
            return;
        // A line of junctions from the creature to the far side of the room.
        makePath({{{0, 0}, {1}}, {{0, 120}, {0, 2}}, {{0, 240}, {1, 3}}, {{0, 360}, {2}}});
        placeHero(core::vector3df(0, 0, 200));
    }

    // Routine i of `type` for a fresh test creature near the first junction,
    // facing the others.
    int addCreature(ROUTINE_TYPE type)
    {
        creature = makeNPC(core::vector3df(0, 0, -50), 0, false, false);
        // The frame time its moves take, as its draw would set it.
        creature->_dTime = 0.016f;
        ai->addRoutine(creature, type, 0);
        // New routines go at the end, so the last index is the new one. This needs a valid type: a
        // refused one adds no record.
        return ai->getRoutineCount() - 1;
    }

    // Calls the routine function that fits the stored type, without the senses, the wait or the
    // blocked test in front of it. The index must exist, because the record pointer is null for an
    // unknown one.
    bool run(int i)
    {
        switch (ai->getPointerToRoutine(i)->type) {
        case RT_ARACNEA: return ai->aracneaAI(i);
        case RT_IARGATRICE: return ai->iargatriceAI(i);
        case RT_PHULRA: return ai->phulraAI(i);
        case RT_SOUL: return ai->soulAI(i);
        case RT_TRAI: return ai->traiAI(i);
        case RT_WRAITH: return ai->wraithAI(i);
        default: return false;
        }
    }

    TestNPC* creature = nullptr;
};

TEST_F(CreatureRoutines, EachRoutineSetsItsStatusMovesAndStandsWhenBlockedByTheTable)
{
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.what);
        // Empties the registry, so the new routine gets index 0 and the creatures of earlier rows
        // are no longer registered beside it.
        ai->setScene(scene);
        const int i = addCreature(c.type);
        Routine* r = ai->getPointerToRoutine(i);
        r->playerVisible = c.visible;
        r->playerAudible = c.audible;
        r->distFrmPlayer = c.distance;
        r->lastSeenTimer = c.lastSeen;
        r->blocked = c.blocked;
        r->lastPlayerPosition = c.lastPosition;
        // The iargatrice has played its alert already in this chase.
        r->var[0] = 1;
        if (c.withPath)
            r->savedPath = {1, 2, 3};
        creature->setStatus(c.statusBefore);
        const core::vector3df before = creature->getNode()->getPosition();

        tick(16);
        EXPECT_EQ(run(i), c.result);
        EXPECT_EQ(creature->getStatus(), c.status);
        EXPECT_EQ(creature->getNode()->getPosition() != before, c.moved);
    }
}

// var[0] is the flag behind this: at 0 the alert plays and sets it to 1, and a patrol puts it back
// to 0.
TEST_F(CreatureRoutines, TheIargatricePlaysItsAlertOncePerChaseAndAgainAfterPatrolling)
{
    const int i = addCreature(RT_IARGATRICE);
    Routine* r = ai->getPointerToRoutine(i);
    r->playerVisible = 2;
    r->distFrmPlayer = 300;
    r->lastSeenTimer = 0;
    tick(16);
    // False here means that the alert took the frame: the creature stays in its animation and
    // gives chase on the next call.
    EXPECT_FALSE(ai->iargatriceAI(i));
    EXPECT_EQ(creature->getStatus(), OS_ANIMATE);
    EXPECT_EQ(creature->getNode()->getStartFrame(), 70);
    EXPECT_EQ(creature->getNode()->getEndFrame(), 103);
    EXPECT_EQ(r->var[0], 1);
    EXPECT_TRUE(ai->iargatriceAI(i));
    EXPECT_EQ(creature->getStatus(), OS_RUN);

    // Lost for 10 s: it patrols, and the next sight is a new chase.
    r->playerVisible = 0;
    // At 5000 it would still walk a path it has; at 10000 it falls back to the patrol, which is
    // what clears var[0].
    r->lastSeenTimer = 10000;
    EXPECT_TRUE(ai->iargatriceAI(i));
    EXPECT_EQ(r->var[0], 0);
    r->playerVisible = 1;
    EXPECT_FALSE(ai->iargatriceAI(i));
    EXPECT_EQ(creature->getStatus(), OS_ANIMATE);
}

TEST_F(CreatureRoutines, TheSoulAndTheWraithGiveUpAtTheLastKnownPlace)
{
    for (ROUTINE_TYPE type : {RT_SOUL, RT_WRAITH}) {
        SCOPED_TRACE(type);
        ai->setScene(scene);
        const int i = addCreature(type);
        Routine* r = ai->getPointerToRoutine(i);
        r->distFrmPlayer = 400;
        r->lastSeenTimer = 1000;
        // From the creature at (0, 0, -50) this is 60 across and 70 ahead, about 92 units away:
        // near enough to count as reached, and far enough to the side for a turn to show.
        r->lastPlayerPosition = core::vector3df(60, 0, 20);
        const f32 yaw = creature->getNode()->getRotation().Y;
        tick(16);
        EXPECT_TRUE(run(i));
        EXPECT_TRUE(r->savedPath.empty());
        if (type == RT_SOUL) {
            // 15000 is the value at which the soul patrols in the table, so the chase is over
            // without a further wait.
            EXPECT_FLOAT_EQ(r->lastSeenTimer, 15000) << "gives up at once";
        } else {
            // 13000 is 2000 short of the 15000 at which the wraith gives up in the table, which
            // leaves it two seconds more.
            EXPECT_FLOAT_EQ(r->lastSeenTimer, 13000) << "gives up 2000 ms later";
            EXPECT_NE(creature->getNode()->getRotation().Y, yaw) << "turns to the place";
        }
    }
}

TEST_F(CreatureRoutines, HearingTheHeroSendsTheSoulAndTheWraithAfterHim)
{
    for (ROUTINE_TYPE type : {RT_SOUL, RT_WRAITH}) {
        SCOPED_TRACE(type);
        ai->setScene(scene);
        const int i = addCreature(type);
        Routine* r = ai->getPointerToRoutine(i);
        r->distFrmPlayer = 400;
        r->lastSeenTimer = 1000;
        r->playerAudible = 2;
        // Just 80 units from the creature, a place it would otherwise give up at. The noise must
        // win and start a new route.
        r->lastPlayerPosition = core::vector3df(0, 0, 30);
        placeHero(core::vector3df(0, 0, 360));
        tick(16);
        EXPECT_TRUE(run(i));
        // Fatal on purpose, as back() on an empty vector is undefined.
        ASSERT_FALSE(r->savedPath.empty());
        EXPECT_EQ(r->savedPath.back(), 3) << "to the junction nearest the hero";
    }
}

TEST_F(CreatureRoutines, TheCreatureFrameKeepsTheClockDuringAPauseAndDispatchesByType)
{
    const int i = addCreature(RT_TRAI);
    Routine* r = ai->getPointerToRoutine(i);
    creature->setAi(true);
    // Heard at level 2 or more: the chase clock restarts and the trai
    // attacks, seen or not.
    player->setState(STA_STAND, false, true);
    player->setState(STA_RUN, true, true);
    // One 40 ms frame leaves 60, so the routine is still held; the senses run all the same.
    r->wait = 100;
    tick(40);
    ai->draw();
    EXPECT_FLOAT_EQ(r->wait, 60);
    EXPECT_EQ(creature->getStatus(), OS_STAND) << "no routine during the pause";
    // Hearing sets the clock to 0 before the frame's 40 ms are added; a new routine starts at
    // 100000.
    EXPECT_FLOAT_EQ(r->lastSeenTimer, 40);
    EXPECT_EQ(r->lastPlayerPosition, player->getNode()->getPosition());
    r->wait = 0;
    tick(16);
    ai->draw();
    EXPECT_EQ(creature->getStatus(), OS_ATTACK);

    // Behind it and silent: the last known place stays, the clock runs.
    player->setState(STA_RUN, false, true);
    player->setState(STA_STAND, true, true);
    r->lastPlayerPosition = core::vector3df(1, 2, 3);
    r->lastSeenTimer = 100;
    placeHero(core::vector3df(0, 0, -200));
    tick(16);
    ai->draw();
    EXPECT_EQ(r->playerVisible, 0);
    EXPECT_EQ(r->playerAudible, 0);
    EXPECT_EQ(r->lastPlayerPosition, core::vector3df(1, 2, 3));
    EXPECT_FLOAT_EQ(r->lastSeenTimer, 116);
}

// The check for close neighbours holds the one registered first, so of a pair one waits and the
// other goes on; if both were held, neither would clear the way.
TEST_F(CreatureRoutines, OfTwoCloseCreaturesOnlyTheEarlierOneIsBlocked)
{
    TestNPC* first = makeNPC(core::vector3df(0, 0, 0), 0, false, false);
    TestNPC* second = makeNPC(core::vector3df(0, 0, 100), 0, false, false);
    ai->addRoutine(first, RT_IARGATRICE, 0);
    ai->addRoutine(second, RT_IARGATRICE, 2);
    ai->handle_npc(0);
    ai->handle_npc(1);
    EXPECT_TRUE(ai->getRoutine(0).blocked) << "within 128 of a later iargatrice";
    EXPECT_FALSE(ai->getRoutine(1).blocked);
}
