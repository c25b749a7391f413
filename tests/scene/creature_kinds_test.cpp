// The readers of the trai, phulra, pacnea, bird, blob, bug, butterfly,
// nifoui, flowers and ramouth with their own classes: what each builds
// from an entity of only an origin and from one that sets its keys, its
// routine and registration, and a value out of range refused.
#include "support/entity_reader.h"

#include "ai/aimanager.h"
#include "core/progressmanager.h"
#include "creatures/object_bird.h"
#include "creatures/object_blob.h"
#include "creatures/object_bug.h"
#include "creatures/object_butterfly.h"
#include "creatures/object_flowr.h"
#include "creatures/object_nifoui.h"
#include "creatures/object_pacnea.h"
#include "creatures/object_phulra.h"
#include "creatures/object_ramouth.h"
#include "creatures/object_trai.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace irr;
using testing_support::EntityReaderTest;
using testing_support::logLines;

namespace {

// The keys are pasted in as they are, so each must be a full quoted pair with its own line end;
// the closing brace follows directly.
std::string entity(const char* classname, const std::string& keys)
{
    return std::string("{\n\"classname\" \"") + classname + "\"\n\"origin\" \"10 20 40\"\n" + keys +
           "}\n";
}

} // namespace

// Declared here, outside the unnamed namespace, so that builder() below names the fixture itself.
// A first declaration inside that namespace would make a different class.
class CreatureKinds;

namespace {

// Builds the one creature of its class from an entity of only an origin.
template <class T>
std::function<object::NPC*(CreatureKinds&)> builder(const char* classname);

} // namespace

// Tests build a creature from entity text with built(), or use load() and loadList() directly
// where an entity gives more than one object or should give none.
class CreatureKinds : public EntityReaderTest {
public:
    // The one creature of class T the entity built.
    template <class T>
    T* built(const char* classname, const std::string& keys)
    {
        // Anything but exactly one object of class T is recorded as a failure, but the function
        // still returns: null if there was none, else the last one found.
        std::vector<T*> found = load<T>(entity(classname, keys));
        EXPECT_EQ(found.size(), 1u) << classname;
        return found.empty() ? nullptr : found.back();
    }

protected:
    AIManager* ai() { return app->getGame()->getAIManager(); }
};

namespace {

// Hides the class T behind a common NPC pointer, so that creatures of different classes fit in one
// table. The lambda keeps only the pointer to the class name, which must outlive it, as the string
// literals in the table do.
template <class T>
std::function<object::NPC*(CreatureKinds&)> builder(const char* classname)
{
    return [classname](CreatureKinds& t) { return t.built<T>(classname, ""); };
}

} // namespace

// A routine of -1 in the table means that the creature gets no AI routine. For the others the
// creature's id is looked up in the AI manager, and the routine's type is compared.
TEST_F(CreatureKinds, EachKindBuildsItsClassWithItsDefaults)
{
    struct Case {
        const char* classname;
        std::function<object::NPC*(CreatureKinds&)> build;
        f32 scale;
        int maxHp;
        int routine;
    } cases[] = {
        {"npc_trai", builder<object::Trai>("npc_trai"), 10, 30, RT_TRAI},
        {"npc_phulra", builder<object::Phulra>("npc_phulra"), 15, 75, RT_PHULRA},
        {"npc_pacnea", builder<object::Pacnea>("npc_pacnea"), 6, 150, -1},
        {"npc_bird", builder<object::Bird>("npc_bird"), 10, 1, -1},
        {"npc_blob", builder<object::Blob>("npc_blob"), 5, 1, -1},
        {"npc_nifoui", builder<object::Nifoui>("npc_nifoui"), 4, 1, -1},
        {"npc_flowr", builder<object::Flowr>("npc_flowr"), 3, 20, -1},
        {"npc_flowra", builder<object::Flowra>("npc_flowra"), 5, 80, -1},
        {"npc_ramouth", builder<object::Ramouth>("npc_ramouth"), 20, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.classname);
        object::NPC* creature = c.build(*this);
        ASSERT_NE(creature, nullptr);
        ASSERT_NE(creature->getNode(), nullptr);
        // The map's Z is up and the engine's Y is up, so the second and third numbers change
        // places: the entity's origin 10 20 40 becomes (10, 40, 20).
        EXPECT_EQ(creature->getNode()->getPosition(), core::vector3df(10, 40, 20));
        EXPECT_EQ(creature->getNode()->getScale(), core::vector3df(c.scale, c.scale, c.scale));
        EXPECT_EQ(creature->getMaxHp(), c.maxHp);
        EXPECT_TRUE(creature->getActive());
        if (c.routine < 0) {
            EXPECT_EQ(creature->getRoutineId(), -1);
        } else {
            ASSERT_GE(creature->getRoutineId(), 0);
            EXPECT_EQ(ai()->getRoutine(creature->getRoutineId()).type, c.routine);
            EXPECT_EQ(ai()->getRoutine(creature->getRoutineId()).junction, 0);
        }
    }
    // The bird's box from its default limit; the insects' random sizes.
    object::Bird* bird = built<object::Bird>("npc_bird", "");
    // The box is as wide as it is deep, but far taller. Its width is twice the limit, as the limit
    // of 64 in the next test shows with a width of 128.
    EXPECT_EQ(bird->getBox().MaxEdge - bird->getBox().MinEdge,
              core::vector3df(2048, 40960, 2048));
    // Sizes are drawn at random when the entity gives none, so five of each are built and held to
    // the range, both ends included.
    for (int i = 0; i < 5; ++i) {
        const f32 bug = built<object::Bug>("npc_bug", "")->getNode()->getScale().X;
        EXPECT_GE(bug, 4);
        EXPECT_LE(bug, 10);
        const f32 fly = built<object::Butterfly>("npc_butterfly", "")->getNode()->getScale().X;
        EXPECT_GE(fly, 4);
        EXPECT_LE(fly, 12);
    }
}

// Each creature here gets only the keys whose effect is checked, or whose odd value, such as a
// cadence of 0, must not stop it from being built.
TEST_F(CreatureKinds, TheirKeysReachTheirClasses)
{
    object::Trai* trai = built<object::Trai>("npc_trai", "\"cadence\" \"0\"\n\"inactive\" \"1\"\n");
    ASSERT_NE(trai, nullptr);
    EXPECT_FALSE(trai->getActive());

    // Health follows size at 5 points a unit: size 4 gives 20 here, and the default size 15 gave
    // 75 in the test above.
    object::Phulra* plant =
        built<object::Phulra>("npc_phulra", "\"size\" \"4\"\n\"angle\" \"0\"\n");
    EXPECT_EQ(plant->getMaxHp(), 20);
    EXPECT_EQ(plant->getNode()->getScale(), core::vector3df(4, 4, 4));
    EXPECT_EQ(plant->getNode()->getRotation().Y, 90) << "the entity's heading";

    object::Pacnea* pacnea = built<object::Pacnea>("npc_pacnea", "\"angle\" \"90\"\n");
    // An angle of 90 ends as a rotation of 0, and the plant's angle of 0 ended as 90; both fit 90
    // minus the angle.
    EXPECT_EQ(pacnea->getNode()->getRotation().Y, 0);

    object::Bird* fly = built<object::Bird>(
        "npc_bird", "\"model\" \"models/fly.b3d\"\n\"texture\" \"textures/fly.png\"\n"
                    "\"size\" \"2\"\n\"limit\" \"64\"\n\"attackrange\" \"200\"\n"
                    "\"onground\" \"1\"\n\"dontmove\" \"1\"\n");
    EXPECT_TRUE(fly->getFly());
    EXPECT_EQ(fly->getNode()->getScale(), core::vector3df(2, 2, 2));
    EXPECT_EQ(fly->getFlightState(), OS_NONE);
    EXPECT_TRUE(fly->getDontMove());
    EXPECT_TRUE(fly->getAnalyzerInfo()->hostile);
    EXPECT_EQ(fly->getBox().MaxEdge.X - fly->getBox().MinEdge.X, 128);

    // The blob's children are in the scene too, before it.
    std::vector<object::Blob*> blobs = load<object::Blob>(entity("npc_blob", "\"size\" \"9\"\n"));
    // Size 9 gives the blob and three children, four Blob objects in all, which is why built() is
    // not used. At the default size 5 the first test finds a single one.
    ASSERT_EQ(blobs.size(), 4u);
    EXPECT_EQ(blobs.back()->getChildren().size(), 3u);

    object::Bug* bug = built<object::Bug>("npc_bug", "\"size\" \"6\"\n");
    // With the size given, nothing is drawn at random, so the scale can be compared exactly.
    EXPECT_EQ(bug->getNode()->getScale().X, 6);
}

// Loading a named creature adds a record to the progress manager. With that record marked dead,
// loading the same entity again must give a creature that is already killed.
TEST_F(CreatureKinds, ThoseThatStayDeadAreRegisteredAndComeBackDead)
{
    ProgressManager* pmgr = app->getGame()->getProgressManager();
    for (const char* classname : {"npc_trai", "npc_phulra", "npc_pacnea", "npc_blob"}) {
        SCOPED_TRACE(classname);
        const std::string text = entity(classname, "\"name\" \"once\"\n");
        std::vector<Object*>& first = loadList(text);
        ASSERT_FALSE(first.empty());
        ASSERT_FALSE(pmgr->getRegVector()->empty());
        EXPECT_EQ(pmgr->getRegVector()->back().name, "once");
        pmgr->getRegVector()->back().dead = true;
        std::vector<Object*>& again = loadList(text);
        // The last object is the creature itself, since a blob's children come before it in the
        // list.
        EXPECT_TRUE(again.back()->getKilled());
        // All four kinds use the name "once", so a dead record left behind would also match the
        // next kind's first load.
        pmgr->getRegVector()->clear();
    }
}

// A coordinate that is not a number must be reported with enough to find it in the map. One single
// line has to hold all four parts, so pieces spread over several lines do not pass.
TEST_F(CreatureKinds, AFlowrasBadOriginIsRefusedWithTheFileTheEntityAndTheKey)
{
    // The log already holds lines from the start-up, so only those added after this point are
    // searched.
    const std::size_t before = logLines().size();
    loadList("{\n\"classname\" \"npc_flowra\"\n\"origin\" \"nan 0 0\"\n}\n");
    bool found = false;
    const std::vector<std::string> lines = logLines();
    // With a start position of 0, rfind() can match only at the very beginning, which makes this a
    // test for the prefix.
    for (std::size_t i = before; i < lines.size(); ++i)
        found |= lines[i].rfind("ERROR : ", 0) == 0 &&
                 lines[i].find("test_box.map") != std::string::npos &&
                 lines[i].find("(npc_flowra)") != std::string::npos &&
                 lines[i].find("key \"origin\"") != std::string::npos;
    EXPECT_TRUE(found);
}
