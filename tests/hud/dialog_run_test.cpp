// A dialog running in the HUD's box: opening freezes the hero, Next and
// answers move through the pages and mark them read, an end page, a scene
// change or a jump out of the page list closes it.
#include "hud/dialog.h"

#include "core/game.h"
#include "core/zarvel.h"
#include "hud/hudmanager.h"
#include "player/player.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace irr;
using testing_support::TempDirTest;
using testing_support::TestApp;

namespace {

void addPlain(Dialog& d, const wchar_t* text, int next)
{
    // The next rule is a page index, -1 to end the dialog or -2 for the following page. The five
    // null answers make it a page that is left by Next.
    d.addPage(text, next, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0);
}

} // namespace

class DialogRunTest : public testing_support::LoadedGameTest {
protected:
    // Only the test's own calls draw: each pass sets the frame time.
    DialogRunTest() : LoadedGameTest(-1) {}

    void SetUp() override
    {
        LoadedGameTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the lines below would use a game that was not loaded.
        if (HasFatalFailure())
            return;
        // The first scene is a cut-scene, where dialogs leave the hero be.
        testing_support::putHeroInLevel(app.zarvel(), "test_box");
        hud = game->getHUD();
        player = game->getPlayer();
        cursor = app->getDevice()->getCursorControl();
        dialog = std::make_unique<Dialog>(&app.zarvel());
        app.pass(100);
    }

    // One frame of the owning object.
    void frame()
    {
        // The pass comes first, as it sets the frame time the dialog then draws with. One draw
        // either acts on a click or sends a page to the box: after a click, the first frame()
        // changes the current page and a second one is needed before its text shows.
        app.pass(16);
        dialog->draw();
    }

    // The box's page text and answer lines, in creation order (the tab holds
    // them and the footer's cue).
    gui::IGUIStaticText* boxLine(int i)
    {
        // The box has no name to look up, so it is known by its shape: a tab with exactly seven
        // children, which are the page text, five answer lines and the cue. Adding an element to
        // the box means changing this number. The box has to exist before this is called.
        gui::IGUIElement* tab = nullptr;
        for (gui::IGUIElement* e : app->getDevice()->getGUIEnvironment()->getRootGUIElement()->getChildren())
            if (e->getType() == gui::EGUIET_TAB && e->getChildren().size() == 7)
                tab = e;
        auto it = tab->getChildren().begin();
        for (int k = 0; k < i; ++k)
            ++it;
        return static_cast<gui::IGUIStaticText*>(*it);
    }
    std::wstring shownText() { return boxLine(0)->getText(); }

    // Left clicks as the in-game input delivers them to an open box.
    void clickAt(core::position2di at)
    {
        // The cursor moves first, so that the HUD handles the click at the new place. Every click
        // also raises Next, whether it hits an answer or not, and with no box open only the cursor
        // moves.
        cursor->setPosition(at);
        if (hud->getInDialog()) {
            hud->handle_event();
            hud->setNextPage(true);
        }
    }
    // The corner of the screen, clear of the answer lines, so the click counts as Next alone.
    void clickNext() { clickAt(core::position2di(5, 5)); }
    // Child 0 is the page text, so answer i is child 1 + i.
    void clickAnswer(int i) { clickAt(boxLine(1 + i)->getAbsolutePosition().getCenter()); }

    // The state after an ordinary close: box gone, hero free again, dialog back at page 0. A scene
    // change keeps the page, so the test of that checks the fields by itself.
    void expectClosed(const char* why)
    {
        EXPECT_FALSE(dialog->getActive()) << why;
        EXPECT_FALSE(hud->getInDialog()) << why;
        EXPECT_EQ(dialog->getCurrentPage(), 0) << why;
        EXPECT_TRUE(player->getActive()) << why;
        EXPECT_EQ(player->getGState(), STA_C_NORMAL) << why;
    }

    HUDManager* hud = nullptr;
    Player* player = nullptr;
    gui::ICursorControl* cursor = nullptr;
    std::unique_ptr<Dialog> dialog;
};

TEST_F(DialogRunTest, StartFreezesTheHeroAndNextWalksThePagesToTheEnd)
{
    addPlain(*dialog, L"Hello, agent.", -2);
    // The route is 0, 1, 3: page 0 goes to the following one, page 1 names page 3 and page 3 ends.
    // Page 2 is there to be skipped and must stay unread.
    addPlain(*dialog, L"The hall is north.", 3);
    addPlain(*dialog, L"Never shown.", -1);
    addPlain(*dialog, L"Good luck.", -1);

    dialog->start(-1);
    EXPECT_TRUE(dialog->getActive());
    EXPECT_EQ(dialog->getCurrentPage(), 0);
    EXPECT_FALSE(player->getActive());
    EXPECT_EQ(player->getGState(), STA_C_INDIALOG);
    EXPECT_FALSE(hud->getInDialog()) << "the page reaches the box in the next frame";

    frame();
    ASSERT_TRUE(hud->getInDialog());
    EXPECT_EQ(shownText(), L"Hello, agent.");
    // A page is marked read when the player leaves it, by Next or by an answer.
    EXPECT_FALSE(dialog->getPage(0)->read) << "shown is not read";

    clickNext();
    frame();
    EXPECT_TRUE(dialog->getPage(0)->read);
    EXPECT_EQ(dialog->getCurrentPage(), 1) << "-2: the following page";
    frame();
    EXPECT_EQ(shownText(), L"The hall is north.");

    clickNext();
    frame();
    EXPECT_EQ(dialog->getCurrentPage(), 3) << "a given next page";
    frame();
    EXPECT_EQ(shownText(), L"Good luck.");

    clickNext();
    frame();
    EXPECT_TRUE(dialog->getPage(3)->read);
    EXPECT_FALSE(dialog->getPage(2)->read);
    expectClosed("end page");
}

TEST_F(DialogRunTest, StartSendsItsPageEvenIfThatPageWasShownLast)
{
    addPlain(*dialog, L"zero", -2);
    addPlain(*dialog, L"one", -2);
    addPlain(*dialog, L"two", -1);

    dialog->start(1);
    frame();
    EXPECT_EQ(shownText(), L"one");
    // The box now holds another text while the dialog's page number is still 1. A dialog that sent
    // its page only when the number changed would leave the stranger's text standing.
    hud->drawDialog(L"someone else's page", nullptr, nullptr, nullptr, nullptr, nullptr);
    dialog->start(1);
    frame();
    EXPECT_EQ(shownText(), L"one");
    EXPECT_EQ(dialog->getCurrentPage(), 1);
}

TEST_F(DialogRunTest, AnAnswerMarksThePageReadAndJumps)
{
    // The answers lead to pages 2 and 1, crossed on purpose: the first answer has to land on page
    // 2, while the page's own rule of -2 would lead to page 1.
    dialog->addPage(L"Which way?", -2, L"Left", 2, L"Right", 1, nullptr, 0, nullptr, 0, nullptr, 0);
    addPlain(*dialog, L"Right it is.", -1);
    addPlain(*dialog, L"Left it is.", -1);

    dialog->start(-1);
    frame();
    EXPECT_FALSE(boxLine(0)->isVisible()) << "a page with answers shows only them";
    EXPECT_TRUE(boxLine(1)->isVisible());
    EXPECT_TRUE(boxLine(2)->isVisible());
    EXPECT_FALSE(boxLine(3)->isVisible());

    clickAnswer(0);
    frame();
    EXPECT_TRUE(dialog->getPage(0)->read);
    EXPECT_EQ(dialog->getCurrentPage(), 2);
    frame();
    EXPECT_TRUE(boxLine(0)->isVisible());
    EXPECT_EQ(shownText(), L"Left it is.");
}

TEST_F(DialogRunTest, APageWithoutAFirstAnswerShowsItsText)
{
    // The first answer alone decides how a page is shown. With that one null, the second is
    // ignored and the page text appears.
    dialog->addPage(L"Just text.", -1, nullptr, 0, L"Hidden", 0, nullptr, 0, nullptr, 0, nullptr, 0);
    dialog->start(-1);
    frame();
    EXPECT_TRUE(boxLine(0)->isVisible());
    for (int i = 1; i <= 5; ++i)
        EXPECT_FALSE(boxLine(i)->isVisible()) << i;
}

TEST_F(DialogRunTest, ALeadOutOfThePageListClosesTheDialog)
{
    // One page each, whose Next or first answer leads nowhere.
    const struct {
        const char* what;
        bool answer;
        int lead;    // the answer's target, or the page's next rule
    } cases[] = {
        {"an answer past the last page", true, 7},
        {"an answer before the first page", true, -3},
        {"a next page past the last", false, 9},
        {"the page after the last one", false, -2},
    };
    for (const auto& c : cases) {
        // The same dialog serves every case. Each close rewinds it to page 0, so the next
        // start(-1) begins there again.
        dialog->clear();
        if (c.answer)
            dialog->addPage(L"Well?", -2, L"This way", c.lead, nullptr, 0, nullptr, 0, nullptr, 0,
                            nullptr, 0);
        else
            addPlain(*dialog, L"Well.", c.lead);

        dialog->start(-1);
        frame();
        ASSERT_TRUE(hud->getInDialog()) << c.what;
        if (c.answer)
            clickAnswer(0);
        else
            clickNext();
        frame();
        expectClosed(c.what);
        // The page counts as read even though its lead goes nowhere, because the player did act on
        // it.
        EXPECT_TRUE(dialog->getPage(0)->read) << c.what;
    }
}

TEST_F(DialogRunTest, AStartOrARefillOutsideThePageListClosesTheDialog)
{
    addPlain(*dialog, L"zero", -2);
    addPlain(*dialog, L"one", -1);

    // With two pages only 0 and 1 exist. The bad index does not stop start(); the next draw finds
    // no such page and closes the dialog.
    dialog->start(5);
    frame();
    expectClosed("started past the last page");

    dialog->start(1);
    frame();
    // The dialog is open at page 1 when its list shrinks to page 0 alone, so the next draw finds
    // its page gone.
    dialog->clear();
    addPlain(*dialog, L"only", -1);
    frame();
    expectClosed("re-filled with fewer pages");
}

TEST_F(DialogRunTest, ARefillKeepsTheDialogOpenAtItsPage)
{
    addPlain(*dialog, L"zero", -2);
    addPlain(*dialog, L"one", -2);
    addPlain(*dialog, L"two", -1);
    dialog->start(1);
    frame();

    // Clearing the pages does not end a running dialog. It stays active at index 1 and goes on
    // with whatever page is added there.
    dialog->clear();
    addPlain(*dialog, L"new zero", -2);
    addPlain(*dialog, L"new one", 0);
    frame();
    EXPECT_TRUE(dialog->getActive());
    EXPECT_EQ(shownText(), L"one") << "the box keeps the page it was sent";

    clickNext();
    frame();
    EXPECT_TRUE(dialog->getPage(1)->read);
    // The old page 1 had -2 and would have led to page 2; the refilled one names page 0.
    EXPECT_EQ(dialog->getCurrentPage(), 0) << "the new page's rule was followed";
}

TEST_F(DialogRunTest, NextPressedWhileAnswersShowDoesNotCarryIntoTheNextDialog)
{
    const struct {
        const char* how;
        bool sceneChange;
    } closings[] = {{"a scene change", true}, {"an end from outside", false}};
    for (const auto& c : closings) {
        // A dialog of its own, so that the only thing it shares with the one started afterwards is
        // the HUD's box and its waiting Next.
        Dialog question(&app.zarvel());
        question.addPage(L"Well?", -2, L"Yes", 0, L"No", 0, nullptr, 0, nullptr, 0, nullptr, 0);
        question.start(-1);
        app.pass(16);
        question.draw();
        clickNext();    // beside the answers: no action, Next waits
        app.pass(16);
        question.draw();
        EXPECT_EQ(question.getCurrentPage(), 0) << c.how;

        if (c.sceneChange) {
            game->setDestination("arc_intro", "null", 0);
            app.pass(16);
            question.draw();
            // Takes the pending scene change back; otherwise it would close the next dialog as
            // well.
            game->setDestination("null", "start", 1);
        } else {
            question.end();
        }
        EXPECT_FALSE(question.getActive()) << c.how;

        dialog->clear();
        addPlain(*dialog, L"First.", -2);
        addPlain(*dialog, L"Second.", -1);
        dialog->start(-1);
        frame();
        // The first frame sends the page and the second would act on a Next left over from the
        // question, moving to page 1 and marking page 0 read.
        frame();
        EXPECT_EQ(dialog->getCurrentPage(), 0) << c.how;
        EXPECT_FALSE(dialog->getPage(0)->read) << c.how;
        dialog->end();
        // Leaves the dialog and the box closed for the second way of closing.
        hud->stopDialog();
    }
}

TEST_F(DialogRunTest, ASceneChangeClosesTheDialogAndGivesTheHeroBack)
{
    addPlain(*dialog, L"zero", -2);
    addPlain(*dialog, L"one", -1);
    // Started at page 1 and not 0, so the last check can tell a kept page from a rewound one.
    dialog->start(1);
    frame();
    ASSERT_TRUE(hud->getInDialog());

    game->setDestination("arc_intro", "null", 1);
    frame();
    EXPECT_FALSE(dialog->getActive());
    EXPECT_FALSE(hud->getInDialog());
    EXPECT_TRUE(player->getActive());
    EXPECT_EQ(player->getGState(), STA_C_NORMAL);
    EXPECT_EQ(dialog->getCurrentPage(), 1) << "a scene change does not rewind";
}

TEST_F(DialogRunTest, InCinematicModeOnlyTheCameraIsTaken)
{
    addPlain(*dialog, L"Cut.", -1);
    player->setCinematicMode(true);
    player->setActive(true);
    // Neither value is one the dialog would set: opening normally makes the hero inactive and in
    // dialog, closing puts him back to normal. Finding both unchanged shows he was left alone each
    // time.
    player->setGState(STA_C_PAUSE);

    dialog->start(-1);
    EXPECT_TRUE(player->getActive());
    EXPECT_EQ(player->getGState(), STA_C_PAUSE);
    frame();
    clickNext();
    frame();
    EXPECT_FALSE(dialog->getActive());
    EXPECT_TRUE(player->getActive());
    EXPECT_EQ(player->getGState(), STA_C_PAUSE);
}

TEST_F(DialogRunTest, AClosedDialogNeitherShowsNorTakesClicks)
{
    addPlain(*dialog, L"zero", -1);
    // The dialog has a page but was never started, so drawing it must not open the box.
    frame();
    EXPECT_FALSE(hud->getInDialog());

    // Another dialog's click stays with the box.
    hud->drawDialog(L"Someone else.", nullptr, nullptr, nullptr, nullptr, nullptr);
    clickNext();
    frame();
    // The click is still waiting in the HUD after the closed dialog has drawn, so the dialog that
    // owns the box can take it.
    EXPECT_EQ(hud->getDialogButton(), DA_NEXTBUTTON_CLICKED);
    EXPECT_FALSE(dialog->getPage(0)->read);
}

TEST_F(DialogRunTest, AnEmptyDialogClosesAtOnce)
{
    // start() does not look at the page list; the first draw finds no page 0, closes the dialog
    // and frees the hero.
    dialog->start(-1);
    frame();
    expectClosed("no pages");
}
