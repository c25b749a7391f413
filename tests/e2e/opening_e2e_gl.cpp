// The first minutes of a new game drawn with OpenGL in a virtual display:
// the same scripted player as the headless run, with a picture kept at
// each stage ("opening_<stage>.png" in the test's folder, or in the folder
// named by ZARVEL_SHOTS_DIR) and checked to show a drawn screen.
#include "cinematics/s_cinematic.h"
#include "cinematics/s_intro0.h"
#include "core/game.h"
#include "core/gameconfig.h"
#include "core/zarvel.h"
#include "hud/hudmanager.h"
#include "scene/scenehandler.h"
#include "support/harness.h"
#include "support/opening_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>

using namespace irr;
using testing_support::OpeningRun;
using testing_support::TempDirTest;
using testing_support::TestApp;

namespace {

struct Picture {
    double litShare = 0; // pixels brighter than near-black
    double whiteShare = 0; // near-white pixels (text)
    std::size_t colours = 0; // distinct colours (a drawn scene has many)
};

Picture look(video::IImage* image, core::recti r)
{
    Picture p;
    std::set<u32> colours;
    u32 lit = 0;
    u32 white = 0;
    u32 all = 0;
    for (s32 y = r.UpperLeftCorner.Y; y < r.LowerRightCorner.Y; y += 2)
        for (s32 x = r.UpperLeftCorner.X; x < r.LowerRightCorner.X; x += 2) {
            const video::SColor c = image->getPixel(static_cast<u32>(x), static_cast<u32>(y));
            ++all;
            if (c.getRed() + c.getGreen() + c.getBlue() > 60)
                ++lit;
            if (c.getRed() + c.getGreen() + c.getBlue() > 600)
                ++white;
            colours.insert(c.color & 0x00FFFFFF);
        }
    p.litShare = all ? static_cast<double>(lit) / all : 0.0;
    p.whiteShare = all ? static_cast<double>(white) / all : 0.0;
    p.colours = colours.size();
    return p;
}

const core::recti WHOLE(0, 0, 1024, 768);

class OpeningE2EGL : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        installGameData();
        testing_support::writeFile("zarvel.cfg", "resolution = 1024x768\n");
        // Single-buffered, so that a screenshot reads what was drawn.
        app = std::make_unique<TestApp>(video::EDT_OPENGL, false);
    }

    void TearDown() override
    {
        app.reset();
        TempDirTest::TearDown();
    }

    // Keeps the last drawn frame as the stage's picture and looks at it.
    Picture shoot(const char* stage, core::recti area = WHOLE)
    {
        video::IVideoDriver* driver = (*app)->getDevice()->getVideoDriver();
        video::IImage* image = driver->createScreenShot();
        if (!image) {
            ADD_FAILURE() << "no picture of " << stage;
            return Picture();
        }
        const char* dir = std::getenv("ZARVEL_SHOTS_DIR");
        const std::string file =
            std::string(dir ? dir : ".") + "/opening_" + stage + ".png";
        EXPECT_TRUE(driver->writeImageToFile(image, file.c_str())) << file;
        const Picture p = look(image, area);
        image->drop();
        return p;
    }

    std::unique_ptr<TestApp> app;
};

TEST_F(OpeningE2EGL, EachStageOfTheOpeningIsDrawn)
{
    // Coarser frames than the headless run: the software renderer is slow.
    OpeningRun run(*app, 40);
    ASSERT_NO_FATAL_FAILURE(run.splashToTitle());
    ASSERT_EQ((*app)->getDevice()->getVideoDriver()->getDriverType(), video::EDT_OPENGL);
    Picture p = shoot("title");
    EXPECT_GT(p.litShare, 0.02) << "the banner on black";

    ASSERT_NO_FATAL_FAILURE(run.chooseLanguage(LN_ENGLISH));
    p = shoot("menu", core::recti(0, 0, 180, 180));
    EXPECT_GT(p.litShare, 0.05) << "the main column";

    ASSERT_NO_FATAL_FAILURE(run.newGameOnFirstSlot());
    p = shoot("house");
    EXPECT_GT(p.litShare, 0.3) << "the lit hall of the house";
    EXPECT_GT(p.colours, 50u) << "walls, floor, the hero and the HUD";

    ASSERT_NO_FATAL_FAILURE(run.walkToTheTelevision());
    ASSERT_NO_FATAL_FAILURE(run.frame());
    p = shoot("television");
    EXPECT_GT(p.litShare, 0.3);
    EXPECT_GT(p.colours, 50u);

    ASSERT_NO_FATAL_FAILURE(run.watchTheTelevision());
    ASSERT_NO_FATAL_FAILURE(run.sitOnTheCouch());
    // The legend's first line, on black, in the middle of the screen.
    for (int i = 0; i < 400 && !run.visibleText(INTRO_LINES[0].en); ++i)
        run.frame();
    ASSERT_NE(run.visibleText(INTRO_LINES[0].en), nullptr);
    run.frame();
    p = shoot("legend", core::recti(312, 344, 712, 424));
    EXPECT_GT(p.whiteShare, 0.003) << "the line's white letters";

    // The shots of the gallery, the well and the transporter room, each
    // once its fade-in is over.
    const struct {
        int step;
        const char* stage;
    } shots[] = {{1, "legend_gallery"}, {3, "legend_well"}, {4, "legend_transporter"}};
    for (const auto& shot : shots) {
        SCOPED_TRACE(shot.stage);
        S_Cinematic* legend = dynamic_cast<S_Cinematic*>(
            (*app)->getGame()->getSceneHandler()->getScene());
        ASSERT_NE(legend, nullptr);
        for (int i = 0; i < 2000 && !(legend->getStep() == shot.step && legend->getTimer() > 5000);
             ++i)
            run.frame();
        ASSERT_EQ(legend->getStep(), shot.step);
        p = shoot(shot.stage, core::recti(0, 80, 1024, 688));
        EXPECT_GT(p.litShare, 0.3) << "a lit room between the black bands";
        EXPECT_GT(p.colours, 50u);
    }

    // The academy's rooms, each lit, on the way to the training hall.
    ASSERT_NO_FATAL_FAILURE(run.watchTheLegend());
    ASSERT_NO_FATAL_FAILURE(run.sitTheLesson());
    p = shoot("classroom");
    EXPECT_GT(p.litShare, 0.3);
    EXPECT_GT(p.colours, 50u);
    ASSERT_NO_FATAL_FAILURE(run.leaveTheClassroom());
    ASSERT_NO_FATAL_FAILURE(run.crossTheSchoolToTheLockerRoom());
    ASSERT_NO_FATAL_FAILURE(run.dressForTraining());
    p = shoot("lockerroom");
    EXPECT_GT(p.litShare, 0.3);
    ASSERT_NO_FATAL_FAILURE(run.goToTheTrainingHall());
    p = shoot("training");
    EXPECT_GT(p.litShare, 0.3);
    EXPECT_GT(p.colours, 50u);
}

} // namespace
