// Drawn with OpenGL in a virtual display: a HUD frame puts the health bar,
// the message box and a one-frame hint icon on the screen.
#include "core/game.h"
#include "core/zarvel.h"
#include "hud/hudmanager.h"
#include "player/player.h"
#include "support/harness.h"

#include <gtest/gtest.h>

using namespace irr;
using testing_support::TempDirTest;
using testing_support::TestApp;

namespace {

const video::SColor BACKGROUND(255, 100, 100, 100);

} // namespace

class HudGL : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        installGameData();
        ASSERT_EQ(app.startUp(), -1);
        driver = app->getDevice()->getVideoDriver();
        ASSERT_EQ(driver->getDriverType(), video::EDT_OPENGL);
        app->getGame()->load();
        // The test draws the frames itself: only the HUD over a grey screen.
        app->setState(-1);
        hud = app->getGame()->getHUD();
        player = app->getGame()->getPlayer();
        W = static_cast<int>(driver->getScreenSize().Width);
        H = static_cast<int>(driver->getScreenSize().Height);
    }

    void frame()
    {
        app.pass(16);
        driver->beginScene(true, true, BACKGROUND);
        hud->draw();
        app->getDevice()->getGUIEnvironment()->drawAll();
        driver->endScene();
    }

    // The pixel at (x, y) of what was drawn last.
    video::SColor pixel(int x, int y)
    {
        video::IImage* image = driver->createScreenShot();
        EXPECT_NE(image, nullptr);
        if (!image)
            return video::SColor(0);
        const video::SColor c =
            image->getPixel(static_cast<u32>(x), static_cast<u32>(y));
        image->drop();
        return c;
    }

    static bool isBarRed(video::SColor c)
    {
        return c.getRed() > 100 && c.getGreen() < 30 && c.getBlue() < 30;
    }

    // Single-buffered, so that a screenshot reads what was drawn.
    TestApp app{video::EDT_OPENGL, false};
    video::IVideoDriver* driver = nullptr;
    HUDManager* hud = nullptr;
    Player* player = nullptr;
    int W = 0, H = 0;
};

TEST_F(HudGL, TheHealthBarEmptiesOnePixelPerFrame)
{
    frame();
    EXPECT_TRUE(isBarRed(pixel(W - 30, H - 210))) << "full health fills the bar";

    player->setHp(35);    // half: 100 pixels to go
    for (int i = 0; i < 60; ++i)
        frame();
    EXPECT_FALSE(isBarRed(pixel(W - 30, H - 170)));
    EXPECT_TRUE(isBarRed(pixel(W - 30, H - 150)));
    for (int i = 0; i < 60; ++i)
        frame();
    EXPECT_FALSE(isBarRed(pixel(W - 30, H - 125)));
    EXPECT_TRUE(isBarRed(pixel(W - 30, H - 110)));
}

TEST_F(HudGL, TheMessageBoxDarkensItsCornerWhileItShows)
{
    frame();
    const video::SColor before = pixel(22, 22);
    hud->drawMessage(L"Checkpoint.", 100);
    frame();
    const video::SColor during = pixel(22, 22);
    EXPECT_LT(during.getRed(), before.getRed() - 30);
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_EQ(pixel(22, 22), before);
}

TEST_F(HudGL, TheHintIconShowsForTheFrameItWasAskedFor)
{
    frame();
    const video::SColor plain = pixel(W / 2, H / 2 - 128);
    hud->setDrawInfo(true);
    frame();
    EXPECT_NE(pixel(W / 2, H / 2 - 128), plain);
    frame();
    EXPECT_EQ(pixel(W / 2, H / 2 - 128), plain);
}
