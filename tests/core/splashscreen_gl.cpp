// Drawn with OpenGL in a virtual display: the splash sequence shows our
// logos and the notice on black.
#include "core/zarvel.h"
#include "support/harness.h"

#include <gtest/gtest.h>

using namespace irr;
using testing_support::TempDirTest;
using testing_support::TestApp;

namespace {

// Share of pixels that are not black.
double litShare(video::IImage* image)
{
    const core::dimension2d<u32> size = image->getDimension();
    u32 lit = 0;
    for (u32 y = 0; y < size.Height; y += 2)
        for (u32 x = 0; x < size.Width; x += 2) {
            const video::SColor c = image->getPixel(x, y);
            if (c.getRed() + c.getGreen() + c.getBlue() > 60)
                ++lit;
        }
    return static_cast<double>(lit) / ((size.Width / 2) * (size.Height / 2));
}

} // namespace

class SplashGL : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        installGameData();
    }
};

TEST_F(SplashGL, ShowsEachLogoAndTheNoticeBetweenBlackScreens)
{
    // Single-buffered, so that a screenshot reads what was drawn.
    TestApp app(video::EDT_OPENGL, false);
    ASSERT_EQ(app.startUp(), -1);
    ASSERT_EQ(app->getDevice()->getVideoDriver()->getDriverType(), video::EDT_OPENGL);
    video::IVideoDriver* driver = app->getDevice()->getVideoDriver();

    auto shot = [&]() {
        video::IImage* image = driver->createScreenShot();
        EXPECT_NE(image, nullptr);
        const double share = image ? litShare(image) : 0.0;
        if (image)
            image->drop();
        return share;
    };

    // 16 ms frames: black until frame 95, the studio logo fully in from
    // about frame 127, the engine logo from about 285, the notice from 444.
    struct Stage {
        int untilFrame;
        bool lit;
        const char* what;
    } const stages[] = {
        {60, false, "first black screen"},
        {180, true, "studio logo"},
        {340, true, "engine logo"},
        {500, true, "notice"},
    };
    int frame = 0;
    for (const Stage& s : stages) {
        while (frame < s.untilFrame) {
            app.pass(16);
            ++frame;
        }
        const double share = shot();
        if (s.lit)
            EXPECT_GT(share, 0.002) << s.what;
        else
            EXPECT_LT(share, 0.0005) << s.what;
    }
}
