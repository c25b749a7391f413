// Turning, moving, path walking, animation requests and probe lines of the
// hero, on a started game (null driver, shaders off); the walks run in the
// generated room "test_box" (512 x 512 x 256, floor at height 0).
#include "player/player.h"

#include "core/game.h"
#include "core/gameconfig.h"
#include "core/zarvel.h"
#include "scene/scene.h"
#include "scene/scenehandler.h"
#include "support/harness.h"

#include <gtest/gtest.h>

using namespace irr;
using testing_support::TempDirTest;
using testing_support::TestApp;

namespace {
struct MoveTag;
}

// The index shows how many points followPath() has passed, which its return value does not tell.
template <>
struct PlayerTestAccess<MoveTag> {
    static int& fpIterator(Player& p) { return p._fpIterator; }
};
using Access = PlayerTestAccess<MoveTag>;

class PlayerMove : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        installGameData();
        // An ASSERT inside the helper just leaves the helper; this wrapper makes such a failure
        // end SetUp too.
        ASSERT_NO_FATAL_FAILURE(testing_support::startGameForTheHero(app));
        player = app->getGame()->getPlayer();
        ASSERT_NE(player, nullptr);
        scene = testing_support::putHeroInLevel(app.zarvel(), "test_box");
        node = player->getNode();
        // Sets the frame time for the tests that call no frame() themselves: 20 ms, so 100 units/s
        // make a step of 2 units.
        frame(20);
    }

    scene::ISceneManager* smgr() { return app->getDevice()->getSceneManager(); }

    // One hero frame of `ms` milliseconds; his moves then take that time.
    void frame(unsigned ms)
    {
        app.pass(ms);
        player->draw();
    }

    void place(core::vector3df position, float yaw)
    {
        node->setPosition(position);
        node->setRotation(core::vector3df(0, yaw, 0));
    }

    TestApp app;
    Player* player = nullptr;
    Scene* scene = nullptr;
    scene::IAnimatedMeshSceneNode* node = nullptr;
};

// The step grows with the angle to go: 1 degree for 8 or 10, 5 for 30, 10 for 50 to 90, 20 for 91
// and more. The result is the start minus the target in whole degrees, taken before the step and
// not shortened: 3 toward 355 is a turn of 8 degrees downward, yet it gives 3 - 355 = -352.
TEST_F(PlayerMove, TurningTakesTheShorterWayInShrinkingSteps)
{
    struct Turn {
        float from;
        int target;
        float yaw;
        int left;
    };
    // Some rows test the ends of the circle: a turn down through 0 stops at 359, so 0 toward 270
    // does not get its full 10 degrees, and 359.8 going up stops at 360. Less than one degree of
    // difference counts as 0 and leaves the yaw alone, even at 370.2.
    const Turn turns[] = {
        {0, 90, 10, -90},   {0, 91, 20, -91},    {3, 355, 2, -352},   {2, 200, 359, -198},
        {0, 180, 20, -180}, {180, 0, 200, 180},  {10, 5, 9, 5},       {100, 50, 90, 50},
        {30, 0, 25, 30},    {350, 0, 351, 350},  {0, 350, 359, -350}, {300, 0, 310, 300},
        {0, 270, 359, -270}, {0, -90, 10, -90}, {0, 450, 10, -90},   {359.8f, 0, 360, 359},
        {10.7f, 10, 10.7f, 0}, {370.2f, 10, 370.2f, 0},
    };
    for (const Turn& t : turns) {
        SCOPED_TRACE(testing::Message() << t.from << " toward " << t.target);
        place(core::vector3df(0, 0, 0), t.from);
        EXPECT_EQ(player->alignToAngle(t.target, false), t.left);
        EXPECT_FLOAT_EQ(node->getRotation().Y, t.yaw);
    }
}

TEST_F(PlayerMove, ATurnRelativeToTheCameraAddsTheCameraYaw)
{
    // Irrlicht makes a new camera the active one, so the turn goes by this camera. Target 0 plus
    // its yaw of 90 gives the same step as 0 toward 90 above.
    scene::ICameraSceneNode* camera = smgr()->addCameraSceneNode(nullptr, core::vector3df(0, 0, 0),
                                                                 core::vector3df(10, 0, 0));
    camera->updateAbsolutePosition();
    place(core::vector3df(0, 0, 0), 0);
    EXPECT_EQ(player->alignToAngle(0, true), -90) << "the camera looks along +X, yaw 90";
    EXPECT_FLOAT_EQ(node->getRotation().Y, 10);
}

TEST_F(PlayerMove, MoveWalksTheFramesShareOfItsSpeed)
{
    place(core::vector3df(0, 0, 0), 0);
    player->move(90, 100, false, false);
    EXPECT_TRUE(node->getPosition().equals(core::vector3df(2, 0, 0), 0.0001f))
        << "100 units/s for 20 ms, to the right";

    // Relative to the camera (looking along +Z): he turns first, slowing
    // down one unit per second for every degree still to turn.
    scene::ICameraSceneNode* camera = smgr()->addCameraSceneNode(nullptr, core::vector3df(0, 0, 0),
                                                                 core::vector3df(0, 0, 10));
    camera->updateAbsolutePosition();
    // 100 - 150 is below zero, which move() treats as no speed at all.
    place(core::vector3df(0, 0, 0), 150);
    player->move(0, 100, true, false);
    EXPECT_FLOAT_EQ(node->getRotation().Y, 130);
    EXPECT_EQ(node->getPosition(), core::vector3df(0, 0, 0)) << "150 degrees left: no step";

    // The angle that slows him is the one before this frame's turn: 100 - 30 = 70 units/s,
    // although 25 degrees are left afterwards.
    place(core::vector3df(0, 0, 0), 30);
    player->move(0, 100, true, false);
    EXPECT_FLOAT_EQ(node->getRotation().Y, 25);
    EXPECT_NEAR(node->getPosition().getLength(), 70 * 0.02f, 0.0001f);

    place(core::vector3df(0, 0, 0), 0);
    player->move(0, 100, true, false);
    EXPECT_TRUE(node->getPosition().equals(core::vector3df(0, 0, 2), 0.0001f));

    // In cinematic mode a move is dropped unless its last argument is true.
    player->setCinematicMode(true);
    place(core::vector3df(0, 0, 0), 0);
    player->move(0, 100, false, false);
    EXPECT_EQ(node->getPosition(), core::vector3df(0, 0, 0));
    player->move(0, 100, false, true);
    EXPECT_TRUE(node->getPosition().equals(core::vector3df(0, 0, 2), 0.0001f));
}

TEST_F(PlayerMove, AJumpStopsShortOfAWallAhead)
{
    // The wall at x = 256 is 16 units ahead: inside the jump's 25-unit probe.
    place(core::vector3df(240, 20, 0), 90);
    player->setGState(STA_C_JUMPING);
    player->move(0, 100, false, false);
    EXPECT_EQ(node->getPosition(), core::vector3df(240, 20, 0));
    EXPECT_FALSE(player->moveTo(core::vector3df(300, 20, 0), 100));
    EXPECT_EQ(node->getPosition(), core::vector3df(240, 20, 0));

    // The probe belongs to the jump: in the normal state the same call does take him closer to the
    // wall.
    player->setGState(STA_C_NORMAL);
    player->move(0, 100, false, false);
    EXPECT_GT(node->getPosition().X, 240);
}

TEST_F(PlayerMove, MoveToArrivesWithinEightUnitsOnEveryAxis)
{
    place(core::vector3df(0, 0, 0), 0);
    // Each axis is compared alone: 7.9 on all three is some 13.7 in a straight line and still
    // counts as arrived.
    EXPECT_TRUE(player->moveTo(core::vector3df(7.9f, 7.9f, 7.9f), 100));
    EXPECT_EQ(node->getPosition(), core::vector3df(0, 0, 0));
    // 8 is just outside. The step leaves him 6 away, yet the answer is false, because arrival is
    // checked before the step.
    EXPECT_FALSE(player->moveTo(core::vector3df(0, 0, 8), 100));
    EXPECT_TRUE(node->getPosition().equals(core::vector3df(0, 0, 2), 0.0001f));

    // With more to turn than his speed, he backs away while turning.
    place(core::vector3df(0, 0, 0), 0);
    // 100 - 180 = -80 units/s, which makes 1.6 units backward in 20 ms; move() stood still in the
    // like case.
    EXPECT_FALSE(player->moveTo(core::vector3df(0, 0, -100), 100));
    EXPECT_FLOAT_EQ(node->getRotation().Y, 20);
    EXPECT_LT(node->getPosition().getLength(), 2.0f);
    EXPECT_GT(node->getPosition().getLength(), 1.0f);
}

TEST_F(PlayerMove, FollowPathWalksEveryPointThenReportsTheEndOnce)
{
    core::array<core::vector3df> path;
    path.push_back(core::vector3df(100, 0, -100));
    path.push_back(core::vector3df(100, 0, 100));
    path.push_back(core::vector3df(-100, 0, 100));
    place(core::vector3df(0, 0, -100), 90);
    // Scripted walks run in cinematic mode, where the hero's own controls
    // leave him alone.
    player->setCinematicMode(true);

    int frames = 0;
    int reached = 0;
    bool done = false;
    bool ran = false;
    while (!done && frames < 2000) {
        frame(20);
        smgr()->drawAll(); // gravity and the walls
        done = player->followPath(path, "run");
        // Remembered here, because the flag is cleared when the path ends.
        ran = ran || player->getState(STA_RUN);
        // The call that reports the end also puts the index back to 0, so the index is read just
        // while the walk goes on. At 3 he has passed all the points, and a further call reports
        // the end.
        if (!done && Access::fpIterator(*player) > reached) {
            reached = Access::fpIterator(*player);
            EXPECT_TRUE(node->getPosition().equals(path[reached - 1], 8.0f));
        }
        ++frames;
    }
    ASSERT_TRUE(done);
    EXPECT_EQ(reached, 3);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(player->getState(STA_MOVE_FORWARD));
    EXPECT_FALSE(player->getState(STA_RUN));
    EXPECT_EQ(Access::fpIterator(*player), 0);
    EXPECT_TRUE(node->getPosition().equals(path[2], 8.0f));
    // 200 units/s over some 600 units, plus the turns.
    EXPECT_LT(frames, 300);
}

TEST_F(PlayerMove, FollowPathStancesSetTheirFlagsEvenInCinematicMode)
{
    core::array<core::vector3df> far;
    // Far outside the 8 units of arrival, so that a single call starts a walk and does not end it.
    far.push_back(core::vector3df(200, 0, 200));
    player->setCinematicMode(true);

    struct Stance {
        const char* name;
        int flag;
    };
    for (const Stance& s : {Stance{"discrete", STA_DISCRETE}, Stance{"run", STA_RUN}}) {
        place(core::vector3df(0, 0, 0), 45);
        player->followPath(far, s.name);
        EXPECT_TRUE(player->getState(s.flag)) << s.name;
        EXPECT_TRUE(player->getState(STA_MOVE_FORWARD));
    }
    player->followPath(far, "lying_down");
    EXPECT_EQ(player->getGState(), STA_C_LYING_DOWN);
}

TEST_F(PlayerMove, ARepeatedAnimationRequestLeavesTheLoopPlaying)
{
    player->animate(10, 20, 5, true);
    // A marker inside the loop: Irrlicht's setFrameLoop() puts a node back on its start frame, so
    // a restart would show as 10.
    node->setCurrentFrame(15);
    player->animate(10, 20, 5, true);
    EXPECT_FLOAT_EQ(node->getFrameNr(), 15) << "not restarted";
    EXPECT_EQ(node->getStartFrame(), 10);
    EXPECT_EQ(node->getEndFrame(), 20);
    EXPECT_TRUE(node->getLoopMode());

    // The same request now comes to another speed, which must reach the node without moving it off
    // frame 15.
    app->getGame()->setSpeed(0.5f);
    player->animate(10, 20, 5, true);
    EXPECT_FLOAT_EQ(node->getAnimationSpeed(), 2) << "trunc(0.5 x 5)";
    EXPECT_FLOAT_EQ(node->getFrameNr(), 15);
}

TEST_F(PlayerMove, ProbeLinesStartAboveAndBesideTheHero)
{
    place(core::vector3df(0, 0, 0), 0);
    core::line3d<float> line = player->getLine(100, false, 50, 0);
    EXPECT_EQ(line.start, core::vector3df(0, 50, 0));
    EXPECT_TRUE(line.end.equals(core::vector3df(0, 50, 100), 0.0001f));

    // Yaw 90 faces +X, so his right is -Z: 5 units take Z from 10 to 5, and 20 ahead take X from
    // 10 to 30.
    place(core::vector3df(10, 0, 10), 90);
    line = player->getLine(20, false, 16, 5);
    EXPECT_TRUE(line.start.equals(core::vector3df(10, 16, 5), 0.0001f)) << "5 to his right";
    EXPECT_TRUE(line.end.equals(core::vector3df(30, 16, 5), 0.0001f));

    // With an end point given, the line ends exactly there; the height of 30 lifts just the start.
    line = player->getLine(core::vector3df(1, 2, 3), false, 30);
    EXPECT_EQ(line.start, core::vector3df(10, 30, 10));
    EXPECT_EQ(line.end, core::vector3df(1, 2, 3));
}

TEST_F(PlayerMove, FacingANodeTurnsTowardItsPosition)
{
    scene::ISceneNode* mark = smgr()->addEmptySceneNode();
    mark->setPosition(core::vector3df(100, 0, 0));
    place(core::vector3df(0, 0, 0), 0);
    EXPECT_EQ(player->faceNode(mark), -90);
    EXPECT_FLOAT_EQ(node->getRotation().Y, 10);
    // Without a node he does not turn: the yaw of 10 is still the start of the 10 - 180 below.
    EXPECT_EQ(player->faceNode(nullptr), 0);
    EXPECT_EQ(player->faceVector(core::vector3df(0, 0, -50)), 10 - 180);
}

TEST_F(PlayerMove, ANewModelNodeTakesTheFirstRequestInFull)
{
    // Makes the last request the same as the one for the new node. If it were still remembered,
    // the new node's first request would look repeated and be skipped, and an Irrlicht node loops
    // until told otherwise.
    player->animate(1, 1, 1, false);
    // The next scene's hero: a new node, which load leaves still on frame 1.
    app->getGame()->getSceneHandler()->deleteScene();
    player->clear();
    smgr()->clear();
    player->load();
    // Clearing the scene manager dropped the old node, so the fixture's pointer has to be taken
    // anew.
    node = player->getNode();
    EXPECT_EQ(node->getStartFrame(), 1);
    EXPECT_EQ(node->getEndFrame(), 1);
    EXPECT_FLOAT_EQ(node->getAnimationSpeed(), 1);
    EXPECT_FALSE(node->getLoopMode()) << "a death or a take-off must be able to end";
}
