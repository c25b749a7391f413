// Every map of XE-89 and of the Suraja base, entered as a scene change
// enters it, plays 300 frames without an error line; and every exit of
// those maps leads to a scene the game knows, at an arrival point its entity
// file holds.
#include "core/game.h"
#include "core/zarvel.h"
#include "scene/scenehandler.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <regex>
#include <set>
#include <string>

using testing_support::LoadedGameTest;
using testing_support::logLines;
using testing_support::readFile;

namespace {

const char* const SWEPT_MAPS[] = {
    "sur_a_base_outside",        "sur_a_base_entrance",        "sur_a_base_se",
    "sur_a_base_se_dormitories", "sur_a_base_se_prison",       "sur_a_base_se_prison_cell2",
    "sur_a_base_stocks",         "sur_a_base_n",               "sur_a_base_lab",
    "sur_a_base_trans",          "sur_a_base_trans_d",
    "xe8_sroom3_in",             "xe8_sroom3",                 "xe8_sraccess",
    "xe8_hall",                  "xe8_toilets_m",              "xe8_toilets_w",
    "xe8_obsaccess",             "xe8_sroom1",                 "xe8_dormitories",
};

class SceneSweep : public LoadedGameTest, public testing::WithParamInterface<const char*> {};

// The values of `key` in the entity file's lines, in order.
std::vector<std::string> values(const std::string& text, const std::string& key)
{
    std::vector<std::string> found;
    const std::regex line("\"" + key + "\" \"([^\"]*)\"");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), line);
         it != std::sregex_iterator(); ++it)
        found.push_back((*it)[1]);
    return found;
}

} // namespace

TEST_P(SceneSweep, PlaysThreeHundredFramesWithoutAnError)
{
    const char* map = GetParam();
    game->setDestination(map, "start", 1);
    bool arrived = false;
    for (int i = 0; i < 300 && !arrived; ++i) {
        app.pass(20);
        arrived = std::strcmp(game->getSceneHandler()->getSceneId(), map) == 0;
    }
    ASSERT_TRUE(arrived);
    for (int i = 0; i < 300; ++i)
        app.pass(20);
    EXPECT_TRUE(app->getRun());
    for (const std::string& line : logLines())
        EXPECT_EQ(line.rfind("ERROR", 0), std::string::npos) << line;
}

TEST_P(SceneSweep, EveryExitLeadsToAnArrivalPoint)
{
    const std::string text = readFile(std::string("scripts/maps/") + GetParam() + ".map");
    ASSERT_FALSE(text.empty());
    // Transfer doors name their next map and target in this order.
    const std::regex door("\"classname\" \"func_transferdoor\"[^}]*?\"nextmap\" \"([^\"]*)\""
                          "[^}]*?\"target\" \"([^\"]*)\"");
    int doors = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), door);
         it != std::sregex_iterator(); ++it) {
        const std::string next = (*it)[1];
        const std::string target = (*it)[2];
        ++doors;
        EXPECT_TRUE(SceneHandler::knows(app->getDevice()->getFileSystem(), next)) << next;
        if (target == "null")
            continue;
        const std::string there = readFile("scripts/maps/" + next + ".map");
        const std::vector<std::string> names = values(there, "name");
        EXPECT_NE(std::find(names.begin(), names.end(), target), names.end())
            << GetParam() << " -> " << next << " at " << target;
    }
    if (std::strcmp(GetParam(), "sur_a_base_se_prison_cell2") != 0)
        EXPECT_GT(doors, 0) << "a way out";
}

INSTANTIATE_TEST_SUITE_P(Missions, SceneSweep, testing::ValuesIn(SWEPT_MAPS),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });
