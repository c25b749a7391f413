// Walking the junction network: routes on small graphs, patrols and their
// junction rules, flight, nearest junctions and doors.
#include "npc_fixture.h"

#include "objects/object_door.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using namespace irr;
using testing_support::NPCTest;
using testing_support::TestNPC;

// One character walks small networks here as routine 0. A network must be installed before the
// first route() call, because a routine walks the one that was there when it was added.
class AINavigation : public NPCTest {
protected:
    void SetUp() override
    {
        NPCTest::SetUp();
        npc = makeNPC(core::vector3df(-200, 0, 0));
        // Tests set the body down on junctions by hand; without the collision response the room's
        // geometry cannot shift it from there.
        npc->removeSceneCollision();
    }

    // Registers the character heading for `junction`, coming from `last`.
    Routine* route(int junction, int last)
    {
        // Adds the routine once and then reuses it, so state such as savedPath or a timer carries
        // over from one call to the next.
        if (ai->getRoutineCount() == 0)
            ai->addRoutine(npc, RT_FOLLOWPATH, junction);
        Routine* r = ai->getPointerToRoutine(0);
        r->junction = junction;
        r->lastJunction = last;
        return r;
    }

    // Plans from the leg between two junctions and returns a copy of the route. With a destination
    // of 0 or more the position does not matter; -1 picks the junction nearest to it.
    std::vector<int> plan(int junction, int last, int destination)
    {
        Routine* r = route(junction, last);
        ai->findPathTo(0, core::vector3df(0, 0, 0), destination);
        return r->savedPath;
    }

    // Puts the body on a junction.
    void standOn(const Path* path, int id)
    {
        npc->getNode()->setPosition(path->getJunction(id).position);
        // Irrlicht otherwise refreshes the absolute position when the scene is next animated, too
        // late for code that reads it before then.
        npc->getNode()->updateAbsolutePosition();
    }

    TestNPC* npc = nullptr;
};

TEST_F(AINavigation, RoutesTakeTheFewestLinksAndTurnBackAtOnce)
{
    // 0 - 1 - 2 - 3 on a line.
    makePath({{{-200, 0}, {1}}, {{-100, 0}, {0, 2}}, {{0, 0}, {1, 3}}, {{100, 0}, {2}}});
    // The route begins with the junction already headed for, here 1, before the links beyond it.
    EXPECT_EQ(plan(1, 0, 3), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(plan(1, 0, 0), (std::vector<int>{0})) << "going back first drops the leg ahead";
    EXPECT_EQ(plan(1, 0, 1), (std::vector<int>{1}));
}

TEST_F(AINavigation, OnASquareTheFirstLinkWins)
{
    // 0 - 1 - 2 - 3 - 0.
    makePath({{{0, 0}, {1, 3}}, {{100, 0}, {0, 2}}, {{100, 100}, {1, 3}}, {{0, 100}, {2, 0}}});
    // Both ways round take two links. Junction 0 lists 1 before 3, so the way over 1 is the one
    // kept.
    EXPECT_EQ(plan(0, 0, 2), (std::vector<int>{0, 1, 2}));
}

TEST_F(AINavigation, ADeadEndOrAnUnreachableDestinationLeavesTheRouteEmpty)
{
    // 0 - 1 - 2 and, apart, 3 - 4.
    makePath({{{0, 0}, {1}}, {{100, 0}, {0, 2}}, {{200, 0}, {1}}, {{0, 200}, {4}}, {{100, 200}, {3}}});
    EXPECT_EQ(plan(0, 0, 2), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(plan(0, 0, 4).empty());
    EXPECT_FALSE(ai->followSavedPath(0, 65)) << "nothing to walk";
}

TEST_F(AINavigation, ASearchNeedingMoreThanFiftyRoutesStops)
{
    // A tree: the root has four branches, every other inner junction three,
    // four levels deep; reaching its last leaf opens more than fifty routes.
    std::vector<std::pair<core::vector2df, std::vector<int>>> tree{{{0, 0}, {}}};
    std::vector<int> level{0};
    for (int depth = 0; depth < 4; ++depth) {
        std::vector<int> next;
        for (int parent : level) {
            for (int k = 0; k < (depth == 0 ? 4 : 3); ++k) {
                const int id = static_cast<int>(tree.size());
                tree.push_back({core::vector2df(id * 10.0f, depth * 10.0f), {parent}});
                tree[parent].second.push_back(id);
                next.push_back(id);
            }
        }
        level = next;
    }
    // The levels hold 1, 4, 12, 36 and 108 junctions, 161 in all, so the last leaf is number 160.
    makePath(tree);
    const int last = static_cast<int>(tree.size()) - 1;
    EXPECT_TRUE(plan(0, 0, last).empty());
    // Ids 1 to 4 are the root's children and 5 is the first child of 1, so the route is 0, 1, 5.
    EXPECT_EQ(plan(0, 0, 5).size(), 3u) << "near ones still plan";
}

TEST_F(AINavigation, AWalkedRouteAdvancesOneJunctionPerArrival)
{
    Path* path = makePath({{{-200, 0}, {1}}, {{-100, 0}, {0, 2}}, {{0, 0}, {1}}});
    standOn(path, 0);
    Routine* r = route(0, 0);
    ai->findPathTo(0, core::vector3df(5, 0, 0), -1); // nearest to (5, 0, 0): 2
    ASSERT_EQ(r->savedPath, (std::vector<int>{0, 1, 2}));
    // Arrival takes 0 off the route and makes 1 the next target, without the body having moved.
    EXPECT_TRUE(ai->followSavedPath(0, 65)); // already on 0
    EXPECT_EQ(r->lastJunction, 0);
    EXPECT_EQ(r->junction, 1);
    standOn(path, 1);
    ai->followSavedPath(0, 65);
    standOn(path, 2);
    ai->followSavedPath(0, 65);
    EXPECT_TRUE(r->savedPath.empty());
    // With the route used up, junction and lastJunction both name its end, which leaves no leg
    // open.
    EXPECT_EQ(r->junction, 2);
    EXPECT_EQ(r->lastJunction, 2);
}

TEST_F(AINavigation, APatrolAtAThreeWayJunctionNeverGoesBackTheWayItCame)
{
    // 0 in the middle, linked to 1, 2 and 3.
    Path* path = makePath({{{0, 0}, {1, 2, 3}}, {{100, 0}, {0}}, {{0, 100}, {0}}, {{-100, 0}, {0}}});
    std::set<int> chosen;
    // The choice is random, so sixty draws give the allowed outcomes ample chance to appear.
    // route() puts the leg back to 1 -> 0 before each one.
    for (int k = 0; k < 60; ++k) {
        Routine* r = route(0, 1);
        standOn(path, 0);
        ai->followPath(0, 65);
        chosen.insert(r->junction);
    }
    EXPECT_EQ(chosen, (std::set<int>{0, 2, 3})) << "0: stands a frame and draws again";
}

TEST_F(AINavigation, APatrolTurnsAwayFromHideJunctionsToTheLastAcceptableLink)
{
    // From 1 to 0, whose only way on (2) is a hide junction: back to 1.
    Path* path = makePath({{{0, 0}, {1, 2}}, {{100, 0}, {0}}, {{0, 100}, {0}}},
                          {JT_NORMAL, JT_NORMAL, JT_HIDE});
    Routine* r = route(0, 1);
    standOn(path, 0);
    ai->followPath(0, 65);
    EXPECT_EQ(r->junction, 1);
}

TEST_F(AINavigation, AtAWaitJunctionTheCharacterTurnsWaitsThenLeaves)
{
    Path* path = makePath({{{0, 0}, {1}}, {{100, 0}, {0}}}, {JT_WAIT, JT_NORMAL});
    path->getPointerToJunction(0)->time = 3000;
    path->getPointerToJunction(0)->angle = 90;
    Routine* r = route(0, 1);
    standOn(path, 0);
    tick(16);
    npc->draw();
    ai->followPath(0, 65);
    EXPECT_FLOAT_EQ(r->waitJunctionTimer, 3000);
    int frames = 0;
    // 400 frames are 6.4 s, more than twice the wait, so a character that never leaves ends the
    // loop and fails the checks below.
    while (r->junction == 0 && frames < 400) {
        tick(16);
        npc->draw();
        standOn(path, 0);
        ai->followPath(0, 65);
        ++frames;
    }
    EXPECT_FLOAT_EQ(npc->getNode()->getRotation().Y, 90);
    EXPECT_EQ(r->junction, 1);
    // 3000 / 16 is 187.5, so about 188 frames or 3008 ms are expected; the margin of 40 allows two
    // frames more or less.
    EXPECT_NEAR(frames * 16, 3000, 40);
    EXPECT_FLOAT_EQ(r->waitJunctionTimer, -1);
}

TEST_F(AINavigation, ASearchingPatrolWalksAtFiftyFiveAndSkipsHideExitAndOneWayJunctions)
{
    Path* path = makePath({{{0, 0}, {1, 2}}, {{100, 0}, {0}}, {{-100, 0}, {0}}},
                          {JT_NORMAL, JT_SEARCH, JT_EXIT});
    Routine* r = route(0, 2);
    r->state = AS_SEARCH;
    npc->getNode()->setPosition(core::vector3df(-100, 0, 0));
    npc->getNode()->setRotation(core::vector3df(0, 90, 0));
    tick(1000);
    npc->draw();
    ai->followPath(0, 65);
    // One second from -100 at 55 units a second ends at -45; the 65 passed in would give -35.
    EXPECT_NEAR(npc->getNode()->getPosition().X, -45, 0.01f);

    standOn(path, 0);
    r->lastJunction = 1;
    ai->followPath(0, 65);
    EXPECT_EQ(r->junction, 1) << "the exit is refused: back to the search junction";
}

TEST_F(AINavigation, AScaredCharacterCowersWhenEveryWayLeadsTowardsTheDanger)
{
    // 0 at the far end of a line; the danger is beyond 1.
    Path* path = makePath({{{0, 0}, {1}}, {{100, 0}, {0}}, {{0, 50}, {}}},
                          {JT_NORMAL, JT_NORMAL, JT_NORMAL});
    Routine* r = route(0, 1);
    r->state = AS_SCARED;
    standOn(path, 0);
    // From 0 the danger is 500 away and from junction 1 it is 400, so that way is refused.
    // Junction 2 has no links and is no way out.
    ai->followPathAwayFrom(0, core::vector3df(500, 0, 0));
    EXPECT_EQ(r->junction, 0);
    EXPECT_EQ(npc->getStatus(), OS_SCARED);
    // Now 1 is 600 from the danger and 0 is 500, so the same link leads away.
    ai->followPathAwayFrom(0, core::vector3df(-500, 0, 0));
    EXPECT_EQ(r->junction, 1) << "away from a danger on the other side";
}

TEST_F(AINavigation, NearestAndCoverJunctionsUseTheLevelGeometry)
{
    // 0 and 1 inside the room, 2 outside its wall.
    makePath({{{-100, 0}, {}}, {{100, 0}, {}}, {{0, 400}, {}}}, {}, 16);
    route(0, 0);
    EXPECT_EQ(ai->getNearestJunction(0, true, core::vector3df(90, 0, 0), true), 1);
    EXPECT_EQ(ai->getRoutine(0).junction, 1);
    EXPECT_EQ(ai->getRoutine(0).lastJunction, 1);
    // Junctions 0 and 1 are equally far from this point; the first one wins.
    EXPECT_EQ(ai->getNearestJunction(0, false, core::vector3df(0, -2, 0), false), 0);
    // The wall hides junction 2 from the point, which counts for more than its 400 units.
    EXPECT_EQ(ai->getCoverJunctionFrom(0, core::vector3df(0, 0, 0)), 2);
}

TEST_F(AINavigation, ADoorWithinReachThatCharactersMayOpenIsTriggered)
{
    route(0, 0);
    const core::vector3df at = npc->getNode()->getPosition();
    auto* near = adopt(new object::Door(&app.zarvel()));
    // At 63 this door is just in reach, and the one at 65 is just out of it.
    near->load(at + core::vector3df(63, 0, 0), "lamp.jpg", 1, core::vector3df(10, 10, 10),
               object::DT_SLIDE_Y, 96, 0.5f, "null", "null");
    auto* locked = adopt(new object::Door(&app.zarvel()));
    // At 30 units distance cannot be what stops this door; its flag is.
    locked->load(at + core::vector3df(0, 0, 30), "lamp.jpg", 1, core::vector3df(10, 10, 10),
                 object::DT_SLIDE_Y, 96, 0.5f, "null", "null");
    locked->setNPCCanTrigger(false);
    auto* far = adopt(new object::Door(&app.zarvel()));
    far->load(at + core::vector3df(0, 0, -65), "lamp.jpg", 1, core::vector3df(10, 10, 10),
              object::DT_SLIDE_Y, 96, 0.5f, "null", "null");
    for (object::Door* d : {near, locked, far}) {
        d->getNode()->updateAbsolutePosition();
        ai->addDoor(d);
    }
    ai->handle_doors(0);
    EXPECT_TRUE(near->getTrigger());
    EXPECT_FALSE(locked->getTrigger());
    EXPECT_FALSE(far->getTrigger());
}
