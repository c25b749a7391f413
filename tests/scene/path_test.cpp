/*
 * Checks how a network of junctions is filled, searched and shown, and how the AI manager owns it.
 * Junctions are appended with addJunction(), and setJunctionParameter() then writes to the one
 * added last, so the order of calls decides where a value ends up. Lookups go by id and come in
 * two forms, a record and a pointer, which treat a missing id differently. The fixture starts the
 * whole application, because networks are built on its Zarvel and the debug view adds nodes to its
 * scene manager.
 */
#include "scene/path.h"

#include "ai/aimanager.h"
#include "core/game.h"
#include "core/gameconfig.h"
#include "core/zarvel.h"
#include "support/harness.h"
#include "support/heap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using testing_support::TempDirTest;
using testing_support::TestApp;

class PathTest : public TempDirTest {
protected:
    // The game data must be in the temporary directory before the application starts. The result
    // -1 is the one that lets a test go on.
    void SetUp() override
    {
        TempDirTest::SetUp();
        installGameData();
        ASSERT_EQ(app.startUp(), -1);
    }

    // Links default to 255, which means none, and the id doubles as the X coordinate, so junctions
    // with different ids lie apart.
    int add(Path& path, int id, unsigned l0 = 255, unsigned l1 = 255, unsigned l2 = 255,
            unsigned l3 = 255, JUNCTION_TYPE type = JT_NORMAL)
    {
        return path.addJunction(id, irr::core::vector3df(float(id), 0, 0), type, l0, l1, l2, l3);
    }

    TestApp app;
};

// 255 is stored as -1 and does not count as a way. 254 is still an ordinary link, so junction 5
// has four ways.
TEST_F(PathTest, LinksOf255AreNoLinkAndTheRestCountAsWays)
{
    Path path(&app.zarvel());
    EXPECT_EQ(add(path, 4, 3, 255, 7, 255), 4);
    const Junction j = path.getJunction(4);
    EXPECT_EQ(j.linked[0], 3);
    EXPECT_EQ(j.linked[1], -1);
    EXPECT_EQ(j.linked[2], 7);
    EXPECT_EQ(j.linked[3], -1);
    EXPECT_EQ(j.numberWays, 2);
    EXPECT_EQ(j.type, JT_NORMAL);
    EXPECT_FLOAT_EQ(j.time, 0);
    EXPECT_EQ(j.angle, -1);
    EXPECT_EQ(j.aStart, 0);
    EXPECT_EQ(j.aEnd, 0);
    EXPECT_EQ(j.aSpeed, 5);
    EXPECT_FALSE(j.aRepeat);

    add(path, 5, 0, 1, 2, 254);
    EXPECT_EQ(path.getJunction(5).numberWays, 4);
    add(path, 6);
    EXPECT_EQ(path.getJunction(6).numberWays, 0);
    EXPECT_EQ(path.getSize(), 3);
}

// Setting aStart also sets aEnd to the same value. With aStart first, the later aEnd of 20 stands;
// the other way round aStart overwrites it and both end at 10. Map lines must therefore give
// aStart first.
TEST_F(PathTest, ParametersGoToTheJunctionAddedLast)
{
    const struct {
        const char* first;
        float a;
        const char* second;
        float b;
        int aStart, aEnd;
    } order[] = {
        {"aStart", 10, "aEnd", 20, 10, 20},
        {"aEnd", 20, "aStart", 10, 10, 10},
    };
    for (const auto& o : order) {
        Path path(&app.zarvel());
        add(path, 0);
        add(path, 1);
        path.setJunctionParameter(o.first, o.a);
        path.setJunctionParameter(o.second, o.b);
        EXPECT_EQ(path.getJunction(1).aStart, o.aStart) << o.first;
        EXPECT_EQ(path.getJunction(1).aEnd, o.aEnd) << o.first;
        EXPECT_EQ(path.getJunction(0).aStart, 0);
    }

    // Whole-number fields drop the fraction towards zero: 90.9 gives 90 and -0.5 gives 0. Values
    // too large are held to the int range and a NaN becomes 0. For aRepeat anything but 0 means
    // true. Names must match with their case, and unknown ones leave the defaults.
    const struct {
        const char* name;
        float value;
        int angle, aSpeed;
        float time;
        bool aRepeat;
    } cases[] = {
        {"angle", 90.9f, 90, 5, 0, false},
        {"angle", -0.5f, 0, 5, 0, false},
        {"angle", 1e20f, std::numeric_limits<int>::max(), 5, 0, false},
        {"angle", std::nanf(""), 0, 5, 0, false},
        {"aSpeed", 12.7f, -1, 12, 0, false},
        {"time", 2.5f, -1, 5, 2.5f, false},
        {"aRepeat", 0.0f, -1, 5, 0, false},
        {"aRepeat", 0.1f, -1, 5, 0, true},
        {"aRepeat", -3.0f, -1, 5, 0, true},
        {"Angle", 45.0f, -1, 5, 0, false},
        {"speed", 45.0f, -1, 5, 0, false},
    };
    for (const auto& c : cases) {
        Path path(&app.zarvel());
        add(path, 0);
        path.setJunctionParameter(c.name, c.value);
        const Junction j = path.getJunction(0);
        EXPECT_EQ(j.angle, c.angle) << c.name << " " << c.value;
        EXPECT_EQ(j.aSpeed, c.aSpeed) << c.name << " " << c.value;
        EXPECT_FLOAT_EQ(j.time, c.time) << c.name << " " << c.value;
        EXPECT_EQ(j.aRepeat, c.aRepeat) << c.name << " " << c.value;
    }
}

// There is no last junction to write to, so the call must do nothing, even when the name is null.
TEST_F(PathTest, AParameterBeforeAnyJunctionIsIgnored)
{
    Path path(&app.zarvel());
    path.setJunctionParameter("time", 3);
    path.setJunctionParameter(nullptr, 3);
    EXPECT_EQ(path.getSize(), 0);
}

// For a missing id getPointerToJunction() gives null, but getJunction() gives the first junction,
// so its caller has to compare the id to notice. With a shared id the one added first is found.
TEST_F(PathTest, LookupsTakeTheFirstMatchAndSayWhenThereIsNone)
{
    Path path(&app.zarvel());
    EXPECT_EQ(path.getPointerToJunction(0), nullptr);
    EXPECT_EQ(path.getJunction(0).id, -1) << "an empty network gives a default record";
    EXPECT_EQ(path.getJunction(0).linked[0], -1);

    add(path, 2, 1);
    add(path, 3, 9);
    add(path, 3, 8);
    EXPECT_EQ(path.getJunction(3).linked[0], 9) << "two junctions can share an id";
    ASSERT_NE(path.getPointerToJunction(3), nullptr);
    EXPECT_EQ(path.getPointerToJunction(3)->linked[0], 9);
    EXPECT_EQ(path.getPointerToJunction(7), nullptr);
    EXPECT_EQ(path.getJunction(7).id, 2) << "a missing id gives the first junction";

    // The pointer leads to the stored record itself, so a change made through it shows in the
    // table.
    path.getPointerToJunction(2)->time = 4;
    EXPECT_FLOAT_EQ(path.getJunctionTab()[0].time, 4);
    EXPECT_EQ(path.getJunctionTab().size(), 3u);
}

TEST_F(PathTest, TheDebugViewMarksEveryJunctionOnlyWithTheDebugSetting)
{
    irr::scene::ISceneNode* root = app->getDevice()->getSceneManager()->getRootSceneNode();
    Path path(&app.zarvel());
    add(path, 0);
    add(path, 1, 255, 255, 255, 255, JT_HIDE);

    const std::size_t before = root->getChildren().size();
    path.load();
    EXPECT_EQ(root->getChildren().size(), before);

    app->getConfig()->debug = 1;
    path.load();
    ASSERT_EQ(root->getChildren().size(), before + 4) << "a label and a cube per junction";

    // New nodes are appended to the root's children, so stepping over the earlier ones leads to
    // the first label. Label and cube alternate, junction by junction.
    auto it = root->getChildren().begin();
    for (std::size_t i = 0; i < before; ++i)
        ++it;
    irr::scene::ISceneNode* label = *it++;
    irr::scene::ISceneNode* cube = *it++;
    EXPECT_EQ(label->getType(), irr::scene::ESNT_TEXT);
    EXPECT_EQ(label->getPosition(), irr::core::vector3df(0, 24, 0));
    EXPECT_EQ(cube->getType(), irr::scene::ESNT_CUBE);
    EXPECT_EQ(cube->getPosition(), irr::core::vector3df(0, 16, 0));
    EXPECT_EQ(cube->getMaterial(0).EmissiveColor, irr::video::SColor(0, 0, 0, 255));
    // Passes over the second junction's label to get to its cube.
    ++it;
    irr::scene::ISceneNode* hideCube = *it;
    EXPECT_EQ(hideCube->getMaterial(0).EmissiveColor, irr::video::SColor(0, 128, 128, 128));
    EXPECT_EQ(hideCube->getMaterial(0).DiffuseColor, irr::video::SColor(0, 0, 0, 0));

    Path empty(&app.zarvel());
    empty.load();
    EXPECT_EQ(root->getChildren().size(), before + 4);
}

using testing_support::heapInUse;

class AIManagerTest : public PathTest {};

// The manager takes ownership in setPath() and frees the old network when a different one comes.
// Handing in the same pointer again must not free it, or the manager would be left holding a dead
// network.
TEST_F(AIManagerTest, FreesTheNetworkItHeldWhenTheNextOneReplacesIt)
{
    AIManager ai(&app.zarvel());
    EXPECT_EQ(ai.getPath(), nullptr);
    Path* first = new Path(&app.zarvel());
    for (int i = 0; i < 20000; ++i)
        add(*first, i);
    ai.setPath(first);
    ai.setPath(first);  // handed in again: kept, not freed
    EXPECT_EQ(ai.getPath(), first);
    EXPECT_EQ(first->getSize(), 20000);

    // Measured while the 20000 junctions are still held. After the exchange the heap must be
    // smaller by more than half of their size; the other half leaves room for the new network and
    // the allocator's own use.
    const size_t held = heapInUse();
    Path* second = new Path(&app.zarvel());
    ai.setPath(second);
    EXPECT_EQ(ai.getPath(), second);
    EXPECT_LT(heapInUse() + 20000 * sizeof(Junction) / 2, held);
}

// -1 cannot be confused with an alarm time, which counts from 0 upwards.
TEST_F(AIManagerTest, TheAlarmStartsNeverRaised)
{
    AIManager ai(&app.zarvel());
    EXPECT_FLOAT_EQ(ai.getAlarm(), -1);
    ai.setAlarm(3000);
    EXPECT_FLOAT_EQ(ai.getAlarm(), 3000);
}
