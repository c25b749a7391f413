// Every map of Lesna, entered as a scene change enters it on the demo data
// during each of the realm's two missions, and played for 300 frames with
// nobody at the controls: no crash, no "ERROR" line, and the hero standing
// on something.
#include "core/game.h"
#include "core/progressmanager.h"
#include "core/quest.h"
#include "core/zarvel.h"
#include "player/player.h"
#include "scene/scenehandler.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

namespace {

class LesnaSweep : public testing_support::LoadedGameTest,
                   public ::testing::WithParamInterface<std::tuple<std::string, int>> {};

TEST_P(LesnaSweep, ThreeHundredFramesWithoutAnError)
{
    const std::string id = std::get<0>(GetParam());
    game->getProgressManager()->getQuest(QUEST_CAMPAIGN, false)->status = std::get<1>(GetParam());
    game->setDestination(id.c_str(), "start", 1);
    for (int i = 0; i < 400; ++i) {
        app.pass(20);
        if (id == game->getSceneHandler()->getSceneId() &&
            std::strcmp(game->getSceneId(), "null") == 0)
            break;
    }
    ASSERT_EQ(id, game->getSceneHandler()->getSceneId());
    const float startY = game->getPlayer()->getNode()->getPosition().Y;
    // A vision changes the scene only after a fall; the others stay.
    for (int i = 0; i < 300 && app->getRun() && id == game->getSceneHandler()->getSceneId(); ++i)
        app.pass(20);
    EXPECT_TRUE(app->getRun());
    EXPECT_EQ(id, game->getSceneHandler()->getSceneId());
    EXPECT_GT(game->getPlayer()->getNode()->getPosition().Y, startY - 64);
    for (const std::string& line : testing_support::logLines())
        EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(Maps, LesnaSweep,
                         ::testing::Combine(::testing::ValuesIn(testing_support::mapsNamed("les_")),
                                            ::testing::Values(20, 21)),
                         [](const ::testing::TestParamInfo<std::tuple<std::string, int>>& info) {
                             return std::get<0>(info.param) + "_mission" +
                                    std::to_string(std::get<1>(info.param));
                         });

} // namespace
