/*
 * Checks how a Dialog stores what it is filled with, without drawing it or running a script. Pages
 * and scripts are kept in two lists, and the order of the calls links them: addScript ties a
 * script to the page added last, and addScriptParameter writes to the script added last. The tests
 * therefore fill a dialog in the order page, script, parameters, and leave that order on purpose
 * to see what happens. They also cover the limits: null texts, long texts, indices out of range
 * and refilling after clear().
 */
#include "hud/dialog.h"

#include "core/zarvel.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <string>

using testing_support::TempDirTest;
using testing_support::TestApp;

namespace {

// A page with text and next rule only.
void addPlain(Dialog& d, const wchar_t* text, int next)
{
    // Five pairs of a null text and a jump of 0: the page has no answers.
    d.addPage(text, next, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0);
}

} // namespace

class DialogTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        installGameData();
        ASSERT_EQ(app.startUp(), -1);
        dialog = std::make_unique<Dialog>(&app.zarvel());
    }

    // Members are destroyed in reverse order, so the dialog, declared after the application, goes
    // before it.
    TestApp app;
    std::unique_ptr<Dialog> dialog;
};

TEST_F(DialogTest, ANewDialogIsEmptyClosedAndAtPageZero)
{
    EXPECT_FALSE(dialog->getActive());
    // Page 0 is current even though there is no page yet, so the current page number alone does
    // not prove that a page exists.
    EXPECT_EQ(dialog->getCurrentPage(), 0);
    EXPECT_EQ(dialog->getPageCount(), 0u);
    EXPECT_TRUE(dialog->getScripts().empty());
}

TEST_F(DialogTest, TheNextRuleOfAPageFollowsItsNextValue)
{
    // np -2 means the following page and is stored as nextPage -1, np -1 marks the end, and values
    // from 0 up are page numbers to jump to.
    const struct {
        int np;
        bool end;
        int nextPage;
    } cases[] = {{-2, false, -1}, {-1, true, -1}, {0, false, 0}, {4, false, 4}};
    for (const auto& c : cases)
        addPlain(*dialog, L"page", c.np);

    ASSERT_EQ(dialog->getPageCount(), 4u);
    for (unsigned i = 0; i < 4; ++i) {
        const Page* p = dialog->getPage(i);
        EXPECT_EQ(p->end, cases[i].end) << "np " << cases[i].np;
        // The nextPage of an end page is not compared, so the -1 in that row of the table promises
        // nothing.
        if (!cases[i].end)
            EXPECT_EQ(p->nextPage, cases[i].nextPage) << "np " << cases[i].np;
        EXPECT_FALSE(p->read);
    }
}

TEST_F(DialogTest, PageTextsAreCopiedAndANullTextShowsNone)
{
    wchar_t text[] = L"Hello, agent.";
    addPlain(*dialog, text, -2);
    // Changing the caller's array after the call must not reach the page, which would otherwise
    // read "Jello, agent."
    text[0] = L'J';
    addPlain(*dialog, nullptr, -1);
    // 500 characters is well over the 49 at which script words and text parameters are cut.
    const std::wstring longText(500, L'w');
    addPlain(*dialog, longText.c_str(), -1);

    EXPECT_EQ(dialog->getPage(0)->text, L"Hello, agent.");
    EXPECT_EQ(dialog->getPage(1)->text, L"") << "no placeholder";
    EXPECT_EQ(dialog->getPage(2)->text, longText) << "page texts are not cut";
}

TEST_F(DialogTest, AnswersKeepTheirTextsAndJumpsAndMissingOnesStayMissing)
{
    // Text and jump alternate for the five answers. Answers 1 and 3 have no text, and the later
    // ones must keep their own places instead of moving up.
    dialog->addPage(L"Well?", -2, L"Yes", 2, nullptr, 7, L"Later", 3, nullptr, 0, L"No", 1);
    const Page* p = dialog->getPage(0);
    ASSERT_TRUE(p->qText0);
    EXPECT_EQ(*p->qText0, L"Yes");
    EXPECT_FALSE(p->qText1);
    ASSERT_TRUE(p->qText2);
    EXPECT_EQ(*p->qText2, L"Later");
    EXPECT_FALSE(p->qText3);
    ASSERT_TRUE(p->qText4);
    EXPECT_EQ(*p->qText4, L"No");
    EXPECT_EQ(p->qJump0, 2);
    EXPECT_EQ(p->qJump1, 7) << "jumps are stored even without their text";
    EXPECT_EQ(p->qJump2, 3);
    EXPECT_EQ(p->qJump3, 0);
    EXPECT_EQ(p->qJump4, 1);
}

TEST_F(DialogTest, APageBeyondTheLastIsTheSparePageWithItsFlagsCleared)
{
    addPlain(*dialog, L"only", -1);
    // With one page, index 1 is already past the end. Both flags are set on the spare page to show
    // that the next request out of range clears them.
    Page* spare = dialog->getPage(1);
    ASSERT_NE(spare, dialog->getPage(0));
    spare->end = true;
    spare->read = true;

    Page* again = dialog->getPage(50000);
    // The same object is handed out for 1 and for 50000, so nothing written to its flags lasts
    // beyond the next such request.
    EXPECT_EQ(again, spare);
    EXPECT_FALSE(again->end);
    EXPECT_FALSE(again->read);
    EXPECT_TRUE(dialog->getPage(0)->end) << "the real page is untouched";
    EXPECT_FALSE(dialog->getPage(0)->read);
}

TEST_F(DialogTest, ScriptsAttachToThePageAddedLast)
{
    dialog->addScript("addPoints");    // before any page: never fires
    addPlain(*dialog, L"one", -2);
    dialog->addScript("addQuest");
    addPlain(*dialog, L"two", -2);
    addPlain(*dialog, L"three", -1);
    dialog->addScript("addHpToPlayer");
    dialog->addScript("reloadDialog");

    const auto& s = dialog->getScripts();
    ASSERT_EQ(s.size(), 4u);
    // The expected page is the number of pages at the time of the call minus one: none gives -1,
    // one gives 0 and three give 2. The page "two" gets no script.
    const struct {
        const char* type;
        int page;
    } expected[] = {{"addPoints", -1}, {"addQuest", 0}, {"addHpToPlayer", 2}, {"reloadDialog", 2}};
    for (size_t i = 0; i < s.size(); ++i) {
        EXPECT_EQ(s[i].type, expected[i].type);
        EXPECT_EQ(s[i].execPage, expected[i].page) << s[i].type;
        EXPECT_EQ(s[i].iParam, (std::array<int, 3>{0, 0, 0}));
        for (const std::wstring& c : s[i].cParam)
            EXPECT_TRUE(c.empty());
    }
}

TEST_F(DialogTest, ScriptWordsAreCutAt49Characters)
{
    const std::string word(80, 'q');
    dialog->addScript(word.c_str());
    // A null word still adds a script, with an empty type, so the list has two entries.
    dialog->addScript(nullptr);
    EXPECT_EQ(dialog->getScripts()[0].type, std::string(49, 'q'));
    EXPECT_EQ(dialog->getScripts()[1].type, "");
}

TEST_F(DialogTest, ParametersGoToTheScriptAddedLast)
{
    addPlain(*dialog, L"page", -1);
    dialog->addScript("setQuest");
    // Numbers and texts are stored apart, so index 0 can hold both 10 and "status".
    dialog->addScriptParameter(0, 10);
    dialog->addScriptParameter(0, L"status");
    dialog->addScript("addItem");
    dialog->addScriptParameter(0, L"key");
    dialog->addScriptParameter(1, L"Cellar key");
    dialog->addScriptParameter(2, std::wstring(70, L'i').c_str());
    // By now setQuest is no longer the last script, so its numbers stay {10, 0, 0} while addItem
    // gets {0, 3, 4}.
    dialog->addScriptParameter(1, 3);
    dialog->addScriptParameter(2, 4);

    const auto& s = dialog->getScripts();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].iParam, (std::array<int, 3>{10, 0, 0}));
    EXPECT_EQ(s[0].cParam[0], L"status");
    EXPECT_EQ(s[1].iParam, (std::array<int, 3>{0, 3, 4}));
    EXPECT_EQ(s[1].cParam[0], L"key");
    EXPECT_EQ(s[1].cParam[1], L"Cellar key");
    EXPECT_EQ(s[1].cParam[2], std::wstring(49, L'i'));
}

TEST_F(DialogTest, ParameterIndicesOutsideZeroToTwoAreRefused)
{
    // With no script yet there is nothing to write to.
    dialog->addScriptParameter(0, 5);
    // These early values must be dropped and not kept for the next script, whose parameters are
    // all checked to be empty below.
    dialog->addScriptParameter(0, L"lost");

    addPlain(*dialog, L"page", -1);
    dialog->addScript("setQuest");
    // -1 and 3 lie just outside the valid range on either side, and 1000 lies far beyond it.
    for (int n : {-1, 3, 1000}) {
        dialog->addScriptParameter(n, 99);
        dialog->addScriptParameter(n, L"bad");
    }
    // A text is stored first, so that the null call after it has something to erase.
    dialog->addScriptParameter(1, L"kept");
    dialog->addScriptParameter(1, nullptr);

    const PageScript& s = dialog->getScripts().at(0);
    EXPECT_EQ(s.iParam, (std::array<int, 3>{0, 0, 0}));
    EXPECT_TRUE(s.cParam[0].empty());
    EXPECT_TRUE(s.cParam[1].empty()) << "a null text leaves an empty parameter";
    EXPECT_TRUE(s.cParam[2].empty());
}

TEST_F(DialogTest, ClearDropsPagesAndScriptsAndTheNextFillStartsAtPageZero)
{
    addPlain(*dialog, L"a", -2);
    addPlain(*dialog, L"b", -1);
    dialog->getPage(0)->read = true;
    dialog->addScript("addPoints");

    dialog->clear();
    EXPECT_EQ(dialog->getPageCount(), 0u);
    EXPECT_TRUE(dialog->getScripts().empty());
    EXPECT_EQ(dialog->getCurrentPage(), 0);
    EXPECT_FALSE(dialog->getActive());

    // The new page must not inherit the read mark of the old page 0. Its script has to get page 0
    // as well; counting on from the two dropped pages would give 2.
    addPlain(*dialog, L"fresh", -1);
    dialog->addScript("remPoints");
    EXPECT_FALSE(dialog->getPage(0)->read);
    EXPECT_EQ(dialog->getPage(0)->text, L"fresh");
    EXPECT_EQ(dialog->getScripts().at(0).execPage, 0);
}
