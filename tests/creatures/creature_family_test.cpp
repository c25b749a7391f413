// What the creatures share by kind: the shader material of a kind lives as
// long as its device, the shared sounds go at every scene change and with
// the game.
#include "core/csound.h"
#include "core/game.h"
#include "core/sceneshared.h"
#include "core/shadermaterials.h"
#include "core/soundpool.h"
#include "support/harness.h"

#include <gtest/gtest.h>

using testing_support::LoadedGameTest;

class CreatureShares : public LoadedGameTest {};

TEST_F(CreatureShares, ASceneChangeFreesTheSharedSoundsAndKeepsTheMaterials)
{
    SceneShared& shared = game->getSceneShared();
    CSound* cry = shared.addSound("Test cry", "iargatrice_pain.wav");
    ASSERT_TRUE(cry->isLoaded());
    EXPECT_EQ(shared.sound("Test cry"), cry);
    EXPECT_EQ(game->getShaderMaterials().id("Creature Test"), -1);
    game->getShaderMaterials().id("Creature Test") = 42;

    game->setDestination("test_box", "start", 0);
    for (int i = 0; i < 20 && shared.sound("Test cry"); ++i)
        app.pass(16);
    EXPECT_EQ(shared.sound("Test cry"), nullptr);
    EXPECT_EQ(game->getShaderMaterials().id("Creature Test"), 42)
        << "a material lives as long as its device";
}

TEST_F(CreatureShares, TheGamesDestructorFreesThemToo)
{
    SoundPool* pool = app->getSoundPool();
    ASSERT_NE(pool, nullptr);
    const int users = pool->bufferUsers("iargatrice_pain.wav");
    {
        Game other(&app.zarvel());
        CSound* cry = other.getSceneShared().addSound("Test cry", "iargatrice_pain.wav");
        ASSERT_TRUE(cry->isLoaded());
        EXPECT_EQ(pool->bufferUsers("iargatrice_pain.wav"), users + 1);
    }
    EXPECT_EQ(pool->bufferUsers("iargatrice_pain.wav"), users);
}
