// A loaded game in the test room whose HUD frames the test drives itself,
// on the null driver: the radar's, the markers' and the analyzer's tests.
#pragma once

#include "core/game.h"
#include "core/zarvel.h"
#include "hud/hudmanager.h"
#include "player/inventory.h"
#include "player/player.h"
#include "scene/scene.h"
#include "support/harness.h"

#include <gtest/gtest.h>

namespace testing_support {

class HudFeedTest : public testing_support::LoadedGameTest {
protected:
    HudFeedTest() : LoadedGameTest(-1) {}

    static constexpr unsigned FRAME = 16;

    void SetUp() override
    {
        LoadedGameTest::SetUp();
        if (HasFatalFailure())
            return;
        scene = putHeroInLevel(app.zarvel(), "test_box");
        ASSERT_NE(scene, nullptr);
        hud = game->getHUD();
        inv = game->getInventory();
        player = game->getPlayer();
        smgr = app->getDevice()->getSceneManager();
        app.pass(100);
    }

    // One frame: the scene graph (for the camera's matrices), then the HUD.
    void frame(unsigned ms = FRAME)
    {
        app.pass(ms);
        smgr->drawAll();
        hud->draw();
    }

    int width() const { return static_cast<int>(smgr->getVideoDriver()->getScreenSize().Width); }
    int height() const
    {
        return static_cast<int>(smgr->getVideoDriver()->getScreenSize().Height);
    }

    Scene* scene = nullptr;
    HUDManager* hud = nullptr;
    Inventory* inv = nullptr;
    Player* player = nullptr;
    irr::scene::ISceneManager* smgr = nullptr;
};

} // namespace testing_support
