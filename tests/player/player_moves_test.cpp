// The hero's direction keys and jump on a started game (null driver,
// shaders off), in the generated room "test_box" (512 x 512 x 256, floor at
// height 0, ceiling at 256).
#include "player/player.h"

#include "core/game.h"
#include "core/gameconfig.h"
#include "core/zarvel.h"
#include "scene/scene.h"
#include "scene/scenehandler.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace irr;
using testing_support::TempDirTest;
using testing_support::TestApp;

namespace {
// The tag only serves as a template argument, so a declaration without a body is enough. Its
// unnamed namespace makes it a type of this file alone, which keeps this specialization of
// PlayerTestAccess distinct from those the other player tests define.
struct MovesTag;
}

template <>
struct PlayerTestAccess<MovesTag> {
    // Both arrays are wiped, the current flags and the previous ones, so neither remembers a key
    // from an earlier case. The hero's game state (the STA_C_ values) is not touched.
    static void clearFlags(Player& p)
    {
        for (int i = 0; i < STA_ACTIVE_COUNT; ++i) {
            p._state[i] = false;
            p._lastState[i] = false;
        }
    }
    static bool moves(Player& p, int speed, bool relativeToCam)
    {
        return p.handle_moves(speed, relativeToCam);
    }
    // Returned by reference so that a test can write the frame time itself and then call
    // handle_moves without running a whole frame.
    static float& dTime(Player& p) { return p._dTime; }
    static int jumpForce(Player& p) { return p._jumpForce; }
    static int jumpStep(Player& p) { return p._jumpStep; }
};
using Access = PlayerTestAccess<MovesTag>;

namespace {

class PlayerMoves : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        installGameData();
        // A fatal failure inside the helper would only return from the helper. The macro makes
        // SetUp stop as well, before the pointers below are fetched.
        ASSERT_NO_FATAL_FAILURE(testing_support::startGameForTheHero(app));
        player = app->getGame()->getPlayer();
        ASSERT_NE(player, nullptr);
        scene = testing_support::putHeroInLevel(app.zarvel(), "test_box");
        node = player->getNode();
        ASSERT_NE(node, nullptr);
        // Ten frames of 20 ms give him 200 ms to come to rest on the floor, so each test begins
        // with a landed hero.
        node->setPosition(core::vector3df(0, 0, -200));
        for (int i = 0; i < 10; ++i)
            frame();
    }

    scene::ISceneManager* smgr() { return app->getDevice()->getSceneManager(); }

    // One game frame for the hero, then the scene graph (gravity,
    // collision, the model's animation). Returns his height right after
    // his own handlers.
    float frame(unsigned ms = 20)
    {
        app.pass(ms);
        player->draw();
        // Read before drawAll, because gravity and collision run in there and may change the
        // height that his own handlers have just set.
        const float y = node->getPosition().Y;
        smgr()->drawAll();
        return y;
    }

    void keys(std::initializer_list<int> flags, bool down)
    {
        // The third argument forces the flag through even in cinematic mode, where an unforced one
        // is ignored.
        for (int f : flags)
            player->setState(f, down, true);
    }

    TestApp app;
    Scene* scene = nullptr;
    Player* player = nullptr;
    scene::IAnimatedMeshSceneNode* node = nullptr;
};

// Each case makes one move of 100 units per second for 0.02 s, so he ends 2 units from the origin
// at the expected angle. Forward and right give 45 degrees, about (1.41, 0, 1.41). A mirrored view
// turns the angle into 360 minus itself: right alone goes from 90 to 270, so x changes from 2 to
// -2.
TEST_F(PlayerMoves, DirectionKeysPickTheAngleAndMirroredViewsSwapSides)
{
    struct Case {
        std::vector<int> keys;
        float angle;
        float mirrored;
    };
    const Case cases[] = {
        {{STA_MOVE_FORWARD}, 0, 0},
        {{STA_MOVE_FORWARD, STA_MOVE_RIGHT}, 45, 315},
        {{STA_MOVE_RIGHT}, 90, 270},
        {{STA_MOVE_BACKWARD, STA_MOVE_RIGHT}, 135, 225},
        {{STA_MOVE_BACKWARD}, 180, 180},
        {{STA_MOVE_BACKWARD, STA_MOVE_LEFT}, 225, 135},
        {{STA_MOVE_LEFT}, 270, 90},
        {{STA_MOVE_FORWARD, STA_MOVE_LEFT}, 315, 45},
    };
    scene::ICameraSceneNode* camera = smgr()->getActiveCamera();
    ASSERT_NE(camera, nullptr);
    const float fov = std::fabs(camera->getFOV());
    for (bool mirror : {false, true}) {
        // A negative field of view is what marks the view as mirrored. The absolute value taken
        // above makes the sign depend on this line alone.
        camera->setFOV(mirror ? -fov : fov);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.angle << (mirror ? " mirrored" : ""));
            Access::clearFlags(*player);
            for (int k : c.keys)
                player->setState(k, true, true);
            // With position and rotation back at zero, the position after the move is the
            // displacement itself. No scene pass runs in between, so gravity and collision have no
            // part in the result.
            node->setPosition(core::vector3df(0, 0, 0));
            node->setRotation(core::vector3df(0, 0, 0));
            Access::dTime(*player) = 0.02f;
            ASSERT_TRUE(Access::moves(*player, 100, false));
            EXPECT_FALSE(player->getState(STA_STAND));
            const float a = (mirror ? c.mirrored : c.angle) * core::DEGTORAD;
            EXPECT_TRUE(node->getPosition().equals(
                core::vector3df(2 * std::sin(a), 0, 2 * std::cos(a)), 0.001f))
                << node->getPosition().X << ", " << node->getPosition().Z;
            EXPECT_FLOAT_EQ(node->getRotation().Y, 0) << "strafing does not turn";
        }
    }
    camera->setFOV(fov);
}

// Two opposite keys cancel the whole move, not just their own axis: in the last case forward is
// held too, and he still stays where he is. handle_moves reports this by returning false and sets
// STA_STAND.
TEST_F(PlayerMoves, NoKeyOrOppositeKeysStandStill)
{
    const std::vector<std::vector<int>> cases = {
        {},
        {STA_MOVE_FORWARD, STA_MOVE_BACKWARD},
        {STA_MOVE_LEFT, STA_MOVE_RIGHT},
        {STA_MOVE_FORWARD, STA_MOVE_LEFT, STA_MOVE_RIGHT},
    };
    for (const auto& held : cases) {
        SCOPED_TRACE(held.size());
        Access::clearFlags(*player);
        for (int k : held)
            player->setState(k, true, true);
        node->setPosition(core::vector3df(0, 0, 0));
        Access::dTime(*player) = 0.02f;
        EXPECT_FALSE(Access::moves(*player, 100, true));
        EXPECT_TRUE(player->getState(STA_STAND));
        EXPECT_EQ(node->getPosition(), core::vector3df(0, 0, 0));
    }
}

// Each case settles him, gets him under way with the held keys, then follows one jump frame by
// frame. Peaks are measured from the height he stood at just before the jump, so a small offset of
// his origin from the floor does not matter.
TEST_F(PlayerMoves, JumpsRiseByTheirArcAndLandBackInTheNormalState)
{
    struct Case {
        const char* what;
        std::vector<int> held;
        int force;
        float peak;
        float flightSpeed; // units per second
    };
    const Case cases[] = {
        {"standing", {}, 1, 56, 0},
        {"walking", {STA_MOVE_FORWARD}, 2, 56, 200},
        {"running", {STA_MOVE_FORWARD, STA_RUN}, 3, 32, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Access::clearFlags(*player);
        node->setPosition(core::vector3df(0, 0, -200));
        node->setRotation(core::vector3df(0, 0, 0));
        for (int i = 0; i < 10; ++i)
            frame();
        for (int k : c.held)
            player->setState(k, true, true);
        for (int i = 0; i < 15; ++i) // turned the camera's way, under way
            frame();
        ASSERT_EQ(player->getGState(), STA_C_NORMAL);
        const float base = node->getPosition().Y;

        keys({STA_JUMP}, true);
        float peak = -1e9f;
        core::vector3df flightStart;
        int flightMs = 0;
        bool landed = false;
        // At most 200 frames, or 4 seconds, so a jump that never lands fails the check below
        // instead of looping for ever.
        for (int i = 0; i < 200 && !landed; ++i) {
            const float y = frame();
            peak = std::max(peak, y - base);
            // The key has to act within the frame that sees it: both the state and the force are
            // already set after the first one.
            if (i == 0) {
                EXPECT_EQ(player->getGState(), STA_C_JUMPING);
                EXPECT_EQ(Access::jumpForce(*player), c.force);
            }
            // Jump step 2 is the flight. Its time is counted in frames of 20 ms, and leaving the
            // step before 400 ms is reported at once.
            if (Access::jumpStep(*player) == 2) {
                if (flightMs == 0)
                    flightStart = node->getPosition();
                flightMs += 20;
            } else if (flightMs > 0 && flightMs < 400) {
                ADD_FAILURE() << "the flight ended after " << flightMs << " ms";
            }
            // The start was taken at the end of the first flight frame, when the counter stood at
            // 20. At 200 there are nine frames between the two positions, hence 0.18 s. Walking
            // covers about 36 units in that time and running about 54; height is left out.
            if (flightMs > 0 && flightMs == 200) {
                core::vector3df d = node->getPosition() - flightStart;
                d.Y = 0;
                EXPECT_NEAR(d.getLength() / 0.18f, c.flightSpeed, 15.0f);
            }
            landed = player->getGState() == STA_C_NORMAL;
        }
        EXPECT_TRUE(landed);
        EXPECT_NEAR(peak, c.peak, 1.0f);
        EXPECT_GE(flightMs, 500);
        EXPECT_LE(flightMs, 700);
        EXPECT_NEAR(node->getPosition().Y, base, 1.0f);
        keys({STA_JUMP}, false);
    }
}

TEST_F(PlayerMoves, ALowCeilingTurnsTheJumpIntoItsDescent)
{
    // A slab from 100 to 120 over him: his head meets it on the way up.
    scene::IMeshSceneNode* slab = smgr()->addCubeSceneNode(
        1.0f, nullptr, -1, core::vector3df(0, 110, -200), core::vector3df(0, 0, 0),
        core::vector3df(200, 20, 200));
    // The selector places its triangles by the node's absolute transform, so that is brought up to
    // date before the selector is made and used.
    slab->updateAbsolutePosition();
    scene::ITriangleSelector* selector = smgr()->createTriangleSelector(slab->getMesh(), slab);
    scene->getPlayerSelector()->addTriangleSelector(selector);
    // Gives up the reference that creating the selector returned. The player's selector has taken
    // its own, which keeps the slab solid.
    selector->drop();

    const float base = node->getPosition().Y;
    keys({STA_JUMP}, true);
    float peak = -1e9f;
    bool landed = false;
    for (int i = 0; i < 200 && !landed; ++i) {
        peak = std::max(peak, frame() - base);
        // The first frame is the one that starts the jump, so a normal state there is not taken
        // for a landing.
        landed = i > 0 && player->getGState() == STA_C_NORMAL;
    }
    EXPECT_TRUE(landed);
    // The lower bound shows that he did take off, the upper one that the slab ended the rise.
    EXPECT_GT(peak, 30.0f);
    EXPECT_LT(peak, 45.0f) << "well short of the open-air 56";
}

TEST_F(PlayerMoves, AJumpKeyHeldDownJumpsOnce)
{
    keys({STA_JUMP}, true);
    int jumps = 0;
    int last = STA_C_NORMAL;
    // 150 frames are 3 seconds, several times the length of a flight, so a held key that triggered
    // again would show as a second jump. Only the change into the jumping state is counted, not
    // the frames spent in it.
    for (int i = 0; i < 150; ++i) {
        frame();
        if (player->getGState() == STA_C_JUMPING && last != STA_C_JUMPING)
            ++jumps;
        last = player->getGState();
    }
    EXPECT_EQ(jumps, 1);
    EXPECT_EQ(player->getGState(), STA_C_NORMAL);

    keys({STA_JUMP}, false);
    // One frame with the key up lets the hero see the release. Without it the flag would be down
    // in two successive frames and count as still held.
    frame();
    keys({STA_JUMP}, true);
    frame();
    EXPECT_EQ(player->getGState(), STA_C_JUMPING) << "released and pressed again";
}

TEST_F(PlayerMoves, AJumpPressedInTheAirIsIgnored)
{
    node->setPosition(core::vector3df(0, 200, -200));
    // Falling is reported by the level collision, which works during the scene pass, so the frames
    // must run before the flag can be relied on.
    frame();
    frame();
    ASSERT_TRUE(player->getIsFalling());
    keys({STA_JUMP}, true);
    frame();
    EXPECT_NE(player->getGState(), STA_C_JUMPING);
}

} // namespace
