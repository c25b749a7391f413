// Drawn with OpenGL in a virtual display: the pause menu dims the frozen
// scene under its box, and the game-over screen greys out exactly the
// buttons that cannot act.
#include "core/game.h"
#include "core/savesystem.h"
#include "core/zarvel.h"
#include "menus/gameover.h"
#include "menus/testroom_fixture.h"
#include "pixels.h"
#include "support/harness.h"

#include <gtest/gtest.h>

using namespace irr;

class InGameMenusGL : public testing_support::TestRoomTest {
protected:
    InGameMenusGL() : TestRoomTest(video::EDT_OPENGL, false) {}

    std::string configuration() const override
    {
        return "resolution = 1024x768\nlanguage = 1\n";
    }
    void beforeLoad() override { app->getConfig()->shaders = 0; }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TestRoomTest::SetUp());
        driver = device->getVideoDriver();
        for (int i = 0; i < 30; ++i)
            app.pass(16);
        ASSERT_EQ(game->getState(), GS_PLAY);
    }

    void TearDown() override
    {
        if (shot)
            shot->drop();
        TestRoomTest::TearDown();
    }

    void frameAt(core::position2di p)
    {
        device->getCursorControl()->setPosition(p.X, p.Y);
        app.pass(16);
        if (shot)
            shot->drop();
        shot = driver->createScreenShot();
        ASSERT_NE(shot, nullptr);
    }

    video::IVideoDriver* driver = nullptr;
    video::IImage* shot = nullptr;
};

TEST_F(InGameMenusGL, ThePauseBoxStandsOverTheSceneDimmedToAQuarter)
{
    const core::position2di corner(100, 600);
    frameAt(corner);
    const u32 lit = brightness(shot->getPixel(100, 600));
    ASSERT_GT(lit, 60u) << "the room is lit";

    game->setMenu("pause");
    frameAt(core::position2di(430, 404)); // over Resume
    const u32 dimmed = brightness(shot->getPixel(100, 600));
    EXPECT_NEAR(static_cast<double>(dimmed), lit / 4.0, lit / 10.0 + 6);
    // The box 350 x 110 at (337, 329); Resume (357, 384) lit, Quit black.
    expectGrey(shot->getPixel(340, 380), 255, "the box's border");
    expectGrey(shot->getPixel(370, 390), 128, "Resume under the cursor");
    expectGrey(shot->getPixel(530, 390), 0, "Quit");
    // Dimmed to a quarter: whatever the scene had there, at most 765 / 4.
    EXPECT_LT(brightness(shot->getPixel(512, 470)), 200u)
        << "the dimmed scene below a box without the way back";
}

TEST_F(InGameMenusGL, TheGameOverScreenGreysExactlyTheButtonsThatCannotAct)
{
    // No checkpoint and no save: Continue and Load are greyed, Quit is not.
    game->setState(GS_GAMEOVER);
    frameAt(core::position2di(5, 5));
    expectGrey(shot->getPixel(100, 600), 0, "black instead of the scene");
    // Continue (337, 334), Load (337, 384), Quit (337, 434), 350 x 40.
    expectGrey(shot->getPixel(339, 354), 128, "Continue's border, shaded");
    expectGrey(shot->getPixel(339, 404), 128, "Load's border, shaded");
    expectGrey(shot->getPixel(339, 454), 255, "Quit's border");
    expectGrey(shot->getPixel(339, 431), 0, "the box's face between Load and Quit");
    expectGrey(shot->getPixel(315, 300), 255, "the box's border");

    // With a checkpoint Continue acts and is drawn whole.
    app->getSaveSystem()->saveCheckPoint();
    frameAt(core::position2di(512, 354));
    expectGrey(shot->getPixel(339, 354), 255, "Continue's border");
    expectGrey(shot->getPixel(350, 340), 128, "Continue under the cursor");
}
