// What the creatures share by kind: the shader material of a kind lives as
// long as its device, the shared sounds go at every scene change and with
// the game.
#include "core/csound.h"
#include "core/game.h"
#include "core/soundpool.h"
#include "creatures/creature.h"
#include "creatures/creatureshared.h"
#include "support/harness.h"

#include <gtest/gtest.h>

using testing_support::LoadedGameTest;

class CreatureShares : public LoadedGameTest {};

TEST_F(CreatureShares, ASceneChangeFreesTheSharedSoundsAndKeepsTheMaterials)
{
    CreatureShared* shared = object::Creature::shared(&app.zarvel());
    ASSERT_NE(shared, nullptr);
    ASSERT_EQ(shared, game->getCreatureShared());
    CSound* cry = shared->addSound("Test cry", "iargatrice_pain.wav");
    ASSERT_TRUE(cry->isLoaded());
    EXPECT_EQ(shared->sound("Test cry"), cry);
    EXPECT_EQ(shared->material("Test"), -1);
    shared->material("Test") = 42;

    game->setDestination("test_box", "start", 0);
    for (int i = 0; i < 20 && shared->sound("Test cry"); ++i)
        app.pass(16);
    EXPECT_EQ(shared->sound("Test cry"), nullptr);
    EXPECT_EQ(shared->soundCount(), 0);
    EXPECT_EQ(shared->material("Test"), 42) << "a material lives as long as its device";
}

TEST_F(CreatureShares, TheGamesDestructorFreesThemToo)
{
    SoundPool* pool = app->getSoundPool();
    ASSERT_NE(pool, nullptr);
    const int users = pool->bufferUsers("iargatrice_pain.wav");
    {
        Game other(&app.zarvel());
        CSound* cry = other.getCreatureShared()->addSound("Test cry", "iargatrice_pain.wav");
        ASSERT_TRUE(cry->isLoaded());
        EXPECT_EQ(pool->bufferUsers("iargatrice_pain.wav"), users + 1);
    }
    EXPECT_EQ(pool->bufferUsers("iargatrice_pain.wav"), users);
}
