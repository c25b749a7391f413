// Drawn with OpenGL in a virtual display: the sun glare whitens the screen
// with the flare brightest along its line, and the film filter's specks
// land where they were placed.
#include "core/game.h"
#include "core/zarvel.h"
#include "hud/hudmanager.h"
#include "hud/hud_gl_fixture.h"
#include "support/harness.h"

#include <gtest/gtest.h>

using namespace irr;

namespace {

int brightness(video::SColor c)
{
    return static_cast<int>(c.getRed() + c.getGreen() + c.getBlue());
}

} // namespace

class ScreenEffectsGL : public testing_support::HudGLTest {
};

TEST_F(ScreenEffectsGL, TheGlareWhitensTheScreenAndTheFlareLiesOnTheLineThroughTheCentre)
{
    // The sun in the upper left quarter: the flare's eighth image sits on
    // the centre, its last on the mirror image of the sun.
    const core::position2di sun(W / 4, H / 4);
    for (int i = 0; i < 100; ++i) {
        hud->setSunEffect(100, sun);
        frame();
    }
    video::IImage* image = screen();
    ASSERT_NE(image, nullptr);
    const video::SColor offLine = image->getPixel(static_cast<u32>(3 * W / 4),
                                                  static_cast<u32>(H / 4));
    const video::SColor centre = image->getPixel(static_cast<u32>(W / 2), static_cast<u32>(H / 2));
    const video::SColor mirror =
        image->getPixel(static_cast<u32>(3 * W / 4), static_cast<u32>(3 * H / 4));
    image->drop();

    EXPECT_GT(offLine.getRed(), 190) << "glare of about 192 over grey";
    EXPECT_GT(brightness(centre), brightness(offLine) + 15);
    EXPECT_GT(brightness(mirror), brightness(offLine) + 15);

    // Without a request the glare is gone in the next frame.
    frame();
    image = screen();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getPixel(static_cast<u32>(3 * W / 4), static_cast<u32>(H / 4)), video::SColor(BACKGROUND));
    image->drop();
}

TEST_F(ScreenEffectsGL, TheFilterDrawsItsSpecksWhereTheyWerePlaced)
{
    hud->setFilterLevel(4);
    // The third 16 ms frame passes the 40 ms that the specks stand still.
    for (int i = 0; i < 3; ++i)
        frame();
    video::IImage* image = screen();
    ASSERT_NE(image, nullptr);
    int checked = 0;
    for (const core::rect<s32>& r : hud->getFilterSpecks()) {
        const core::position2di p = r.UpperLeftCorner;
        if (p.X >= W || p.Y >= H)
            continue;
        EXPECT_EQ(image->getPixel(static_cast<u32>(p.X), static_cast<u32>(p.Y)),
                  video::SColor(0xFF000000))
            << p.X << "," << p.Y;
        ++checked;
    }
    EXPECT_GT(checked, 150);

    // Switched off, the specks vanish in the next frame.
    const core::position2di first = hud->getFilterSpecks()[0].UpperLeftCorner;
    hud->setFilterLevel(0);
    frame();
    image->drop();
    image = screen();
    ASSERT_NE(image, nullptr);
    if (first.X < W && first.Y < H && first.X > 0 && first.Y > 0)
        EXPECT_NE(image->getPixel(static_cast<u32>(first.X), static_cast<u32>(first.Y)),
                  video::SColor(0xFF000000));
    image->drop();
}
