// The test course's cut-scenes played through the game's own frames on the
// course's maps, each talk answered as a player clicking Next would.
#include "cinematics/s_testcn0.h"
#include "core/game.h"
#include "core/progressmanager.h"
#include "core/zarvel.h"
#include "hud/hudmanager.h"
#include "player/inventory.h"
#include "player/player.h"
#include "player/weapon.h"
#include "scene/scenehandler.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using testing_support::TempDirTest;
using testing_support::TestApp;

class TrainingCutScenes : public testing_support::LoadedGameTest {
  protected:
    // An ASSERT that fails in the base set-up returns only from that function, so the failure is
    // looked for here before the game is used.
    void SetUp() override
    {
        LoadedGameTest::SetUp();
        if (HasFatalFailure())
            return;
        inv = game->getInventory();
    }

    const char* current() { return game->getSceneHandler()->getSceneId(); }

    // Frames of 20 ms, with Next pressed on every talk, until the scene
    // handler holds `key` with its arrival over; false after `seconds`.
    bool playUntil(const char* key, int seconds)
    {
        // Fifty frames of 20 ms make a second, so a limit of 60 gives up after 3000 frames. Next
        // is set again before each frame, whether or not a talk is open.
        for (int i = 0; i < seconds * 50; ++i) {
            game->getHUD()->setNextPage(true);
            app.pass(20);
            if (std::strcmp(current(), key) == 0 && std::strcmp(game->getSceneId(), "null") == 0)
                return true;
        }
        return false;
    }

    Inventory* inv = nullptr;
};

TEST_F(TrainingCutScenes, TheMovesAndTheTakedownLeadIntoTheTakedownRoom)
{
    game->setDestination("testcn0", "null", 1);
    ASSERT_TRUE(playUntil("testcn0", 10));
    const irr::core::vector3df start = game->getPlayer()->getNode()->getPosition();
    EXPECT_FLOAT_EQ(start.X, -392);
    EXPECT_FLOAT_EQ(start.Z, 0);
    game->getProgressManager()->setScore(1000);

    ASSERT_TRUE(playUntil("testcn1", 60));
    // The result is kept first and asserted later, so that a failure can report where the scene
    // stopped. The cast gives null when the current scene is not a cut-scene, and the step is then
    // printed as -1.
    const bool arrived = playUntil("tra_test1", 60);
    auto* shown = dynamic_cast<S_Cinematic*>(game->getSceneHandler()->getScene());
    ASSERT_TRUE(arrived) << "stopped at step " << (shown ? shown->getStep() : -1) << " at "
                         << game->getPlayer()->getNode()->getPosition().X << " "
                         << game->getPlayer()->getNode()->getPosition().Z;
    // The takedown pays its own points; the cut-scene takes 300 back.
    EXPECT_NE(game->getProgressManager()->getScore(), 1000);
    EXPECT_FALSE(game->getPlayer()->getCinematicMode());
}

TEST_F(TrainingCutScenes, TheTeachersTalkKeepsTheGallerysCharactersAgain)
{
    // Switched off beforehand, so that finding it on at the end shows that it was changed on the
    // way.
    game->getSceneHandler()->setNPCStateActive(false);
    game->setDestination("testcn2", "null", 1);
    ASSERT_TRUE(playUntil("testcn2", 10));
    ASSERT_TRUE(playUntil("tra_test3", 60));
    EXPECT_TRUE(game->getSceneHandler()->getNPCStateActive());
}

TEST_F(TrainingCutScenes, TheTrapTakesTheLongArmAndTheFirstHandgun)
{
    // The first two slots hold the same handgun, so the result shows which one is taken: slots 0
    // and 2 end empty and slot 1 keeps its own.
    inv->getWeapon(0)->setWeapon(W_LOCK91);
    inv->getWeapon(1)->setWeapon(W_LOCK91);
    inv->getWeapon(2)->setWeapon(W_CSG5);
    // Clips are counted by weapon type and not by slot. The handgun's two clips go as well,
    // although one handgun stays.
    inv->setClipCount(W_LOCK91, 2);
    inv->setClipCount(W_CSG5, 2);
    inv->setAccessory(W_CSG5, "suppressor", true);
    game->setDestination("testcn3", "null", 1);
    ASSERT_TRUE(playUntil("testcn3", 10));
    ASSERT_TRUE(playUntil("tra_test_prison", 60));
    EXPECT_EQ(inv->getWeapon(0)->getWeapon(), W_NULL);
    EXPECT_EQ(inv->getWeapon(1)->getWeapon(), W_LOCK91);
    EXPECT_EQ(inv->getWeapon(2)->getWeapon(), W_NULL);
    EXPECT_EQ(inv->getClipCount(W_LOCK91), 0);
    EXPECT_EQ(inv->getClipCount(W_CSG5), 0);
}
