// The transfer door: its sensor, lock, texts and marker, and the scene
// change it asks for when the hero touches it or opens it.
#include "objects/object_transferdoor.h"

#include "core/game.h"
#include "core/gameconfig.h"
#include "core/progressmanager.h"
#include "core/zarvel.h"
#include "objects/object_trigger.h"
#include "player/inventory.h"
#include "player/player.h"
#include "scene/scene.h"
#include "scene/scenehandler.h"
#include "support/entity_reader.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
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

namespace {

// Stands in for the door's message node: the engine's text node keeps its
// text and colour to itself.
class RecordingText : public scene::ITextSceneNode {
public:
    // Hidden, as the message node is once loaded.
    RecordingText(scene::ISceneManager* smgr) : ITextSceneNode(nullptr, smgr, -1) { setVisible(false); }
    // A null text is kept as an empty string, so a cleared message can be told from one that was
    // never set, which still reads "<unset>".
    void setText(const wchar_t* t) override { text = t ? t : L""; }
    void setTextColor(video::SColor c) override { color = c; }
    void render() override {}
    const core::aabbox3df& getBoundingBox() const override { return box; }

    // No door text equals this value, so a test that reads the text before the door has set one
    // fails on the comparison.
    std::wstring text = L"<unset>";
    video::SColor color = video::SColor(0);
    core::aabbox3df box;
};

// Adds no behaviour. The using-declaration only makes the message pointer public, so that make()
// can swap the recorder in.
class ProbeDoor : public object::TransferDoor {
public:
    using object::TransferDoor::TransferDoor;
    using Object::_message;
};

} // namespace

// Puts one door into an otherwise empty scene and steps it by hand: make() builds it, placeHero()
// moves the hero and frame() draws the list. What the door asks for is then read back from the
// game's scene id and target. There is a single recorder pointer, so a test may call make() only
// once.
class TransferDoorTest : public testing_support::LoadedGameTest {
protected:
    TransferDoorTest() : LoadedGameTest(-1) {}

    void SetUp() override
    {
        // A fatal assertion in the base SetUp() returns from that function alone, so the failure
        // has to be asked for here before the game is used.
        LoadedGameTest::SetUp();
        if (HasFatalFailure())
            return;
        player = game->getPlayer();
        ASSERT_NE(player->getNode(), nullptr);
        player->setCinematicMode(false);
        player->setGState(STA_C_NORMAL);
        handler = game->getSceneHandler();
        // The tests count the list's entries, so whatever scene is already there goes first and
        // the door finds an empty list.
        if (handler->getScene())
            handler->deleteScene();
        // This id matters later: a door that is given no target of its own takes it as its target.
        handler->setScene("door_room");
        ASSERT_NE(handler->getScene(), nullptr);
        // Out of range of any door here: even the longest reach, 64, ends at z -36, while the box
        // begins at 40.
        placeHero(-100);
    }

    void TearDown() override
    {
        // The door never touches its message node again once drawn.
        app.shutDown();
        // The recorder has no parent node, so no scene graph holds it and the reference from `new`
        // belongs to the fixture. It stays null if a test ends before make().
        if (recorder)
            recorder->drop();
        TempDirTest::TearDown();
    }

    // Setting a position changes only the node's relative transform. Without the update the
    // absolute one would stay stale until the scene is next rendered, and these tests never render
    // it.
    void placeHero(float z)
    {
        player->getNode()->setPosition(core::vector3df(0, 0, z));
        player->getNode()->setRotation(core::vector3df(0, 0, 0));
        player->getNode()->updateAbsolutePosition();
    }

    // A door whose box spans z 40 to 60; the scene owns it and its sensor.
    ProbeDoor* make(bool action)
    {
        auto* d = new ProbeDoor(&app.zarvel());
        d->setName("exit");
        // The scale of 20 lies evenly around the position, 10 to each side: y runs from 6 to 26
        // and z from 40 to 60. The hero's reach line, 16 above his feet, passes through the
        // middle.
        d->load(core::vector3df(0, 16, 50), "next_room", 1, core::vector3df(20, 20, 20));
        // Comes after load() because it also changes the sensor: true raises the reach from 5 to
        // 64, false leaves it at 5.
        d->setActionNeeded(action);
        // Once the recorder is swapped in, the door no longer leads to the node it loaded, so that
        // node's place is checked here.
        loadedText = d->_message;
        EXPECT_NE(loadedText, nullptr);
        if (loadedText)
            EXPECT_EQ(loadedText->getPosition(), core::vector3df(0, 8, 50));
        recorder = new RecordingText(app->getDevice()->getSceneManager());
        d->_message = recorder;
        // load() has already put the sensor into the list, so adding the door afterwards gives the
        // order in which a touch is seen within the same frame.
        objects().push_back(d);
        return d;
    }
    // A reference to the scene's own vector, so what make() adds is really in the scene.
    std::vector<Object*>& objects() { return *handler->getScene()->getObject(); }

    // One frame of the scene's list, sensor first.
    void frame()
    {
        // The loop walks the live vector, so a draw() that added an object could invalidate its
        // iterators.
        for (Object* o : objects())
            o->draw();
    }

    scene::ISceneNode* message() { return recorder; }
    std::wstring messageText() { return recorder->text; }
    // Packed as alpha, red, green, blue: 0xFFFF0000 is opaque red and 0xFFFFFFFF opaque white.
    u32 messageColor() { return recorder->color.color; }

    Player* player = nullptr;
    SceneHandler* handler = nullptr;
    scene::ITextSceneNode* loadedText = nullptr;
    RecordingText* recorder = nullptr;
};

TEST_F(TransferDoorTest, LoadPutsItsSensorBeforeItAndTargetsTheSceneItStandsIn)
{
    object::TransferDoor* d = make(false);
    // make() pushes one object, so the second entry can only come from load().
    ASSERT_EQ(objects().size(), 2u);
    EXPECT_EQ(objects()[0], d->getSensor());
    EXPECT_EQ(objects()[1], d);
    EXPECT_STREQ(d->getSceneId(), "next_room");
    // No target was set, so the door falls back to the id given in SetUp().
    EXPECT_STREQ(d->getTarget(), "door_room");
    EXPECT_STREQ(d->getKeyId(), "null");
    EXPECT_EQ(d->getFader(), 1);
    EXPECT_FALSE(d->getLocked());
    EXPECT_EQ(d->getSensor()->getOffset(), 5);
    // A one-shot sensor would be spent by the first touch, and a locked door must still react once
    // the hero returns with the key.
    EXPECT_TRUE(d->getSensor()->getRetriggerable());
    EXPECT_EQ(d->getSensor()->getNode(), nullptr);
    d->setActionNeeded(true);
    EXPECT_EQ(d->getSensor()->getOffset(), 64);
    ASSERT_NE(d->getMarker(), nullptr);
    EXPECT_FALSE(d->getMarker()->isVisible());
    EXPECT_EQ(d->getMarker()->getPosition(), core::vector3df(0, 16, 50));
    EXPECT_TRUE(testing_support::contains(testing_support::logLines(),
                                          "TransferDoor::load() call Object::load_base()"));
}

TEST_F(TransferDoorTest, AContactDoorFiresOnTouchOnceAndShowsNothing)
{
    object::TransferDoor* d = make(false);
    d->setTarget("arrival");
    d->setFader(3);
    frame();
    EXPECT_STREQ(game->getSceneId(), "null");
    placeHero(36);    // reach 5 from z 36 enters the box at 40
    frame();          // the sensor fires; the door sees it in the same frame
    EXPECT_STREQ(game->getSceneId(), "next_room");
    EXPECT_STREQ(game->getTarget(), "arrival");
    EXPECT_TRUE(d->getKilled());
    // Killing the door does not clear the sensor's result, so both read true after the frame that
    // fired.
    EXPECT_TRUE(d->getTrigger()) << "killed but still active";
    EXPECT_FALSE(d->getMarker()->isVisible());
    EXPECT_FALSE(message()->isVisible());

    // The hero still stands at the door. Clearing the request first makes a second one visible,
    // where otherwise the old values would hide it.
    game->setDestination("null", "null", 0);
    frame();
    EXPECT_STREQ(game->getSceneId(), "null") << "a used door does nothing more";
}

TEST_F(TransferDoorTest, ALockedContactDoorWaitsForTheKeyItem)
{
    object::TransferDoor* d = make(false);
    d->setLocked(true, "key_red");
    placeHero(36);
    frame();
    // A second touch without the key shows that the first one neither unlocked the door nor used
    // it up.
    frame();
    EXPECT_STREQ(game->getSceneId(), "null");
    EXPECT_TRUE(d->getLocked());
    // The hero has not moved, so the retriggerable sensor is still on and the key is all that
    // changes.
    game->getInventory()->addItem("key_red", L"", "");
    frame();
    EXPECT_FALSE(d->getLocked());
    EXPECT_STREQ(game->getSceneId(), "next_room") << "unlocking and firing in one frame";
    EXPECT_STREQ(game->getTarget(), "door_room");
}

TEST_F(TransferDoorTest, AnActionDoorShowsItsLockAndOpensWithTheActionInput)
{
    object::TransferDoor* d = make(true);
    d->setLocked(true, "key_red");
    // The reach of 64 ends at z 64, past the near face at 40, so the hero is at the door without
    // standing in it.
    placeHero(0);
    // The input is held while the door is locked, which shows that the lock and not a missing
    // input stops the scene change.
    player->setState(STA_ACTION, true);
    frame();
    EXPECT_EQ(messageText(), L"Locked");
    EXPECT_EQ(messageColor(), 0xFFFF0000u);
    EXPECT_TRUE(message()->isVisible());
    EXPECT_TRUE(d->getMarker()->isVisible());
    EXPECT_STREQ(game->getSceneId(), "null");

    player->setState(STA_ACTION, false);
    game->getInventory()->addItem("key_red", L"", "");
    frame();
    // With two frames the checks below do not depend on whether the text changes in the frame that
    // unlocks or in the one after.
    frame();
    EXPECT_EQ(messageText(), L"Open");
    EXPECT_EQ(messageColor(), 0xFFFFFFFFu);
    EXPECT_STREQ(game->getSceneId(), "null") << "not without the action input";

    placeHero(-100);
    frame();
    EXPECT_FALSE(message()->isVisible());
    EXPECT_FALSE(d->getMarker()->isVisible());

    placeHero(0);
    player->setState(STA_ACTION, true);
    frame();
    EXPECT_STREQ(game->getSceneId(), "next_room");
    EXPECT_TRUE(d->getKilled());
}

TEST_F(TransferDoorTest, TheFrenchTextsAreOuvrirAndVerrouillee)
{
    app->getConfig()->language = LN_FRENCH;
    object::TransferDoor* d = make(true);
    // The hero is still at z -100, so the text is kept up to date even while nobody is near enough
    // to see it.
    frame();
    EXPECT_EQ(messageText(), L"Ouvrir");
    d->setLocked(true, "key_red");
    frame();
    // The escape keeps the expected text independent of the encoding this source is saved in.
    EXPECT_EQ(messageText(), L"Verrouill\u00e9e");
    d->setLocked(false, "key_red");
    frame();
    EXPECT_EQ(messageText(), L"Ouvrir");
}

TEST_F(TransferDoorTest, IdsAreCutTo49Characters)
{
    object::TransferDoor* d = make(false);
    const std::string longId(80, 'a');
    d->setSceneId(longId.c_str());
    d->setTarget(longId.c_str());
    // The key id is stored even when the door is left unlocked.
    d->setLocked(false, longId.c_str());
    EXPECT_EQ(std::string(d->getSceneId()), std::string(49, 'a'));
    EXPECT_EQ(std::string(d->getTarget()), std::string(49, 'a'));
    EXPECT_EQ(std::string(d->getKeyId()), std::string(49, 'a'));
}

// --- the entity reader ---------------------------------------------------

namespace {

// Each key line must bring its own quotes and line break. The keys go before the brush because the
// reader loses those that follow it.
std::string doorEntity(const std::string& keys)
{
    return "{\n\"classname\" \"func_transferdoor\"\n" + keys + "brush 0\n" + boxBrush(20, 30, 40) +
           "}\n";
}

} // namespace

class TransferDoorReaderTest : public testing_support::EntityReaderTest {
protected:
    std::vector<Object*>& load(const std::string& entities) { return loadList(entities); }
    // The list holds sensors as well as doors. The cast picks out the doors and keeps their order,
    // so d[0] is the first one in the text.
    std::vector<object::TransferDoor*> doors(const std::vector<Object*>& list)
    {
        std::vector<object::TransferDoor*> found;
        for (Object* o : list)
            if (auto* d = dynamic_cast<object::TransferDoor*>(o))
                found.push_back(d);
        return found;
    }

};

TEST_F(TransferDoorReaderTest, ReadsTheKeysWithTheSensorStandingBeforeTheDoor)
{
    const auto& list = load(doorEntity("\"name\" \"exit\"\n\"locked\" \"1\"\n\"needaction\" \"1\"\n"
                                       "\"nextmap\" \"sur_a_camp\"\n\"target\" \"gate\"\n"
                                       "\"keyid\" \"key_red\"\n"));
    const auto d = doors(list);
    ASSERT_EQ(d.size(), 1u);
    auto it = std::find(list.begin(), list.end(), static_cast<Object*>(d[0]));
    // Guards the step back below: with the door at the front, `it - 1` would point before the
    // list.
    ASSERT_NE(it, list.begin());
    EXPECT_EQ(*(it - 1), d[0]->getSensor());
    EXPECT_STREQ(d[0]->getName(), "exit");
    EXPECT_TRUE(d[0]->getLocked());
    EXPECT_STREQ(d[0]->getKeyId(), "key_red");
    EXPECT_TRUE(d[0]->getActionNeeded());
    EXPECT_EQ(d[0]->getSensor()->getOffset(), 64);
    EXPECT_STREQ(d[0]->getSceneId(), "sur_a_camp");
    EXPECT_STREQ(d[0]->getTarget(), "gate");
    EXPECT_EQ(d[0]->getFader(), 1);
    // The brush has one corner at the origin, so the box runs from zero to the brush's size and is
    // not centred on it.
    EXPECT_EQ(d[0]->getSensor()->getBox().MinEdge, core::vector3df(0, 0, 0));
    EXPECT_EQ(d[0]->getSensor()->getBox().MaxEdge, core::vector3df(20, 30, 40));
}

TEST_F(TransferDoorReaderTest, DefaultsLeadToNullAndArriveAtTheSceneLeft)
{
    // A missing target and the literal "null" must end alike, with the id of the scene the door
    // stands in.
    for (const char* keys : {"", "\"target\" \"null\"\n"}) {
        const auto d = doors(load(doorEntity(keys)));
        ASSERT_EQ(d.size(), 1u) << keys;
        // Both rounds expect base0, so the count behind default names starts again with each load.
        EXPECT_STREQ(d[0]->getName(), "base0") << keys;
        EXPECT_STREQ(d[0]->getSceneId(), "null") << keys;
        EXPECT_STREQ(d[0]->getTarget(), "test_box") << keys;
        EXPECT_FALSE(d[0]->getLocked()) << keys;
        EXPECT_EQ(d[0]->getSensor()->getOffset(), 5) << keys;
    }
}

TEST_F(TransferDoorReaderTest, AFalseConditionBuildsNeitherDoorNorSensor)
{
    const auto& list = load(doorEntity("\"condition\" \"item key_red\"\n") + doorEntity(""));
    const auto d = doors(list);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_STREQ(d[0]->getName(), "base1") << "the skipped door used up its name";
    // One door and its sensor: the skipped entity left no sensor behind either.
    EXPECT_EQ(list.size(), 2u);
}

TEST_F(TransferDoorReaderTest, ANoRespawnDoorOnceUsedIsBuiltDeadOnTheNextVisit)
{
    const std::string text = doorEntity("\"name\" \"once\"\n\"norespawn\" \"1\"\n") +
                             doorEntity("\"name\" \"always\"\n");
    auto d = doors(load(text));
    ASSERT_EQ(d.size(), 2u);
    d[0]->kill();
    d[1]->kill();
    // The kills are registered here, so this has to run between them and the second load.
    app->getGame()->getProgressManager()->checkReg();
    // The second load builds new doors, so the pointers have to be fetched again before they are
    // checked.
    d = doors(load(text));
    ASSERT_EQ(d.size(), 2u);
    EXPECT_TRUE(d[0]->getKilled());
    EXPECT_FALSE(d[0]->getActive());
    EXPECT_FALSE(d[1]->getKilled());
}
