// A running game with the hero in the generated room "test_box" (512 x 512
// x 256, floor at height 0, centred on the origin), on the null driver.
// Passes only advance the clock: the test runs the entities' frames itself.
#pragma once

#include "core/csound.h"
#include "core/game.h"
#include "core/zarvel.h"
#include "objects/object.h"
#include "player/inventory.h"
#include "player/player.h"
#include "scene/scene.h"
#include "support/harness.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <memory>

namespace testing_support {

class BlastTest : public testing_support::LoadedGameTest {
protected:
    BlastTest() : LoadedGameTest(ZS_COUNT) {}

    void SetUp() override
    {
        LoadedGameTest::SetUp();
        if (HasFatalFailure())
            return;
        scene = putHeroInLevel(app.zarvel(), "test_box");
        ASSERT_NE(scene, nullptr);
        player = game->getPlayer();
        ASSERT_NE(player->getNode(), nullptr);
        player->setCinematicMode(false);
        player->setHp(player->getMaxHp());
        placeHero(irr::core::vector3df(-200, 0, -200));
    }

    void placeHero(irr::core::vector3df position)
    {
        player->getNode()->setPosition(position);
        player->getNode()->updateAbsolutePosition();
    }

    // The next frame lasts `ms`.
    void tick(unsigned ms)
    {
        app.pass(ms);
        ASSERT_FLOAT_EQ(app->getDeltaTime(), static_cast<float>(ms));
    }

    // The scene owns the entity from now on.
    template <class T>
    T* adopt(T* entity)
    {
        scene->getObject()->push_back(entity);
        return entity;
    }

    void stopTime(bool on)
    {
        Inventory* inv = game->getInventory();
        if (inv->getActivePower() != PWR_STOPTIME)
            inv->setActivePower(PWR_STOPTIME);
        inv->setUsePower(on);
        ASSERT_EQ(inv->getUsedPower(), on ? PWR_STOPTIME : PWR_NONE);
    }

    static bool playing(const CSound* sound)
    {
        const ALint state = sound->getState();
        return state == AL_PLAYING;
    }

    Scene* scene = nullptr;
    Player* player = nullptr;
};

inline void expectNear(const irr::core::vector3df& actual, const irr::core::vector3df& expected,
                       float tolerance = 0.001f)
{
    EXPECT_NEAR(actual.X, expected.X, tolerance);
    EXPECT_NEAR(actual.Y, expected.Y, tolerance);
    EXPECT_NEAR(actual.Z, expected.Z, tolerance);
}

} // namespace testing_support
