// The map level and its entity file reader, on a started game (null driver,
// shaders off). The level meshes are the generated ones of data.bin; the
// entity files are written by each test into its own scripts/maps/.
#include "scene/s_map.h"

#include "ai/aimanager.h"
#include "core/game.h"
#include "core/gameconfig.h"
#include "core/progressmanager.h"
#include "core/zarvel.h"
#include "player/inventory.h"
#include "player/player.h"
#include "player/weapon.h"
#include "scene/path.h"
#include "scene/scenehandler.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace irr;
using testing_support::boxBrush;
using testing_support::WORLDSPAWN_ENTITY;
using testing_support::inOrder;
using testing_support::gameDir;
using testing_support::logLines;
using testing_support::readFile;
using testing_support::TempDirTest;
using testing_support::TestApp;
using testing_support::writeFile;

namespace {

// Makes protected members of the level public through using-declarations and inherits the
// constructors. It overrides nothing, so what the tests see is the behaviour of S_Map itself.
class ProbeMap : public S_Map {
public:
    using S_Map::S_Map;
    using S_Map::_load;
    using S_Map::_objId;
    using Scene::_cameraSelector;
    using Scene::_fogColor;
    using Scene::_fogDensity;
    using Scene::_light;
    using Scene::_lightSelector;
    using Scene::_map;
    using Scene::_mapName;
    using Scene::_playerSelector;
    using Scene::_reloadDialog;
    using Scene::_selector;
};

// Where the level puts lights that the entity file doesn't use. The tests tell real lights from
// spare ones by comparing with this exact position.
const core::vector3df PARKED(0, -10000, 0);

// Counts whole lines that match exactly, so a log line with any extra text doesn't count.
long count(const std::vector<std::string>& lines, const std::string& line)
{
    return std::count(lines.begin(), lines.end(), line);
}

} // namespace

// Starts a game on the null driver for each test and loads levels from entity text. A map returned
// by `load` belongs to the test body, so it is destroyed before the fixture's app.
class MapTest : public TempDirTest {
protected:
    // The order is fixed: the working directory and game data must be there before start-up, and
    // the game must be loaded before its AI manager is asked for. The fatal checks keep a test
    // body from running on a half-started game.
    void SetUp() override
    {
        TempDirTest::SetUp();
        // The archive and the sounds of the game; the entity files are the
        // test's own.
        installGameDataWithOwnScripts();
        ASSERT_EQ(app.startUp(), -1);
        ASSERT_EQ(app->getConfig()->shaders, 0) << "the null driver has no shaders";
        app->getGame()->load();
        ASSERT_NE(ai(), nullptr);
    }

    AIManager* ai() { return app->getGame()->getAIManager(); }

    // Loads the map `id`, with `text` as its entity file unless null.
    std::unique_ptr<ProbeMap> load(const char* id, const char* text)
    {
        // With a null `text` no file is written, which is how a test gets a missing entity file.
        if (text)
            writeFile(std::string("scripts/maps/") + id + ".map", text);
        auto map = std::make_unique<ProbeMap>(&app.zarvel());
        // The id must be set before `load()`, since it names the entity file to open.
        map->setScene(id);
        // The capture covers the load alone, so `out` holds the reader's own printing and nothing
        // from the test around it. Each load replaces the text of the one before.
        testing::internal::CaptureStdout();
        map->load();
        out = testing::internal::GetCapturedStdout();
        return map;
    }

    // What the reader wrote to standard output during the last load.
    std::string out;
    TestApp app;
};

TEST_F(MapTest, AFreshMapLevelIsNamedNullAndCutsLongNames)
{
    // Nothing is loaded here. The path stays null until a load creates the network, so code that
    // runs earlier has to allow for that.
    ProbeMap map(&app.zarvel());
    EXPECT_STREQ(map.getSceneId(), "null");
    EXPECT_FALSE(map._load);
    EXPECT_EQ(map._objId, 0);
    EXPECT_EQ(map.getPath(), nullptr);
    // An 80-character id keeps its first 49 characters. Longer names are cut without an error, so
    // two ids that differ only after that point would become the same.
    map.setScene(std::string(80, 'x').c_str());
    EXPECT_EQ(std::string(map.getSceneId()), std::string(49, 'x'));
}

TEST_F(MapTest, LoadsTheGeneratedRoomWithSelectorsEightLightsFogAndJunctions)
{
    // The demo file is read from the game's directory and then written into the test's own scripts
    // folder by `load`, so the level never reads the original in place.
    const std::string demo = readFile(gameDir() + "/scripts/maps/test_box.map");
    ASSERT_FALSE(demo.empty());
    auto map = load("test_box", demo.c_str());

    EXPECT_EQ(map->_mapName, "test_box.bsp");
    ASSERT_NE(map->_map, nullptr);
    ASSERT_NE(map->getNode(), nullptr);
    EXPECT_GT(map->_map->getMesh(0)->getMeshBufferCount(), 0u);
    for (scene::IMetaTriangleSelector* s :
         {map->_selector, map->_playerSelector, map->_lightSelector, map->_cameraSelector}) {
        ASSERT_NE(s, nullptr);
        EXPECT_GT(s->getTriangleCount(), 0);
    }

    // The file has fewer than eight lights: the rest are parked far below.
    ASSERT_EQ(map->_light.size(), 8u);
    // Counts the spare lights. At least seven of the eight must be parked, so the demo file can
    // use one light at most.
    int parked = 0;
    for (scene::ILightSceneNode* light : map->_light) {
        if (light->getPosition() != PARKED)
            continue;
        ++parked;
        EXPECT_FLOAT_EQ(light->getLightData().DiffuseColor.r, 255);
        // The scale is the radius divided by 1.5, so a parked light of radius 1 gives about 0.667.
        EXPECT_FLOAT_EQ(light->getScale().X, 1.0f / 1.5f) << "a local light of radius 1";
    }
    EXPECT_GE(parked, 7);

    EXPECT_EQ(map->_fogColor.getRed(), 128u);
    EXPECT_EQ(map->_fogColor.getGreen(), 128u);
    EXPECT_EQ(map->_fogColor.getBlue(), 128u);
    EXPECT_FLOAT_EQ(map->_fogDensity, 0);

    Path* path = map->getPath();
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(ai()->getPath(), path);
    ASSERT_EQ(path->getSize(), 4);
    // `getJunction` takes the id from the file, not a place in the table; a later test asks for
    // junction 3 in a network that holds a single one. The result is kept as a copy.
    const Junction corner = path->getJunction(2);
    EXPECT_EQ(corner.position, core::vector3df(160, 0, 160));
    EXPECT_EQ(corner.type, JT_WAIT);
    EXPECT_FLOAT_EQ(corner.time, 2000);
    EXPECT_EQ(corner.angle, 180);
    EXPECT_EQ(corner.numberWays, 2);

    EXPECT_TRUE(inOrder(logLines(), {"Loading from file...", "SceneID : test_box"}));
}

TEST_F(MapTest, TheDemoMapsGiveClosedJunctionNetworks)
{
    const struct {
        const char* id;
        int junctions;
    } maps[] = {{"test_box", 4}, {"sur_sghouse_day", 7}, {"arc_intro", 4}};
    // Remembers how long the log already is, so the search for errors at the end covers these
    // three loads and not the start-up before them.
    const std::size_t before = logLines().size();
    for (const auto& m : maps) {
        const std::string text = readFile(gameDir() + "/scripts/maps/" + m.id + ".map");
        ASSERT_FALSE(text.empty()) << m.id;
        auto map = load(m.id, text.c_str());
        ASSERT_NE(map->getNode(), nullptr) << m.id;
        Path* path = map->getPath();
        ASSERT_EQ(path->getSize(), m.junctions) << m.id;
        // Every link leads to a junction that links back.
        for (const Junction& j : path->getJunctionTab()) {
            EXPECT_GT(j.numberWays, 0) << m.id << " junction " << j.id;
            for (int link : j.linked) {
                // A negative link marks an unused slot and leads nowhere, so it is skipped.
                if (link < 0)
                    continue;
                const Junction* other = path->getPointerToJunction(link);
                ASSERT_NE(other, nullptr) << m.id << " junction " << j.id << " -> " << link;
                // Links must go both ways: if junction 1 lists 2, then 1 must be among the links
                // of 2. The slot doesn't matter, so the whole array of the other junction is
                // searched.
                EXPECT_NE(std::find(std::begin(other->linked), std::end(other->linked), j.id),
                          std::end(other->linked))
                    << m.id << " junction " << link << " does not link back to " << j.id;
            }
        }
    }
    const std::vector<std::string> lines = logLines();
    for (std::size_t i = before; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].find("ERROR : "), std::string::npos) << lines[i];
}

TEST_F(MapTest, AFileWithoutLightsGetsEightParkedOnesAndKeepsTheDefaultStart)
{
    // The worldspawn entity alone is enough for a complete level: spare lights fill up the eight,
    // the start keeps its default 16 units up, and the network exists with no junctions in it.
    auto map = load("test_box", WORLDSPAWN_ENTITY);
    ASSERT_EQ(map->_light.size(), 8u);
    for (scene::ILightSceneNode* light : map->_light)
        EXPECT_EQ(light->getPosition(), PARKED);
    EXPECT_EQ(map->getStartPosition(), core::vector3df(0, 16, 0));
    EXPECT_EQ(map->getStartRotation(), core::vector3df(0, 0, 0));
    ASSERT_NE(map->getPath(), nullptr);
    EXPECT_EQ(map->getPath()->getSize(), 0) << "an empty network is still made and loaded";
}

TEST_F(MapTest, AMissingEntityFileGivesAnErrorAndAnEmptyLevel)
{
    auto map = load("test_box", nullptr);
    // The message is expected exactly once. The load doesn't stop there: the lights and an empty
    // network are still made, and the network still reaches the AI manager, so callers get a
    // usable path pointer.
    EXPECT_EQ(count(logLines(), "ERROR : S_Map::loadFromFile() -> cannot open scripts/maps/test_box.map"),
              1);
    ASSERT_NE(map->getPath(), nullptr);
    EXPECT_EQ(map->getPath()->getSize(), 0);
    EXPECT_EQ(ai()->getPath(), map->getPath());
    EXPECT_EQ(map->_light.size(), 8u);
    EXPECT_EQ(map->getObject()->size(), 0u);
    EXPECT_FALSE(map->_load);
}

TEST_F(MapTest, TheLevelScriptMarksTheFirstFrameDone)
{
    auto map = load("test_box", WORLDSPAWN_ENTITY);
    // Loading leaves the flag false; the first `draw()` is what sets it. A second draw must not
    // turn it back.
    EXPECT_FALSE(map->_load);
    // Two requests before a single draw are met together: that draw clears the flag, and nothing
    // is left over for the next one.
    map->reloadDialog();
    map->reloadDialog();
    map->draw();
    EXPECT_TRUE(map->_load);
    EXPECT_FALSE(map->_reloadDialog);
    map->draw();
    EXPECT_TRUE(map->_load);
}

TEST_F(MapTest, JunctionsAreReadAmongOtherEntitiesByTheirExactClassWord)
{
    // Places two junctions around entities that could confuse the reader: an id before the class
    // word, a clip with two brushes whose inner braces must not end it early, and a class word
    // with a capital that must not count as a junction.
    const std::string text = std::string(WORLDSPAWN_ENTITY) +
                             "{\n"
                             "\"id\" \"40\"\n"  // before the classname: ignored
                             "\"classname\" \"junction\"\n"
                             "\"id\" \"1\"\n"
                             "\"origin\" \"10 20 30\"\n"
                             "\"link0\" \"3\"\n"
                             "\"link2\" \"7\"\n"
                             "\"type\" \"hide\"\n"
                             "\"parameter\" \"aStart 10\"\n"
                             "\"parameter\" \"aEnd 20\"\n"
                             "\"parameter\" \"angle 90.9\"\n"
                             "}\n"
                             "// entity 2\n{\n"
                             "\"classname\" \"func_clip\"\n"
                             "\"gravity\" \"1\"\n"
                             "// brush 0\n" +
                             boxBrush(64, 32, 16) + "// brush 1\n" + boxBrush(8, 8, 8) +
                             "}\n"
                             "// entity 3\n{\n"
                             "\"classname\" \"Junction\"\n"
                             "\"id\" \"99\"\n"
                             "}\n"
                             "// entity 4\n{\n"
                             "\"classname\" \"pickup_health\"\n"
                             "\"origin\" \"0 0 0\"\n"
                             "}\n"
                             "// entity 5\n{\n"
                             "\"classname\" \"junction\"\n"
                             "\"id\" \"2\"\n"
                             "}\n";
    auto map = load("test_box", text.c_str());
    Path* path = map->getPath();
    ASSERT_EQ(path->getSize(), 2);

    // Table places follow the order in the file, so place 0 holds id 1 and place 1 holds id 2. The
    // origin "10 20 30" becomes (10, 30, 20), as the last two values change places.
    const Junction first = path->getJunctionTab()[0];
    EXPECT_EQ(first.id, 1);
    EXPECT_EQ(first.position, core::vector3df(10, 30, 20));
    EXPECT_EQ(first.linked[0], 3);
    // Link keys are put into the slot named by their digit. Giving link0 and link2 leaves slots 1
    // and 3 at -1, and the number of ways counts the two that are set.
    EXPECT_EQ(first.linked[1], -1);
    EXPECT_EQ(first.linked[2], 7);
    EXPECT_EQ(first.linked[3], -1);
    EXPECT_EQ(first.numberWays, 2);
    EXPECT_EQ(first.type, JT_HIDE);
    EXPECT_EQ(first.aStart, 10);
    EXPECT_EQ(first.aEnd, 20);
    // The fraction is dropped, not rounded: 90.9 gives 90.
    EXPECT_EQ(first.angle, 90);

    // The second junction has nothing but an id, so each other value must be a default. A type or
    // link left over from the first junction would show up here.
    const Junction second = path->getJunctionTab()[1];
    EXPECT_EQ(second.id, 2);
    EXPECT_EQ(second.type, JT_NORMAL);
    EXPECT_EQ(second.position, core::vector3df(0, 0, 0));
    EXPECT_EQ(second.numberWays, 0);
    for (int link : second.linked)
        EXPECT_EQ(link, -1);

    // An empty link is stored as -1 but printed as 255, so slots 1 and 3 appear as 255 between the
    // real links 3 and 7.
    const std::size_t line = out.find("Id : 1, Lnk : 3 255 7 255\n");
    ASSERT_NE(line, std::string::npos);
    EXPECT_NE(out.find("HIDE TYPE\n", line), std::string::npos);
    EXPECT_EQ(out.find("HIDE TYPE\n", out.find("Id : 2")), std::string::npos);
}

TEST_F(MapTest, DefaultNamesCountEveryNamedReaderCallBuiltOrNot)
{
    const std::string text = std::string(WORLDSPAWN_ENTITY) +
                             "{\n\"classname\" \"pickup_health\"\n\"condition\" \"lrandom 1\"\n}\n"
                             "{\n\"classname\" \"light\"\n\"origin\" \"0 0 64\"\n}\n"
                             "{\n\"classname\" \"pickup_ammo\"\n\"condition\" \"cinematic\"\n}\n"
                             "{\n\"classname\" \"junction\"\n\"id\" \"0\"\n}\n"
                             "{\n\"classname\" \"func_door\"\n// brush 0\n" +
                             boxBrush(16, 16, 16) + "}\n{\n\"classname\" \"func_clip\"\n}\n";
    auto map = load("test_box", text.c_str());
    // Six entities follow the worldspawn, yet the counter ends at 3, so some kinds take no number.
    // Changing which kinds do would change the default names of the entities after them.
    EXPECT_EQ(map->_objId, 3);
    EXPECT_EQ(map->getPath()->getSize(), 1);
}

TEST_F(MapTest, LongLinesAreReadInPiecesThatCountAsLines)
{
    // The junction is given no opening brace here and must still be read. In the last line the
    // origin takes 16 characters and 200 blanks follow, so link0 starts at offset 216, in a later
    // piece than the origin, and must be found there as if it began a new line.
    const std::string text = std::string(WORLDSPAWN_ENTITY) + std::string(149, ' ') +
                             "\"classname\" \"junction\"\n" + std::string(150, ' ') + "\"id\" \"7\"\n" +
                             "\"origin\" \"1 2 3\"" + std::string(200, ' ') + "\"link0\" \"5\"\n}\n";
    auto map = load("test_box", text.c_str());
    ASSERT_EQ(map->getPath()->getSize(), 1);
    const Junction j = map->getPath()->getJunctionTab()[0];
    EXPECT_EQ(j.id, 7);
    EXPECT_EQ(j.position, core::vector3df(1, 3, 2));
    EXPECT_EQ(j.linked[0], 5) << "the piece after the split holds the link";
}

TEST_F(MapTest, AFileEndingInsideAnEntityStopsAtItsEnd)
{
    // The files end in four places: inside the worldspawn, inside a junction, inside a brush, and
    // in the middle of a key line. The load must come back from each one instead of waiting for a
    // closing brace.
    const char* const truncated[] = {
        "{\n\"classname\" \"worldspawn\"\n\"fogdensity\" \"0.1\"\n",
        "{\n\"classname\" \"worldspawn\"\n}\n// entity 1\n{\n\"classname\" \"junction\"\n\"id\" \"5\"\n",
        "{\n\"classname\" \"worldspawn\"\n}\n// entity 1\n{\n\"classname\" \"func_door\"\n// brush 0\n{\n"
        "( 0 0 64 ) ( 1 0 0 ) ( 0 1 0 ) t 0 0 0 1 1\n",
        "{\n\"classname\" \"worldspawn\"\n}\n// entity 1\n{\n\"classname\" \"model\"\n\"origin\"",
    };
    for (const char* text : truncated) {
        auto map = load("test_box", text);
        // The second text has a junction with a class and an id, but its closing brace never
        // comes, so the junction isn't added.
        EXPECT_EQ(map->getPath()->getSize(), 0) << text;
        EXPECT_EQ(map->_light.size(), 8u);
    }
}

TEST_F(MapTest, AJunctionKeepsItsFirstEightParametersAndSaysSo)
{
    // Ten parameters set the same value, from 1 to 10, and each one kept replaces the one before.
    // The result therefore shows where reading stopped: 8 means that the ninth and tenth were
    // dropped.
    std::string text = std::string(WORLDSPAWN_ENTITY) + "{\n\"classname\" \"junction\"\n\"id\" \"3\"\n";
    for (int i = 1; i <= 10; ++i)
        text += "\"parameter\" \"time " + std::to_string(i) + "\"\n";
    text += "}\n";
    auto map = load("test_box", text.c_str());
    ASSERT_EQ(map->getPath()->getSize(), 1);
    EXPECT_FLOAT_EQ(map->getPath()->getJunction(3).time, 8);
    // Two parameters are over the limit, but the message must be logged once per junction, not
    // once for each ignored line.
    EXPECT_EQ(count(logLines(), "ERROR : scripts/maps/test_box.map : line 17 : entity 1 (junction) : "
                                "key \"parameter\" : junction 3 has more than 8 parameters; the "
                                "others are ignored"),
              1);
}

TEST_F(MapTest, EachLoadHandsItsOwnNetworkToTheAIManager)
{
    // The first map is kept alive while the second loads. If it were destroyed, its network's
    // address could be used again and the comparison of the two pointers would mean nothing.
    auto first = load("test_box", WORLDSPAWN_ENTITY);
    Path* firstPath = first->getPath();
    auto second = load("test_box", WORLDSPAWN_ENTITY);
    EXPECT_NE(second->getPath(), firstPath);
    EXPECT_EQ(ai()->getPath(), second->getPath());
}

TEST_F(MapTest, BoxBrushesComeAsCentreAndSize)
{
    // One whole brush followed by the first 30 characters of another, so the same open file serves
    // both the normal case and the one that ends too early.
    const std::string text = boxBrush(64, 32, 16) + boxBrush(64, 32, 16).substr(0, 30);
    writeFile("brushes.txt", text);
    std::FILE* file = std::fopen("brushes.txt", "r");
    ASSERT_NE(file, nullptr);
    ProbeMap map(&app.zarvel());

    testing::internal::CaptureStdout();
    // Returns an array of two vectors, the centre and then the size, that the caller must free
    // with `delete[]`. The centre is half the size on each axis: 64, 32, 16 gives 32, 16, 8.
    core::vector3df* box = map.getBrushInfo(file);
    const std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box[0], core::vector3df(32, 16, 8));
    EXPECT_EQ(box[1], core::vector3df(64, 32, 16));
    EXPECT_NE(printed.find("Pos : 32"), std::string::npos);
    EXPECT_NE(printed.find("Size : 64"), std::string::npos);
    delete[] box;

    // The brush reader stops before the line with the closing brace and leaves it to its caller.
    // It has to be read here, or the next call would begin at that brace and not at the second
    // brush.
    char closing[8];
    ASSERT_NE(std::fgets(closing, sizeof closing, file), nullptr);
    EXPECT_STREQ(closing, "}\n");
    EXPECT_EQ(map.getBrushInfo(file), nullptr) << "the file ends inside the brush";
    std::fclose(file);
}

TEST_F(MapTest, FormatStringRemovesQuotesInPlace)
{
    // A writable array and not a string literal, because the quotes are removed in the buffer
    // itself. The returned pointer is the one passed in, so there is nothing to free.
    char text[] = "\"crate.b3d\"";
    EXPECT_EQ(S_Map::formatString(text), text);
    EXPECT_STREQ(text, "crate.b3d");
}

TEST_F(MapTest, WordTablesFallBackToTheirFirstEntry)
{
    // Matches are exact and cover the whole word: "LOCK91" fails on its case and "hls" is not
    // taken for "hls0". Both end at the first entry, as the empty word does.
    const struct {
        const char* word;
        int id;
    } weapons[] = {{"lock91", W_LOCK91}, {"falcon", W_FALCON}, {"mamba", W_MAMBA},
                   {"aze10", W_AZE10},   {"nebula", W_NEBULA}, {"shot21", W_SHOT21},
                   {"csg5", W_CSG5},     {"csg16", W_CSG16},   {"theorder", W_THEORDER},
                   {"hurleur", W_HURLEUR}, {"wpgun", W_WPGUN}, {"hls0", W_HLS0},
                   {"LOCK91", W_LOCK91}, {"", W_LOCK91},       {"hls", W_LOCK91}};
    for (const auto& w : weapons)
        EXPECT_EQ(S_Map::getWeaponIdFromString(w.word), w.id) << w.word;

    const struct {
        const char* word;
        int id;
    } equipment[] = {{"grenade", EQP_GRENADE}, {"explosive", EQP_EXPLOSIVE}, {"flash", EQP_FLASH},
                     {"nvg", EQP_NVG},         {"xray", EQP_XRAY},           {"medpak", EQP_MEDPAK},
                     {"radar", EQP_RADAR},     {"analyzer", EQP_ANALYZER},   {"", EQP_GRENADE},
                     {"Radar", EQP_GRENADE}};
    for (const auto& e : equipment)
        EXPECT_EQ(S_Map::getEquipmentIdFromString(e.word), e.id) << e.word;

    EXPECT_EQ(S_Map::getPowerIdFromString("stoptime"), PWR_STOPTIME);
    EXPECT_EQ(S_Map::getPowerIdFromString("invisible"), PWR_INVISIBLE);
    EXPECT_EQ(S_Map::getPowerIdFromString("teleport"), PWR_TELEPORT);
    EXPECT_EQ(S_Map::getPowerIdFromString("fly"), PWR_STOPTIME);
    // A null word is accepted by the power table and falls back in the same way as an unknown one.
    EXPECT_EQ(S_Map::getPowerIdFromString(nullptr), PWR_STOPTIME);
}

TEST_F(MapTest, MaterialWordsWithoutShadersGiveEngineMaterialsAndSolidCartoons)
{
    ProbeMap map(&app.zarvel());
    // With shaders off the two cartoon words give plain solid material. An unknown word and one
    // with the wrong case do the same, so the result alone doesn't show that a word was
    // misspelled.
    const struct {
        const char* word;
        int type;
    } cases[] = {
        {"cartoon", video::EMT_SOLID},
        {"cartoon_no_outline", video::EMT_SOLID},
        {"solid", video::EMT_SOLID},
        {"sphere_map", video::EMT_SPHERE_MAP},
        {"reflection_2_layer", video::EMT_REFLECTION_2_LAYER},
        {"transparent_add_color", video::EMT_TRANSPARENT_ADD_COLOR},
        {"transparent_alpha_channel", video::EMT_TRANSPARENT_ALPHA_CHANNEL},
        {"transparent_alpha_channel_ref", video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF},
        {"transparent_vertex_alpha", video::EMT_TRANSPARENT_VERTEX_ALPHA},
        {"Solid", video::EMT_SOLID},
        {"glass", video::EMT_SOLID},
    };
    for (const auto& c : cases)
        EXPECT_EQ(map.getMaterialIdFromString(c.word), c.type) << c.word;

    // The null driver refuses the cartoon programs; with the setting on the
    // words still give a usable material.
    app->getConfig()->shaders = 1;
    EXPECT_EQ(map.getMaterialIdFromString("cartoon"), video::EMT_SOLID);
    EXPECT_EQ(map.getMaterialIdFromString("cartoon_no_outline"), video::EMT_SOLID);
    app->getConfig()->shaders = 0;
}

TEST_F(MapTest, SpawnConditionsReadTheRunningGame)
{
    ProbeMap map(&app.zarvel());
    Game* game = app->getGame();
    // Wraps the value in a full condition line, as it would stand in a map file, and throws away
    // what the check prints. Each capture is closed before the next begins, because googletest
    // allows one at a time.
    auto holds = [&map](const std::string& value) {
        testing::internal::CaptureStdout();
        const bool result = map.spawnCondition(("\"condition\" \"" + value + "\"\n").c_str());
        testing::internal::GetCapturedStdout();
        return result;
    };

    game->getProgressManager()->addQuest(10);
    game->getProgressManager()->getQuest(10, true)->status = 4;
    game->getProgressManager()->getQuest(10, true)->var[2] = 6;
    // The operator "s" means strictly greater: with status 4, a limit of 3 holds and a limit of 4
    // does not. "e" tests for equality, and the digit in "var2" is the index into `var`.
    EXPECT_TRUE(holds("quest 10 status s 3"));
    EXPECT_FALSE(holds("quest 10 status s 4"));
    EXPECT_TRUE(holds("quest 10 var2 e 6"));
    EXPECT_TRUE(holds("quest 11 status e 0")) << "a quest that does not exist reads fresh";

    // The running game may already have quest 1, so it is added only when the lookup gives null,
    // and then looked up again to get the pointer.
    Quest* campaign = game->getProgressManager()->getQuest(1, true);
    if (!campaign) {
        game->getProgressManager()->addQuest(1);
        campaign = game->getProgressManager()->getQuest(1, true);
    }
    ASSERT_NE(campaign, nullptr);
    // A status of 52 must count as main quest 3 and not 2, so the condition compares a stage
    // worked out from the status, not the status itself.
    campaign->status = 52;
    EXPECT_TRUE(holds("mainQuest 3"));
    EXPECT_FALSE(holds("mainQuest 2"));

    // The numbers are a list of accepted values, not a range: 7 holds, but 4 does not, although it
    // lies between 3 and 7.
    game->getSceneHandler()->setMasterRandom(1, 7);
    EXPECT_TRUE(holds("masterRandom1 3 7"));
    game->getSceneHandler()->setMasterRandom(1, 4);
    EXPECT_FALSE(holds("masterRandom1 3 7"));

    // The play time is set in milliseconds while the condition gives minutes. Here 4 * 60000 is 4
    // minutes, which lies within 0 to 5 and outside 5 to 10.
    game->getSceneHandler()->setPlayTime(4 * 60000.0f);
    EXPECT_TRUE(holds("playtime 0 5"));
    EXPECT_FALSE(holds("playtime 5 10"));

    EXPECT_FALSE(holds("item key_red"));
    game->getInventory()->addItem("key_red", L"Red key", "key.png");
    EXPECT_TRUE(holds("item key_red"));
    EXPECT_FALSE(holds("notitem key_red"));

    // The mode is set explicitly before both halves, so the result doesn't depend on the state in
    // which the game starts.
    game->getPlayer()->setCinematicMode(false);
    EXPECT_TRUE(holds("notcinematic"));
    EXPECT_FALSE(holds("cinematic"));
    game->getPlayer()->setCinematicMode(true);
    EXPECT_TRUE(holds("cinematic"));
    EXPECT_FALSE(holds("notcinematic"));

    // A name that nobody has counts as alive, so "isDead" holds back an entity until someone of
    // that name is known to be dead.
    EXPECT_TRUE(holds("isAlive nobody"));
    EXPECT_FALSE(holds("isDead nobody"));

    EXPECT_FALSE(holds("alarm")) << "no alarm was ever raised";
    EXPECT_TRUE(holds("noalarm"));
    // A positive value raises the alarm and 0 ends it. After that the two conditions must read as
    // they did before the first alarm.
    ai()->setAlarm(3000);
    EXPECT_TRUE(holds("alarm"));
    EXPECT_FALSE(holds("noalarm"));
    ai()->setAlarm(0);
    EXPECT_FALSE(holds("alarm"));
    EXPECT_TRUE(holds("noalarm"));

    EXPECT_TRUE(holds("lastScene ne arc_home"));
    // An unknown condition word counts as true, so an entity with a mistyped condition is still
    // built.
    EXPECT_TRUE(holds("whatever"));
}
