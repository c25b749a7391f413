// The fixture of the HUD's drawing tests: a loaded game on OpenGL whose
// frames the test draws itself, only the HUD over a grey screen.
#pragma once

#include "core/game.h"
#include "core/zarvel.h"
#include "hud/hudmanager.h"
#include "player/player.h"
#include "support/harness.h"

#include <gtest/gtest.h>

namespace testing_support {

class HudGLTest : public TempDirTest {
protected:
    static constexpr irr::u32 BACKGROUND = 0xFF646464;

    void SetUp() override
    {
        TempDirTest::SetUp();
        installGameData();
        ASSERT_EQ(app.startUp(), -1);
        driver = app->getDevice()->getVideoDriver();
        ASSERT_EQ(driver->getDriverType(), irr::video::EDT_OPENGL);
        app->getGame()->load();
        app->setState(-1);
        hud = app->getGame()->getHUD();
        player = app->getGame()->getPlayer();
        W = static_cast<int>(driver->getScreenSize().Width);
        H = static_cast<int>(driver->getScreenSize().Height);
    }

    void frame()
    {
        app.pass(16);
        driver->beginScene(true, true, irr::video::SColor(BACKGROUND));
        hud->draw();
        app->getDevice()->getGUIEnvironment()->drawAll();
        driver->endScene();
    }

    // What was drawn last; the caller drops it.
    irr::video::IImage* screen()
    {
        irr::video::IImage* image = driver->createScreenShot();
        EXPECT_NE(image, nullptr);
        return image;
    }

    // The pixel at (x, y) of what was drawn last.
    irr::video::SColor pixel(int x, int y)
    {
        irr::video::IImage* image = screen();
        if (!image)
            return irr::video::SColor(0);
        const irr::video::SColor c = image->getPixel(static_cast<irr::u32>(x), static_cast<irr::u32>(y));
        image->drop();
        return c;
    }

    // Single-buffered, so that a screenshot reads what was drawn.
    TestApp app{irr::video::EDT_OPENGL, false};
    irr::video::IVideoDriver* driver = nullptr;
    HUDManager* hud = nullptr;
    Player* player = nullptr;
    int W = 0, H = 0;
};

} // namespace testing_support
