// Every map of the game that holds a creature loads and plays 300 frames
// of its creatures, their routines and the rest of the level with the
// hero standing where he arrives, with no crash and no error line.
#include "core/game.h"
#include "core/zarvel.h"
#include "creatures/creaturetable.h"
#include "player/player.h"
#include "scene/scene.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;
using testing_support::LoadedGameTest;

namespace {

// The maps of the demo data whose entity files hold a creature whose kind
// is built.
std::vector<std::string> mapsWithCreatures()
{
    std::vector<std::string> maps;
    for (const auto& f : fs::directory_iterator(testing_support::gameDir() + "/scripts/maps")) {
        if (f.path().extension() != ".map")
            continue;
        std::ifstream in(f.path());
        std::stringstream text;
        text << in.rdbuf();
        for (const CreatureKind& kind : creatureKinds())
            if (kind.build &&
                text.str().find(std::string("\"") + kind.classname + "\"") != std::string::npos) {
                maps.push_back(f.path().stem().string());
                break;
            }
    }
    std::sort(maps.begin(), maps.end());
    return maps;
}

} // namespace

class CreatureMaps : public LoadedGameTest {};

TEST_F(CreatureMaps, EachMapWithCreaturesPlays300FramesWithoutAnError)
{
    const std::vector<std::string> maps = mapsWithCreatures();
    // The island and the marsh at least.
    EXPECT_NE(std::find(maps.begin(), maps.end(), "dis_island"), maps.end());
    EXPECT_NE(std::find(maps.begin(), maps.end(), "dis_marsh"), maps.end());
    for (const std::string& id : maps) {
        SCOPED_TRACE(id);
        const std::size_t before = testing_support::logLines().size();
        testing::internal::CaptureStdout();
        Scene* scene = testing_support::putHeroInLevel(app.zarvel(), id.c_str());
        ASSERT_NE(scene, nullptr);
        app->setState(ZS_GAME);
        for (int frame = 0; frame < 300 && app->getRun(); ++frame)
            app.pass(16);
        testing::internal::GetCapturedStdout();
        EXPECT_TRUE(app->getRun()) << "the run goes on";
        const std::vector<std::string> lines = testing_support::logLines();
        for (std::size_t i = before; i < lines.size(); ++i)
            EXPECT_EQ(lines[i].find("ERROR"), std::string::npos) << lines[i];
    }
}
