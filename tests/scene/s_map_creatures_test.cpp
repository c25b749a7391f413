// The creature readers: every kind's keys and defaults, its routine and its
// registration, the kinds still without a class read past, and a hostile
// value of each refused with a line that names the file, entity and key.
#include "support/entity_reader.h"

#include "ai/aimanager.h"
#include "ai/object_npc.h"
#include "core/progressmanager.h"
#include "creatures/creaturetable.h"
#include "creatures/object_iargatrice.h"
#include "scene/mapfile.h"
#include "scene/s_map.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

using namespace irr;
using testing_support::EntityReaderTest;
using testing_support::contains;
using testing_support::logLines;

namespace {

// The key lines must end in a newline, because the closing brace follows them directly and has to
// stand on a line of its own.
std::string entity(const char* classname, const std::string& keys)
{
    return std::string("{\n\"classname\" \"") + classname + "\"\n" + keys + "}\n";
}

// What the recording builder was handed last; the creature it makes is a
// plain character of the tests.
struct Built {
    // A copy, so it can still be examined after the reader has returned and its own entity is
    // gone.
    CreatureEntity entity;
    // Tells an entity that was never built (0) from one that was built with nothing but defaults.
    int count = 0;
};
// Kept at namespace scope because the builder is handed no fixture to write to. It outlives a
// single read, so a test that checks the count clears it before each read.
Built built;

// Makes load_npc() reachable from the builder and draws nothing. One class serves for every kind,
// so kinds that have no class of their own can be read and checked too.
class RecordedCreature : public object::NPC {
public:
    // The mesh path and hit points are set here, so they are in place before load() runs. The
    // model is the same whichever kind is being read.
    explicit RecordedCreature(Zarvel* zarvel) : NPC(zarvel)
    {
        setMeshPath("models/iargatrice.b3d");
        _maxHp = 10;
    }
    void draw() override {}
    void load(core::vector3df position) { load_npc(position); }
};

// Stands in for a kind's own builder: it records the entity, then prepares and loads a real NPC,
// so the reader gets back a creature it can route and register.
object::NPC* recordingBuilder(Zarvel* zarvel, const CreatureKind& kind, const CreatureEntity& e)
{
    // Recorded before anything is done with the creature, so the tests see the values just as the
    // reader handed them over.
    built.entity = e;
    ++built.count;
    auto* creature = new RecordedCreature(zarvel);
    prepareCreature(creature, kind, e);
    creature->load(e.position);
    return creature;
}

} // namespace

// Offers two ways in. load() and loadList() put the entities in a level file and use each kind's
// real builder; read() calls one kind's reader directly with the recording builder, which works
// for kinds without a class as well.
class CreatureReader : public EntityReaderTest {
protected:
    void SetUp() override
    {
        EntityReaderTest::SetUp();
        // A failed ASSERT in the base SetUp() only leaves that function, so the failure has to be
        // asked for here before the game is used.
        if (HasFatalFailure())
            return;
        // Tests that call only read() load no level themselves; the scene that map() returns to
        // them comes from this load of an empty entity list.
        loadList("");
        built = Built();
    }

    AIManager* ai() { return app->getGame()->getAIManager(); }
    ProgressManager* pmgr() { return app->getGame()->getProgressManager(); }
    // The cast is unchecked and holds only while the current scene is an S_Map.
    S_Map* map() { return static_cast<S_Map*>(app->getGame()->getSceneHandler()->getScene()); }

    // The kind's reader on the lines after the classname line, with the
    // recording builder in place of the kind's own.
    void read(const CreatureKind& kind, const std::string& keys)
    {
        // The kind is copied so that swapping the builder leaves the shared table as it was. Keys
        // and default size stay those of the kind.
        CreatureKind recorded = kind;
        recorded.build = recordingBuilder;
        // No opening brace and no classname line are written, since the reader starts after them;
        // the closing brace ends the entity.
        testing_support::writeFile("entity.txt", keys + "}\n");
        std::FILE* f = std::fopen("entity.txt", "r");
        // A failure here only leaves read(). The calling test goes on, which is why callers check
        // the count of built creatures themselves.
        ASSERT_NE(f, nullptr);
        // Whatever the reader prints is caught and dropped to keep it out of the test output.
        testing::internal::CaptureStdout();
        map()->addCreatureFF(f, recorded);
        testing::internal::GetCapturedStdout();
        std::fclose(f);
    }

    // An unknown classname marks the test as failed but does not stop it. The first kind is
    // returned only because a reference has to refer to something, so the table must not be empty.
    static const CreatureKind& kind(const char* classname)
    {
        for (const CreatureKind& k : creatureKinds())
            if (std::string(k.classname) == classname)
                return k;
        ADD_FAILURE() << classname;
        return creatureKinds().front();
    }

    // Looks in one list only: the blacklist when black is true, otherwise the ordinary one. A test
    // that wants to know a creature is in neither has to ask twice.
    bool registered(const std::string& name, bool black)
    {
        const std::vector<RegEntry>* list =
            black ? pmgr()->getBlackListVector() : pmgr()->getRegVector();
        for (const RegEntry& e : *list)
            if (e.name == name)
                return true;
        return false;
    }
};

TEST_F(CreatureReader, AnIargatriceWithOnlyAnOriginIsActiveRoutedFromJunction0AndRegistered)
{
    auto beasts = load<object::Iargatrice>(entity("npc_iargatrice", "\"origin\" \"0 0 40\"\n"));
    ASSERT_EQ(beasts.size(), 1u);
    object::Iargatrice* beast = beasts[0];
    // rfind with position 0 can match only at the start, so this is a prefix test; the number
    // after "base" is left open.
    EXPECT_EQ(std::string(beast->getName()).rfind("base", 0), 0u);
    EXPECT_TRUE(beast->getActive());
    ASSERT_NE(beast->getNode(), nullptr);
    // The file's third number is the height, which is Y in the engine: "0 0 40" becomes (0, 40,
    // 0).
    EXPECT_EQ(beast->getNode()->getPosition(), core::vector3df(0, 40, 0));
    ASSERT_EQ(ai()->getRoutineCount(), 1);
    EXPECT_EQ(ai()->getRoutine(0).type, RT_IARGATRICE);
    EXPECT_EQ(ai()->getRoutine(0).junction, 0);
    EXPECT_FLOAT_EQ(ai()->getRoutine(0).lastSeenTimer, 100000);
    EXPECT_TRUE(registered(beast->getName(), false));
}

// Each case adds one line to the same entity, so any difference from the plain iargatrice comes
// from that key.
TEST_F(CreatureReader, TheIargatricesKeysChooseActivityJunctionAndRegistration)
{
    struct Case {
        const char* keys;
        bool active;
        int junction;
        // True when the creature is in either list; black then says which. The blacklist case has
        // both set and is expected in the blacklist and not in the ordinary list.
        bool registered;
        bool black;
        f32 yaw;
    } cases[] = {
        {"\"inactive\" \"1\"\n", false, 0, true, false, 0},
        {"\"respawn\" \"1\"\n", true, 0, false, false, 0},
        {"\"norespawn\" \"1\"\n", true, 0, false, false, 0},
        {"\"blacklist\" \"1\"\n", true, 0, true, true, 0},
        {"\"startjunction\" \"3\"\n", true, 3, true, false, 0},
        {"\"angle\" \"0\"\n", true, 0, true, false, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // Registrations outlast a level load, so each case needs a name of its own; otherwise an
        // entry left by an earlier case could answer for a later one.
        const std::string name = "beast" + std::to_string(n++);
        auto beasts = load<object::Iargatrice>(entity(
            "npc_iargatrice", "\"origin\" \"0 0 40\"\n\"name\" \"" + name + "\"\n" + c.keys));
        ASSERT_EQ(beasts.size(), 1u);
        EXPECT_EQ(beasts[0]->getActive(), c.active);
        // Stays 1 through all six loads: unlike the registrations, the routines start afresh with
        // each level.
        ASSERT_EQ(ai()->getRoutineCount(), 1);
        EXPECT_EQ(ai()->getRoutine(0).junction, c.junction);
        EXPECT_EQ(registered(name, false), c.registered && !c.black);
        EXPECT_EQ(registered(name, true), c.black);
        EXPECT_EQ(beasts[0]->getNode()->getRotation().Y, c.yaw) << "its angle is not used";
    }
}

// The entity is given a fixed name so that the second load meets the entry the first one
// registered.
TEST_F(CreatureReader, AKilledIargatriceStaysDeadWhenItsLevelIsLoadedAgain)
{
    const std::string text = entity("npc_iargatrice", "\"name\" \"beast\"\n\"origin\" \"0 0 40\"\n");
    auto first = load<object::Iargatrice>(text);
    ASSERT_EQ(first.size(), 1u);
    // The first load has just registered the beast, so the last entry is its own. Setting the flag
    // stands in for a kill during play.
    pmgr()->getRegVector()->back().dead = true;
    auto again = load<object::Iargatrice>(text);
    // The dead creature is still made and listed; it is only marked killed and left inactive.
    ASSERT_EQ(again.size(), 1u);
    EXPECT_TRUE(again[0]->getKilled());
    EXPECT_FALSE(again[0]->getActive());
}

TEST_F(CreatureReader, AKindWithoutItsClassIsReadPastWithOneLineAndCountsItsName)
{
    for (const CreatureKind& k : creatureKinds()) {
        // Kinds that have a builder are skipped, so this test checks less with each class added
        // and nothing once all have one.
        if (k.build)
            continue;
        SCOPED_TRACE(k.classname);
        // The second entity's default name shows the first one counted.
        std::vector<Object*>& list = loadList(entity(k.classname, "\"origin\" \"0 0 40\"\n") +
                                              entity("npc_iargatrice", "\"origin\" \"0 0 40\"\n"));
        ASSERT_EQ(list.size(), 1u);
        // The skipped entity used up number 0. Default names therefore stay the same when a class
        // is added for it later.
        EXPECT_EQ(std::string(list[0]->getName()), "base1");
        EXPECT_EQ(ai()->getRoutineCount(), 1);
        EXPECT_TRUE(contains(logLines(), std::string("S_Map::loadFromFile() -> no creature class "
                                                     "for \"") +
                                             k.classname + "\", entity skipped"));
    }
}

TEST_F(CreatureReader, EveryKindReadsItsKeysWithTheirDefaults)
{
    for (const CreatureKind& k : creatureKinds()) {
        SCOPED_TRACE(k.classname);
        // Cleared for each kind, so a reader that builds nothing is caught by the count and not
        // hidden by the previous kind's entity.
        built = Built();
        read(k, "\"origin\" \"1 2 3\"\n");
        ASSERT_EQ(built.count, 1);
        const CreatureEntity& e = built.entity;
        EXPECT_EQ(e.position, core::vector3df(1, 3, 2));
        EXPECT_EQ(e.name.rfind("base", 0), 0u);
        EXPECT_EQ(e.angle, 90);
        EXPECT_EQ(e.size, k.defaultSize);
        EXPECT_EQ(e.startJunction, 0);
        EXPECT_EQ(e.model, "null");
        EXPECT_EQ(e.texture, "null");
        EXPECT_EQ(e.limit, 1024);
        EXPECT_FLOAT_EQ(e.speed, 2.0f);
        EXPECT_EQ(e.cadence, 25);
    }
    // The loop compares with the table itself and would follow any change to it. These four sizes
    // are fixed here by number.
    EXPECT_EQ(kind("npc_aracnea").defaultSize, 4);
    EXPECT_EQ(kind("npc_phulra").defaultSize, 15);
    EXPECT_EQ(kind("npc_blob").defaultSize, 5);
    EXPECT_EQ(kind("npc_bird").defaultSize, 10);
}

TEST_F(CreatureReader, EachKindTakesOnlyItsOwnKeys)
{
    // The values differ from the defaults so that a key taken and a key ignored can be told apart:
    // limit 64 against 1024, cadence 9 against 25.
    const std::string all =
        "\"name\" \"x\"\n\"angle\" \"90\"\n\"size\" \"7\"\n\"startjunction\" \"2\"\n"
        "\"inactive\" \"1\"\n\"model\" \"fly\"\n\"texture\" \"t.png\"\n\"limit\" \"64\"\n"
        "\"speed\" \"3.5\"\n\"attackrange\" \"300\"\n\"onground\" \"1\"\n\"alwaysfly\" \"1\"\n"
        "\"dontmove\" \"1\"\n\"immortal\" \"1\"\n\"cadence\" \"9\"\n";
    for (const CreatureKind& k : creatureKinds()) {
        SCOPED_TRACE(k.classname);
        read(k, all);
        const CreatureEntity& e = built.entity;
        EXPECT_EQ(e.name, "x");
        // Looks reversed but is not: the file's 90 is stored as 0, while 90 is what an entity
        // holds when no angle was read.
        EXPECT_EQ(e.angle, hasKey(k, CK_ANGLE) ? 0 : 90);
        EXPECT_EQ(e.size, hasKey(k, CK_SIZE) ? 7 : k.defaultSize);
        EXPECT_EQ(e.startJunction, hasKey(k, CK_STARTJUNCTION) ? 2 : 0);
        EXPECT_EQ(e.inactive, hasKey(k, CK_INACTIVE) ? 1 : 0);
        EXPECT_EQ(e.texture, hasKey(k, CK_TEXTURE) ? "t.png" : "null");
        EXPECT_EQ(e.model, hasKey(k, CK_MODEL) ? "fly" : "null");
        EXPECT_EQ(e.limit, hasKey(k, CK_LIMIT) ? 64 : 1024);
        EXPECT_FLOAT_EQ(e.speed, hasKey(k, CK_SPEED) ? 3.5f : 2.0f);
        EXPECT_EQ(e.attackRange, hasKey(k, CK_ATTACKRANGE) ? 300 : 0);
        EXPECT_EQ(e.immortal, hasKey(k, CK_IMMORTAL) ? 1 : 0);
        EXPECT_EQ(e.cadence, hasKey(k, CK_CADENCE) ? 9 : 25);
        // Only the kinds that read "inactive" start inactive.
        auto* last = dynamic_cast<object::NPC*>(map()->getObject()->back());
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->getActive(), !hasKey(k, CK_INACTIVE));
    }
    // The keys of a few kinds, in the order their lines are tested.
    EXPECT_EQ(kind("npc_trai").keys,
              (std::vector<CREATURE_KEY>{CK_ORIGIN, CK_NAME, CK_ANGLE, CK_CADENCE, CK_INACTIVE,
                                         CK_RESPAWN, CK_BLACKLIST}));
    // The whole list is compared, so adding, removing or reordering a key of this kind fails here.
    EXPECT_EQ(kind("npc_stalker").keys,
              (std::vector<CREATURE_KEY>{CK_ORIGIN, CK_NAME, CK_INACTIVE, CK_NORESPAWN,
                                         CK_BLACKLIST}));
}

// The cases show two habits. Kinds such as npc_aracnea are registered unless "respawn" is given,
// while npc_bird and npc_stalker are registered only with "norespawn". npc_iargn_p lands in the
// blacklist without any key.
TEST_F(CreatureReader, RoutinesAndRegistrationFollowEachKindsRules)
{
    struct Case {
        const char* classname;
        const char* keys;
        // -1 means that the kind must add no routine; the junction is then not compared, as for
        // npc_pacnea, which is given junction 3.
        int routine;
        int junction;
        bool registered;
        bool black;
    } cases[] = {
        {"npc_aracnea", "\"startjunction\" \"4\"\n", RT_ARACNEA, 4, true, false},
        {"npc_aracnea", "\"respawn\" \"1\"\n", RT_ARACNEA, 0, false, false},
        {"npc_soul", "\"startjunction\" \"2\"\n\"blacklist\" \"1\"\n", RT_SOUL, 2, true, true},
        {"npc_wraith", "\"startjunction\" \"5\"\n", RT_WRAITH, 5, true, false},
        {"npc_phulra", "", RT_PHULRA, 0, true, false},
        {"npc_trai", "", RT_TRAI, 0, true, false},
        {"npc_blob", "", -1, 0, true, false},
        {"npc_pacnea", "\"startjunction\" \"3\"\n", -1, 0, true, false},
        {"npc_spirit", "\"respawn\" \"1\"\n", -1, 0, false, false},
        {"npc_bird", "", -1, 0, false, false},
        {"npc_bird", "\"norespawn\" \"1\"\n", -1, 0, true, false},
        {"npc_stalker", "\"norespawn\" \"1\"\n\"blacklist\" \"1\"\n", -1, 0, true, true},
        {"npc_stalker", "", -1, 0, false, false},
        {"npc_bug", "\"respawn\" \"0\"\n", -1, 0, false, false},
        {"npc_butterfly", "", -1, 0, false, false},
        {"npc_flowr", "", -1, 0, false, false},
        {"npc_iargn", "", -1, 0, false, false},
        {"npc_iargn_p", "", -1, 0, true, true},
        {"npc_nifoui", "", -1, 0, false, false},
        {"npc_ramouth", "", -1, 0, false, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.classname) + " " + c.keys);
        const std::string name = "c" + std::to_string(n++);
        // The map is the same for all cases, so routines pile up. A new one sits at the old count:
        // the second case starts with 1 and finds its routine at index 1.
        const int before = ai()->getRoutineCount();
        read(kind(c.classname), std::string("\"name\" \"") + name + "\"\n" + c.keys);
        if (c.routine < 0) {
            EXPECT_EQ(ai()->getRoutineCount(), before);
        } else {
            // Fatal, because the next lines read the routine at that index.
            ASSERT_EQ(ai()->getRoutineCount(), before + 1);
            EXPECT_EQ(ai()->getRoutine(before).type, c.routine);
            EXPECT_EQ(ai()->getRoutine(before).junction, c.junction);
        }
        EXPECT_EQ(registered(name, false), c.registered && !c.black);
        EXPECT_EQ(registered(name, true), c.black);
    }
}

// Neither a creature nor a routine may appear, so the condition has to be settled before the
// reader builds or routes anything.
TEST_F(CreatureReader, AnEntityWhoseConditionFailsBuildsNothing)
{
    read(kind("npc_iargatrice"), "\"condition\" \"item key_red\"\n");
    EXPECT_EQ(built.count, 0);
    EXPECT_EQ(ai()->getRoutineCount(), 0);
}

TEST_F(CreatureReader, AHostileValueOfEachKindIsRefusedWithTheFileTheEntityAndTheKey)
{
    struct Case {
        const char* classname;
        const char* line;
        const char* key;
        // Left null where the bad key is the origin and the default position is all there is to
        // check.
        std::function<void(const CreatureEntity&)> check;
    } cases[] = {
        {"npc_iargatrice", "\"origin\" \"nan 0 5\"", "origin",
         [](const CreatureEntity& e) { EXPECT_EQ(e.position, core::vector3df(0, 0, 0)); }},
        {"npc_aracnea", "\"size\" \"-3\"", "size",
         [](const CreatureEntity& e) { EXPECT_EQ(e.size, 4); }},
        {"npc_phulra", "\"size\" \"0\"", "size",
         [](const CreatureEntity& e) { EXPECT_EQ(e.size, 15); }},
        {"npc_blob", "\"size\" \"100000\"", "size",
         [](const CreatureEntity& e) { EXPECT_EQ(e.size, 5); }},
        {"npc_bug", "\"size\" \"-1\"", "size",
         [](const CreatureEntity& e) { EXPECT_EQ(e.size, 0); }},
        {"npc_butterfly", "\"origin\" \"1e30 0 0\"", "origin",
         [](const CreatureEntity& e) { EXPECT_EQ(e.position, core::vector3df(0, 0, 0)); }},
        {"npc_bird", "\"speed\" \"inf\"", "speed",
         [](const CreatureEntity& e) { EXPECT_FLOAT_EQ(e.speed, 2.0f); }},
        {"npc_bird", "\"limit\" \"-20\"", "limit",
         [](const CreatureEntity& e) { EXPECT_EQ(e.limit, 1024); }},
        {"npc_trai", "\"cadence\" \"-1\"", "cadence",
         [](const CreatureEntity& e) { EXPECT_EQ(e.cadence, 25); }},
        {"npc_flowr", "\"origin\" \"0 inf 0\"", "origin", nullptr},
        {"npc_iargn", "\"origin\" \"0 0 -nan\"", "origin", nullptr},
        {"npc_iargn_p", "\"origin\" \"2e7 0 0\"", "origin", nullptr},
        {"npc_nifoui", "\"origin\" \"0 -2e7 0\"", "origin", nullptr},
        {"npc_pacnea", "\"origin\" \"nan nan nan\"", "origin", nullptr},
        {"npc_ramouth", "\"origin\" \"inf 0 0\"", "origin", nullptr},
        {"npc_soul", "\"origin\" \"0 0 inf\"", "origin", nullptr},
        {"npc_spirit", "\"origin\" \"nan 1 1\"", "origin", nullptr},
        {"npc_stalker", "\"origin\" \"1 nan 1\"", "origin", nullptr},
        {"npc_wraith", "\"origin\" \"1 1 nan\"", "origin", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.classname) + " " + c.line);
        // Read in a level: the line names the level's file, the entity's
        // number and class, and the key.
        const std::size_t before = logLines().size();
        loadList(entity(c.classname, std::string(c.line) + "\n"));
        const std::vector<std::string> lines = logLines();
        bool found = false;
        for (std::size_t i = before; i < lines.size(); ++i) {
            const std::string& l = lines[i];
            // The line must begin with the error mark. The entity is number 1 because the
            // worldspawn is number 0.
            if (l.rfind("ERROR : ", 0) == 0 && l.find("test_box.map") != std::string::npos &&
                l.find(std::string("entity 1 (") + c.classname + ")") != std::string::npos &&
                l.find(std::string("key \"") + c.key + "\"") != std::string::npos)
                found = true;
        }
        EXPECT_TRUE(found) << "no error line names the file, the entity and the key";

        // The entity is still built, with the default in place of the value.
        built = Built();
        // Read a second time through the recording builder, since a kind without a class leaves no
        // creature in the level to inspect.
        read(kind(c.classname), std::string(c.line) + "\n");
        ASSERT_EQ(built.count, 1);
        if (c.check)
            c.check(built.entity);
        else
            EXPECT_EQ(built.entity.position, core::vector3df(0, 0, 0));
    }
}
