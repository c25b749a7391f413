// Every map of Teira, entered as a scene change enters it on the demo data
// and played for 300 frames with nobody at the controls: no crash, no
// "ERROR" line, and the hero standing on something.
#include "core/game.h"
#include "core/zarvel.h"
#include "player/player.h"
#include "scene/scenehandler.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> teiraMaps()
{
    std::vector<std::string> ids;
    for (const fs::directory_entry& e :
         fs::directory_iterator(testing_support::gameDir() + "/scripts/maps")) {
        const std::string file = e.path().filename().string();
        if (file.rfind("tei_", 0) == 0 && e.path().extension() == ".map")
            ids.push_back(e.path().stem().string());
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

class TeiraSweep : public testing_support::LoadedGameTest,
                   public ::testing::WithParamInterface<std::string> {};

TEST_P(TeiraSweep, ThreeHundredFramesWithoutAnError)
{
    const std::string id = GetParam();
    game->setDestination(id.c_str(), "start", 1);
    for (int i = 0; i < 400; ++i) {
        app.pass(20);
        if (id == game->getSceneHandler()->getSceneId() &&
            std::strcmp(game->getSceneId(), "null") == 0)
            break;
    }
    ASSERT_EQ(id, game->getSceneHandler()->getSceneId());
    const float startY = game->getPlayer()->getNode()->getPosition().Y;
    for (int i = 0; i < 300 && app->getRun(); ++i)
        app.pass(20);
    EXPECT_TRUE(app->getRun());
    // Standing where he arrived, not fallen through the floor.
    EXPECT_GT(game->getPlayer()->getNode()->getPosition().Y, startY - 64);
    for (const std::string& line : testing_support::logLines())
        EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(Maps, TeiraSweep, ::testing::ValuesIn(teiraMaps()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

} // namespace
