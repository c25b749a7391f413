// Hostile entity files through the map level's reader: every value the
// reader refuses, every entity it cannot build and every file cut inside an
// entity gives one error line that names the file, the line, the entity
// with its class and, for a value, the key; the rest of the level is read.
#include "ai/object_human.h"
#include "objects/object_pickup_health.h"
#include "objects/object_spawner.h"
#include "objects/object_soundemitter.h"
#include "objects/object_transferdoor.h"
#include "objects/object_trigger.h"
#include "scene/path.h"
#include "scene/mapfile.h"
#include "scene/s_map.h"
#include "support/entity_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

using namespace irr;
using testing_support::boxBrush;
using testing_support::logLines;

namespace {

// Prefix that each expected error in the table is joined to before the comparison, so the table's
// own strings start at "line N" and the map's path is written once.
const char* const FILE_PREFIX = "ERROR : scripts/maps/test_box.map : ";

// The first entity after the fixture's worldspawn is entity 1; its "{"
// stands on line 6 and its classname on line 7.
struct Hostile {
    // Becomes the test's name suffix, so it must be unique in the table and hold nothing but
    // letters, digits and underscores, as gtest demands.
    const char* name;
    // Raw text put after the worldspawn. A cut case spells its braces out by hand because entity()
    // would close them.
    std::string entities;
    // The error line after the file's name.
    std::string error;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Hostile. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const Hostile& h, std::ostream* os)
{
    *os << h.name;
}

std::string entity(const char* classWord, const std::string& lines)
{
    return std::string("{\n\"classname\" \"") + classWord + "\"\n" + lines + "}\n";
}

// A box brush whose first plane's third number, the top of the box, is
// not a number.
std::string nanBrush()
{
    std::string brush = boxBrush(8, 8, 8);
    const std::string top = "( 0 0 8 )";
    // The search text must match boxBrush's spelling exactly: if it isn't found, find gives npos
    // and replace throws std::out_of_range. The first match alone is changed.
    return brush.replace(brush.find(top), top.size(), "( 0 0 nan )");
}

// Must stay above HOSTILE: both are built at run time in order of definition, and the table's
// strings append this one.
const std::string POINT_REFUSED =
    " refused: a point of the level is finite and within 1000000 units of the origin";

const Hostile HOSTILE[] = {
    {"NanOrigin", entity("npc_human", "\"origin\" \"nan 0 0\"\n"),
     "line 8 : entity 1 (npc_human) : key \"origin\" : \"nan 0 0\"" + POINT_REFUSED},
    {"InfiniteOrigin", entity("pickup_health", "\"name\" \"kit\"\n\"origin\" \"0 inf 0\"\n"),
     "line 9 : entity 1 (pickup_health) : key \"origin\" : \"0 inf 0\"" + POINT_REFUSED},
    {"FarJunction", entity("junction", "\"id\" \"1\"\n\"origin\" \"1e9 0 0\"\n"),
     "line 9 : entity 1 (junction) : key \"origin\" : \"1e9 0 0\"" + POINT_REFUSED},
    {"FarArrival", entity("func_teleporttarget", "\"tposition\" \"0 0 -1e30\"\n"),
     "line 8 : entity 1 (func_teleporttarget) : key \"tposition\" : \"0 0 -1e30\"" + POINT_REFUSED},
    {"HugeAngle", entity("npc_human", "\"angle\" \"2147483647\"\n"),
     "line 8 : entity 1 (npc_human) : key \"angle\" : 2147483647 refused: a heading lies within "
     "-3600 to 3600"},
    {"NanVolume", entity("func_sound", "\"path\" \"bip1.wav\"\n\"volume\" \"nan\"\n"),
     "line 9 : entity 1 (func_sound) : key \"volume\" : \"nan\" refused: not a finite number"},
    {"NanScale",
     entity("model", "\"model\" \"oc1.b3d\"\n\"texture\" \"oc1.png\"\n\"scale\" \"nan 123 4\"\n"),
     "line 10 : entity 1 (model) : key \"scale\" : \"nan 123 4\" refused: a scale is finite and "
     "within 1000000"},
    {"HugeSpawner", entity("npc_spawner", "\"model\" \"soldier\"\n\"max\" \"1000000\"\n"),
     "line 9 : entity 1 (npc_spawner) : key \"max\" : 1000000 refused: a level holds 256 characters at "
     "most, 256 more here; 5 kept"},
    {"NanBrush",
     entity("func_trigger", "brush 0\n" + nanBrush()),
     "line 15 : entity 1 (func_trigger) : key \"brush\" : refused: the brush's points must be "
     "finite and within 1000000 units of the origin"},
    {"TriggerWithoutBrush", entity("func_trigger", "\"name\" \"bare\"\n"),
     "line 7 : entity 1 (func_trigger) : no brush before the entity's end; it is not built"},
    {"TransferDoorWithoutBrush", entity("func_transferdoor", "\"nextmap\" \"arc_home\"\n"),
     "line 7 : entity 1 (func_transferdoor) : no brush before the entity's end; it is not built"},
    {"CutInsideAnEntity", "{\n\"classname\" \"npc_human\"\n\"name\" \"cut\"\n",
     "line 7 : entity 1 (npc_human) : the file ends at line 8, inside the entity; it is not built"},
    {"CutInsideABrush",
     "{\n\"classname\" \"func_door\"\nbrush 0\n{\n( 0 0 64 ) ( 1 0 0 ) ( 0 1 0 ) t 0 0 0 1 1\n",
     "line 7 : entity 1 (func_door) : the file ends at line 10, inside the entity; it is not built"},
    {"CutInsideAJunction", "{\n\"classname\" \"junction\"\n\"id\" \"4\"\n",
     "line 7 : entity 1 (junction) : the file ends at line 8, inside the entity; it is not built"},
    {"CutInsideASkippedEntity", "{\n\"classname\" \"npc_bird\"\n\"name\" \"cut\"\n",
     "line 7 : entity 1 (npc_bird) : the file ends at line 8, inside the entity; it is not built"},
};

class HostileEntityFile : public testing_support::EntityReaderTest,
                          public ::testing::WithParamInterface<Hostile> {
protected:
    // The error lines of the room's load (the fixture's game has none of
    // the hub's entity files).
    std::vector<std::string> errors()
    {
        // Log lines are kept in the order they were written, and warnings or other messages are
        // left out. A case whose error text held "arc_intro" would be filtered away here too, and
        // its test would fail.
        std::vector<std::string> found;
        // rfind with position 0 can match at the start of the line only, so a line that mentions
        // ERROR further on isn't counted.
        for (const std::string& line : logLines())
            if (line.rfind("ERROR", 0) == 0 && line.find("arc_intro") == std::string::npos)
                found.push_back(line);
        return found;
    }
};

} // namespace

TEST_P(HostileEntityFile, GivesOneErrorLineNamingTheFileLineEntityAndKey)
{
    // A well-formed entity after the hostile one is still read, unless the
    // file was cut inside it.
    const std::string after = entity("pickup_health", "\"name\" \"after\"\n");
    // Taken from the expected error, not from the entity text, so a new cut case must have "the
    // file ends" in its error. Appending the extra entity to a cut file would put it inside the
    // open entity, and the file would no longer end where the case says.
    const bool cut = GetParam().error.find("the file ends") != std::string::npos;
    const std::vector<Object*>& list = loadList(GetParam().entities + (cut ? "" : after));
    // Comparing whole vectors checks the count as well as the text: a second error, even one
    // caused by the well-formed entity, fails the case.
    EXPECT_EQ(errors(), std::vector<std::string>{FILE_PREFIX + GetParam().error});
    if (cut)
        return;
    bool afterBuilt = false;
    for (Object* o : list)
        afterBuilt = afterBuilt || std::string(o->getName()) == "after";
    EXPECT_TRUE(afterBuilt);
}

// The lambda names each test after its case instead of its index, so one case can be picked by a
// filter and keeps its name when the table is reordered.
INSTANTIATE_TEST_SUITE_P(Cases, HostileEntityFile, ::testing::ValuesIn(HOSTILE),
                         [](const ::testing::TestParamInfo<Hostile>& info) {
                             return std::string(info.param.name);
                         });

class RefusedValues : public testing_support::EntityReaderTest {};

// Covers what is left in the level after a refusal; the error texts are the table's business and
// aren't compared here. All four entities share one file, so it also shows that two refused keys
// in one entity, or an entity that isn't built, don't stop the ones after it.
TEST_F(RefusedValues, KeepWhatTheKeyHeldAndEntitiesWithoutTheirBoxAreNotBuilt)
{
    const std::vector<Object*>& list = loadList(
        entity("npc_human", "\"name\" \"lost\"\n\"origin\" \"nan 0 0\"\n\"angle\" \"2147483647\"\n") +
        entity("npc_spawner", "\"model\" \"soldier\"\n\"max\" \"1000000\"\n") +
        entity("func_trigger", "\"name\" \"bare\"\n") +
        entity("func_transferdoor", "\"name\" \"door\"\n"));
    object::Human* lost = nullptr;
    object::Spawner* crowd = nullptr;
    for (Object* o : list) {
        EXPECT_EQ(dynamic_cast<object::Trigger*>(o), nullptr);
        EXPECT_EQ(dynamic_cast<object::TransferDoor*>(o), nullptr);
        // The human is found by name, which also shows that the key before the refused ones was
        // kept. The spawner has no name key and is found by its type.
        if (std::string(o->getName()) == "lost")
            lost = dynamic_cast<object::Human*>(o);
        if (auto* s = dynamic_cast<object::Spawner*>(o))
            crowd = s;
    }
    // ASSERT, not EXPECT, because the lines below dereference these pointers and the test has to
    // stop if one is null.
    ASSERT_NE(lost, nullptr);
    ASSERT_NE(lost->getNode(), nullptr);
    const core::vector3df at = lost->getNode()->getPosition();
    // The exact position isn't fixed here, just that no part of the refused "nan 0 0" reached the
    // node.
    EXPECT_TRUE(std::isfinite(at.X) && std::isfinite(at.Y) && std::isfinite(at.Z));
    EXPECT_FLOAT_EQ(lost->getNode()->getRotation().Y, mapfile::DEFAULT_ANGLE);
    ASSERT_NE(crowd, nullptr);
    EXPECT_EQ(crowd->getHumans().size(), 5u) << "the default reserve";
}

// The limit of 256 characters counts placed humans and spawner reserves together. The 200 guards
// leave 56; the first spawner takes 50 and leaves 6, the second takes exactly those 6, and the
// third finds none left and gets 0, not the default of 5.
TEST_F(RefusedValues, TheSpawnersOfALevelShareWhatItCanHold)
{
    std::string entities;
    for (int i = 0; i < 200; ++i)
        entities += entity("npc_human", "\"name\" \"guard" + std::to_string(i) + "\"\n");
    const std::string soldier = "\"model\" \"soldier\"\n";
    // The second and third spawners ask for the same number, so their different results can come
    // only from what was already taken. Their order in the file matters.
    entities += entity("npc_spawner", soldier + "\"max\" \"50\"\n") +
                entity("npc_spawner", soldier + "\"max\" \"6\"\n") +
                entity("npc_spawner", soldier + "\"max\" \"6\"\n");
    const std::vector<Object*>& list = loadList(entities);
    std::vector<std::size_t> reserves;
    for (Object* o : list)
        if (auto* s = dynamic_cast<object::Spawner*>(o))
            reserves.push_back(s->getHumans().size());
    // Compares in list order, so it also expects the spawners to stand in the list as they do in
    // the file.
    EXPECT_EQ(reserves, (std::vector<std::size_t>{50, 6, 0}));
}
