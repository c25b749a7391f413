// The home computer on the null driver: the mails listed by the campaign
// with their read flags (kept by the save), the encyclopedia's pages and
// entries, and the tips.
#include "menus/computermenu.h"

#include "core/savesystem.h"
#include "menus/menu_fixture.h"

using namespace irr;
using testing_support::MenuTest;
using testing_support::Recorded;

class ComputerMenuTest : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        computer = make<ComputerMenu>();
        game->setMenu("computer");
    }
    // W/2 = 512, H/2 = 384 on this screen.
    void openApplication(int k) { click(*computer, 512 - 175 + 175 * k, 384); }
    // The subjects of the listed mails, top to bottom, with their colours.
    std::vector<std::pair<std::wstring, u32>> mails()
    {
        // Mail rows are told from other text by their left edge at 232 and by being centred
        // vertically but not horizontally. The colour comes along because it shows whether a mail
        // has been read.
        std::vector<std::pair<std::wstring, u32>> rows;
        for (const auto& d : font->drawn)
            if (d.at.UpperLeftCorner.X == 512 - 280 && d.vcentre && !d.hcentre)
                rows.emplace_back(d.text, d.colour.color);
        return rows;
    }
    // Mail row r (from 0) when the list is at the top.
    void openMailRow(int r) { click(*computer, 512, 384 - 150 + 50 * r + 20); }

    std::unique_ptr<Recorded<ComputerMenu>> computer;
};

TEST_F(ComputerMenuTest, ANewGameListsOnlyTheWelcomeMailUnreadThenGreyOnceOpened)
{
    openApplication(0);
    ASSERT_EQ(mails().size(), 1u);
    EXPECT_EQ(mails()[0], std::make_pair(std::wstring(L"Welcome! - (Mr. Set)"), MENU_WHITE));

    openMailRow(0);
    // Opening the mail is what sets its flag; closing it is not needed.
    EXPECT_TRUE(computer->getMailRead(0));
    EXPECT_TRUE(font->has(L"Subject : Welcome!"));
    EXPECT_TRUE(font->has(L"From : Mr. Set"));
    ASSERT_EQ(visibleTexts().size(), 1u);
    EXPECT_NE(visibleTexts()[0].find(L"Welcome to the Order"), std::wstring::npos);

    click(*computer, 512 + 375, 384 - 280); // the mail's X
    EXPECT_TRUE(visibleTexts().empty());
    // The row turns from white to dark grey, and the colour is read after the mail is closed, once
    // the list is drawn again.
    EXPECT_EQ(mails()[0].second, 0xFF404040u);
}

TEST_F(ComputerMenuTest, MailsAppearWithTheCampaignNewestFirst)
{
    const struct {
        int campaignLevel;
        int quest11;
        int quest20;
        std::vector<std::wstring> subjects;
    } cases[] = {
        {0, 0, 0, {L"Welcome!"}},
        {1, 0, 0, {L"Weapons on sale!", L"Welcome!"}},
        {1, 5, 0, {L"Disobedience", L"Weapons on sale!", L"Welcome!"}},
        {1, 5, 3, {L"About Legion...", L"Disobedience", L"Weapons on sale!", L"Welcome!"}},
        {0, 0, 3, {L"About Legion...", L"Welcome!"}},
    };
    openApplication(0);
    for (const auto& c : cases) {
        // The level and both statuses are set anew for each case, because the menu works out its
        // list from the quests at every frame. The last case shows that the mails do not depend on
        // each other: the newest one appears without the two between.
        pmgr->getQuest(QUEST_CAMPAIGN, false)->level = c.campaignLevel;
        pmgr->getQuest(11, false)->status = c.quest11;
        pmgr->getQuest(20, false)->status = c.quest20;
        frame(*computer);
        std::vector<std::wstring> subjects;
        for (const auto& m : mails())
            subjects.push_back(m.first.substr(0, m.first.find(L" - (")));
        EXPECT_EQ(subjects, c.subjects);
        EXPECT_FALSE(font->has(L"+")) << "four mails fit without scrolling";
    }
    // Quest 11 is still at 0 from the last case, so three mails are listed, yet the top row sets
    // flag 3. Flags belong to a mail's fixed number and not to its row, so a mail that appears
    // later does not shift them.
    pmgr->getQuest(QUEST_CAMPAIGN, false)->level = 1;
    openMailRow(0);
    EXPECT_TRUE(computer->getMailRead(3)) << "the top row is the newest mail";
}

TEST_F(ComputerMenuTest, TheEncyclopediaWalksItsCategoriesAndComesBack)
{
    openApplication(1);
    EXPECT_TRUE(font->has(L"The Order Staff"));
    EXPECT_TRUE(font->has(L"Zarvel"));
    EXPECT_FALSE(font->has(L"Back"));

    click(*computer, 512, 384 - 25); // the staff
    for (const wchar_t* name : {L"Reyk", L"Mr. Set", L"Pr. Tobar", L"Stif", L"Morphos", L"Magic",
                                L"Nasht"})
        EXPECT_TRUE(font->has(name));
    // Rows are 50 pixels high from 170 above the middle, and the extra 20 aims inside the row; Pr.
    // Tobar is the third, hence 50 * 2.
    click(*computer, 512, 384 - 170 + 50 * 2 + 20); // Pr. Tobar
    EXPECT_FALSE(font->has(L"Reyk")) << "the entry hides the list";
    ASSERT_EQ(visibleTexts().size(), 1u);
    EXPECT_NE(visibleTexts()[0].find(L"----- Pr. Tobar -----"), std::wstring::npos);
    click(*computer, 512 - 375, 384 - 280); // Back
    EXPECT_TRUE(font->has(L"Reyk"));
    EXPECT_TRUE(visibleTexts().empty());
    // Back goes up one level at a time: the first click returned from the entry to the staff list,
    // this one returns to the categories, where no Back is drawn.
    click(*computer, 512 - 375, 384 - 280);
    EXPECT_TRUE(font->has(L"The Order Staff"));
}

TEST_F(ComputerMenuTest, TheRealmsPageListsTheRealmsVisitedByTheCampaign)
{
    // The tops are offsets from the middle of the screen. The list starts 25 pixels higher with
    // the second realm and again with the third, but the fourth is added below without moving the
    // others. Level 3 still shows two realms; the third comes at 4.
    const struct {
        int level;
        std::vector<std::pair<const wchar_t*, int>> realms; // name and top
    } cases[] = {
        {0, {{L"Teira", -20}}},
        {1, {{L"Teira", -45}, {L"Lesna", 5}}},
        {3, {{L"Teira", -45}, {L"Lesna", 5}}},
        {4, {{L"Teira", -70}, {L"Lesna", -20}, {L"XE-89", 30}}},
        {7, {{L"Teira", -70}, {L"Lesna", -20}, {L"XE-89", 30}, {L"Suraja", 80}}},
    };
    openApplication(1);
    click(*computer, 512, 384 + 25);
    for (const auto& c : cases) {
        pmgr->getQuest(QUEST_CAMPAIGN, false)->level = c.level;
        frame(*computer);
        int count = 0;
        for (const wchar_t* realm : {L"Teira", L"Lesna", L"XE-89", L"Suraja"})
            count += font->has(realm) ? 1 : 0;
        // The count catches a realm that shows too early, which checking the expected rows alone
        // would miss.
        EXPECT_EQ(count, static_cast<int>(c.realms.size())) << c.level;
        for (const auto& r : c.realms)
            EXPECT_EQ(idAt(*computer, 512, 384 + r.second + 20) > 0, true) << c.level;
    }

    // With four realms Lesna's row starts 20 above the middle, so a click on the middle falls
    // inside it.
    click(*computer, 512, 384); // Lesna, second of four
    EXPECT_TRUE(font->has(L"Informations"));
    ASSERT_EQ(visibleTexts().size(), 1u);
    EXPECT_NE(visibleTexts()[0].find(L"Lesna - Information"), std::wstring::npos);
    // The tab already open answers with the frame's id, so clicking it does nothing; the other tab
    // stays live.
    EXPECT_EQ(idAt(*computer, 512 - 300, 384 - 200), MENU_FRAME_ID) << "the chosen tab";
    click(*computer, 512 + 300, 384 - 200); // Advice
    EXPECT_NE(visibleTexts()[0].find(L"Lesna - Advice"), std::wstring::npos);
    click(*computer, 512 - 375, 384 - 280); // Back
    EXPECT_TRUE(font->has(L"Suraja")) << "back to the realms";
}

TEST_F(ComputerMenuTest, EntriesAndTipsInBothLanguages)
{
    // Entries are numbered from 1. Each text is taken into a wstring before the language changes,
    // so the comparison is between contents, and both languages have to differ for every number.
    for (int n = 1; n <= COMPUTER_ENTRY_COUNT; ++n) {
        french(false);
        const std::wstring en = computer->getEncInfo(n);
        french(true);
        const std::wstring fr = computer->getEncInfo(n);
        EXPECT_NE(en, fr) << n;
        EXPECT_NE(en.find(L"----- "), std::wstring::npos) << n;
        EXPECT_EQ(en[0], L'\n') << n;
    }
    // Numbers outside the entries give the text "null" and not a null pointer, so a caller can
    // still draw the result.
    EXPECT_EQ(std::wstring(computer->getEncInfo(0)), L"null");
    EXPECT_EQ(std::wstring(computer->getEncInfo(20)), L"null");
    french(false);
    // Numbers 8 and 9 are two pages of the same realm, which fixes the order in which a realm's
    // pages are numbered.
    EXPECT_NE(std::wstring(computer->getEncInfo(8)).find(L"Teira - Information"),
              std::wstring::npos);
    french(true);
    EXPECT_NE(std::wstring(computer->getEncInfo(9)).find(L"Teira - Habitants"),
              std::wstring::npos);
}

TEST_F(ComputerMenuTest, TheXRayTipWaitsForTheGogglesAndTheTipsComeAgain)
{
    openApplication(2);
    EXPECT_TRUE(font->has(L"TIP"));
    const std::wstring xray = L"You can use the X-RAY Googles to localise your enemies.";
    // Which tip a click brings is not fixed, so the absence is tested by a large sample. One
    // visible text per click also shows that a new tip replaces the old one.
    for (int i = 0; i < 300; ++i) {
        click(*computer, 512, 384 + 85); // "!"
        ASSERT_EQ(visibleTexts().size(), 1u);
        ASSERT_NE(visibleTexts()[0], xray) << "before the goggles were bought";
    }
    pmgr->addEquipment(EQP_XRAY);
    bool seen = false;
    // With the equipment owned the tip joins the others, and the loop ends at its first showing;
    // 300 tries make missing it by chance very unlikely.
    for (int i = 0; i < 300 && !seen; ++i) {
        click(*computer, 512, 384 + 85);
        seen = visibleTexts()[0] == xray;
    }
    EXPECT_TRUE(seen);

    click(*computer, 512 + 275, 384 - 110); // back to the desktop
    EXPECT_TRUE(visibleTexts().empty());
    click(*computer, 990, 30);
    EXPECT_EQ(game->getState(), GS_PLAY);
}

TEST_F(ComputerMenuTest, TheDesktopNamesTheHoveredApplication)
{
    // The pointer is placed without a click, since hovering alone brings up the name. The icons
    // are 175 pixels apart with the encyclopedia in the middle.
    frame(*computer, 512, 384);
    EXPECT_TRUE(font->has(L"Encyclopedia"));
    EXPECT_FALSE(font->has(L"Mailbox"));
    french(true);
    frame(*computer, 512 + 175, 384);
    EXPECT_TRUE(font->has(L"Astuces"));
    EXPECT_TRUE(font->has(L"ZEZIROZERI-OS 1.0"));
}

// The game's own computer, driven through the game's input, and its read
// flags through a save and a load.
TEST_F(ComputerMenuTest, ReadFlagsTravelWithTheSave)
{
    useGameInput();
    // The save works on the game's own computer, not on the instance the fixture made, so the
    // flags have to be set on this one through real input.
    ComputerMenu* own = game->getComputerMenu();
    game->setMenu("computer");
    pressAt(512 - 175, 384);
    pressAt(512, 384 - 150 + 20);
    ASSERT_TRUE(own->getMailRead(0));
    pressAt(512 + 375, 384 - 280);
    pressAt(990, 30);
    app.pass(16);
    // The cross and one more frame must have brought the game back to play before it is saved.
    ASSERT_EQ(game->getState(), GS_PLAY);

    SaveSystem* saves = app->getSaveSystem();
    saves->setSlot(0);
    ASSERT_EQ(saves->saveData(false), 0);
    // The flag is cleared in memory after saving, so finding it set again can only come from the
    // loaded file.
    own->setMailRead(0, false);
    ASSERT_EQ(saves->loadData(false), 0);
    EXPECT_TRUE(own->getMailRead(0));
    // The second mail was not opened, which shows that loading restores each flag and does not
    // simply mark everything as read.
    EXPECT_FALSE(own->getMailRead(1));
}
