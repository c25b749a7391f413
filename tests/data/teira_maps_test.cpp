// Teira's entity files as a network: every exit of a "tei_" map leads to a
// map the game has, and that map holds the arrival point the exit names
// (by default the id of the map it leaves); a cut-scene's own start stands
// in for an arrival point.
#include "support/harness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Exit {
    std::string name, nextmap, target;
};

struct EntityFile {
    std::vector<Exit> exits;
    std::set<std::string> targets;
};

// The quoted value of a `"key" "value"` line, or empty.
std::string value(const std::string& line, const std::string& key)
{
    const std::string head = "\"" + key + "\" \"";
    if (line.rfind(head, 0) != 0)
        return "";
    const std::string rest = line.substr(head.size());
    return rest.substr(0, rest.find('"'));
}

EntityFile readEntities(const std::string& path, const std::string& id)
{
    EntityFile file;
    std::istringstream text(testing_support::readFile(path));
    std::string line, cls, name, nextmap, target;
    auto close = [&]() {
        if (cls == "func_transferdoor")
            file.exits.push_back({name, nextmap, target.empty() ? id : target});
        else if (cls == "func_target")
            file.targets.insert(name);
        cls = name = nextmap = target = "";
    };
    while (std::getline(text, line)) {
        if (line.rfind("// entity", 0) == 0)
            close();
        if (!value(line, "classname").empty())
            cls = value(line, "classname");
        if (!value(line, "name").empty())
            name = value(line, "name");
        if (!value(line, "nextmap").empty())
            nextmap = value(line, "nextmap");
        if (!value(line, "target").empty())
            target = value(line, "target");
    }
    close();
    return file;
}

// The cut-scenes the realm's exits lead to, and the maps they play in.
const std::map<std::string, std::string> CUT_SCENES = {
    {"1101end", "tei_higgate_h1"},
    {"12_legion", "tei_thecube_temple"},
};

} // namespace

TEST(TeiraMaps, EveryExitLeadsToAMapHoldingItsArrivalPoint)
{
    const std::string maps = testing_support::gameDir() + "/scripts/maps/";
    int exits = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(maps)) {
        const std::string id = e.path().stem().string();
        if (id.rfind("tei_", 0) != 0)
            continue;
        for (const Exit& exit : readEntities(e.path().string(), id).exits) {
            SCOPED_TRACE(id + " : " + exit.name + " -> " + exit.nextmap + " at " + exit.target);
            ++exits;
            const auto cut = CUT_SCENES.find(exit.nextmap);
            const std::string destination = cut == CUT_SCENES.end() ? exit.nextmap : cut->second;
            const std::string file = maps + destination + ".map";
            ASSERT_TRUE(fs::exists(file));
            if (cut != CUT_SCENES.end())
                continue;
            EXPECT_EQ(readEntities(file, destination).targets.count(exit.target), 1u);
        }
    }
    EXPECT_GT(exits, 30);
}

TEST(TeiraMaps, EveryMapHasTheArrivalsOfASaveACheckpointAndAStart)
{
    const std::string maps = testing_support::gameDir() + "/scripts/maps/";
    for (const fs::directory_entry& e : fs::directory_iterator(maps)) {
        const std::string id = e.path().stem().string();
        if (id.rfind("tei_", 0) != 0)
            continue;
        const EntityFile file = readEntities(e.path().string(), id);
        for (const char* arrival : {"start", "fromSave", "fromCheckPoint"})
            EXPECT_EQ(file.targets.count(arrival), 1u) << id << " " << arrival;
    }
}
