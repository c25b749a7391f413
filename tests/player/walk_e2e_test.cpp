// The hero walking across the generated room "test_box" (512 x 512 x 256,
// walls at x and z = +-256) in the real program loop, driven by the
// configured keys posted to the engine as a player would press them.
#include "player/player.h"

#include "core/game.h"
#include "core/gameconfig.h"
#include "core/zarvel.h"
#include "support/events.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace irr;
using testing_support::keyEvent;
using testing_support::TempDirTest;
using testing_support::TestApp;

namespace {

class WalkE2E : public testing_support::LoadedGameTest {
protected:
    void SetUp() override
    {
        LoadedGameTest::SetUp();
        if (HasFatalFailure())
            return;
        game->setState(GS_PLAY);
        // Arriving at the room's start point, with no fade.
        game->setDestination("test_box", "start", 0);
        player = game->getPlayer();
        ASSERT_NE(player, nullptr);
        for (int i = 0; i < 50; ++i) {
            app.pass(20);
            if (player->getNode() && player->getNode()->getPosition().Y > -1000.0f)
                break;
        }
        ASSERT_NE(player->getNode(), nullptr);
        ASSERT_GT(player->getNode()->getPosition().Y, -1000.0f) << "placed in the room";
        for (int i = 0; i < 20; ++i) // he lands on the floor
            app.pass(20);
    }

    void key(int action, bool down)
    {
        EKEY_CODE code = static_cast<EKEY_CODE>(app->getConfig()->keyCode[action]);
        // A binding to either shift or control key is pressed with the left one.
        if (code == KEY_SHIFT)
            code = KEY_LSHIFT;
        else if (code == KEY_CONTROL)
            code = KEY_LCONTROL;
        app->getDevice()->postEventFromUser(keyEvent(code, down));
    }

    core::vector3df at() const { return player->getNode()->getPosition(); }

    Player* player = nullptr;
};

TEST_F(WalkE2E, HoldingForwardWalksHimAcrossTheRoomToTheWall)
{
    ASSERT_EQ(player->getGState(), STA_C_NORMAL);
    const core::vector3df start = at();
    key(AKC_MOVE_FORWARD, true);
    app.pass(20);
    EXPECT_TRUE(player->getState(STA_MOVE_FORWARD));

    // Once turned to the camera's way he walks at 100 units a second.
    for (int i = 0; i < 20; ++i)
        app.pass(20);
    core::vector3df from = at();
    for (int i = 0; i < 50; ++i) {
        app.pass(20);
        EXPECT_EQ(player->getGState(), STA_C_NORMAL);
        EXPECT_FALSE(player->getState(STA_STAND));
    }
    core::vector3df walked = at() - from;
    walked.Y = 0;
    EXPECT_NEAR(walked.getLength(), 100.0f, 10.0f) << "one second of walking";
    EXPECT_NEAR(at().Y, start.Y, 2.0f) << "on the floor all along";
    EXPECT_GE(player->getNode()->getStartFrame(), 10);

    // Long enough to cross the room: the wall stops him, he stays inside.
    for (int i = 0; i < 300; ++i)
        app.pass(20);
    const core::vector3df end = at();
    EXPECT_LT(std::abs(end.X), 256.0f);
    EXPECT_LT(std::abs(end.Z), 256.0f);
    EXPECT_GT(std::max(std::abs(end.X), std::abs(end.Z)), 200.0f) << "at a wall";
    EXPECT_EQ(player->getGState(), STA_C_NORMAL);

    // Letting go: he stands still.
    key(AKC_MOVE_FORWARD, false);
    app.pass(20);
    const core::vector3df stopped = at();
    for (int i = 0; i < 10; ++i)
        app.pass(20);
    EXPECT_TRUE(player->getState(STA_STAND));
    EXPECT_NEAR((at() - stopped).getLength(), 0.0f, 0.5f);
}

TEST_F(WalkE2E, RunningAndJumpingThroughTheRealLoop)
{
    key(AKC_MOVE_FORWARD, true);
    key(AKC_RUN, true);
    for (int i = 0; i < 20; ++i)
        app.pass(20);
    const core::vector3df from = at();
    for (int i = 0; i < 25; ++i)
        app.pass(20);
    core::vector3df ran = at() - from;
    ran.Y = 0;
    EXPECT_NEAR(ran.getLength(), 100.0f, 10.0f) << "half a second at 200";

    const float floor = at().Y;
    key(AKC_JUMP, true);
    app.pass(20);
    EXPECT_EQ(player->getGState(), STA_C_JUMPING);
    float peak = floor;
    for (int i = 0; i < 100 && player->getGState() == STA_C_JUMPING; ++i) {
        app.pass(20);
        peak = std::max(peak, at().Y);
    }
    EXPECT_EQ(player->getGState(), STA_C_NORMAL);
    EXPECT_NEAR(peak - floor, 32.0f, 2.0f) << "a running jump's lower arc";
}

} // namespace
