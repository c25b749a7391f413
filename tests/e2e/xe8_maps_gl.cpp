// Every map of XE-89 drawn with OpenGL in a virtual display from where the
// hero arrives in it, with the guide's walk over and no light flickering: a
// lit room, not a black screen ("xe8_<map>.png" in the test's folder, or in
// the folder named by ZARVEL_SHOTS_DIR).
#include "core/game.h"
#include "core/progressmanager.h"
#include "core/quest.h"
#include "core/zarvel.h"
#include "scene/scenehandler.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>

using namespace irr;
using testing_support::TempDirTest;
using testing_support::TestApp;

namespace {

struct Arrival {
    const char* map;
    const char* target;
};

const Arrival ARRIVALS[] = {
    {"xe8_sroom3_in", "arc_trans"},     {"xe8_sroom3", "fromTransporter"},
    {"xe8_sraccess", "fromSroom3"},     {"xe8_hall", "fromAccess"},
    {"xe8_toilets_m", "fromHall"},      {"xe8_toilets_w", "fromHall"},
    {"xe8_obsaccess", "fromAccess"},    {"xe8_sroom1", "fromObservation"},
    {"xe8_dormitories", "fromHall"},
};

// The guide's last step: nothing flickers, the wraith is gone from the hall.
const int GUIDE_DONE = 7;

class Xe8MapsGL : public TempDirTest, public testing::WithParamInterface<Arrival> {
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

    std::unique_ptr<TestApp> app;
};

} // namespace

TEST_P(Xe8MapsGL, TheArrivalShowsALitRoom)
{
    const Arrival& a = GetParam();
    ASSERT_EQ(app->startUp(), -1);
    Game* game = (*app)->getGame();
    game->load();
    (*app)->setState(ZS_GAME);
    ProgressManager* pmgr = game->getProgressManager();
    pmgr->getQuest(QUEST_CAMPAIGN, false)->status = 30;
    pmgr->getQuest(30, false)->var[0] = GUIDE_DONE;
    pmgr->getQuest(30, false)->var[2] = 1;
    game->setDestination(a.map, a.target, 1);
    bool arrived = false;
    for (int i = 0; i < 300 && !arrived; ++i) {
        app->pass(40);
        arrived = std::strcmp(game->getSceneHandler()->getSceneId(), a.map) == 0 &&
                  std::strcmp(game->getSceneId(), "null") == 0;
    }
    ASSERT_TRUE(arrived);
    // Past the fade-in.
    for (int i = 0; i < 60; ++i)
        app->pass(40);

    video::IVideoDriver* driver = (*app)->getDevice()->getVideoDriver();
    video::IImage* image = driver->createScreenShot();
    ASSERT_NE(image, nullptr);
    const char* dir = std::getenv("ZARVEL_SHOTS_DIR");
    const std::string file = std::string(dir ? dir : ".") + "/" + a.map + ".png";
    EXPECT_TRUE(driver->writeImageToFile(image, file.c_str())) << file;
    u32 lit = 0;
    u32 all = 0;
    std::set<u32> colours;
    for (u32 y = 0; y < 768; y += 4)
        for (u32 x = 0; x < 1024; x += 4) {
            const video::SColor c = image->getPixel(x, y);
            ++all;
            if (c.getRed() + c.getGreen() + c.getBlue() > 60)
                ++lit;
            colours.insert(c.color & 0x00FFFFFF);
        }
    image->drop();
    EXPECT_GT(static_cast<double>(lit) / all, 0.5) << "most of the view is lit";
    EXPECT_GT(colours.size(), 50u) << "walls, floor, the hero and the HUD";
    for (const std::string& line : testing_support::logLines())
        EXPECT_EQ(line.rfind("ERROR", 0), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(Xe8, Xe8MapsGL, testing::ValuesIn(ARRIVALS),
                         [](const testing::TestParamInfo<Arrival>& info) {
                             return std::string(info.param.map);
                         });
