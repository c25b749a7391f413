// F9 in a double-buffered OpenGL window, as a player has it: the picture
// written is the frame that was drawn, the right way up, and the numbers
// continue after the screenshots already in the folder.
#include "core/game.h"
#include "core/zarvel.h"
#include "support/events.h"
#include "support/harness.h"

#include <gtest/gtest.h>

using namespace irr;
using testing_support::keyEvent;
using testing_support::fileExists;
using testing_support::readFile;
using testing_support::TempDirTest;
using testing_support::TestApp;
using testing_support::writeFile;

namespace {

// Share of the pixels of rows [top, bottom) that are near the colour.
double shareNear(video::IImage* image, u32 top, u32 bottom, video::SColor colour)
{
    const core::dimension2d<u32> size = image->getDimension();
    u32 near = 0;
    u32 all = 0;
    for (u32 y = top; y < bottom; y += 2)
        for (u32 x = 0; x < size.Width; x += 2) {
            const video::SColor c = image->getPixel(x, y);
            const int d = std::abs(static_cast<int>(c.getRed()) - static_cast<int>(colour.getRed())) +
                          std::abs(static_cast<int>(c.getGreen()) -
                                   static_cast<int>(colour.getGreen())) +
                          std::abs(static_cast<int>(c.getBlue()) -
                                   static_cast<int>(colour.getBlue()));
            if (d < 30)
                ++near;
            ++all;
        }
    return all ? static_cast<double>(near) / all : 0.0;
}

} // namespace

class ScreenshotGL : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        installGameData();
    }
};

TEST_F(ScreenshotGL, F9WritesTheDrawnFrameOfADoubleBufferedWindow)
{
    TestApp app(video::EDT_OPENGL, true);
    ASSERT_EQ(app.startUp(), -1);
    IrrlichtDevice* device = app->getDevice();
    video::IVideoDriver* driver = device->getVideoDriver();
    ASSERT_EQ(driver->getDriverType(), video::EDT_OPENGL);
    Game* game = app->getGame();
    game->load();
    app->setState(ZS_GAME);
    app.pass(16); // installs the in-game input

    // A black frame whose top quarter the GUI paints red.
    game->setState(GS_LOADING);
    const core::dimension2d<u32> screen = driver->getScreenSize();
    const video::SColor red(255, 255, 0, 0);
    const video::SColor black(255, 0, 0, 0);
    gui::IGUIStaticText* band = device->getGUIEnvironment()->addStaticText(
        L"", core::rect<s32>(0, 0, static_cast<s32>(screen.Width),
                             static_cast<s32>(screen.Height / 4)),
        false, false, nullptr, -1, true);
    band->setBackgroundColor(red);
    app.pass(16);

    // A screenshot of an earlier run stays.
    writeFile("screen0.png", "earlier run");
    device->postEventFromUser(keyEvent(KEY_F9, true));
    device->postEventFromUser(keyEvent(KEY_F9, false));
    app.pass(16);
    ASSERT_TRUE(fileExists("screen1.png"));
    EXPECT_EQ(readFile("screen0.png"), "earlier run");

    video::IImage* image = driver->createImageFromFile("screen1.png");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getDimension(), screen);
    EXPECT_GT(shareNear(image, 0, screen.Height / 4 - 2, red), 0.95);
    EXPECT_GT(shareNear(image, screen.Height / 4 + 2, screen.Height, black), 0.95);
    image->drop();

    // One file per press, numbered on.
    device->postEventFromUser(keyEvent(KEY_F9, true));
    app.pass(16);
    EXPECT_TRUE(fileExists("screen2.png"));
    app.pass(16);
    EXPECT_FALSE(fileExists("screen3.png"));
}
