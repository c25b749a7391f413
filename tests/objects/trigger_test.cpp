// The trigger box: the hero's reach line against the box, one-shot and
// retriggerable use, the action input, its dialog and the debug cube.
#include "objects/object_trigger.h"

#include "core/game.h"
#include "core/gameconfig.h"
#include "core/progressmanager.h"
#include "core/quest.h"
#include "core/zarvel.h"
#include "hud/dialog.h"
#include "player/inventory.h"
#include "player/player.h"
#include "scene/scene.h"
#include "scene/scenehandler.h"
#include "support/entity_reader.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace irr;
using testing_support::boxBrush;
using testing_support::WORLDSPAWN_ENTITY;
using testing_support::TempDirTest;
using testing_support::TestApp;
using testing_support::gameDir;
using testing_support::writeFile;
namespace fs = std::filesystem;

// Tests a trigger on its own, outside any scene list: a test builds it with make(), moves the hero
// and calls draw() by hand, and each draw() stands for one frame. The result is read from
// getTrigger() and, where there is one, from the cube's colour or the message node.
class TriggerTest : public testing_support::LoadedGameTest {
protected:
    TriggerTest() : LoadedGameTest(-1) {}

    void SetUp() override
    {
        LoadedGameTest::SetUp();
        // Without this check a failed base SetUp() would be followed by calls on a game that may
        // not exist.
        if (HasFatalFailure())
            return;
        player = game->getPlayer();
        ASSERT_NE(player->getNode(), nullptr);
        player->setCinematicMode(false);
        // The action input counts only in this state, so the tests start from it and leave it on
        // purpose.
        player->setGState(STA_C_NORMAL);
        placeHero(0);
    }

    // The hero on the axis, facing +Z; his reach line starts 16 above him.
    void placeHero(float z)
    {
        player->getNode()->setPosition(core::vector3df(0, 0, z));
        player->getNode()->setRotation(core::vector3df(0, 0, 0));
        // The reach line needs the node's absolute transform, which setPosition() alone leaves at
        // its old value until a render.
        player->getNode()->updateAbsolutePosition();
    }

    // A box from z 40 to 60 around the height of the reach line.
    std::unique_ptr<object::Trigger> make(bool retriggerable, int offset, bool visible = false,
                                          const char* name = "trig")
    {
        // The test owns the trigger. Locals of a test body are destroyed before TearDown(), so it
        // goes while the app is still up.
        auto t = std::make_unique<object::Trigger>(&app.zarvel());
        t->setName(name);
        t->load(core::vector3df(0, 16, 50), 1, core::vector3df(20, 20, 20), retriggerable, offset,
                visible);
        return t;
    }

    // Looks among the root's direct children for a text node at the place where make() puts the
    // trigger, so it works only for triggers built there. With several such nodes the first one
    // answers.
    bool messageShown(object::Trigger& t)
    {
        for (scene::ISceneNode* n : app->getDevice()->getSceneManager()->getRootSceneNode()->getChildren())
            if (n->getType() == scene::ESNT_TEXT && n->getPosition() == core::vector3df(0, 16, 50))
                return n->isVisible();
        // FAIL() needs a function returning void, so the failure is added by hand. Returning false
        // alone would let an EXPECT_FALSE pass with no node at all.
        ADD_FAILURE() << "no message node for " << t.getName();
        return false;
    }

    Player* player = nullptr;
};

TEST_F(TriggerTest, TheReachComesFromTheOffsetTheActionInputAndTheirOrder)
{
    auto t = make(true, 0);
    EXPECT_EQ(t->getOffset(), 1) << "offset 0 gives a reach of 1";
    EXPECT_EQ(make(true, 30)->getOffset(), 30);
    // The setter called last decides the reach: here 20 replaces the 64 of the action input, and
    // below the 64 replaces the 20.
    t->setActionNeeded(true);
    t->setOffset(20);
    EXPECT_EQ(t->getOffset(), 20);
    t->setOffset(20);
    t->setActionNeeded(true);
    EXPECT_EQ(t->getOffset(), 64);
    t->setActionNeeded(false);
    EXPECT_EQ(t->getOffset(), 64) << "no action input keeps the reach";
}

TEST_F(TriggerTest, TheBoxIsTheScaleAroundThePositionWhateverTheSize)
{
    auto t = std::make_unique<object::Trigger>(&app.zarvel());
    // Half the scale goes to each side of the position: x is 10 ± 2, y is 20 ± 3 and z is 30 ± 4.
    // The 7 has no part in it.
    t->load(core::vector3df(10, 20, 30), 7, core::vector3df(4, 6, 8), false, 0, false);
    EXPECT_EQ(t->getBox().MinEdge, core::vector3df(8, 17, 26));
    EXPECT_EQ(t->getBox().MaxEdge, core::vector3df(12, 23, 34));
}

TEST_F(TriggerTest, AReachOfOneNeedsTheHeroInsideTheBox)
{
    auto t = make(true, 0);
    placeHero(0);
    t->draw();
    EXPECT_FALSE(t->getTrigger()) << "the box is 40 units ahead";
    // The line runs from z 45 to 46 and crosses no face of the box, so a test against the faces
    // alone would miss it.
    placeHero(45);
    t->draw();
    EXPECT_TRUE(t->getTrigger()) << "a reach line wholly inside the box counts";
    // One unit past the far face at 60 and looking away from it, so the line cannot meet the box.
    placeHero(61);
    t->draw();
    EXPECT_FALSE(t->getTrigger());
}

TEST_F(TriggerTest, ARetriggerableTriggerFollowsTheReachLineEveryFrame)
{
    // Built visible because the cube's colour is checked too: red while the trigger is off, green
    // while it is on.
    auto t = make(true, 64, true);
    ASSERT_NE(t->getNode(), nullptr);
    const struct {
        float z;
        bool triggered;
        // The reach adds 64 to z. From -20 it ends at 44, inside the box; from -65 it ends at -1,
        // short of it; from 70 it starts beyond the box. The order makes the trigger switch on,
        // stay on, switch off and then switch on again.
        u32 emissive;
    } steps[] = {{-100, false, 0x00800000}, {0, true, 0x00008000},  {-20, true, 0x00008000},
                 {-65, false, 0x00800000},  {10, true, 0x00008000}, {70, false, 0x00800000}};
    for (const auto& s : steps) {
        placeHero(s.z);
        t->draw();
        EXPECT_EQ(t->getTrigger(), s.triggered) << "hero at z " << s.z;
        EXPECT_EQ(t->getNode()->getMaterial(0).EmissiveColor.color, s.emissive) << "hero at z " << s.z;
    }
    // However often it fires, a retriggerable trigger never uses itself up.
    EXPECT_TRUE(t->getActive());
    EXPECT_FALSE(t->getKilled());
}

TEST_F(TriggerTest, AOneShotTriggerReadsTrueForOneFrameThenIsGoneForGood)
{
    auto t = make(false, 64);
    placeHero(0);
    t->draw();
    EXPECT_TRUE(t->getTrigger());
    // The frame that fires leaves the trigger alive, so other objects have until its next draw()
    // to read the flag.
    EXPECT_FALSE(t->getKilled());
    // This draw() clears the flag and retires the trigger, although the hero has not moved.
    t->draw();
    EXPECT_FALSE(t->getTrigger());
    EXPECT_FALSE(t->getActive());
    EXPECT_TRUE(t->getKilled());
    // Leaving and returning would set off a retriggerable trigger again, so the same walk is tried
    // here.
    placeHero(-100);
    t->draw();
    placeHero(0);
    t->draw();
    EXPECT_FALSE(t->getTrigger()) << "used triggers never fire again";
}

TEST_F(TriggerTest, AnActionTriggerNeedsTheActionInputInTheNormalState)
{
    auto t = make(true, 0);
    // Also raises the reach from 1 to 64, which is why the hero at z 0 is close enough.
    t->setActionNeeded(true);
    placeHero(0);
    t->draw();
    EXPECT_FALSE(t->getTrigger());
    EXPECT_TRUE(messageShown(*t)) << "the message shows while the hero is at it";

    player->setState(STA_ACTION, true);
    // The input is already held, so the state alone keeps the trigger from firing.
    player->setGState(STA_C_INDIALOG);
    t->draw();
    EXPECT_FALSE(t->getTrigger()) << "only in the normal state";

    player->setGState(STA_C_NORMAL);
    t->draw();
    EXPECT_TRUE(t->getTrigger());

    // Leaving the box keeps the flag; back at the box without the input
    // clears it.
    player->setState(STA_ACTION, false);
    placeHero(-100);
    t->draw();
    // A trigger without the action input drops its flag as soon as the line leaves the box. This
    // one settles its flag only while the hero is at it.
    EXPECT_TRUE(t->getTrigger());
    EXPECT_FALSE(messageShown(*t));
    placeHero(0);
    t->draw();
    EXPECT_FALSE(t->getTrigger());
}

TEST_F(TriggerTest, ItsDialogOpensTheFrameAfterItFiresExceptForHintDialogs)
{
    // The second name has letters on both sides of "hintdialog", so the match must work anywhere
    // in the name and not just at its start.
    for (const char* name : {"door_talk", "xhintdialogx"}) {
        auto t = make(true, 64, false, name);
        Dialog* d = t->getDialog(false);
        d->addPage(L"Hello.", -1, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0);
        placeHero(0);
        t->draw();
        // The first draw() only sets the flag; the dialog follows in the second, with the hero
        // still at the box.
        EXPECT_FALSE(d->getActive()) << name;
        t->draw();
        const bool hint = std::string(name).find("hintdialog") != std::string::npos;
        EXPECT_EQ(d->getActive(), !hint) << name;
        EXPECT_TRUE(t->getTrigger()) << name;
        // Ends the dialog so that the second name does not start with one still open.
        if (d->getActive())
            d->end();
    }
}

TEST_F(TriggerTest, TheCubeExistsOnlyWhenVisibleOrInDebugMode)
{
    // The temporary trigger lives to the end of the statement, so its node may be compared with
    // null but must not be kept.
    EXPECT_EQ(make(true, 0, false)->getNode(), nullptr);
    auto shown = make(true, 0, true);
    ASSERT_NE(shown->getNode(), nullptr);
    const video::SMaterial& m = shown->getNode()->getMaterial(0);
    EXPECT_EQ(m.MaterialType, video::EMT_TRANSPARENT_ADD_COLOR);
    EXPECT_EQ(m.EmissiveColor.color, 0x00800000u);
    EXPECT_EQ(shown->getNode()->getScale(), core::vector3df(20, 20, 20));
    // Set before make() because the cube is decided at load. It is reset afterwards so that later
    // triggers are not given one.
    app->getConfig()->debug = 1;
    EXPECT_NE(make(true, 0, false)->getNode(), nullptr);
    app->getConfig()->debug = 0;
}

TEST_F(TriggerTest, AnInactiveTriggerHidesItsMessageAndDoesNothing)
{
    auto t = make(true, 0);
    t->setActionNeeded(true);
    t->setActive(false);
    placeHero(0);
    // Sets the flag directly on an inactive trigger. getTrigger() hides it until the trigger is
    // active again, and draw() must not clear it meanwhile.
    t->trigger();
    t->draw();
    EXPECT_FALSE(t->getTrigger());
    EXPECT_FALSE(messageShown(*t));
    t->setActive(true);
    EXPECT_TRUE(t->getTrigger()) << "the flag was left as it was";
}

// --- the entity reader ---------------------------------------------------

namespace {

// The brush comes last because the reader ignores keys after it; each key line must end with its
// own line break.
std::string triggerEntity(const std::string& keys)
{
    return "{\n\"classname\" \"func_trigger\"\n" + keys + "brush 0\n" + boxBrush(20, 30, 40) + "}\n";
}

} // namespace

class TriggerReaderTest : public testing_support::EntityReaderTest {
protected:
    std::vector<object::Trigger*> load(const std::string& entities)
    {
        // Qualified because the load() declared here hides the base class's template of the same
        // name.
        return EntityReaderTest::load<object::Trigger>(entities);
    }
};

TEST_F(TriggerReaderTest, ReadsTheKeysAndTakesTheBoxFromTheBrush)
{
    const auto t = load(triggerEntity("\"name\" \"gate\"\n\"retriggerable\" \"1\"\n\"visible\" \"1\"\n") +
                        triggerEntity(""));
    ASSERT_EQ(t.size(), 2u);
    EXPECT_STREQ(t[0]->getName(), "gate");
    EXPECT_TRUE(t[0]->getRetriggerable());
    EXPECT_NE(t[0]->getNode(), nullptr);
    EXPECT_EQ(t[0]->getBox().MinEdge, core::vector3df(0, 0, 0));
    EXPECT_EQ(t[0]->getBox().MaxEdge, core::vector3df(20, 30, 40));
    EXPECT_EQ(t[0]->getOffset(), 1);
    // The first trigger has a name of its own and still uses up base0.
    EXPECT_STREQ(t[1]->getName(), "base1") << "the default name counts every trigger";
    EXPECT_FALSE(t[1]->getRetriggerable());
    EXPECT_EQ(t[1]->getNode(), nullptr);
    EXPECT_FALSE(t[1]->getActionNeeded());
}

TEST_F(TriggerReaderTest, TheReachIsTheOffsetElse64WithTheActionInputElse1)
{
    // An offset key wins over the 64 of the action input, whichever of the two values is larger.
    const struct {
        const char* keys;
        int reach;
    } cases[] = {
        {"", 1},
        {"\"needaction\" \"1\"\n", 64},
        {"\"needaction\" \"1\"\n\"offset\" \"20\"\n", 20},
        {"\"offset\" \"20\"\n", 20},
    };
    for (const auto& c : cases) {
        const auto t = load(triggerEntity(c.keys));
        ASSERT_EQ(t.size(), 1u) << c.keys;
        EXPECT_EQ(t[0]->getOffset(), c.reach) << c.keys;
    }
}

TEST_F(TriggerReaderTest, KeysAfterTheBrushAreLost)
{
    const auto t = load("{\n\"classname\" \"func_trigger\"\nbrush 0\n" + boxBrush(20, 30, 40) +
                        "\"name\" \"late\"\n}\n");
    ASSERT_EQ(t.size(), 1u);
    // The trigger is already built when the brush ends, so the late name is not applied and the
    // default stands.
    EXPECT_STREQ(t[0]->getName(), "base0");
}

TEST_F(TriggerReaderTest, AnEntityCutOffByTheEndOfTheFileBuildsNothing)
{
    // Cut off before the brush begins; the next line covers a brush that has been opened but not
    // closed.
    EXPECT_TRUE(load("{\n\"classname\" \"func_trigger\"\n\"name\" \"cut\"\n").empty());
    EXPECT_TRUE(load("{\n\"classname\" \"func_trigger\"\nbrush 0\n{\n").empty())
        << "the file ends inside the brush";
}

TEST_F(TriggerReaderTest, AFalseConditionOrMainQuestGateBuildsNothing)
{
    EXPECT_TRUE(load(triggerEntity("\"condition\" \"item key_red\"\n")).empty());
    // The same entity text is loaded again below, so the item alone turns the condition true.
    app->getGame()->getInventory()->addItem("key_red", L"", "");
    EXPECT_EQ(load(triggerEntity("\"condition\" \"item key_red\"\n")).size(), 1u);

    Quest* campaign = app->getGame()->getProgressManager()->getQuest(QUEST_CAMPAIGN, false);
    const std::string gated = triggerEntity("\"quests\" \"3 4\"\n");
    // The number compared with the gate is status % 10 + 1. Status 2 gives 3 and 13 gives 4, so
    // both build the trigger; 0 gives 1 and 1 gives 2, so neither does. The tens do not matter: 12
    // acts like 2.
    for (int status : {0, 1, 2, 3, 12, 13}) {
        campaign->status = status;
        const std::size_t expected = (status % 10 + 1 == 3 || status % 10 + 1 == 4) ? 1u : 0u;
        EXPECT_EQ(load(gated).size(), expected) << "status " << status;
    }
    // Status 5 gives 6, which is neither value, so only the leading 0 can explain that the trigger
    // is built.
    campaign->status = 5;
    EXPECT_EQ(load(triggerEntity("\"quests\" \"0 4\"\n")).size(), 1u) << "a first value of 0: no gate";
}

TEST_F(TriggerReaderTest, ANoRespawnTriggerOnceUsedIsBuiltDeadOnTheNextVisit)
{
    const std::string once = triggerEntity("\"name\" \"once\"\n\"norespawn\" \"1\"\n") +
                             triggerEntity("\"name\" \"always\"\n");
    auto t = load(once);
    ASSERT_EQ(t.size(), 2u);
    t[0]->kill();
    t[1]->kill();
    // Must follow the kills and come before the next load, which builds its triggers from what was
    // registered.
    app->getGame()->getProgressManager()->checkReg();

    t = load(once);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_TRUE(t[0]->getKilled());
    EXPECT_FALSE(t[0]->getActive());
    EXPECT_FALSE(t[1]->getKilled()) << "without norespawn the trigger is not registered";
}

TEST_F(TriggerReaderTest, TheDialogFileGivesTheTriggerItsDialog)
{
    // The file carries the name of the loaded scene, test_box, and its object name must equal the
    // trigger's. It has to exist before the load below.
    writeFile("scripts/dialogs/en/test_box.dlg",
              "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<dialogs>\n"
              "  <object name=\"talk\">\n    <dialog>\n      <page text=\"Hi.\" end=\"1\"/>\n"
              "    </dialog>\n  </object>\n</dialogs>\n");
    const auto t = load(triggerEntity("\"name\" \"talk\"\n"));
    ASSERT_EQ(t.size(), 1u);
    // Fatal, so that the page count is not asked of a dialog that is not there.
    ASSERT_TRUE(t[0]->isDialog());
    EXPECT_EQ(t[0]->getDialog(true)->getPageCount(), 1u);
}
