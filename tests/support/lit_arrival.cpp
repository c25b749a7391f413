/*
 * Plays a scene change on a real OpenGL window and judges the result by its pixels and its log.
 * The fixture prepares the data, the configuration and an application not yet started;
 * expectALitArrival starts it, travels, takes the screenshot and samples it.
 */
#include "support/lit_arrival.h"

#include "core/game.h"
#include "core/zarvel.h"
#include "scene/scenehandler.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>

using namespace irr;

namespace testing_support {

void expectALitArrival(TestApp& app, const char* map, const char* target,
                       const std::string& prefix, const std::function<void(Game*)>& beforeArrival)
{
    ASSERT_EQ(app.startUp(), -1);
    Game* game = app->getGame();
    game->load();
    app->setState(ZS_GAME);
    if (beforeArrival)
        beforeArrival(game);
    game->setDestination(map, target, 1);
    bool arrived = false;
    // At most 300 passes of 40 ms, 12 seconds of game time. The map must be the current scene and
    // the game's own scene id back at "null", which means no change is pending.
    for (int i = 0; i < 300 && !arrived; ++i) {
        app.pass(40);
        arrived = std::strcmp(game->getSceneHandler()->getSceneId(), map) == 0 &&
                  std::strcmp(game->getSceneId(), "null") == 0;
    }
    ASSERT_TRUE(arrived);
    // Past the fade-in.
    for (int i = 0; i < 60; ++i)
        app.pass(40);

    video::IVideoDriver* driver = app->getDevice()->getVideoDriver();
    video::IImage* image = driver->createScreenShot();
    ASSERT_NE(image, nullptr);
    const char* dir = std::getenv("ZARVEL_SHOTS_DIR");
    const std::string file = std::string(dir ? dir : ".") + "/" + prefix + map + ".png";
    EXPECT_TRUE(driver->writeImageToFile(image, file.c_str())) << file;
    const core::dimension2d<u32> size = image->getDimension();
    u32 lit = 0;
    u32 all = 0;
    std::set<u32> colours;
    // Every fourth pixel both ways is enough: 256 * 192 = 49152 samples at 1024 x 768.
    for (u32 y = 0; y < size.Height; y += 4)
        for (u32 x = 0; x < size.Width; x += 4) {
            const video::SColor c = image->getPixel(x, y);
            ++all;
            // A grey of 20, 20, 20 sums to 60 and still counts as dark.
            if (c.getRed() + c.getGreen() + c.getBlue() > 60)
                ++lit;
            colours.insert(c.color & 0x00FFFFFF);
        }
    // The screenshot belongs to the caller, who must release it.
    image->drop();
    EXPECT_GT(static_cast<double>(lit) / all, 0.5) << "most of the view is lit";
    EXPECT_GT(colours.size(), 50u) << "walls, floor, the hero and the HUD";
    for (const std::string& line : logLines())
        EXPECT_EQ(line.rfind("ERROR", 0), std::string::npos) << line;
}

void LitArrivalTest::SetUp()
{
    TempDirTest::SetUp();
    installGameData();
    writeFile("zarvel.cfg", "resolution = 1024x768\n");
    // Made after the configuration file, in the directory that holds it.
    app = std::make_unique<TestApp>(video::EDT_OPENGL, false);
}

void LitArrivalTest::TearDown()
{
    // The application shuts down while its working directory still exists.
    app.reset();
    TempDirTest::TearDown();
}

} // namespace testing_support
