// The commands of read dialog pages: each word's effect and message, the
// re-read request that follows every command, and one firing per reading.
#include "hud/dialog.h"

#include "core/game.h"
#include "core/gameconfig.h"
#include "core/progressmanager.h"
#include "core/quest.h"
#include "core/zarvel.h"
#include "hud/hudmanager.h"
#include "objects/object.h"
#include "player/inventory.h"
#include "player/player.h"
#include "scene/scene.h"
#include "scene/scenehandler.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace irr;
using testing_support::TempDirTest;
using testing_support::TestApp;

namespace {

// The using-declaration gives _reloadDialog public access under this struct's name, which is all
// the struct is needed for.
struct SceneProbe : Scene {
    using Scene::_reloadDialog;
};
// The member still belongs to Scene, so the pointer has the type bool Scene::* and scene->*RELOAD
// reads or writes the flag of a plain Scene without a cast.
bool Scene::*const RELOAD = &SceneProbe::_reloadDialog;

// The five null texts leave the page without answers, so a Next click is enough to read it. A next
// of -1 makes an end page, -2 leads on to the following page.
void addPlain(Dialog& d, const wchar_t* text, int next)
{
    d.addPage(text, next, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0);
}

// One script with its parameters, added to the page added last.
struct Script {
    // The order of the fields matters, because the tests fill them by position: {"setQuest", 10,
    // 3, 0, L"status"} gives i0 = 10, i1 = 3, i2 = 0 and s0 = "status".
    const char* type;
    int i0 = 0, i1 = 0, i2 = 0;
    const wchar_t* s0 = nullptr;
    const wchar_t* s1 = nullptr;
    const wchar_t* s2 = nullptr;
};

// Parameters go to the script added last, so addScript has to run before them. The three numbers
// are passed even when they are zero.
void add(Dialog& d, const Script& s)
{
    d.addScript(s.type);
    d.addScriptParameter(0, s.i0);
    d.addScriptParameter(1, s.i1);
    d.addScriptParameter(2, s.i2);
    // Null stands for a text that was not given and is skipped. An empty text is not null and is
    // still passed on, as the key_blue case needs.
    if (s.s0)
        d.addScriptParameter(0, s.s0);
    if (s.s1)
        d.addScriptParameter(1, s.s1);
    if (s.s2)
        d.addScriptParameter(2, s.s2);
}

// Appends to `out` depth first, each parent before its own children; the root itself is left out.
void collect(gui::IGUIElement* e, std::vector<gui::IGUIElement*>& out)
{
    for (gui::IGUIElement* c : e->getChildren()) {
        out.push_back(c);
        collect(c, out);
    }
}

} // namespace

// These tests build their dialogs by hand and draw them directly instead of drawing the scene, so
// the scene's re-read flag keeps its value until the test looks at it.
class DialogScriptTest : public testing_support::LoadedGameTest {
protected:
    DialogScriptTest() : LoadedGameTest(-1) {}

    void SetUp() override
    {
        LoadedGameTest::SetUp();
        // A fatal assertion in the base SetUp ends just that function, so the failure has to be
        // asked for here before `game` is used.
        if (HasFatalFailure())
            return;
        hud = game->getHUD();
        pmgr = game->getProgressManager();
        SceneHandler* handler = game->getSceneHandler();
        // A scene left from loading is deleted first, so that the tests start on a fresh one.
        if (handler->getScene())
            handler->deleteScene();
        handler->setScene("test_box");
        scene = handler->getScene();
        ASSERT_NE(scene, nullptr);
        app.pass(100);
    }

    // The time moves on before the drawing, so the dialog sees a new 16 ms frame.
    void frame()
    {
        app.pass(16);
        dialog->draw();
    }
    void clickNext()
    {
        // The point (5, 5) is outside the dialog box, so the click hits no answer and counts as
        // Next.
        app->getDevice()->getCursorControl()->setPosition(core::position2di(5, 5));
        // The HUD drops a Next that arrives while no box is shown, so the click is made just when
        // one is open.
        if (hud->getInDialog()) {
            hud->handle_event();
            hud->setNextPage(true);
        }
    }

    // A one-page dialog carrying `scripts`, read to its end.
    void readOnePage(const std::vector<Script>& scripts)
    {
        // Each call replaces the dialog, so its page starts unread and its scripts can fire again.
        dialog = std::make_unique<Dialog>(&app.zarvel());
        addPlain(*dialog, L"Here.", -1);
        for (const Script& s : scripts)
            add(*dialog, s);
        // Cleared before the reading, so that a flag found set afterwards was set by this dialog.
        scene->*RELOAD = false;
        // The first frame shows the page and the click waits in the HUD. The second frame takes
        // the click, runs the scripts and, as the page is an end page, closes the dialog.
        dialog->start(0);
        frame();
        clickNext();
        frame();
        ASSERT_FALSE(dialog->getActive());
    }

    // Finds the message box by its fixed rectangle and does not ask whether it is visible, so a
    // text stays readable here until another message replaces it.
    std::wstring messageText()
    {
        std::vector<gui::IGUIElement*> all;
        collect(app->getDevice()->getGUIEnvironment()->getRootGUIElement(), all);
        for (gui::IGUIElement* e : all)
            if (e->getType() == gui::EGUIET_STATIC_TEXT &&
                e->getAbsolutePosition() == core::rect<s32>(25, 25, 265, 165))
                return e->getText();
        return L"<no message box>";
    }

    HUDManager* hud = nullptr;
    ProgressManager* pmgr = nullptr;
    Scene* scene = nullptr;
    // A member of the derived fixture is destroyed before the base fixture's members, so the
    // dialog goes before the application it was built on.
    std::unique_ptr<Dialog> dialog;
};

TEST_F(DialogScriptTest, PointsAreAddedWithAMessageAndRemovedDownToZero)
{
    const int before = pmgr->getScore();
    readOnePage({{"addPoints", 500}});
    EXPECT_EQ(pmgr->getScore(), before + 500);
    EXPECT_EQ(messageText(), L"Obtained : 500 pts.");
    EXPECT_TRUE(scene->*RELOAD) << "every script asks for the re-read";

    // The language changes between two readings, which shows that the message is worded when the
    // script runs.
    app->getConfig()->language = LN_FRENCH;
    readOnePage({{"addPoints", 20}});
    EXPECT_EQ(messageText(), L"Obtenu : 20 pts.");

    // Asks for 1000 points more than there are: with a score of 520 it would remove 1520 and still
    // end at 0, not at -1000.
    readOnePage({{"remPoints", pmgr->getScore() + 1000}});
    EXPECT_EQ(pmgr->getScore(), 0);
    EXPECT_EQ(messageText(), L"Obtenu : 20 pts.") << "removing shows nothing";
}

TEST_F(DialogScriptTest, HealthIsAddedUpToTheHerosMaximum)
{
    Player* player = game->getPlayer();
    player->setHp(player->getMaxHp() - 30);
    readOnePage({{"addHpToPlayer", 10}});
    EXPECT_EQ(player->getHp(), player->getMaxHp() - 20);
    // From 20 below the maximum, 50 more would end 30 above it, so the result has to be cut to the
    // maximum.
    readOnePage({{"addHpToPlayer", 50}});
    EXPECT_EQ(player->getHp(), player->getMaxHp());
}

TEST_F(DialogScriptTest, QuestsAreAddedAndTheirStatusAndVariablesSet)
{
    readOnePage({{"addQuest", 10}});
    Quest* quest = pmgr->getQuest(10, true);
    ASSERT_NE(quest, nullptr);

    // The meaning of the numbers depends on the word: with "status" i1 is the new value (3), with
    // "var" i1 is the index (2) and i2 the value (7).
    readOnePage({{"setQuest", 10, 3, 0, L"status"}, {"setQuest", 10, 2, 7, L"var"}});
    EXPECT_EQ(quest->status, 3);
    EXPECT_EQ(quest->var[2], 7);

    // Out of range variables, other fields and missing quests change nothing.
    const Quest saved = *quest;
    // Index 8 is too high and -1 too low, "level" is a real field that the command does not set,
    // and quest 777 must not be created by setting its status.
    readOnePage({{"setQuest", 10, 8, 99, L"var"},
                 {"setQuest", 10, -1, 99, L"var"},
                 {"setQuest", 10, 5, 99, L"level"},
                 {"setQuest", 777, 9, 0, L"status"}});
    EXPECT_EQ(quest->status, saved.status);
    EXPECT_EQ(quest->var, saved.var);
    EXPECT_EQ(quest->level, saved.level);
    EXPECT_EQ(pmgr->getQuest(777, true), nullptr);
    EXPECT_TRUE(scene->*RELOAD);
}

TEST_F(DialogScriptTest, TwoScriptsOnOnePageRunInFileOrder)
{
    // The order shows in the result: had setQuest run before addQuest there would be no quest to
    // change, and with the last two swapped the status would be 3.
    readOnePage({{"addQuest", 12}, {"setQuest", 12, 3, 0, L"status"}, {"setQuest", 12, 5, 0, L"status"}});
    ASSERT_NE(pmgr->getQuest(12, true), nullptr);
    EXPECT_EQ(pmgr->getQuest(12, true)->status, 5);
}

TEST_F(DialogScriptTest, ItemsAreAddedAndRemovedWithTheirMessages)
{
    Inventory* inventory = game->getInventory();
    // s0 is the name the inventory is asked for, s1 the name shown in the message and s2 the
    // icon's path.
    readOnePage({{"addItem", 0, 0, 0, L"key_red", L"Red key", L"icons/key_red.png"}});
    EXPECT_TRUE(inventory->getItem("key_red"));
    EXPECT_EQ(messageText(), L"Obtained : Red key.");

    readOnePage({{"remItem", 0, 0, 0, L"key_red", L"Red key"}});
    EXPECT_FALSE(inventory->getItem("key_red"));
    EXPECT_EQ(messageText(), L"Removed : Red key.");

    // The empty name goes into the message as it is, which leaves nothing between the colon and
    // the full stop.
    readOnePage({{"addItem", 0, 0, 0, L"key_blue", L"", L""}});
    EXPECT_TRUE(inventory->getItem("key_blue"));
    EXPECT_EQ(messageText(), L"Obtained : .");

    app->getConfig()->language = LN_FRENCH;
    readOnePage({{"remItem", 0, 0, 0, L"key_blue", L"Cl\u00e9"}});
    EXPECT_FALSE(inventory->getItem("key_blue"));
    EXPECT_EQ(messageText(), L"Retir\u00e9 : Cl\u00e9.");
}

TEST_F(DialogScriptTest, UnknownWordsAndReloadDialogOnlyAskForTheReRead)
{
    // "addpoints" differs from the real word in one capital, so matching is case-sensitive. The
    // parameter 100 would show in the score if a word were taken for addPoints.
    for (const char* word : {"reloadDialog", "addpoints", "launchMissile", "setScared", "setHostile"}) {
        const int score = pmgr->getScore();
        readOnePage({{word, 100}});
        EXPECT_TRUE(scene->*RELOAD) << word;
        EXPECT_EQ(pmgr->getScore(), score) << word;
    }
    // A read page without scripts asks for nothing.
    readOnePage({});
    // readOnePage cleared the flag before the reading, so false means that nothing set it since.
    EXPECT_FALSE(scene->*RELOAD);
}

TEST_F(DialogScriptTest, APagesScriptsFireOncePerReadingEvenWithoutTheReRead)
{
    dialog = std::make_unique<Dialog>(&app.zarvel());
    addPlain(*dialog, L"First.", -2);
    add(*dialog, {"addPoints", 100});
    addPlain(*dialog, L"Second.", -1);
    // The amounts 100 and 1 differ so that the total tells which page fired: 200 is the first page
    // twice, 201 adds the second page once.
    add(*dialog, {"addPoints", 1});
    const int before = pmgr->getScore();

    dialog->start(0);
    frame();
    EXPECT_EQ(pmgr->getScore(), before) << "shown is not read";
    clickNext();
    frame();
    EXPECT_EQ(pmgr->getScore(), before + 100);
    // Nothing serves the re-read here, as in a cut-scene: the mark stays.
    for (int i = 0; i < 10; ++i)
        frame();
    // The dialog now waits on the second page. Without a click the ten frames neither close it nor
    // fire that page's script.
    ASSERT_TRUE(dialog->getActive());
    EXPECT_TRUE(dialog->getPage(0)->read);
    EXPECT_EQ(pmgr->getScore(), before + 100) << "once per reading";

    // Started anew with the mark still set: the reading is the same one.
    dialog->start(0);
    frame();
    EXPECT_EQ(pmgr->getScore(), before + 100);

    // Once the mark is cleared (a level script, a re-read), the next
    // reading fires again.
    dialog->getPage(0)->read = false;
    // This frame shows the first page again; the click and the next frame read it for another 100
    // points. The same three steps then read the second page and close the dialog.
    frame();
    clickNext();
    frame();
    EXPECT_EQ(pmgr->getScore(), before + 200);
    frame();
    clickNext();
    frame();
    EXPECT_FALSE(dialog->getActive());
    EXPECT_EQ(pmgr->getScore(), before + 201) << "the end page fires in the closing frame";
}

// --- in a map level, whose frame serves the re-read -------------------------

class DialogScriptMapTest : public TempDirTest {
protected:
    // The base SetUp comes first because the relative paths below have to land in the temporary
    // directory. The game data is linked in, while the map and its dialog are written here.
    void SetUp() override
    {
        TempDirTest::SetUp();
        const std::filesystem::path gameData(testing_support::gameDir());
        std::filesystem::create_symlink(gameData / "data.bin", "data.bin");
        std::filesystem::create_directory_symlink(gameData / "sounds", "sounds");
        std::filesystem::create_directories("scripts/maps");
        std::filesystem::create_directories("scripts/dialogs/en");
        // The trigger's name "talk" is the same as the object name in the dialog file below, which
        // is how the two belong together.
        testing_support::writeFile(
            "scripts/maps/test_box.map",
            "// entity 0\n{\n\"classname\" \"worldspawn\"\n}\n// entity 1\n{\n"
            "\"classname\" \"func_trigger\"\n\"name\" \"talk\"\n\"retriggerable\" \"1\"\nbrush 0\n{\n"
            "( 0 0 10 ) ( 1 0 0 ) ( 0 1 0 ) t 0 0 0 1 1\n( 0 10 0 ) ( 1 0 0 ) ( 0 0 1 ) t 0 0 0 1 1\n"
            "( 10 0 0 ) ( 0 1 0 ) ( 0 0 1 ) t 0 0 0 1 1\n( 0 0 0 ) ( 0 1 0 ) ( 1 0 0 ) t 0 0 0 1 1\n"
            "( 0 0 0 ) ( 0 0 1 ) ( 1 0 0 ) t 0 0 0 1 1\n( 0 0 0 ) ( 0 0 1 ) ( 0 1 0 ) t 0 0 0 1 1\n}\n}\n");
        // The script element follows the first page, so it belongs to page 0. Answer 0 jumps back
        // to page 0 and answer 1 goes to the end page.
        testing_support::writeFile(
            "scripts/dialogs/en/test_box.dlg",
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<dialogs>\n  <object name=\"talk\">\n"
            "    <dialog>\n      <page text=\"A reward.\" qt0=\"Again.\" qj0=\"0\" qt1=\"Bye.\" qj1=\"1\"/>\n"
            "      <script type=\"addPoints\" i0=\"500\"/>\n"
            "      <page text=\"Bye.\" end=\"1\"/>\n    </dialog>\n  </object>\n</dialogs>\n");
        ASSERT_EQ(app.startUp(), -1);
        game = app->getGame();
        game->load();
        app->setState(-1);
        SceneHandler* handler = game->getSceneHandler();
        if (handler->getScene())
            handler->deleteScene();
        handler->setScene("test_box");
        scene = handler->getScene();
        // Whatever loading prints is captured and thrown away, which keeps it out of the test's
        // output.
        testing::internal::CaptureStdout();
        scene->load();
        testing::internal::GetCapturedStdout();
        for (Object* o : *scene->getObject())
            if (std::string(o->getName()) == "talk")
                talk = o;
        ASSERT_NE(talk, nullptr);
        ASSERT_TRUE(talk->isDialog());
        // The hero far from the trigger, so that only the test opens it.
        game->getPlayer()->getNode()->setPosition(core::vector3df(0, 0, -1000));
    }

    // Draws the whole scene and not just the dialog, because the scene's frame is what carries out
    // the re-read.
    void frame()
    {
        app.pass(16);
        scene->draw();
    }
    void clickAnswer(int i)
    {
        HUDManager* hud = game->getHUD();
        std::vector<gui::IGUIElement*> all;
        collect(app->getDevice()->getGUIEnvironment()->getRootGUIElement(), all);
        // The dialog box is recognised as the tab with seven children: the page text, five answer
        // lines and the cue. Skipping 1 + i of them passes the text, so answer 0 is the second
        // child.
        for (gui::IGUIElement* e : all)
            if (e->getType() == gui::EGUIET_TAB && e->getChildren().size() == 7) {
                auto it = e->getChildren().begin();
                for (int k = 0; k < 1 + i; ++k)
                    ++it;
                app->getDevice()->getCursorControl()->setPosition(
                    (*it)->getAbsolutePosition().getCenter());
            }
        if (hud->getInDialog()) {
            hud->handle_event();
            hud->setNextPage(true);
        }
    }

    TestApp app;
    Game* game = nullptr;
    Scene* scene = nullptr;
    Object* talk = nullptr;
};

TEST_F(DialogScriptMapTest, EachReadingOfThePageAddsThePointsOnceAndTheReReadLeavesItUnread)
{
    ProgressManager* pmgr = game->getProgressManager();
    const int before = pmgr->getScore();
    Dialog* d = talk->getDialog(true);
    d->start(0);
    frame();
    // The total after each reading is before + 500, + 1000 and + 1500. A page left marked as read
    // would stop the sum at the first step.
    for (int reading = 1; reading <= 3; ++reading) {
        clickAnswer(0);    // "Again." leads back to the same page
        frame();
        EXPECT_EQ(pmgr->getScore(), before + 500 * reading) << "reading " << reading;
        // The dialog is asked for again instead of using `d`, so the check looks at the pages as
        // they are after the re-read.
        EXPECT_FALSE(talk->getDialog(true)->getPage(0)->read) << "the re-read rebuilt it unread";
        // Two more frames without a click must add nothing, although the page is unread again.
        frame();
        frame();
        EXPECT_EQ(pmgr->getScore(), before + 500 * reading) << "reading " << reading;
    }
}
