// The mission menu on the null driver: realms locked by the campaign's
// level, a realm's unlocked missions, the preselected tab, and the choice
// written into the campaign record.
#include "menus/missionmenu.h"

#include "menus/menu_fixture.h"

using namespace irr;
using testing_support::MenuTest;
using testing_support::Recorded;

// Drives the mission menu with clicks at fixed canvas points and reads the outcome from the id
// under the cursor, the texts the font recorded and the quest records. A test first sets the
// campaign's level and the missions' end flags, because these decide which realms and tabs are
// offered. It then opens a realm, may pick a tab and presses SELECT, which writes the mission's
// number into the campaign's status. The realm screen and a realm's mission screen share one menu
// object, so a test must go back to the realms before it can open another.
class MissionMenuTest : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        menu = make<MissionMenu>();
        // Opened here so that a later GS_PLAY shows the menu was really left.
        game->setMenu("mission");
    }
    Quest* campaign() { return pmgr->getQuest(QUEST_CAMPAIGN, false); }
    // Realm k from 0, row by row.
    core::position2di realmCentre(int k) const
    {
        // Four realms to a row: k = 5 is column 1 of the second row, so x = 263 + 166 = 429 and y
        // = 394 + 67 = 461.
        return core::position2di(263 + 166 * (k % 4), (k < 4 ? 240 : 394) + 67);
    }
    void openRealm(int k) { click(*menu, realmCentre(k).X, realmCentre(k).Y); }
    // The mission tabs drawn, by their id.
    std::vector<int> tabs()
    {
        std::vector<int> ids;
        for (int n = 0; n < 10; ++n) {
            // Probes ten places 60 apart, x = 187 to 727. A place without a tab must give an id of
            // zero or less to be skipped. What is kept counts from the realm's first mission, so
            // in realm 0 a 2 stands for mission 12.
            const int id = idAt(*menu, 187 + 60 * n, 113);
            if (id > 0)
                ids.push_back(id - MMI_M1_B);
        }
        return ids;
    }

    std::unique_ptr<Recorded<MissionMenu>> menu;
};

TEST_F(MissionMenuTest, RealmsOpenWithTheCampaignsLevel)
{
    const char* const names[] = {"Teira", "Lesna", "XE-89", "Masitek",
                                 "Suraja", "Bangahar", "Kant", "Haos"};
    const struct {
        int level;
        int open; // realms clickable, from the first
    } cases[] = {{0, 1}, {1, 2}, {99, 2}, {100, 8}};
    // The levels sit on both sides of each step: 0 and 1 for the second realm, 99 and 100 for the
    // other six.
    for (const auto& c : cases) {
        campaign()->level = c.level;
        for (int k = 0; k < 8; ++k) {
            const bool open = k < c.open;
            // This comes before the font's checks because no frame is drawn explicitly after the
            // level changes; they rely on idAt having refreshed the screen.
            EXPECT_EQ(idAt(*menu, realmCentre(k).X, realmCentre(k).Y),
                      open ? MMI_W1_B + k : MENU_FRAME_ID)
                << names[k] << " at level " << c.level;
            const std::string n(names[k]);
            EXPECT_EQ(font->has(std::wstring(n.begin(), n.end())), open) << names[k];
        }
        // Each locked realm shows the mask once: at level 1 two are open and six masks remain.
        EXPECT_EQ(static_cast<int>(font->find(L"?????").size()), 8 - c.open) << c.level;
    }
}

TEST_F(MissionMenuTest, ARealmShowsItsUnlockedMissionsAndSelectsOne)
{
    campaign()->level = 1;
    openRealm(0);
    EXPECT_EQ(tabs(), (std::vector<int>{0, 1})) << "mission 12 waits for two paid missions";
    EXPECT_TRUE(font->has(L"First time"));
    EXPECT_TRUE(font->has(L"Reward : 2000 pts"));
    EXPECT_TRUE(font->has(L"Objective :"));
    EXPECT_TRUE(showsText(pmgr->getQuest(10, false)->objective));

    click(*menu, 187 + 60, 113);
    EXPECT_TRUE(font->has(L"The intruder"));
    EXPECT_TRUE(font->has(L"Reward : 5000 pts"));
    click(*menu, 512, 618); // SELECT
    // The status holds the quest's number, not the tab's place: tab 1 of realm 0 is mission 11.
    EXPECT_EQ(campaign()->status, 11);
    EXPECT_EQ(game->getState(), GS_PLAY);
    EXPECT_TRUE(visibleTexts().empty());
    EXPECT_TRUE(font->has(L"Teira")) << "back on the realm screen";
}

// Mission 12 follows 10 and 11: two paid missions and the intruder's done,
// whichever realm the other paid mission was in.
TEST_F(MissionMenuTest, TheInnsRoomOpensOnceTheIntrudersMissionIsPaid)
{
    const struct {
        const char* played; // paid missions, in order
        int level;
        bool tenDone, elevenDone, twentyDone;
        std::vector<int> tabs;
        const wchar_t* preselected;
    } cases[] = {
        {"10", 1, true, false, false, {0, 1}, L"The intruder"},
        {"10, 11", 2, true, true, false, {0, 1, 2}, L"Room number 4"},
        {"10, 20", 2, true, false, true, {0, 1}, L"The intruder"},
        {"10, 20, 11", 3, true, true, true, {0, 1, 2}, L"Room number 4"},
    };
    // The quests outlive a round, so each case writes all three flags, the false ones too;
    // otherwise the third case would still find mission 11 done from the second. That case also
    // shows that level 2 alone does not open mission 12.
    for (const auto& c : cases) {
        campaign()->level = c.level;
        pmgr->getQuest(10, false)->end = c.tenDone;
        pmgr->getQuest(11, false)->end = c.elevenDone;
        pmgr->getQuest(20, false)->end = c.twentyDone;
        EXPECT_EQ(pmgr->missionOffered(12), c.tabs.size() == 3) << c.played;
        openRealm(0);
        EXPECT_EQ(tabs(), c.tabs) << c.played;
        EXPECT_TRUE(font->has(c.preselected)) << c.played;
        // Without this the next openRealm would click on the mission screen instead of on a realm.
        click(*menu, 837, 150); // back to the realms
    }

    // Chosen, it is the current mission.
    openRealm(0);
    // Uses the state the last case left, with three tabs open: the third is at x = 307.
    click(*menu, 187 + 120, 113);
    EXPECT_TRUE(font->has(L"Room number 4"));
    EXPECT_TRUE(font->has(L"Reward : 25000 pts"));
    click(*menu, 512, 618); // SELECT
    EXPECT_EQ(campaign()->status, 12);
}

TEST_F(MissionMenuTest, TheCurrentAndTheAccomplishedMissionsCannotBeSelected)
{
    campaign()->level = 1;
    campaign()->status = 11;
    pmgr->getQuest(10, false)->end = true;
    openRealm(0);
    // Mission 10 is done, so the preselection falls on 11, which is also the current one.
    EXPECT_TRUE(font->has(L"Mission selected")) << "the first unfinished is preselected";
    EXPECT_NE(idAt(*menu, 512, 618), MMI_SELECT_B);
    EXPECT_EQ(font->find(L"X").size(), 3u) << "close, back and the accomplished tab";

    click(*menu, 187, 113);
    EXPECT_TRUE(font->has(L"Mission completed"));
    EXPECT_NE(idAt(*menu, 512, 618), MMI_SELECT_B);
    // The cursor still lies where idAt put it, at SELECT's place, so this click would change the
    // status if the button were only hidden.
    menu->handle_event(EVT_MOUSE_CLICKED);
    EXPECT_EQ(campaign()->status, 11);

    click(*menu, 837, 150); // back to the realms
    EXPECT_TRUE(font->has(L"Lesna"));
    EXPECT_FALSE(font->hasPart(L"Reward"));
}

TEST_F(MissionMenuTest, ARealmWithoutUnlockedMissionsStillShowsItsFirst)
{
    campaign()->level = 100;
    // Realm 2 holds missions 30 to 39. Level 200 puts them out of reach of a campaign at 100,
    // while the realm itself stays open.
    for (int q = 30; q < 40; ++q)
        pmgr->getQuest(q, false)->level = 200;
    openRealm(2);
    EXPECT_TRUE(tabs().empty());
    EXPECT_TRUE(font->has(L"An unknown Transporter"));
    EXPECT_EQ(idAt(*menu, 512, 618), MMI_SELECT_B);
}

TEST_F(MissionMenuTest, AllMissionsOfARealmDoneKeepsThePreselectionInTheRealm)
{
    campaign()->level = 100;
    for (int q = 10; q < 20; ++q) {
        pmgr->getQuest(q, false)->end = true;
        pmgr->getQuest(q, false)->level = 0;
    }
    // Makes the next realm's first mission reachable and unfinished, so a search for the first
    // unfinished mission that ran past 19 would stop on it.
    pmgr->getQuest(20, false)->level = 0;
    openRealm(0);
    EXPECT_EQ(tabs().size(), 10u);
    EXPECT_TRUE(font->has(L"Mission completed"));
    EXPECT_FALSE(font->has(pmgr->getQuest(20, false)->name)) << "not the next realm's mission";
}

TEST_F(MissionMenuTest, TheSelectButtonFitsTheFrenchLabel)
{
    french(true);
    openRealm(0);
    const auto label = font->find(L"SELECTIONNER");
    ASSERT_EQ(label.size(), 1u);
    EXPECT_EQ(idAt(*menu, 410, 618), MMI_SELECT_B) << "wider than the English button";
    EXPECT_TRUE(font->has(L"Salaire : 2000 pts"));
    EXPECT_TRUE(font->has(L"Objectif :"));
    // The same menu object must follow the language both ways, so the point that hit the wide
    // button misses again in English.
    french(false);
    EXPECT_NE(idAt(*menu, 410, 618), MMI_SELECT_B);

    click(*menu, 990, 30);
    EXPECT_EQ(game->getState(), GS_PLAY);
    EXPECT_TRUE(visibleTexts().empty());
}
