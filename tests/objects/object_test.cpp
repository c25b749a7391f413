/*
 * Puts a minimal Object subclass through what entities inherit: flags, name, analyzer record, log
 * lines, floating message and dialog. The fixture starts the app on installed game data for each
 * test, and the probes are built on that running app. A probe copies the engine clock when it is
 * drawn, so the message tests set the time, draw, and only then look at the node. The tests that
 * read the log let their probes go first, then shut the app down, and read the lines last.
 */
#include "objects/object.h"

#include "core/zarvel.h"
#include "hud/dialog.h"
#include "support/harness.h"
#include "support/heap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

using testing_support::readLines;
using testing_support::TempDirTest;
using testing_support::TestApp;

using testing_support::heapInUse;

namespace {

// The smallest entity: like a door, it reads the engine clock every frame.
class Probe : public Object {
public:
    explicit Probe(Zarvel* zarvel) : Object(zarvel) {}
    void draw() override
    {
        // Must come before draw_base(), which measures a shown message's age with this time.
        _time = static_cast<float>(_device->getTimer()->getTime());
        draw_base();
    }
    // Null until load_base() has created the node.
    irr::scene::ITextSceneNode* message() const { return _message; }
};

// Counts whole lines that are equal, not lines that merely contain the text.
long count(const std::vector<std::string>& lines, const std::string& line)
{
    return std::count(lines.begin(), lines.end(), line);
}


} // namespace

class ObjectTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        installGameData();
        // A failed assertion in SetUp keeps the test body from running, so no test works on an app
        // that did not start.
        ASSERT_EQ(app.startUp(), -1);
    }

    TestApp app;
};

TEST_F(ObjectTest, AFreshObjectIsActiveUnnamedAndInvisibleToTheAnalyzer)
{
    Probe o(&app.zarvel());
    // The default name is the four-letter text "null", not a null pointer.
    EXPECT_STREQ(o.getName(), "null");
    EXPECT_TRUE(o.getActive());
    EXPECT_FALSE(o.getTrigger());
    EXPECT_FALSE(o.getKilled());
    EXPECT_EQ(o.getType(), OT_NONE);
    EXPECT_FALSE(o.isDialog());
    EXPECT_EQ(o.message(), nullptr);

    const AnlzInfo* info = o.getAnalyzerInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->count, 0);
    EXPECT_EQ(info->name, L"null");
    EXPECT_EQ(info->status, L"null");
    EXPECT_EQ(info->weapon, L"null");
    EXPECT_EQ(info->info, L"null");
    EXPECT_EQ(info->statusColor.color, 0xC0FFFFFFu);
    EXPECT_EQ(info->infoColor.color, 0xC0FFFFFFu);
    EXPECT_EQ(info->hp, 0);
    EXPECT_EQ(info->maxHp, 0);
    EXPECT_FALSE(info->hostile);
    EXPECT_EQ(info->timer, 0.0f);
    // The object hands out one record that it keeps, so a caller's pointer shows later changes
    // too.
    EXPECT_EQ(o.getAnalyzerInfo(), info) << "the same record every time";
}

TEST_F(ObjectTest, ATriggerCountsOnlyWhileTheObjectIsActive)
{
    Probe o(&app.zarvel());
    o.trigger();
    EXPECT_TRUE(o.getTrigger());
    // Being inactive only hides the trigger and does not clear it. It shows again on reactivation,
    // and resetTrigger() is what really removes it.
    o.setActive(false);
    EXPECT_FALSE(o.getTrigger());
    o.setActive(true);
    EXPECT_TRUE(o.getTrigger()) << "reactivated without a new trigger";
    o.resetTrigger();
    EXPECT_FALSE(o.getTrigger());
}

TEST_F(ObjectTest, KillRespawnAndTypeChangeTheirFlags)
{
    Probe o(&app.zarvel());
    o.kill();
    EXPECT_TRUE(o.getKilled());
    o.respawn();
    EXPECT_FALSE(o.getKilled());
    o.setType(OT_HUMAN);
    EXPECT_EQ(o.getType(), OT_HUMAN);
}

TEST_F(ObjectTest, NamesAreLoggedAndCutAt49Characters)
{
    // 49 characters is the longest name kept whole. With one more, only the final "b" is lost, and
    // 300 characters are cut to the same 49.
    const std::string n49(49, 'a');
    const struct {
        std::string given, kept;
    } cases[] = {
        {"door1", "door1"},
        {"", ""},
        {n49, n49},
        {n49 + "b", n49},
        {std::string(300, 'c'), std::string(49, 'c')},
    };
    for (const auto& c : cases) {
        Probe o(&app.zarvel());
        o.setName(c.given.c_str());
        EXPECT_EQ(o.getName(), c.kept) << "given " << c.given.size() << " characters";
    }
    {
        Probe o(&app.zarvel());
        o.setName("guard");
        o.setName(nullptr);
        EXPECT_STREQ(o.getName(), "guard") << "a missing name changes nothing";
    }

    app.shutDown();  // closes the log
    const auto lines = readLines("log");
    // The log gets the name as it was given, before the cut, so the 300-character name is looked
    // for in full. Whole-line matching keeps the names of 49 and 50 characters apart.
    for (const auto& c : cases)
        EXPECT_EQ(count(lines, "Object name : " + c.given), 1) << c.given.size() << " characters";
}

TEST_F(ObjectTest, OnlyANamedObjectLogsItsDestruction)
{
    delete new Probe(&app.zarvel());
    // Splits the log in two: the unnamed probe's destruction would be logged before this line, the
    // named one's after it.
    log("unnamed one deleted");
    Probe* named = new Probe(&app.zarvel());
    named->setName("crate");
    delete named;

    app.shutDown();
    const auto lines = readLines("log");
    const auto mark = std::find(lines.begin(), lines.end(), "unnamed one deleted");
    ASSERT_NE(mark, lines.end());
    EXPECT_EQ(std::count(lines.begin(), mark, "Object destructor"), 0);
    EXPECT_EQ(std::count(mark, lines.end(), "Object destructor"), 1);
}

TEST_F(ObjectTest, LoadBaseLogsAndCreatesAHiddenMessageNode)
{
    {
        Probe o(&app.zarvel());
        o.setName("door1");
        o.load_base();

        irr::scene::ITextSceneNode* node = o.message();
        ASSERT_NE(node, nullptr);
        EXPECT_FALSE(node->isVisible());
        EXPECT_EQ(node->getParent(), app->getDevice()->getSceneManager()->getRootSceneNode());
        // The node hangs on the scene root and stands 6 units above the origin.
        EXPECT_EQ(node->getPosition(), irr::core::vector3df(0, 6, 0));
        EXPECT_EQ(node->getID(), -1);

        o.setMessage(L"Locked");
        o.drawMessage();
        EXPECT_TRUE(node->isVisible());
    }

    app.shutDown();
    const auto lines = readLines("log");
    const auto at = std::find(lines.begin(), lines.end(), "Object::load_base()");
    ASSERT_NE(at, lines.end());
    // Makes sure there is a following line before it is read below.
    ASSERT_NE(at + 1, lines.end());
    EXPECT_EQ(*(at + 1), "Name : door1");
}

TEST_F(ObjectTest, AShownMessageHidesAfter5000MillisecondsOfItsClock)
{
    Probe o(&app.zarvel());
    o.load_base();
    irr::scene::ITextSceneNode* node = o.message();
    ASSERT_NE(node, nullptr);

    app.setTime(1000);
    // This draw gives the probe its clock value of 1000, which drawMessage() then takes as the
    // moment of showing.
    o.draw();
    o.drawMessage();
    const struct {
        unsigned time;
        bool visible;
    } frames[] = {{1016, true}, {6000, true}, {6001, false}, {7000, false}};
    // Shown at 1000, the message is exactly 5000 ms old at 6000 and still visible. It goes at
    // 6001, so the limit itself still counts as shown.
    for (const auto& f : frames) {
        app.setTime(f.time);
        o.draw();
        EXPECT_EQ(node->isVisible(), f.visible) << "at " << f.time << " ms";
    }

    // Showing it again restarts the 5000 ms.
    o.drawMessage();
    for (const auto& f : {std::make_pair(12000u, true), std::make_pair(12001u, false)}) {
        app.setTime(f.first);
        o.draw();
        EXPECT_EQ(node->isVisible(), f.second) << "at " << f.first << " ms";
    }
}

TEST_F(ObjectTest, AnObjectWithoutMessageNodeIgnoresMessageCalls)
{
    Probe o(&app.zarvel());
    o.setMessage(L"nobody sees this");
    o.drawMessage();
    // Late enough for a message to expire, so the draw also passes the hiding step without a node.
    app.setTime(9000);
    o.draw();
    EXPECT_EQ(o.message(), nullptr);
}

TEST_F(ObjectTest, TheDialogIsCreatedOnTheFirstRequestOnly)
{
    Probe o(&app.zarvel());
    // The argument true only asks for an existing dialog, while false creates one if there is
    // none.
    EXPECT_EQ(o.getDialog(true), nullptr);
    EXPECT_FALSE(o.isDialog()) << "asking without creation creates nothing";

    Dialog* d = o.getDialog(false);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(o.isDialog());
    EXPECT_EQ(o.getDialog(false), d);
    EXPECT_EQ(o.getDialog(true), d);
    EXPECT_FALSE(d->getActive());
}

TEST_F(ObjectTest, TheDialogIsFreedWithItsOwner)
{
    // A dialog heavy enough to be seen in the heap's figures.
    const std::wstring big(4 << 20, L'x');
    auto o = std::make_unique<Probe>(&app.zarvel());
    o->setName("talker");
    // Measured after the probe and its name exist, so that the difference shows the dialog alone.
    const size_t before = heapInUse();
    o->getDialog(false)->addPage(big.c_str(), -1, nullptr, 0, nullptr, 0, nullptr, 0, nullptr,
                                 0, nullptr, 0);
    // Proves that the page's text really takes up heap. Without this the check after the reset
    // could pass without showing anything.
    ASSERT_GE(heapInUse(), before + big.size() * sizeof(wchar_t))
        << "the heap's figures do not show the dialog";

    o.reset();
    // One MiB of slack allows for unrelated allocations and is still far below the size of the
    // text, which has 4,194,304 characters.
    EXPECT_LT(heapInUse(), before + 1024 * 1024);
}
