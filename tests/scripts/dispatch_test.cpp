// The level-script step: the realm chosen by the scene id, the rules on
// named map objects and the selector terminals, run on a started game with
// a bare map. Each step is one frame of the given length.
#include "scene/s_map.h"

#include "core/game.h"
#include "core/progressmanager.h"
#include "core/quest.h"
#include "core/zarvel.h"
#include "hud/dialog.h"
#include "hud/hudmanager.h"
#include "menus/enpselectormenu.h"
#include "menus/ofselectormenu.h"
#include "menus/wselectormenu.h"
#include "objects/object.h"
#include "player/inventory.h"
#include "player/player.h"
#include "scene/scenehandler.h"
#include "support/harness.h"
#include "support/named_object.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace fs = std::filesystem;
using testing_support::gameDir;
using testing_support::NamedObject;
using testing_support::TempDirTest;
using testing_support::TestApp;
using testing_support::writeFile;

namespace {

// Opens up what the tests need to see: _load, which turns true once the script has taken its first
// step, and _menuTimer, the milliseconds left until used terminals are switched on again.
class ScriptMap : public S_Map {
public:
    using S_Map::S_Map;
    using S_Map::_load;
    using Scene::_menuTimer;
};

// Holds a map outside the game's scene handler, so that a test decides when the script runs.
// load() builds the map, add() puts named objects in it, and step() advances the clock and runs
// the script once.
class LevelScript : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        installGameDataWithOwnScripts();
        ASSERT_EQ(app.startUp(), -1);
        app->getGame()->load();
        // The main loop only keeps the clock: the test runs the steps.
        app->setState(-5);
    }

    // The returned pointer belongs to the fixture and dies at the next load(), as it resets the
    // map first.
    ScriptMap* load(const char* id)
    {
        writeFile(std::string("scripts/maps/") + id + ".map",
                  "// entity 0\n{\n\"classname\" \"worldspawn\"\n}\n");
        // Destroys the old map before the new one is built. Assigning alone would construct the
        // new map while the old one still existed.
        map.reset();
        map = std::make_unique<ScriptMap>(&app.zarvel());
        map->setScene(id);
        testing::internal::CaptureStdout();
        map->load();
        testing::internal::GetCapturedStdout();
        return map.get();
    }

    NamedObject* add(const char* name, bool triggered = false)
    {
        NamedObject* thing = new NamedObject(&app.zarvel(), name);
        if (triggered)
            thing->trigger();
        // The list takes a raw pointer. A test that clears the list before the map goes must
        // delete the object itself, as the fall zone test does.
        map->getObject()->push_back(thing);
        return thing;
    }

    void step(unsigned ms = 20)
    {
        // The clock moves first, so the script sees a frame of this length. In the state set by
        // SetUp the main loop does not run the script, which makes this one script call per step.
        app.pass(ms);
        map->script();
    }

    Game* game() { return app->getGame(); }
    Player* player() { return game()->getPlayer(); }
    ProgressManager* pmgr() { return game()->getProgressManager(); }

    // Declared before the map, and so destroyed after it: the map was built with a pointer into
    // this application.
    TestApp app;
    std::unique_ptr<ScriptMap> map;
};

} // namespace

TEST_F(LevelScript, TheFirstRealmPrefixOfTheSceneIdChoosesTheRealmScript)
{
    // The Suraja script marks mission 50 complete once its status is 4:
    // that shows whether it ran.
    struct Case {
        // "sur_" counts anywhere in the id, as in "old_sur_room". When several prefixes occur, a
        // fixed order decides and not the position: "sur_kan_" does not run the Suraja script
        // although "sur_" comes first. "surface" lacks the underscore.
        const char* id;
        bool suraja;
    } const cases[] = {
        {"sur_a_camp", true}, {"old_sur_room", true}, {"arc_sur_hall", false},
        {"kan_sur_", false},  {"sur_kan_", false},    {"tei_sur", false},
        {"surface", false},
    };
    for (const Case& c : cases) {
        pmgr()->addQuest(50);
        pmgr()->getQuest(QUEST_CAMPAIGN, false)->status = 50;
        Quest* mission = pmgr()->getQuest(50, true);
        ASSERT_NE(mission, nullptr);
        mission->status = 4;
        // The quest outlives the map, so an earlier round may have left this flag set. Without
        // clearing it, a realm whose script never ran would look as if it had.
        mission->end = false;
        load(c.id);
        NamedObject* zone = add("fall", true);
        player()->setGState(STA_C_NORMAL);
        // Read afresh in each round, since the player is the same one throughout and has already
        // lost 999 points in the round before.
        const int hp = player()->getHp();
        EXPECT_FALSE(map->_load);
        step();
        EXPECT_EQ(mission->end, c.suraja) << c.id;
        EXPECT_TRUE(map->_load) << c.id;
        // The generic rules apply whichever realm ran.
        EXPECT_EQ(player()->getHp(), hp - 999) << c.id;
        (void)zone;
    }
}

TEST_F(LevelScript, AFallZoneTakes999PointsAndItsKeywordWinsOverCheckpoint)
{
    load("test_rules");
    player()->setGState(STA_C_NORMAL);
    // The word "fall" counts anywhere in the name, and the zone must be both triggered and active.
    // "checkpoint0" shows that a checkpoint by itself costs nothing.
    struct Case {
        const char* name;
        bool triggered;
        bool active;
        int loss;
    } const cases[] = {
        {"fall0", true, true, 999},
        {"checkpoint_fall", true, true, 999},
        {"fall1", false, true, 0},
        {"fall2", true, false, 0},
        {"checkpoint0", true, true, 0},
    };
    for (const Case& c : cases) {
        map->getObject()->clear();
        NamedObject* zone = add(c.name, c.triggered);
        zone->setActive(c.active);
        const int hp = player()->getHp();
        step();
        EXPECT_EQ(hp - player()->getHp(), c.loss) << c.name;
        // The list still holds this pointer, so it has to be cleared before the next script step.
        // The clear at the top of the loop does that, and the one after the loop does it for the
        // last zone.
        delete zone;
    }
    map->getObject()->clear();
}

TEST_F(LevelScript, AHintNeedsTheTrainingOutfitAndARegisteredOneIsGivenOnce)
{
    load("tra_hints");
    HUDManager* hud = game()->getHUD();
    Inventory* inv = game()->getInventory();
    NamedObject* hint = add("hintdialog0", true);
    hint->getDialog(false);

    // Picks an outfit that differs from the training one even if that constant should be 0.
    inv->setOutfit(OF_TRAINING == 0 ? 1 : 0);
    hud->setDrawInfo(false);
    step();
    EXPECT_FALSE(hud->getDrawInfo()) << "any other outfit";

    inv->setOutfit(OF_TRAINING);
    player()->setGState(STA_C_NORMAL);
    step();
    EXPECT_TRUE(hud->getDrawInfo());
    EXPECT_FALSE(hint->getDialog(true)->getActive()) << "the info key is not held";

    // Unregistered: it can be asked again and again.
    player()->setState(STA_ASK_INFO, true, true);
    for (int i = 0; i < 2; ++i) {
        // Ends the dialog left open by the step before. Otherwise getActive() would be true
        // without the script having opened anything.
        hint->getDialog(true)->end();
        player()->setGState(STA_C_NORMAL);
        hud->setDrawInfo(false);
        step();
        EXPECT_TRUE(hint->getDialog(true)->getActive());
        EXPECT_FALSE(hint->getKilled());
    }

    // Registered: killed at its first showing, and no icon afterwards.
    pmgr()->getRegVector()->emplace_back("hintdialog0", game()->getSceneHandler()->getSceneId(),
                                         false);
    // The entry just added carries the scene handler's scene id, not "tra_hints", because this map
    // was loaded without going through the handler.
    hint->getDialog(true)->end();
    player()->setGState(STA_C_NORMAL);
    step();
    EXPECT_TRUE(hint->getDialog(true)->getActive());
    EXPECT_TRUE(hint->getKilled());
    // The hint is killed by now. Dialog and icon are both switched off by hand, so either one
    // coming back would show that the script still treats the hint as alive.
    hint->getDialog(true)->end();
    player()->setGState(STA_C_NORMAL);
    hud->setDrawInfo(false);
    step();
    EXPECT_FALSE(hud->getDrawInfo());
    EXPECT_FALSE(hint->getDialog(true)->getActive());
}

TEST_F(LevelScript, ASelectorTerminalOpensItsMenuAndIsReArmedHalfASecondLater)
{
    load("tei_terminals");
    NamedObject* enp = add("enpselector", true);
    step();
    EXPECT_EQ(game()->getState(), GS_MENU);
    EXPECT_NE(dynamic_cast<EnPSelectorMenu*>(game()->getMenu()), nullptr);
    EXPECT_FALSE(enp->getActive());
    // The terminal is switched off in the same step that opens its menu, and the full half second
    // is still to run.
    EXPECT_FLOAT_EQ(map->_menuTimer, 500.0f);

    // Still off while the timer runs: the hero at the terminal does not
    // reopen it.
    game()->setState(GS_PLAY);
    // 500 - 300 leaves 200 ms, so the terminal stays off. The second step of 300 ms uses them up,
    // and it comes back with its trigger cleared, so it waits for a fresh one.
    step(300);
    EXPECT_FALSE(enp->getActive());
    step(300);
    EXPECT_TRUE(enp->getActive());
    EXPECT_FALSE(enp->getTrigger());

    // Several at once: the last one's menu stays open.
    NamedObject* of = add("ofselector", true);
    NamedObject* w = add("wselector", true);
    // Uses the first terminal again now that it is re-armed. All three are then triggered in one
    // step, and each must be switched off even though a single menu remains open.
    enp->trigger();
    step();
    EXPECT_NE(dynamic_cast<WSelectorMenu*>(game()->getMenu()), nullptr);
    EXPECT_FALSE(enp->getActive());
    EXPECT_FALSE(of->getActive());
    EXPECT_FALSE(w->getActive());
}

TEST_F(LevelScript, AMapWithoutTerminalsRunsItsStepsWithoutEffect)
{
    load("tei_empty");
    const int state = game()->getState();
    // More than one step is needed, because the first one sets _load and the later ones take the
    // path for a script already begun.
    for (int i = 0; i < 3; ++i)
        step();
    EXPECT_EQ(game()->getState(), state);
    EXPECT_TRUE(map->_load);
    EXPECT_TRUE(app->getRun());
}
