#include "core/game.h"
#include "core/splashscreen.h"
#include "core/zarvel.h"
#include "support/harness.h"

#include <gtest/gtest.h>

using namespace irr;
using testing_support::TempDirTest;
using testing_support::TestApp;

namespace {

gui::IGUIInOutFader* findFader(Zarvel& z)
{
    for (gui::IGUIElement* e : z.getDevice()->getGUIEnvironment()->getRootGUIElement()->getChildren())
        if (e->getType() == gui::EGUIET_IN_OUT_FADER)
            return static_cast<gui::IGUIInOutFader*>(e);
    return nullptr;
}

} // namespace

class Splash : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        installGameData();
        ASSERT_EQ(app.startUp(), -1);
    }

    TestApp app;
};

TEST_F(Splash, LoadsItsLogosAndFaderAndHidesTheCursor)
{
    video::IVideoDriver* driver = app->getDevice()->getVideoDriver();
    // The archive is mounted ignoring paths: the cache knows base names.
    EXPECT_NE(driver->findTexture("qvsplash.png"), nullptr);
    EXPECT_NE(driver->findTexture("isplash.png"), nullptr);
    EXPECT_NE(findFader(app.zarvel()), nullptr);
    EXPECT_FALSE(app->getDevice()->getCursorControl()->isVisible());
}

TEST_F(Splash, RunsItsStepsAtSixteenMillisecondFramesThenHandsOver)
{
    gui::IGUIInOutFader* fader = findFader(app.zarvel());
    ASSERT_NE(fader, nullptr);

    // Black for 1.5 s: the first fade-in starts the frame after the one
    // that first passes 1500 ms, the 94th.
    for (int frame = 1; frame <= 94; ++frame)
        app.pass(16);
    EXPECT_TRUE(fader->isReady());
    app.pass(16);
    EXPECT_FALSE(fader->isReady()) << "the studio logo fades in at frame 95";

    // Logo 2 s, fade-out 0.5 s, engine logo, notice 3 s and its fade-out:
    // with 16 ms frames the hand-over is frame 632.
    int frame = 95;
    while (frame < 631) {
        app.pass(16);
        ++frame;
        ASSERT_EQ(app->getState(), ZS_SPLASH) << "frame " << frame;
    }
    app.pass(16);
    EXPECT_EQ(app->getState(), ZS_MENU);
    EXPECT_EQ(findFader(app.zarvel()), nullptr) << "nothing of the splash stays in the GUI";
}

TEST_F(Splash, TimedStepsRunOnGameTimeAndFadesOnEngineTime)
{
    // In slow motion the timed steps take twice the frames, but the three
    // steps that wait for a fade-out still wait 500 ms of engine time.
    app->getGame()->setSpeed(0.5f);
    int frame = 0;
    while (app->getState() == ZS_SPLASH && frame < 2000) {
        app.pass(16);
        ++frame;
    }
    EXPECT_EQ(frame, 1164);
}

TEST_F(Splash, IgnoresKeysAndClicks)
{
    IrrlichtDevice* device = app->getDevice();
    for (int frame = 0; frame < 631; ++frame) {
        SEvent key;
        key.EventType = EET_KEY_INPUT_EVENT;
        key.KeyInput.Key = KEY_ESCAPE;
        key.KeyInput.PressedDown = true;
        key.KeyInput.Char = 0;
        key.KeyInput.Shift = false;
        key.KeyInput.Control = false;
        device->postEventFromUser(key);
        SEvent click;
        click.EventType = EET_MOUSE_INPUT_EVENT;
        click.MouseInput.Event = EMIE_LMOUSE_LEFT_UP;
        click.MouseInput.X = 10;
        click.MouseInput.Y = 10;
        click.MouseInput.Wheel = 0;
        click.MouseInput.ButtonStates = 0;
        device->postEventFromUser(click);
        app.pass(16);
        ASSERT_EQ(app->getState(), ZS_SPLASH) << "frame " << frame + 1;
    }
    app.pass(16);
    EXPECT_EQ(app->getState(), ZS_MENU);
}
