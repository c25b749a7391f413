// Drawn with OpenGL in a virtual display: the title screen shows the banner
// and its invitation, and the first start's language box is drawn with the
// menu's bordered buttons, lit under the cursor.
#include "core/zarvel.h"
#include "menus/mainmenu.h"
#include "pixels.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <memory>

using namespace irr;
using testing_support::TempDirTest;
using testing_support::TestApp;

namespace {

bool isLit(video::SColor c)
{
    return c.getRed() + c.getGreen() + c.getBlue() > 60;
}

// Share of the pixels of the rectangle that are not black.
double litShare(video::IImage* image, core::recti r)
{
    u32 lit = 0;
    u32 all = 0;
    for (s32 y = r.UpperLeftCorner.Y; y < r.LowerRightCorner.Y; ++y)
        for (s32 x = r.UpperLeftCorner.X; x < r.LowerRightCorner.X; ++x) {
            ++all;
            if (isLit(image->getPixel(static_cast<u32>(x), static_cast<u32>(y))))
                ++lit;
        }
    return all ? static_cast<double>(lit) / all : 0.0;
}

} // namespace

class MainMenuGL : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        installGameData();
        // Single-buffered, so that a screenshot reads what was drawn.
        app = std::make_unique<TestApp>(video::EDT_OPENGL, false);
        ASSERT_EQ(app->startUp(), -1);
        driver = (*app)->getDevice()->getVideoDriver();
        ASSERT_EQ(driver->getDriverType(), video::EDT_OPENGL);
        ASSERT_EQ(driver->getScreenSize(), core::dimension2d<u32>(1024, 768));
        for (int frame = 0; frame < 3000 && (*app)->getState() == ZS_SPLASH; ++frame)
            app->pass(16);
        ASSERT_EQ((*app)->getState(), ZS_MENU);
    }

    // Draws one frame and keeps its picture.
    void frame()
    {
        app->pass(16);
        if (shot)
            shot->drop();
        shot = driver->createScreenShot();
        ASSERT_NE(shot, nullptr);
    }

    void TearDown() override
    {
        if (shot)
            shot->drop();
        app.reset();
        TempDirTest::TearDown();
    }

    std::unique_ptr<TestApp> app;
    video::IVideoDriver* driver = nullptr;
    video::IImage* shot = nullptr;
};

TEST_F(MainMenuGL, TheTitleScreenShowsTheBannerAndItsInvitationOnBlack)
{
    frame();
    video::ITexture* banner = driver->findTexture("bannier.png");
    ASSERT_NE(banner, nullptr);
    const core::dimension2d<u32> size = banner->getOriginalSize();
    const s32 w = static_cast<s32>(size.Width);
    const s32 h = static_cast<s32>(size.Height);
    ASSERT_GT(w, 0);
    const core::recti bannerRect(512 - w / 2, 384 - h / 2 - 75, 512 + w / 2, 384 + h / 2 - 75);
    EXPECT_GT(litShare(shot, bannerRect), 0.05) << "the banner";
    EXPECT_GT(litShare(shot, core::recti(400, 524, 624, 544)), 0.02) << "Press any key";
    EXPECT_GT(litShare(shot, core::recti(200, 738, 824, 758)), 0.01) << "the footer";
    EXPECT_LT(litShare(shot, core::recti(0, 0, 180, 180)), 0.001) << "no main column yet";
    EXPECT_LT(litShare(shot, core::recti(860, 500, 1014, 758)), 0.001) << "the hero waits";
}

TEST_F(MainMenuGL, TheFirstStartShowsTheLanguageBoxWithItsBorderedButtons)
{
    IrrlichtDevice* device = (*app)->getDevice();
    device->getCursorControl()->setPosition(5, 5);
    SEvent key{};
    key.EventType = EET_KEY_INPUT_EVENT;
    key.KeyInput.Key = KEY_SPACE;
    key.KeyInput.PressedDown = true;
    device->postEventFromUser(key);
    frame();

    // The frame 300 x 200 at (362, 264): a white outline 9 pixels wide at
    // the sides and 3 high at the top, around a black face.
    expectGrey(shot->getPixel(366, 364), 255, "frame's left border");
    expectGrey(shot->getPixel(512, 265), 255, "frame's top border");
    expectGrey(shot->getPixel(375, 300), 0, "frame's face");
    // "English", 200 x 40 at (412, 334): its face's corner stays black.
    expectGrey(shot->getPixel(416, 354), 255, "English's border");
    expectGrey(shot->getPixel(425, 340), 0, "English's face, off the cursor");
    EXPECT_GT(litShare(shot, core::recti(440, 340, 584, 368)), 0.02) << "English's text";
    EXPECT_GT(litShare(shot, core::recti(440, 400, 584, 428)), 0.02) << "Français's text";
    EXPECT_GT(litShare(shot, core::recti(440, 286, 584, 306)), 0.02) << "SELECT LANGUAGE";
    EXPECT_LT(litShare(shot, core::recti(0, 0, 180, 180)), 0.001) << "no main column";
    EXPECT_GT(litShare(shot, core::recti(784, 398, 1014, 758)), 0.05) << "the hero's portrait";

    device->getCursorControl()->setPosition(512, 354);
    frame();
    ASSERT_EQ((*app)->getMainMenu()->getActiveButton(), PMI_SETENGLISH_B);
    expectGrey(shot->getPixel(425, 340), 128, "English's face under the cursor");
    expectGrey(shot->getPixel(425, 400), 0, "Français's face");
}
