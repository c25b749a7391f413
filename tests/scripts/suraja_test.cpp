// The Suraja realm script: the opening house, the camp and mission 50's
// completion, on a started game with bare maps whose objects and nodes the
// tests place themselves.
#include "scene/s_map.h"

#include "ai/aimanager.h"
#include "core/game.h"
#include "core/gameconfig.h"
#include "core/progressmanager.h"
#include "core/quest.h"
#include "core/zarvel.h"
#include "hud/hudmanager.h"
#include "objects/object.h"
#include "player/player.h"
#include "support/harness.h"
#include "support/named_object.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace irr;
using testing_support::gameDir;
using testing_support::readFile;
using testing_support::NamedObject;
using testing_support::TempDirTest;
using testing_support::TestApp;
using testing_support::writeFile;

namespace {

// Opens the script's entry points and its counters to the tests. In the house _i0 is the stage (0
// at first, 1 with the television on, 2 seated on the couch) and _f0 is the clock of the hints.
class ScriptMap : public S_Map {
public:
    using S_Map::S_Map;
    using S_Map::_load;
    using Scene::_f0;
    using Scene::_f1;
    using Scene::_i0;
};

// Fixture that starts the whole game in a temporary directory and runs the realm script on maps it
// writes there. A test calls load() first, then fills the map through add() and addNode(), and
// moves time with step(). Loading again replaces the map, so things added to the earlier one must
// be added anew, while quests, player and alarm belong to the game and carry over.
class Suraja : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        installGameDataWithOwnScripts();
        // A failed assertion here leaves SetUp() early, and GoogleTest then skips the test body,
        // so no test runs on a game that did not start.
        ASSERT_EQ(app.startUp(), -1);
        app->getGame()->load();
        app->setState(-5);
        // The scene manager belongs to the device, which exists only after startUp().
        smgr = app->getDevice()->getSceneManager();
    }

    // A bare map, or with `demo` the game's own entity file.
    ScriptMap* load(const char* id, bool demo = false)
    {
        const std::string file = std::string("scripts/maps/") + id + ".map";
        // The bare variant holds a lone worldspawn entity, so whatever else the script finds by
        // name was placed by the test.
        writeFile(file, demo ? readFile(gameDir() + "/" + file)
                             : "// entity 0\n{\n\"classname\" \"worldspawn\"\n}\n");
        // The old map goes before the new one is built. Assigning alone would construct the new
        // map while the old one still had its objects in the shared scene.
        map.reset();
        map = std::make_unique<ScriptMap>(&app.zarvel());
        map->setScene(id);
        testing::internal::CaptureStdout();
        map->load();
        testing::internal::GetCapturedStdout();
        return map.get();
    }

    NamedObject* add(const char* name)
    {
        // Put straight into the map's object list, where the script finds it by name like an
        // object from an entity file. load() must have run before, since it creates the map.
        NamedObject* thing = new NamedObject(&app.zarvel(), name);
        map->getObject()->push_back(thing);
        return thing;
    }

    scene::ISceneNode* addNode(const char* name)
    {
        // The scene manager owns the node. Adding it to the map's vector as well is what lets the
        // script look it up by name.
        scene::ISceneNode* node = smgr->addEmptySceneNode();
        node->setName(name);
        map->getNodeVector()->push_back(node);
        return node;
    }

    void step(unsigned ms = 20)
    {
        // A step of 0 ms runs the script without moving the clock, which the hint tests use for
        // the first frame.
        app.pass(ms);
        map->script();
    }

    void placeHero(float x, float z) { player()->getNode()->setPosition(core::vector3df(x, 0, z)); }

    int count(scene::ESCENE_NODE_TYPE type)
    {
        core::array<scene::ISceneNode*> found;
        // Searches the whole scene and not just the map's nodes, so the result is meaningful as a
        // difference between two counts.
        smgr->getSceneNodesFromType(type, found);
        return static_cast<int>(found.size());
    }

    // The text of the HUD's message box while it is shown, else empty.
    std::wstring shownMessage()
    {
        // A std::function, because the lambda calls itself to go down the GUI tree. An element is
        // tested first and its children are searched after that, also when the element itself is
        // hidden.
        std::function<std::wstring(gui::IGUIElement*)> search =
            [&](gui::IGUIElement* e) -> std::wstring {
            for (gui::IGUIElement* child : e->getChildren()) {
                const std::wstring text = child->getText();
                // Recognizes the script's messages by their opening words. A hint that begins in
                // another way would be reported as no message until its beginning is added here.
                if (child->isVisible() && child->getType() == gui::EGUIET_STATIC_TEXT &&
                    (text.rfind(L"Use the", 0) == 0 || text.rfind(L"Go to", 0) == 0))
                    return text;
                const std::wstring inner = search(child);
                if (!inner.empty())
                    return inner;
            }
            return L"";
        };
        return search(app->getDevice()->getGUIEnvironment()->getRootGUIElement());
    }

    Game* game() { return app->getGame(); }
    Player* player() { return game()->getPlayer(); }
    ProgressManager* pmgr() { return game()->getProgressManager(); }
    Quest* mission()
    {
        // Adds the quest on each call, so tests need no setup for it. They write status and read
        // end through separate calls, which relies on a repeated add leaving the existing quest as
        // it is.
        pmgr()->addQuest(50);
        return pmgr()->getQuest(50, true);
    }

    TestApp app;
    scene::ISceneManager* smgr = nullptr;
    std::unique_ptr<ScriptMap> map;
};

} // namespace

// Both conditions are needed: the campaign must be on mission 50 and its status must be 4. The
// cases 50 with 3 and 40 with 4 each miss one of them.
TEST_F(Suraja, MissionFiftyIsCompleteOnceItsStatusReachesFour)
{
    struct Case {
        int current;
        int status;
        bool end;
    } const cases[] = {{50, 4, true}, {50, 3, false}, {40, 4, false}};
    for (const Case& c : cases) {
        load("sur_a_base_n");
        pmgr()->getQuest(QUEST_CAMPAIGN, false)->status = c.current;
        mission()->status = c.status;
        // The quest outlives the reload of the map, so the true left by the first case has to be
        // cleared.
        mission()->end = false;
        step();
        EXPECT_EQ(mission()->end, c.end) << c.current << " " << c.status;
    }
}

TEST_F(Suraja, TheHouseObjectsAreUsableByTheHerosPosition)
{
    load("sur_sghouse_day");
    NamedObject* fridge = add("fridge");
    NamedObject* board = add("board");
    NamedObject* computer = add("computer");
    NamedObject* couch = add("couch");
    placeHero(0, 0);
    step();
    EXPECT_EQ(player()->getSurajaGuy(), 1);

    // Positions on and just inside the limits. The couch works within 16 units of (24, 120) on
    // each axis, limits excluded: x = 8, x = 40 and z = 104 fail. (39.9, 104.1) passes although it
    // is about 22.5 units away in a straight line, so the area is a square and not a circle.
    struct Case {
        int stage; // _i0
        float x, z;
        bool fridgeAndBoard, computer, couch;
    } const cases[] = {
        {0, 64, -32, true, false, false},  {0, 63.9f, -31.9f, false, true, false},
        {0, 24, 120, false, true, false},  {1, 24, 120, false, true, true},
        {1, 8, 120, false, true, false},   {1, 40, 120, false, true, false},
        {1, 24, 104, false, true, false},  {1, 39.9f, 104.1f, false, true, true},
    };
    for (const Case& c : cases) {
        // Writes the stage directly, which spares the television and undoes any change the script
        // made in the case before.
        map->_i0 = c.stage;
        placeHero(c.x, c.z);
        step();
        const std::string at = std::to_string(c.x) + ", " + std::to_string(c.z);
        EXPECT_EQ(fridge->getActive(), c.fridgeAndBoard) << at;
        EXPECT_EQ(board->getActive(), c.fridgeAndBoard) << at;
        EXPECT_EQ(computer->getActive(), c.computer) << at;
        EXPECT_EQ(couch->getActive(), c.couch) << at << " stage " << c.stage;
    }
}

TEST_F(Suraja, TheTelevisionAddsItsGlowOnceAndMakesTheCouchReachable)
{
    load("sur_sghouse_day");
    NamedObject* tv = add("tv");
    NamedObject* couch = add("couch");
    // Triggered before the television is on and not again later. The trigger reads as unset while
    // the couch is inactive but takes effect once the script makes the couch active, which is how
    // the stage gets to 2 below.
    couch->trigger();
    placeHero(24, 120);
    step();
    EXPECT_FALSE(couch->getTrigger()) << "the couch is off before the television";
    EXPECT_EQ(map->_i0, 0);

    const int before = count(scene::ESNT_VOLUME_LIGHT);
    tv->trigger();
    // The television stays triggered over three frames, so a glow added per frame would raise the
    // count by three instead of one.
    for (int i = 0; i < 3; ++i)
        step();
    EXPECT_EQ(count(scene::ESNT_VOLUME_LIGHT), before + 1);
    EXPECT_EQ(map->_i0, 2) << "the couch, triggered all along, takes the hero at once";

    core::array<scene::ISceneNode*> glows;
    smgr->getSceneNodesFromType(scene::ESNT_VOLUME_LIGHT, glows);
    // The script's light was created last, so it is taken from the end of the list.
    scene::ISceneNode* glow = glows[glows.size() - 1];
    EXPECT_EQ(glow->getPosition(), core::vector3df(22.5f, 44, 160));
    EXPECT_EQ(glow->getRotation(), core::vector3df(270, 0, 0));
    EXPECT_EQ(glow->getScale(), core::vector3df(23, 1, 18));
    ASSERT_GT(glow->getMaterialCount(), 0u);
    ASSERT_NE(glow->getMaterial(0).getTexture(0), nullptr);
    // Looks for the file name inside the path, because the texture's name may carry a directory in
    // front.
    EXPECT_NE(std::string(glow->getMaterial(0).getTexture(0)->getName().getPath().c_str())
                  .find("white.jpg"),
              std::string::npos);
}

TEST_F(Suraja, TheCouchSeatsTheHeroAndStartsTheIntroAfter3000Ms)
{
    load("sur_sghouse_day");
    add("tv")->trigger();
    NamedObject* couch = add("couch");
    placeHero(24, 120);
    // The first frame takes the television's trigger and moves to stage 1; the second makes the
    // couch active, so it can be used.
    step();
    ASSERT_EQ(map->_i0, 1);
    step();
    ASSERT_TRUE(couch->getActive());
    couch->trigger();
    // The frame in which he sits down already counts with its full length: 1000, then 1000 and 999
    // make 2999 ms, and the last 2 ms reach 3001.
    step(1000);
    EXPECT_EQ(map->_i0, 2);
    EXPECT_EQ(player()->getGState(), STA_C_PAUSE);

    // Standing up is not possible: the pause is forced in every frame.
    couch->resetTrigger();
    // Tries to free the hero with the couch's trigger cleared as well, so neither the trigger nor
    // the player's state can end the wait.
    player()->setGState(STA_C_NORMAL);
    step(1000);
    EXPECT_EQ(player()->getGState(), STA_C_PAUSE);
    step(999);
    EXPECT_STREQ(game()->getSceneId(), "null") << "2999 ms seated";
    step(2);
    EXPECT_STREQ(game()->getSceneId(), "intro");
    EXPECT_STREQ(game()->getTarget(), "null");
}

TEST_F(Suraja, TheHouseHintsShowInTheirWindowsAndEndWithASceneChange)
{
    load("sur_sghouse_day");
    // Runs the script's first frame at no cost in time, so the sums below start from zero.
    step(0);
    struct Case {
        unsigned ms; // added to the clock
        bool movement;
    } const cases[] = {{2000, false}, {1, true}, {2998, true}};
    // The clock reads 2000, 2001 and 4999 ms in turn. The movement hint is absent at exactly 2000
    // and present one millisecond later.
    for (const Case& c : cases) {
        // Empties the message box before the step. Otherwise a hint from an earlier case could
        // still be showing and pass for a new one.
        game()->getHUD()->drawMessage(L"", 1);
        step(c.ms);
        EXPECT_EQ(shownMessage().rfind(L"Use the forward", 0) == 0, c.movement) << map->_f0;
    }
    game()->getHUD()->drawMessage(L"", 1);
    step(9002); // 14001 ms
    EXPECT_EQ(shownMessage().rfind(L"Use the action key", 0), 0u);

    // With a change of scene requested, the script sets its hint clock to -1 and clears the
    // message, so no hint stays up during the change.
    game()->setDestination("intro", "null", 3);
    step();
    EXPECT_FLOAT_EQ(map->_f0, -1);
    EXPECT_TRUE(shownMessage().empty());
}

// The movement hint names the moves and then their default keys: each key
// in the brackets is the default of the move named at its place.
TEST_F(Suraja, TheMovementHintPairsEachMoveWithItsDefaultKey)
{
    load("sur_sghouse_day");
    step(0);
    game()->getHUD()->drawMessage(L"", 1);
    step(2001);
    const std::wstring hint = shownMessage();
    const std::wstring moves = L"Use the ";
    ASSERT_EQ(hint.rfind(moves, 0), 0u) << testing::PrintToString(hint);
    // The hint has the form "Use the a, b, c and d keys (k, l, m and n by default)". The two marks
    // found here cut out both lists.
    const std::size_t keysAt = hint.find(L" keys (");
    const std::size_t keysEnd = hint.find(L" by default)");
    ASSERT_NE(keysAt, std::wstring::npos);
    ASSERT_NE(keysEnd, std::wstring::npos);
    // "a, b, c and d" as its four words.
    const auto words = [](std::wstring list) {
        // Turns every joint into a bar and then splits at the bars: "a, b, c and d" becomes
        // "a|b|c|d" and so four words. The list is passed by value, because it is rewritten on the
        // way.
        for (const wchar_t* joint : {L", ", L" and "})
            for (std::size_t at; (at = list.find(joint)) != std::wstring::npos;)
                list.replace(at, std::wcslen(joint), L"|");
        std::vector<std::wstring> out;
        std::wstringstream in(list);
        for (std::wstring w; std::getline(in, w, L'|');)
            out.push_back(w);
        return out;
    };
    const std::vector<std::wstring> named =
        words(hint.substr(moves.size(), keysAt - moves.size()));
    // 7 is the length of " keys (", so the second list starts right after the bracket.
    const std::vector<std::wstring> keys =
        words(hint.substr(keysAt + 7, keysEnd - keysAt - 7));
    ASSERT_EQ(named.size(), 4u);
    ASSERT_EQ(keys.size(), 4u);
    const std::map<std::wstring, int> actions = {{L"forward", AKC_MOVE_FORWARD},
                                                 {L"backward", AKC_MOVE_BACKWARD},
                                                 {L"left", AKC_MOVE_LEFT},
                                                 {L"right", AKC_MOVE_RIGHT}};
    // Compares with freshly filled defaults and not with the running game's configuration, since
    // the hint speaks of the default keys.
    GameConfig defaults;
    fillDefaultConfig(defaults);
    for (std::size_t i = 0; i < 4; ++i) {
        const auto action = actions.find(named[i]);
        // Stops at an unknown move name, as the iterator could not be dereferenced in the next
        // check.
        ASSERT_NE(action, actions.end()) << testing::PrintToString(named[i]);
        EXPECT_EQ(keys[i], keyCodeName(defaults.keyCode[action->second]))
            << testing::PrintToString(named[i]);
    }
}

TEST_F(Suraja, TheCampShipTurnsItsRotorsOnlyInACutSceneOrAfterTheMission)
{
    // Rotors run in a cut-scene at any of the tested statuses, and outside one at status 4 but not
    // at 3. The ship's rotation follows the status: 0 in a cut-scene gives 90 degrees, 4 gives
    // 270, and 2 leaves the ship as it was.
    struct Case {
        bool cinematic;
        int status;
        bool rotors;
        core::vector3df rotation;
    } const cases[] = {
        {true, 0, true, {15, 90, 0}},   {true, 4, true, {15, 270, 0}},
        {true, 2, true, {1, 2, 3}},     {false, 4, true, {15, 270, 0}},
        {false, 2, false, {1, 2, 3}},   {false, 3, false, {1, 2, 3}},
        {false, 0, false, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        load("sur_a_camp");
        scene::ISceneNode* ship = addNode("oc1");
        scene::ISceneNode* helix = addNode("helix");
        scene::ISceneNode* helix2 = addNode("helix2");
        // The odd values (1, 2, 3) and (5, 5, 5) are unlike those the script sets, so an untouched
        // node can be told from a changed one.
        ship->setRotation(core::vector3df(1, 2, 3));
        helix->setPosition(core::vector3df(5, 5, 5));
        mission()->status = c.status;
        player()->setCinematicMode(c.cinematic);
        // Two frames, so that rotors attached again in the second would show up as a second
        // animator.
        step();
        step();
        const std::string label = std::to_string(c.cinematic) + " " + std::to_string(c.status);
        EXPECT_EQ(ship->getRotation(), c.rotation) << label;
        EXPECT_EQ(helix->getParent() == ship, c.rotors) << label;
        EXPECT_EQ(helix2->getParent() == ship, c.rotors) << label;
        EXPECT_EQ(helix->getAnimators().size(), c.rotors ? 1u : 0u) << label;
        if (c.rotors) {
            // Once the rotors hang on the ship, their positions are offsets from it and no longer
            // places in the world.
            EXPECT_EQ(helix->getPosition(), core::vector3df(0, 14.5f, 0));
            EXPECT_EQ(helix2->getPosition(), core::vector3df(0, 6, -20.7f));
        } else {
            EXPECT_EQ(helix->getPosition(), core::vector3df(5, 5, 5));
        }
    }
    player()->setCinematicMode(false);
}

TEST_F(Suraja, TheCampInstructionsShowWhileTheirZoneIsTriggered)
{
    load("sur_a_camp");
    // The bare map has no ship, so the test supplies the three nodes the camp's script works with.
    addNode("oc1");
    addNode("helix");
    addNode("helix2");
    NamedObject* zone = add("message0");
    step();
    EXPECT_TRUE(shownMessage().empty());
    zone->trigger();
    step();
    EXPECT_EQ(shownMessage(), L"Go to the IPF to receive your instructions.");
}

TEST_F(Suraja, TheCampInteriorHasNoAlarmAndForgetsTheRegistry)
{
    load("sur_a_camp_inside");
    AIManager* ai = game()->getAIManager();
    ai->setAlarm(2000);
    // A non-empty registry and a running alarm are set up, so that the first frame has something
    // to clear.
    pmgr()->getRegVector()->emplace_back("guard0", "sur_a_base_n", true);
    step();
    EXPECT_FLOAT_EQ(ai->getAlarm(), -1);
    EXPECT_TRUE(pmgr()->getRegVector()->empty());

    // Only in the first frame.
    ai->setAlarm(0);
    pmgr()->getRegVector()->emplace_back("guard0", "sur_a_base_n", true);
    step();
    // The alarm stays at 0 and the new entry stays in the registry, so the clearing is tied to
    // entering the room and does not wipe what happens later inside.
    EXPECT_FLOAT_EQ(ai->getAlarm(), 0);
    EXPECT_EQ(pmgr()->getRegVector()->size(), 1u);
}

TEST_F(Suraja, TheDemoMapsHoldTheObjectsTheScriptUses)
{
    const struct {
        const char* id;
        std::vector<const char*> objects;
    } maps[] = {
        {"sur_sghouse_day", {"fridge", "board", "computer", "tv", "couch"}},
        {"sur_a_camp_inside", {"save0"}},
    };
    for (const auto& m : maps) {
        load(m.id, true);
        for (const char* name : m.objects)
            EXPECT_NE(map->object(name, true), nullptr) << m.id << " " << name;
        // One script frame on the real map, after the lookups, shows that the script also gets
        // along with the objects as the file defines them.
        step();
        EXPECT_TRUE(app->getRun()) << m.id;
    }
}
