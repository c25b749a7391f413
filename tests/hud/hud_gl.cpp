// Drawn with OpenGL in a virtual display: a HUD frame puts the health bar,
// the message box and a one-frame hint icon on the screen.
#include "core/game.h"
#include "core/zarvel.h"
#include "hud/hudmanager.h"
#include "player/player.h"
#include "hud/hud_gl_fixture.h"
#include "support/harness.h"

#include <gtest/gtest.h>

using namespace irr;

class HudGL : public testing_support::HudGLTest {
protected:
    static bool isBarRed(video::SColor c)
    {
        return c.getRed() > 100 && c.getGreen() < 30 && c.getBlue() < 30;
    }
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

// The key's name beside the hint icon sits on a dark key cap, so that its
// white letter reads whatever lies behind it: just left of the letter, at
// its middle and lower, the cap is dark, where the screen was lighter.
TEST_F(HudGL, TheHintsKeyNameSitsOnADarkKeyCap)
{
    video::ITexture* icon = driver->getTexture("hinticn.png");
    ASSERT_NE(icon, nullptr);
    const int w = static_cast<int>(icon->getOriginalSize().Width);
    const int letterX = W / 2 - w / 2 + w + 8;
    const int y = H / 2 - 128;
    hud->setDrawInfo(true);
    frame();
    for (const core::position2di p : {core::position2di(letterX - 3, y),
                                      core::position2di(letterX - 4, y + 8)}) {
        SCOPED_TRACE(testing::Message() << p.X << ", " << p.Y);
        const video::SColor c = pixel(p.X, p.Y);
        EXPECT_LT(c.getRed(), 70);
        EXPECT_LT(c.getGreen(), 70);
        EXPECT_LT(c.getBlue(), 70);
    }
    frame();
    EXPECT_EQ(pixel(letterX - 3, y), video::SColor(BACKGROUND)) << "only with the icon";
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
