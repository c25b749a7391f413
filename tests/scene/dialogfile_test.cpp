/*
 * Checks how a dialog file turns into a message, an item name, pages and scripts for one named
 * object. The DialogFile tests pass bytes straight to createDialogReader() and readDialogFile(),
 * with a FakeState that answers the conditions and records what it was asked. The LoadDialog tests
 * write a file into a temporary game folder, let S_Map::loadDialog() read it for a Talker, and
 * look at the message and Dialog the Talker ends up with. In both, conditions are decided while
 * the file is read, so the state must be set first, and a later change shows only after another
 * read.
 */
#include "scene/dialogfile.h"

#include "core/game.h"
#include "core/gameconfig.h"
#include "core/progressmanager.h"
#include "core/quest.h"
#include "core/zarvel.h"
#include "hud/dialog.h"
#include "objects/object.h"
#include "player/inventory.h"
#include "scene/s_map.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// The game as the conditions see it, set by each test.
class FakeState : public DialogState {
public:
    // Makes the quest on the first request, so the reader gets a quest for any id, and one that no
    // test has set reads status 0. A std::map does not move its entries, so the pointer stays good
    // when more quests are added.
    const Quest* getQuest(int id) override
    {
        Quest& q = quests[id];
        q.id = id;
        return &q;
    }
    int getScore() override { return score; }
    bool getItem(const char* id) override { return items.count(id) > 0; }
    // Everyone is alive unless listed as dead, so a name that no test mentions counts as alive.
    bool getIfAlive(const char* id) override { return dead.count(id) == 0; }
    // Notes the range asked for, then hands out the queued rolls in order. With none left it
    // returns the lowest value, so no test depends on chance. A queued roll is not checked against
    // the range.
    int random(int min, int max) override
    {
        draws.push_back({min, max});
        if (rolls.empty())
            return min;
        const int r = rolls.front();
        rolls.pop_front();
        return r;
    }
    void trace(const std::string& line) override { traces.push_back(line); }

    std::map<int, Quest> quests;
    int score = 0;
    std::set<std::string> items;
    std::set<std::string> dead;
    std::deque<int> rolls;
    std::vector<std::pair<int, int>> draws;
    std::vector<std::string> traces;
};

std::vector<std::wstring> pageTexts(const DialogFileResult& r)
{
    std::vector<std::wstring> texts;
    for (const auto& e : r.dialog)
        if (const DialogFilePage* p = std::get_if<DialogFilePage>(&e))
            texts.push_back(p->text.value_or(L"<none>"));
    return texts;
}

// Turns literals into the type that pageTexts() returns, so the two can be compared directly.
std::vector<std::wstring> texts(std::initializer_list<const wchar_t*> list)
{
    return std::vector<std::wstring>(list.begin(), list.end());
}

} // namespace

// Every test gets its own device and its own FakeState, but walks within one test share the state,
// including its recorded draws and traces.
class DialogFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The null driver opens no window; the device is needed here only for its file system,
        // which createDialogReader() takes.
        device = irr::createDevice(irr::video::EDT_NULL);
        ASSERT_NE(device, nullptr);
    }
    void TearDown() override { device->drop(); }

    // Runs the walk over the bytes for the object called `name`.
    DialogFileResult walk(const std::string& bytes, const std::wstring& name = L"tv",
                          bool itemPickup = false)
    {
        irr::io::IXMLReader* xml =
            createDialogReader(device->getFileSystem(), bytes.data(), bytes.size());
        // An ASSERT cannot be used in a function that returns a value, so a missing reader is
        // recorded as a failure and then passed on as null, which readDialogFile() answers with an
        // empty result.
        EXPECT_NE(xml, nullptr);
        DialogFileResult r = readDialogFile(xml, name, itemPickup, state);
        if (xml)
            xml->drop();
        return r;
    }

    // A file holding one dialog of "tv" with the given body.
    DialogFileResult walkDialog(const std::string& body)
    {
        // Conditions and scripts count only inside a dialog of the object asked for, so the body
        // is wrapped in both.
        return walk("<object name=\"tv\"><dialog>" + body + "</dialog></object>");
    }

    irr::IrrlichtDevice* device = nullptr;
    FakeState state;
};

// Names are compared exactly, so the block for "TV" gives nothing to "tv". The item's name serves
// as its message too, while the couch, which has only an object block, gets a message and no item
// name.
TEST_F(DialogFile, MessagesAndItemNamesGoOnlyToTheObjectNamed)
{
    const std::string file = "<?xml version=\"1.0\"?>\n<dialogs>\n"
                             "  <item name=\"tv\" itname=\"Remote\"/>\n"
                             "  <item name=\"key\" itname=\"Key\"/>\n"
                             "  <object name=\"couch\"><message text=\"Sit\"/></object>\n"
                             "  <object name=\"TV\"><message text=\"Wrong case\"/></object>\n"
                             "</dialogs>\n";
    const DialogFileResult pickup = walk(file, L"tv", true);
    ASSERT_TRUE(pickup.itemName);
    EXPECT_EQ(*pickup.itemName, L"Remote");
    ASSERT_TRUE(pickup.message);
    EXPECT_EQ(*pickup.message, L"Remote") << "the item's name is also its message";
    EXPECT_FALSE(pickup.dialogLoaded);
    EXPECT_TRUE(pickup.errors.empty());

    const DialogFileResult couch = walk(file, L"couch", true);
    EXPECT_FALSE(couch.itemName);
    ASSERT_TRUE(couch.message);
    EXPECT_EQ(*couch.message, L"Sit");

    const DialogFileResult nobody = walk(file, L"lamp", true);
    EXPECT_FALSE(nobody.message);
    EXPECT_FALSE(nobody.itemName);
}

// The same item element as in the test above, but the object is no item pickup: neither name nor
// message is taken, and one error says why.
TEST_F(DialogFile, AnItemNamingAnObjectThatIsNoItemPickupIsRefused)
{
    const DialogFileResult r = walk("<item name=\"tv\" itname=\"Remote\"/>", L"tv", false);
    EXPECT_FALSE(r.itemName);
    EXPECT_FALSE(r.message);
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_NE(r.errors[0].find("not an item pickup"), std::string::npos) << r.errors[0];
}

// The name of 80 characters comes back as its first 49, and is not refused.
TEST_F(DialogFile, ItemNamesAreCutAt49Characters)
{
    const std::string longName(80, 'n');
    const DialogFileResult r = walk("<item name=\"tv\" itname=\"" + longName + "\"/>", L"tv", true);
    ASSERT_TRUE(r.itemName);
    EXPECT_EQ(r.itemName->size(), 49u);
}

// The second "tv" block starts afresh: its single page replaces the two read before and is not
// added to them. The radio's block between them leaves no trace.
TEST_F(DialogFile, ALaterBlockOfTheSameObjectReplacesMessageAndDialog)
{
    const DialogFileResult r = walk(
        "<object name=\"tv\"><message text=\"first\"/>"
        "<dialog><page text=\"a\"/><page text=\"b\"/></dialog></object>"
        "<object name=\"radio\"><message text=\"other\"/><dialog><page text=\"x\"/></dialog></object>"
        "<object name=\"tv\"><message text=\"second\"/><dialog><page text=\"c\"/></dialog></object>");
    ASSERT_TRUE(r.message);
    EXPECT_EQ(*r.message, L"second");
    EXPECT_TRUE(r.dialogLoaded);
    EXPECT_EQ(pageTexts(r), texts({L"c"}));
}

// The next page is coded in one number: -1 ends the talk, -2 means that no nextpage was given, and
// anything else is the page to jump to. The first page has both end and nextpage=3 and still reads
// -1, so end wins.
TEST_F(DialogFile, PagesCarryTheirNextRuleAndAnswers)
{
    const DialogFileResult r = walkDialog(
        "<page text=\"ends\" end=\"1\" nextpage=\"3\"/>"
        "<page text=\"jumps\" nextpage=\"3\"/>"
        "<page text=\"zero\" nextpage=\"0\"/>"
        "<page text=\"follows\"/>"
        "<page qt0=\"Yes\" qj0=\"2\" qt2=\"Later\" qj2=\"4\" qj3=\"7\"/>");
    ASSERT_EQ(r.dialog.size(), 5u);
    const int expectedNext[] = {-1, 3, 0, -2, -2};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(std::get<DialogFilePage>(r.dialog[i]).next, expectedNext[i]) << "page " << i;

    const DialogFilePage& q = std::get<DialogFilePage>(r.dialog[4]);
    EXPECT_FALSE(q.text) << "a missing text reads as none";
    ASSERT_TRUE(q.answer[0]);
    EXPECT_EQ(*q.answer[0], L"Yes");
    EXPECT_FALSE(q.answer[1]);
    ASSERT_TRUE(q.answer[2]);
    EXPECT_EQ(*q.answer[2], L"Later");
    EXPECT_FALSE(q.answer[3]);
    // Answers keep the slot their attribute names and are not moved up to fill gaps. Slot 3 has a
    // jump but no text and keeps its 7, while the slots without a jump read 0.
    EXPECT_EQ(q.jump, (std::array<int, 5>{2, 0, 4, 7, 0}));
}

// Pages and scripts share one list, so a script's place between pages is kept. Missing numbers
// read 0 and missing strings read as none. The script without a type is left out and causes the
// single error, and the type of 70 characters is cut to 49.
TEST_F(DialogFile, ScriptsCarryTheirTypeAndParametersInFileOrder)
{
    const std::string longType(70, 't');
    const DialogFileResult r = walkDialog(
        "<script type=\"addPoints\" i0=\"500\"/>"
        "<page text=\"one\"/>"
        "<script type=\"addItem\" s0=\"key\" s2=\"key.png\" i1=\"-4\"/>"
        "<script i0=\"1\"/>"
        "<script type=\"" + longType + "\"/>");
    ASSERT_EQ(r.dialog.size(), 4u) << "a script without type is passed over";
    const DialogFileScript& before = std::get<DialogFileScript>(r.dialog[0]);
    EXPECT_EQ(before.type, "addPoints");
    EXPECT_EQ(before.i, (std::array<int, 3>{500, 0, 0}));
    EXPECT_TRUE(std::holds_alternative<DialogFilePage>(r.dialog[1]));

    const DialogFileScript& item = std::get<DialogFileScript>(r.dialog[2]);
    EXPECT_EQ(item.type, "addItem");
    EXPECT_EQ(item.i, (std::array<int, 3>{0, -4, 0}));
    ASSERT_TRUE(item.s[0]);
    EXPECT_EQ(*item.s[0], L"key");
    EXPECT_FALSE(item.s[1]);
    ASSERT_TRUE(item.s[2]);
    EXPECT_EQ(*item.s[2], L"key.png");

    EXPECT_EQ(std::get<DialogFileScript>(r.dialog[3]).type.size(), 49u);
    ASSERT_EQ(r.errors.size(), 1u);
}

// The campaign quest's status picks the stage, here 0 for stage 1, 12 for stage 3 and 55 for stage
// 6. Once a dialog has loaded, the rest of the object is passed over, so the message "after" is
// not taken in any of the cases.
TEST_F(DialogFile, TheFirstDialogOfTheMainMissionsStageWins)
{
    const std::string file = "<object name=\"tv\">"
                             "<dialog mquest=\"1\"><message text=\"m1\"/><page text=\"stage1\"/></dialog>"
                             "<dialog mquest=\"3\"><page text=\"stage3\"/></dialog>"
                             "<dialog other=\"x\"><page text=\"never\"/></dialog>"
                             "<dialog><page text=\"any\"/></dialog>"
                             "<message text=\"after\"/>"
                             "</object>";
    const struct {
        int status;
        std::vector<std::wstring> pages;
        std::optional<std::wstring> message;
    } cases[] = {
        // Stage 1: the first dialog loads; what follows it is passed over,
        // and a message inside a loaded dialog is not the object's.
        {0, texts({L"stage1"}), std::nullopt},
        // Stage 3: the dialog passed over still gives its message.
        {12, texts({L"stage3"}), L"m1"},
        // Stage 6: no mquest matches; a dialog with another attribute reads
        // mquest 0, and the one without attributes loads.
        {55, texts({L"any"}), L"m1"},
    };
    for (const auto& c : cases) {
        state.quests[QUEST_CAMPAIGN].status = c.status;
        const DialogFileResult r = walk(file);
        EXPECT_EQ(pageTexts(r), c.pages) << "status " << c.status;
        EXPECT_EQ(r.message, c.message) << "status " << c.status;
    }
}

// A status list holds if one of its numbers matches. With a var attribute the numbers are compared
// with that variable instead of the status: variable 3 is 9, so "9" holds, and "5", which is the
// quest's status, does not.
TEST_F(DialogFile, ConditionsChooseTheirBranch)
{
    state.quests[20].status = 5;
    state.quests[20].var[3] = 9;
    state.score = 300;
    state.items = {"key"};
    state.dead = {"guard"};

    const struct {
        const char* condition;
        const char* element;
        bool holds;
    } cases[] = {
        {"ifquest id=\"20\" status=\"2 5\"", "ifquest", true},
        {"ifquest id=\"20\" status=\"2 4\"", "ifquest", false},
        {"ifquest id=\"20\" status=\"9\" var=\"3\"", "ifquest", true},
        {"ifquest id=\"20\" status=\"5\" var=\"3\"", "ifquest", false},
        {"ifquest id=\"21\" status=\"0\"", "ifquest", true},  // a quest never made reads 0
        {"ifitem id=\"key\"", "ifitem", true},
        {"ifitem id=\"map\"", "ifitem", false},
        {"ifpoints amount=\"300\"", "ifpoints", true},
        {"ifpoints amount=\"301\"", "ifpoints", false},
        {"ifalive id=\"cook\"", "ifalive", true},
        {"ifalive id=\"guard\"", "ifalive", false},
    };
    for (const auto& c : cases) {
        // An else may stand alone as a marker or wrap its branch, and both forms must choose the
        // same pages. The page "after" shows that reading goes on normally once the condition is
        // closed.
        for (const char* elseForm : {"<else/><page text=\"no\"/>",
                                     "<else><page text=\"no\"/></else>"}) {
            // The opening tag needs the condition with its attributes, but the closing tag only
            // the element's name, which is why the table lists both.
            const std::string body = std::string("<page text=\"before\"/><") + c.condition +
                                     "><page text=\"yes\"/>" + elseForm + "</" + c.element +
                                     "><page text=\"after\"/>";
            const DialogFileResult r = walkDialog(body);
            const std::wstring branch = c.holds ? L"yes" : L"no";
            EXPECT_EQ(pageTexts(r), texts({L"before", branch.c_str(), L"after"}))
                << c.condition << " with " << elseForm;
        }
    }
}

TEST_F(DialogFile, IfRandomIsLikelyUnlessHigh)
{
    // chance 4 draws 0 to 3: without high it holds for 1, 2 and 3, with high
    // only for 0.
    for (int roll = 0; roll < 4; ++roll) {
        for (const char* high : {"", " high=\"1\""}) {
            // Queues one roll for the single draw expected below, so the queue is empty again
            // afterwards and the walk after the loop gets the lowest value.
            state.rolls = {roll};
            state.draws.clear();
            const DialogFileResult r = walkDialog(std::string("<ifrandom chance=\"4\"") + high +
                                                  "><page text=\"yes\"/><else/><page text=\"no\"/></ifrandom>");
            const bool holds = *high ? roll == 0 : roll != 0;
            EXPECT_EQ(pageTexts(r), texts({holds ? L"yes" : L"no"})) << roll << high;
            ASSERT_EQ(state.draws.size(), 1u);
            EXPECT_EQ(state.draws[0], std::make_pair(0, 3));
        }
    }
    // A chance of 4 asks for 0 to 3, but chances of 0 and -7 would give an upper end below the
    // lower one. Both must ask for 0 to 0 instead.
    state.draws.clear();
    walkDialog("<ifrandom chance=\"0\"><page/></ifrandom><ifrandom chance=\"-7\"><page/></ifrandom>");
    EXPECT_EQ(state.draws, (std::vector<std::pair<int, int>>{{0, 0}, {0, 0}}))
        << "no draw from an empty range";
}

// The trace gives the attribute as written and then the first four numbers read from it; places
// that were not filled show -1.
TEST_F(DialogFile, IfQuestReportsTheNumbersItCompares)
{
    walkDialog("<ifquest id=\"3\" status=\"2 5\"></ifquest>");
    EXPECT_EQ(state.traces, std::vector<std::string>{"Status value : 2 5 ; 2, 5, -1, -1"});
}

// The list has eleven numbers and the last one is ignored: status 11 finds no match, while status
// 10, the tenth, does. In "2,4" the comma stops the scan after the 2, so status 4 fails.
TEST_F(DialogFile, IfQuestStatusHoldsTenNumbersAtMost)
{
    state.quests[7].status = 11;
    EXPECT_EQ(pageTexts(walkDialog("<ifquest id=\"7\" status=\"1 2 3 4 5 6 7 8 9 10 11\">"
                                   "<page text=\"yes\"/><else/><page text=\"no\"/></ifquest>")),
              texts({L"no"}));
    state.quests[7].status = 10;
    EXPECT_EQ(pageTexts(walkDialog("<ifquest id=\"7\" status=\"1 2 3 4 5 6 7 8 9 10 11\">"
                                   "<page text=\"yes\"/><else/><page text=\"no\"/></ifquest>")),
              texts({L"yes"}));
    state.quests[7].status = 4;
    EXPECT_EQ(pageTexts(walkDialog("<ifquest id=\"7\" status=\"2,4\">"
                                   "<page text=\"yes\"/><else/><page text=\"no\"/></ifquest>")),
              texts({L"no"}))
        << "scanning stops at the first piece that is not a number";
}

TEST_F(DialogFile, ConditionsWithoutTheirValuesOrWithAVarOutOfRangeAreFalse)
{
    // All eight variables, 0 to 7, hold 1, so the status of 1 would match at any valid index. The
    // indices 8 and -1 can therefore fail only because they are out of range.
    state.quests[20].var = {1, 1, 1, 1, 1, 1, 1, 1};
    for (const char* condition :
         {"ifquest id=\"20\" status=\"1\" var=\"8\"", "ifquest id=\"20\" status=\"1\" var=\"-1\"",
          "ifquest id=\"20\"", "ifitem", "ifalive"}) {
        // Takes the element's name up to the first space. For a condition without attributes
        // find() gives npos, and substr() then returns the whole string.
        const std::string element = std::string(condition).substr(0, std::string(condition).find(' '));
        const DialogFileResult r = walkDialog(std::string("<") + condition +
                                              "><page text=\"yes\"/><else/><page text=\"no\"/></" +
                                              element + ">");
        EXPECT_EQ(pageTexts(r), texts({L"no"})) << condition;
        EXPECT_EQ(r.errors.size(), 1u) << condition;
    }
}

// Status 0 does not match 9, so the outer branch is skipped, and the inner condition goes with it
// without being evaluated. Reading starts again after the inner else, and the outer else that
// comes later begins no new skip, so both "no" pages are loaded.
TEST_F(DialogFile, BranchSkipsDoNotCountNesting)
{
    // The outer condition fails: its skip ends at the inner else, so the
    // inner false branch and the rest are read.
    state.quests[1].status = 0;
    const DialogFileResult r = walkDialog(
        "<ifquest id=\"1\" status=\"9\">"
        "<page text=\"outer yes\"/>"
        "<ifpoints amount=\"0\"><page text=\"inner yes\"/><else/><page text=\"inner no\"/></ifpoints>"
        "<else/><page text=\"outer no\"/></ifquest>");
    EXPECT_EQ(pageTexts(r), texts({L"inner no", L"outer no"}));
}

// Plain text inside an else branch can therefore change what is loaded: the word "gift" alone lets
// in a page that belongs to the branch not chosen.
TEST_F(DialogFile, AnElseAfterATrueBranchSkipsToTheFirstIfOrEndTag)
{
    // The text node "gift" holds "if": it ends the skip of the else branch.
    const DialogFileResult r = walkDialog(
        "<ifpoints amount=\"0\"><page text=\"yes\"/>"
        "<else>gift<page text=\"after the text\"/></else></ifpoints>");
    EXPECT_EQ(pageTexts(r), texts({L"yes", L"after the text"}));
}

// A self-closed element has no end tag to wait for. If the reader waited for one, the first "tv"
// would take in the radio's message and pages. The empty dialog counts as loaded, so the second
// dialog of that block is passed over and no page is read.
TEST_F(DialogFile, SelfClosedBlocksSwallowNothing)
{
    const DialogFileResult r = walk(
        "<object name=\"tv\"/>"
        "<object name=\"radio\"><message text=\"radio\"/><dialog><page text=\"radio\"/></dialog></object>"
        "<object name=\"tv\"><dialog/><dialog><page text=\"never\"/></dialog></object>"
        "<object name=\"lamp\"><message text=\"lamp\"/></object>");
    EXPECT_FALSE(r.message);
    EXPECT_TRUE(r.dialogLoaded) << "an empty dialog is a dialog";
    EXPECT_TRUE(r.dialog.empty());
    EXPECT_TRUE(r.errors.empty());

    // The first condition asks for status 2 and fails. Were its branch skipped all the same, the
    // page "kept" would be lost.
    state.quests[4].status = 1;
    EXPECT_EQ(pageTexts(walkDialog("<ifquest id=\"4\" status=\"2\"/><page text=\"kept\"/>"
                                   "<ifquest id=\"4\" status=\"1\"><page text=\"next\"/></ifquest>")),
              texts({L"kept", L"next"}))
        << "a self-closed condition has no branch to pass over";
}

// Each file stops before its blocks are closed: in the object, in the dialog, in a branch skipped
// because its condition failed, and in an else skipped after a true branch. What came before
// stays, the pages in a skipped part do not appear, and exactly one error names the object.
TEST_F(DialogFile, AFileCutOffInsideABlockKeepsWhatWasRead)
{
    const struct {
        const char* bytes;
        std::vector<std::wstring> pages;
    } cases[] = {
        {"<object name=\"tv\"><message text=\"m\"/>", {}},
        {"<object name=\"tv\"><message text=\"m\"/><dialog><page text=\"a\"/><page text=\"b\"/>",
         texts({L"a", L"b"})},
        {"<object name=\"tv\"><message text=\"m\"/><dialog><page text=\"a\"/>"
         "<ifitem id=\"x\"><page text=\"never\"/>",
         texts({L"a"})},
        {"<object name=\"tv\"><message text=\"m\"/><dialog><page text=\"a\"/>"
         "<ifpoints amount=\"0\"><page text=\"yes\"/><else><page text=\"no\"/>",
         texts({L"a", L"yes"})},
    };
    for (const auto& c : cases) {
        const DialogFileResult r = walk(c.bytes);
        ASSERT_TRUE(r.message) << c.bytes;
        EXPECT_EQ(*r.message, L"m");
        EXPECT_EQ(pageTexts(r), c.pages) << c.bytes;
        ASSERT_EQ(r.errors.size(), 1u) << c.bytes;
        EXPECT_NE(r.errors[0].find("ends inside the block of object \"tv\""), std::string::npos);
    }
}

TEST_F(DialogFile, EmptyAndMeaninglessFilesGiveNothing)
{
    // The zero bytes need an explicit length, as a string built from the literal alone would end
    // at the first of them.
    for (const std::string& bytes : {std::string(), std::string("\0\0\0", 3), std::string("<<<>>>"),
                                    std::string("</object></dialog>"), std::string("plain text")}) {
        const DialogFileResult r = walk(bytes);
        EXPECT_FALSE(r.message);
        EXPECT_FALSE(r.dialogLoaded);
    }
    // Without a reader the result is simply empty, so a caller may pass on the null it got from
    // createDialogReader().
    const DialogFileResult none = readDialogFile(nullptr, L"tv", false, state);
    EXPECT_FALSE(none.dialogLoaded);
}

// What counts is that each call returns; the missing message is the only result compared. Strings
// with zero bytes inside give their length, and several begin with a byte order mark, so that
// input cut off within a wide character is covered too.
TEST_F(DialogFile, BytesThatTheEnginesParserChokesOnAreReadSafely)
{
    // Each of these ran the engine's parser past the end of its text, or
    // made it ask for gigabytes.
    for (const std::string& bytes :
         {std::string("<obje<cot n"), std::string("<object name=\"tv\"><dialog></dia"),
          std::string("<!-- <<< <"), std::string("<?xml version"), std::string("<a b"),
          std::string("<object name=\"tv\" nam"), std::string("<a\0b>", 5),
          std::string("\xFF\xFE<\0a\0", 6), std::string("\xFF\xFE\0\0<\0\0\0a", 9),
          std::string("\xFE\xFF\0<\0a\0 \0b", 10), std::string("\xEF\xBB\xBF<a b"),
          std::string("<!>"), std::string("<!a>"), std::string("<!-->"), std::string("x<!"),
          std::string("<![abcd]]>"), std::string("<![abcde]]>")}) {
        const DialogFileResult r = walk(bytes);
        EXPECT_FALSE(r.message);
    }
}

// The CDATA section holds a second block for "tv". Read as markup, it would replace the message
// "on" with "cdata", as a later block does. The comment that is closed with nothing inside it must
// not hide the object after it.
TEST_F(DialogFile, CommentsAndDefinitionsAroundBlocksChangeNothing)
{
    const DialogFileResult r = walk("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
                                    "<!-- the house -->\n<dialogs>\n<!---->"
                                    "<object name=\"tv\"><!-- x --><message text=\"on\"/></object>"
                                    "<![CDATA[<object name=\"tv\"><message text=\"cdata\"/></object>]]>"
                                    "</dialogs>\n");
    ASSERT_TRUE(r.message);
    EXPECT_EQ(*r.message, L"on");
}

TEST_F(DialogFile, WideFilesAreReadInTheirEncoding)
{
    const std::u16string text = u"<object name=\"tv\"><message text=\"T\u00e9l\u00e9\"/></object>";
    for (bool bigEndian : {false, true}) {
        // The byte order mark comes first and tells the reader which byte of each pair is the high
        // one.
        std::string bytes = bigEndian ? std::string("\xFE\xFF") : std::string("\xFF\xFE");
        for (char16_t c : text) {
            const char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
            // The braces build a string of exactly two characters, which keeps the zero high byte.
            // The accented e, 00E9, is written as E9 00 in the little-endian file and as 00 E9 in
            // the big-endian one.
            bytes += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
        }
        const DialogFileResult r = walk(bytes);
        ASSERT_TRUE(r.message) << bigEndian;
        EXPECT_EQ(*r.message, L"T\u00e9l\u00e9");
    }
    // An 8-bit file is Latin-1 to the engine, one character per byte.
    const DialogFileResult latin = walk("<object name=\"tv\"><message text=\"T\xE9l\xE9\"/></object>");
    ASSERT_TRUE(latin.message);
    EXPECT_EQ(*latin.message, L"T\u00e9l\u00e9");
}

// One byte more than the limit is already refused, and the answer is a null reader, not a text cut
// short.
TEST_F(DialogFile, FilesBeyondTheSizeLimitGiveNoReader)
{
    const std::string big(DIALOG_FILE_MAX_SIZE + 1, ' ');
    EXPECT_EQ(createDialogReader(device->getFileSystem(), big.data(), big.size()), nullptr);
}

// ---------------------------------------------------------------------------
// The map level's reader, on a running game.

namespace {

// A message node that keeps the text it was given, for the test to read.
class MessageNode : public irr::scene::ITextSceneNode {
public:
    // Hangs itself under the root node, which takes a reference of its own beside the one the
    // creator holds.
    explicit MessageNode(irr::scene::ISceneManager* smgr)
        : ITextSceneNode(smgr->getRootSceneNode(), smgr, -1)
    {
    }
    // Three cases stay apart for the tests: "<unset>" if no text was ever given, "<null>" if a
    // null pointer was, and otherwise the text itself.
    void setText(const wchar_t* t) override { text = t ? t : L"<null>"; }
    void setTextColor(irr::video::SColor) override {}
    void render() override {}
    const irr::core::aabbox3df& getBoundingBox() const override { return _box; }

    std::wstring text = L"<unset>";

private:
    irr::core::aabbox3df _box;
};

// An entity whose floating message the test reads.
class Talker : public Object {
public:
    // Sets the node as the object's _message, so that the text given to the object arrives where
    // message() can read it.
    explicit Talker(Zarvel* zarvel, const char* name) : Object(zarvel)
    {
        setName(name);
        _node = new MessageNode(_smgr);
        _message = _node;
        _node->drop();  // the scene graph holds it
    }
    // The scene graph holds the last reference, so taking the node out of it frees the node. A
    // Talker must therefore go before the app that owns the scene; the tests keep them as local
    // variables, which end before the fixture's members.
    ~Talker() override { _node->remove(); }
    void draw() override {}
    std::wstring message() const { return _node->text; }

private:
    MessageNode* _node;
};

std::vector<std::wstring> pageTexts(Dialog* d)
{
    std::vector<std::wstring> texts;
    for (std::size_t i = 0; i < d->getPageCount(); ++i)
        texts.push_back(d->getPage(static_cast<unsigned>(i))->text);
    return texts;
}

} // namespace

// Runs the real game in a temporary folder, with a map that is given a scene name but not loaded,
// since loadDialog() needs only the name to find its file.
class LoadDialog : public testing_support::TempDirTest {
protected:
    void SetUp() override
    {
        // The order matters: the base class prepares the folder, the game data goes into it, and
        // only then does the game start, with -1 as the expected result. The map comes last
        // because it is built on the running game.
        TempDirTest::SetUp();
        installGameData();
        ASSERT_EQ(app.startUp(), -1);
        app->getGame()->load();
        map = std::make_unique<S_Map>(&app.zarvel());
        map->setScene("dlgtest");
    }

    // Puts a dialog file of our own for the scene "dlgtest" into the game
    // folder, in place of the shipped scripts.
    void writeDialogFile(const std::string& text, bool french = false)
    {
        namespace fs = std::filesystem;
        // The folder "scripts" is a link to the shipped data, so writing through it would change
        // the game's own files. remove() deletes only the link, and a real folder takes its place.
        // A second call finds that folder and leaves the file written before alone.
        if (fs::is_symlink("scripts")) {
            fs::remove("scripts");
            fs::create_directories("scripts/dialogs/en");
        }
        testing_support::writeFile(french ? "scripts/dialogs/dlgtest.dlg"
                                          : "scripts/dialogs/en/dlgtest.dlg",
                                   text);
    }

    // Searches the whole log up to now for a line that contains the text, so a message from an
    // earlier step of the same test counts as well.
    static bool logged(const std::string& part)
    {
        const std::vector<std::string> lines = testing_support::logLines();
        return std::any_of(lines.begin(), lines.end(),
                           [&part](const std::string& l) { return l.find(part) != std::string::npos; });
    }

    testing_support::TestApp app;
    // Declared after the app, so it is destroyed before the game it points to.
    std::unique_ptr<S_Map> map;
};

// Both files are there in every case, so the setting alone decides which is read. LN_NONE, no
// language chosen, gives the English one.
TEST_F(LoadDialog, ReadsTheFrenchFileOnlyForFrench)
{
    writeDialogFile("<object name=\"tv\"><message text=\"english\"/></object>");
    // The literal is split because "a" is also a hex digit: written in one piece, the escape would
    // run on past E7.
    writeDialogFile("<object name=\"tv\"><message text=\"fran\xE7" "ais\"/></object>", true);
    const struct {
        int language;
        const wchar_t* message;
    } cases[] = {{LN_NONE, L"english"}, {LN_ENGLISH, L"english"}, {LN_FRENCH, L"fran\u00e7ais"}};
    for (const auto& c : cases) {
        app->getConfig()->language = c.language;
        Talker tv(&app.zarvel(), "tv");
        map->loadDialog(&tv);
        EXPECT_EQ(tv.message(), c.message) << "language " << c.language;
    }
}

// A script belongs to the page before it: addPoints follows page 0 and runs there, and addItem
// follows the third page and gets execPage 2. Page 0 has answers and no nextpage, which the
// finished Dialog stores as a nextPage of -1.
TEST_F(LoadDialog, FillsTheObjectsDialogInFileOrder)
{
    writeDialogFile("<object name=\"tv\"><dialog>"
                    "<page text=\"On.\" qt0=\"Watch\" qj0=\"1\" qt1=\"Leave\" qj1=\"2\"/>"
                    "<script type=\"addPoints\" i0=\"100\"/>"
                    "<page text=\"News.\" nextpage=\"0\"/>"
                    "<page end=\"1\"/>"
                    "<script type=\"addItem\" s0=\"remote\" s1=\"Remote\" s2=\"remote.png\"/>"
                    "</dialog></object>");
    Talker tv(&app.zarvel(), "tv");
    EXPECT_FALSE(tv.isDialog());
    map->loadDialog(&tv);
    Dialog* d = tv.getDialog(true);
    ASSERT_NE(d, nullptr) << "the dialog is made when the file gives one";
    EXPECT_EQ(pageTexts(d), (std::vector<std::wstring>{L"On.", L"News.", L""}));
    EXPECT_EQ(d->getPage(0)->nextPage, -1);
    ASSERT_TRUE(d->getPage(0)->qText1);
    EXPECT_EQ(*d->getPage(0)->qText1, L"Leave");
    EXPECT_EQ(d->getPage(0)->qJump1, 2);
    EXPECT_EQ(d->getPage(1)->nextPage, 0);
    EXPECT_TRUE(d->getPage(2)->end);

    const std::vector<PageScript>& scripts = d->getScripts();
    ASSERT_EQ(scripts.size(), 2u);
    EXPECT_EQ(scripts[0].type, "addPoints");
    EXPECT_EQ(scripts[0].execPage, 0);
    EXPECT_EQ(scripts[0].iParam[0], 100);
    EXPECT_EQ(scripts[1].type, "addItem");
    EXPECT_EQ(scripts[1].execPage, 2);
    EXPECT_EQ(scripts[1].cParam, (std::array<std::wstring, 3>{L"remote", L"Remote", L"remote.png"}));
}

// Each page depends on one part of the game: a quest, the inventory, the points or the list of the
// dead. The first read finds only the points and the living man; the changes that follow turn all
// four answers round.
TEST_F(LoadDialog, ConditionsReadTheRunningGame)
{
    writeDialogFile("<object name=\"cook\"><dialog>"
                    "<ifquest id=\"600\" status=\"3\"><page text=\"quest\"/></ifquest>"
                    "<ifitem id=\"remote\"><page text=\"item\"/></ifitem>"
                    "<ifpoints amount=\"5000\"><page text=\"points\"/></ifpoints>"
                    "<ifalive id=\"stif\"><page text=\"alive\"/></ifalive>"
                    "</dialog></object>");
    Game* game = app->getGame();
    ProgressManager* pm = game->getProgressManager();
    Talker cook(&app.zarvel(), "cook");

    map->loadDialog(&cook);
    EXPECT_EQ(pageTexts(cook.getDialog(false)), (std::vector<std::wstring>{L"points", L"alive"}))
        << "a new game has 5000 points";

    // Reading again after the game changed rebuilds the conversation.
    pm->addQuest(600);
    pm->getQuest(600, true)->status = 3;
    game->getInventory()->addItem("remote", L"Remote", "remote.png");
    // One point less leaves 4999, just under the 5000 that the file asks for.
    pm->remPoints(1);
    pm->getBlackListVector()->emplace_back("stif", "dlgtest", true);
    // The second read replaces the two old pages; had it added to them, four would be listed.
    map->loadDialog(&cook);
    EXPECT_EQ(pageTexts(cook.getDialog(false)), (std::vector<std::wstring>{L"quest", L"item"}));
}

// The first read finds no file for the scene, the second a file that speaks only of the radio. The
// message set beforehand must survive both, so having nothing to read does not clear what the
// object already has.
TEST_F(LoadDialog, WithoutAFileOrABlockNothingChanges)
{
    Talker tv(&app.zarvel(), "tv");
    tv.setMessage(L"before");
    map->loadDialog(&tv);
    EXPECT_EQ(tv.message(), L"before");
    EXPECT_FALSE(tv.isDialog());

    writeDialogFile("<object name=\"radio\"><message text=\"radio\"/><dialog><page/></dialog></object>");
    map->loadDialog(&tv);
    EXPECT_EQ(tv.message(), L"before");
    EXPECT_FALSE(tv.isDialog());
}

// The log names the file and the object whose block was left open, while the message and the page
// read before the end are still handed to the object.
TEST_F(LoadDialog, ACutOffFileLogsAnErrorAndKeepsWhatWasRead)
{
    writeDialogFile("<object name=\"tv\"><message text=\"on\"/><dialog><page text=\"one\"/>");
    Talker tv(&app.zarvel(), "tv");
    map->loadDialog(&tv);
    EXPECT_EQ(tv.message(), L"on");
    EXPECT_EQ(pageTexts(tv.getDialog(false)), std::vector<std::wstring>{L"one"});
    EXPECT_TRUE(logged("ERROR : scripts/dialogs/en/dlgtest.dlg : the file ends inside the block of "
                       "object \"tv\""));
}

// The message stands before the odd comment and must arrive. What becomes of the page after it is
// not checked, only that the cut is logged.
TEST_F(LoadDialog, AFileThatWouldChokeTheEnginesParserIsReadSafely)
{
    // A comment that closes at once, then a tag left open at the end.
    writeDialogFile("<object name=\"tv\"><message text=\"on\"/><!--><dialog><page text=\"one\"/><pa");
    Talker tv(&app.zarvel(), "tv");
    map->loadDialog(&tv);
    EXPECT_EQ(tv.message(), L"on");
    EXPECT_TRUE(logged("the file ends inside the block of object \"tv\""));
}

// A Talker is a plain Object and no item pickup, so the name is refused, the old message stays,
// and the log tells which item was meant.
TEST_F(LoadDialog, AnItemNameForAnObjectThatIsNoItemPickupIsRefused)
{
    writeDialogFile("<item name=\"tv\" itname=\"Remote\"/>");
    Talker tv(&app.zarvel(), "tv");
    tv.setMessage(L"before");
    map->loadDialog(&tv);
    EXPECT_EQ(tv.message(), L"before");
    EXPECT_TRUE(logged("ERROR : scripts/dialogs/en/dlgtest.dlg : item \"tv\" refused: the object is "
                       "not an item pickup"));
}

// Reads the shipped files of one house, so a change to those files can break this test. New
// Talkers are made for each language, so nothing read in English can pass for French.
TEST_F(LoadDialog, TheShippedHouseTalksInBothLanguages)
{
    map->setScene("sur_sghouse_day");
    const struct {
        int language;
        const wchar_t* tv;
        const wchar_t* couch;
    } cases[] = {{LN_ENGLISH, L"Television", L"Couch"},
                 {LN_FRENCH, L"T\u00e9l\u00e9vision", L"Canap\u00e9"}};
    for (const auto& c : cases) {
        app->getConfig()->language = c.language;
        Talker tv(&app.zarvel(), "tv"), couch(&app.zarvel(), "couch"), hint(&app.zarvel(), "hint0");
        for (Talker* t : {&tv, &couch, &hint})
            map->loadDialog(t);
        EXPECT_EQ(tv.message(), c.tv);
        EXPECT_EQ(couch.message(), c.couch);
        ASSERT_TRUE(tv.isDialog());
        EXPECT_EQ(tv.getDialog(true)->getPageCount(), 5u);
        ASSERT_TRUE(tv.getDialog(true)->getPage(2)->qText0);
        EXPECT_TRUE(tv.getDialog(true)->getPage(4)->end);
        ASSERT_TRUE(hint.isDialog());
        // The hint is picked at random while reading, so only the number of pages is compared and
        // not the text.
        EXPECT_EQ(hint.getDialog(true)->getPageCount(), 1u) << "one of the two hints";
    }
    EXPECT_FALSE(logged("ERROR : S_Map::loadDialog()"));
}
