/*
 * Checks how the progress manager remembers which level objects and characters are gone. Objects
 * are created in a scene and registered by name; killing one changes only the object until
 * checkReg copies its state into the registry. When an object of that name is registered again
 * later, saveToReg looks up its entry and takes the newcomer out of play if the entry is dead.
 * Ordinary entries count for one scene, black-listed ones for all of them.
 */
#include "core/game.h"
#include "core/progressmanager.h"
#include "core/zarvel.h"
#include "objects/object.h"
#include "scene/scene.h"
#include "scene/scenehandler.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <string>

using testing_support::TempDirTest;
using testing_support::TestApp;

namespace {

// A level entity with a scene node, as pickups, walls and characters have.
class Thing : public Object {
public:
    // Gives each object an empty scene node, so its visibility can be checked without loading a
    // model.
    explicit Thing(Zarvel* zarvel) : Object(zarvel)
    {
        node = _smgr->addEmptySceneNode();
    }
    void draw() override {}

    // The scene manager holds the node; this is a plain pointer for the tests to read.
    irr::scene::ISceneNode* node;
};

} // namespace

class Registry : public TempDirTest {
protected:
    // Handler and manager are fetched after the game has loaded and remain the game's property.
    // These tests use the game's own manager, so it sees the scenes that the handler enters.
    void SetUp() override
    {
        TempDirTest::SetUp();
        installGameData();
        ASSERT_EQ(app.startUp(), -1);
        app->getGame()->load();
        handler = app->getGame()->getSceneHandler();
        pm = app->getGame()->getProgressManager();
        ASSERT_NE(handler, nullptr);
        ASSERT_NE(pm, nullptr);
    }

    // Leaves the current scene and enters another, as a scene change does:
    // the registry is brought up to date first, then the old scene and its
    // objects are deleted.
    void enter(const char* scene, bool updateRegistry = true)
    {
        // checkReg reads the killed state from objects in the scene's list, so it has to run
        // before deleteScene destroys them. Passing false leaves the deaths unrecorded.
        if (updateRegistry)
            pm->checkReg();
        handler->deleteScene();
        handler->setScene(scene);
        ASSERT_NE(handler->getScene(), nullptr);
    }

    // Creates an entity as the readers do: appended to the scene, then
    // registered.
    Thing* create(const char* name, bool blacklist)
    {
        // The scene's list takes over the object and deletes it with the scene, so pointers from
        // create die at the next enter. The name must be set before saveToReg, which finds entries
        // by it.
        Thing* t = new Thing(&app.zarvel());
        t->setName(name);
        handler->getScene()->getObject()->push_back(t);
        pm->saveToReg(t, t->node, blacklist);
        return t;
    }

    // All three signs must agree, because a dead entry hides the node, deactivates the object and
    // marks it killed.
    static bool inPlay(const Thing* t)
    {
        return t->node->isVisible() && t->getActive() && !t->getKilled();
    }

    TestApp app;
    SceneHandler* handler = nullptr;
    ProgressManager* pm = nullptr;
};

TEST_F(Registry, ATakenPickupStaysGoneOnReEnteringItsLevel)
{
    enter("sur_sghouse_day");
    Thing* medkit = create("medkit", false);
    EXPECT_TRUE(inPlay(medkit));
    ASSERT_EQ(pm->getRegVector()->size(), 1u);
    EXPECT_EQ(pm->getRegVector()->front().sceneId, "sur_sghouse_day");
    EXPECT_FALSE(pm->getRegVector()->front().dead);

    medkit->kill();
    // The kill reaches the registry here, through the checkReg inside enter; the entry was still
    // alive before.
    enter("arc_intro");
    EXPECT_TRUE(pm->getRegVector()->front().dead);
    Thing* other = create("medkit", false);
    EXPECT_TRUE(inPlay(other)) << "a pickup of the same name in another level is unaffected";
    EXPECT_EQ(pm->getRegVector()->size(), 2u);

    // Back in the first scene, the new medkit matches the dead entry by name and scene and is
    // taken out of play at once.
    enter("sur_sghouse_day");
    Thing* again = create("medkit", false);
    EXPECT_FALSE(again->node->isVisible());
    EXPECT_FALSE(again->getActive());
    EXPECT_TRUE(again->getKilled());
    EXPECT_EQ(pm->getRegVector()->size(), 2u) << "no second entry for the same object";
}

TEST_F(Registry, ALevelLeftWithoutUpdatingTheRegistryGivesItsObjectsBack)
{
    // Restoring a checkpoint or a save leaves the scene without the update.
    enter("sur_sghouse_day");
    // The object is killed, but the next enter skips checkReg, so its entry stays alive and the
    // replacement is in play.
    create("medkit", false)->kill();
    enter("sur_sghouse_day", false);
    EXPECT_TRUE(inPlay(create("medkit", false)));
}

TEST_F(Registry, ABlackListedCharacterKilledInOneLevelIsGoneInEveryLevel)
{
    enter("sur_sghouse_day");
    EXPECT_TRUE(inPlay(create("stif", true)));
    enter("arc_intro");
    Thing* met = create("stif", true);
    EXPECT_TRUE(inPlay(met));
    ASSERT_EQ(pm->getBlackListVector()->size(), 1u) << "met again alive: no second entry";
    EXPECT_EQ(pm->getBlackListVector()->front().sceneId, "sur_sghouse_day");
    EXPECT_TRUE(pm->getIfAlive("stif"));

    // The entry still names the first scene although the kill happens in the second: black-listed
    // characters are matched by name alone.
    met->kill();
    enter("test_box");
    EXPECT_FALSE(pm->getIfAlive("stif"));
    Thing* ghost = create("stif", true);
    EXPECT_FALSE(ghost->node->isVisible());
    EXPECT_FALSE(ghost->getActive());
    EXPECT_TRUE(ghost->getKilled());
}

TEST_F(Registry, ObjectsWithoutANodeAreDeactivatedAndKilled)
{
    // Triggers and transfer doors.
    enter("sur_sghouse_day");
    Thing* trigger = create("door0", false);
    trigger->kill();
    enter("sur_sghouse_day");
    Thing* again = new Thing(&app.zarvel());
    again->setName("door0");
    handler->getScene()->getObject()->push_back(again);
    // A null node is allowed: the manager sets the active and killed states and leaves visibility
    // alone, which is why this object's own node still shows.
    pm->saveToReg(again, nullptr, false);
    EXPECT_FALSE(again->getActive());
    EXPECT_TRUE(again->getKilled());
    EXPECT_TRUE(again->node->isVisible());
}

TEST_F(Registry, EachQueryReadsItsOwnList)
{
    enter("sur_sghouse_day");
    create("chest", false)->kill();
    create("cook", true);
    // Transfers the kill without leaving the scene, so the queries below run with the chest's
    // entry dead and its scene still current.
    pm->checkReg();

    EXPECT_TRUE(pm->getIfAlive("chest")) << "only the black list decides who is alive";
    EXPECT_TRUE(pm->getIfAlive("nobody"));
    EXPECT_TRUE(pm->getIfInReg("chest", false));
    EXPECT_FALSE(pm->getIfInReg("chest", true));
    EXPECT_FALSE(pm->getIfInReg("cook", false));
    EXPECT_TRUE(pm->getIfInReg("cook", true));

    enter("arc_intro");
    EXPECT_FALSE(pm->getIfInReg("chest", false)) << "registered in another scene";
    EXPECT_TRUE(pm->getIfInReg("cook", true)) << "the black list holds every scene";
    EXPECT_FALSE(pm->getIfInReg("Cook", true)) << "names compare case and all";
}

TEST_F(Registry, AnEntryNeverComesBackAlive)
{
    enter("sur_sghouse_day");
    Thing* wall = create("wall", false);
    create("absent", false);
    wall->kill();
    pm->checkReg();
    // Revives the object after its death was recorded. The second checkReg finds it alive, yet the
    // entry must stay dead.
    wall->respawn();
    // "absent" leaves the scene's list; the scene no longer deletes it.
    std::vector<Object*>* list = handler->getScene()->getObject();
    // "absent" was created last, so it is at the back. Once off the list, its kill is not seen by
    // checkReg, and the test has to delete it itself.
    Object* absent = list->back();
    list->pop_back();
    absent->kill();
    pm->checkReg();
    delete absent;

    ASSERT_EQ(pm->getRegVector()->size(), 2u);
    EXPECT_TRUE((*pm->getRegVector())[0].dead);
    EXPECT_FALSE((*pm->getRegVector())[1].dead) << "an object no longer in the scene keeps its flag";
}

TEST_F(Registry, ClearRegBringsBackLevelObjectsButNotBlackListedOnes)
{
    enter("sur_sghouse_day");
    create("medkit", false)->kill();
    create("stif", true)->kill();
    // Entering the next scene records both deaths first, so clearReg has a dead entry of each sort
    // to deal with.
    enter("arc_intro");
    pm->clearReg();
    EXPECT_TRUE(pm->getRegVector()->empty());
    EXPECT_EQ(pm->getBlackListVector()->size(), 1u);

    enter("sur_sghouse_day");
    EXPECT_TRUE(inPlay(create("medkit", false)));
    EXPECT_FALSE(inPlay(create("stif", true)));
}

class RegistryWithoutScene : public TempDirTest {
};

TEST_F(RegistryWithoutScene, RegistersNothingAndFindsNothing)
{
    installGameData();
    TestApp app;
    ASSERT_EQ(app.startUp(), -1);
    // The game is not loaded here, so this manager works with no current scene. It is declared
    // after the app and is thus destroyed before it.
    ProgressManager pm(&app.zarvel());
    EXPECT_TRUE(pm.getRegVector()->empty());
    EXPECT_TRUE(pm.getBlackListVector()->empty());

    Thing t(&app.zarvel());
    t.setName("medkit");
    // With no scene to file the object under, both lists stay empty, even for the black list. An
    // unknown name still counts as alive.
    pm.saveToReg(&t, t.node, false);
    pm.saveToReg(&t, t.node, true);
    pm.checkReg();
    EXPECT_TRUE(pm.getRegVector()->empty());
    EXPECT_TRUE(pm.getBlackListVector()->empty());
    EXPECT_FALSE(pm.getIfInReg("medkit", false));
    EXPECT_TRUE(pm.getIfAlive("medkit"));
}
