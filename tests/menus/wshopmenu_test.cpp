// The weapon shop on the null driver: its list pages, the viewer's sale
// and equipment layouts, the prices against the score (with the sale of
// the campaign's first level), and the refusals.
#include "menus/wshopmenu.h"

#include "menus/menu_fixture.h"
#include "player/weapon.h"

using namespace irr;
using testing_support::MenuTest;
using testing_support::Recorded;

// Drives the weapon shop by clicks at fixed screen positions and judges it by the texts the font
// recorded and by the player's score, weapons, clips and accessories. SetUp gives each test a new
// menu and plenty of points; openPage and view turn a page or row number into a click, while
// listed and textAt read back what was drawn. Changes made directly on the player or inventory
// reach the recorded texts with the next drawing, so tests call frame or click before they look.
class WShopMenuTest : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        shop = make<WShopMenu>();
        // More than the dearest price met here, 15000, so a refusal appears only in tests that
        // lower the score. SpeaksFrench also expects this very figure on screen.
        pmgr->setScore(100000);
    }

    // The texts of the list buttons, top to bottom.
    std::vector<std::wstring> listed()
    {
        frame(*shop);
        std::vector<std::wstring> names;
        // Going row by row gives the order on screen whatever the drawing order. Row n takes
        // centred texts lying strictly between y 150 + 50n and 190 + 50n, so row 1 covers 200 to
        // 240 and row 2 250 to 290; the bands do not overlap, so no text counts twice.
        for (int n = 1; n <= 9; ++n)
            for (const auto& d : font->drawn)
                if (d.hcentre && d.at.UpperLeftCorner.X > 668 && d.at.LowerRightCorner.X < 868 &&
                    d.at.UpperLeftCorner.Y > 150 + 50 * n && d.at.LowerRightCorner.Y < 190 + 50 * n)
                    names.push_back(d.text);
        return names;
    }
    void openPage(int page) { click(*shop, 522 + 60 * (page - 1) + 25, 110); }
    // Hits the middle of the band that listed() reads for row n, for example y 220 for row 1.
    void view(int n) { click(*shop, 768, 170 + 50 * n); }
    bool textAt(const std::wstring& text, int x, int y)
    {
        for (const auto& d : font->find(text))
            if (d.at.UpperLeftCorner == core::position2di(x, y))
                return true;
        return false;
    }

    std::unique_ptr<Recorded<WShopMenu>> shop;
};

TEST_F(WShopMenuTest, ListsTheWeaponsOfEachPageThatAreSoldOrOwned)
{
    EXPECT_EQ(listed(), (std::vector<std::wstring>{L"Lock 91", L"Falcon", L"Mamba", L"AZE-10"}));
    pmgr->addWeapon(W_NEBULA);
    EXPECT_EQ(listed().back(), L"Nebula") << "sold only once owned";

    const struct {
        int page;
        std::vector<std::wstring> names;
        const wchar_t* label;
    } pages[] = {
        {2, {L"Shot-21"}, L"Shotguns"},
        {3, {L"CSG-5"}, L"Submachine guns"},
        {4, {L"CSG-16", L"The Order"}, L"Assault rifles"},
        {5, {L"HLS-0"}, L"Sniper rifles"},
    };
    for (const auto& p : pages) {
        openPage(p.page);
        EXPECT_EQ(listed(), p.names) << "page " << p.page;
        EXPECT_TRUE(font->has(p.label)) << "page " << p.page;
    }
}

TEST_F(WShopMenuTest, AWeaponNotListedLeavesNoGapAndItsNeighbourTakesTheButton)
{
    pmgr->addWeapon(W_WPGUN);
    openPage(4);
    EXPECT_EQ(listed(), (std::vector<std::wstring>{L"CSG-16", L"The Order", L"WP-Gun"}));
    // Row 3 is where the list shows the WP-Gun, so the click has to resolve to the weapon shown
    // there and not to a fixed slot.
    view(3);
    EXPECT_TRUE(font->has(L"WP-Gun")) << "the viewer's name";
    EXPECT_TRUE(font->has(L"Price : 1000 pts")) << "its clip: it is owned";
}

TEST_F(WShopMenuTest, TheSaleLayoutShowsTheWeaponsCharacteristicsAndPrice)
{
    view(1);
    const struct {
        const wchar_t* text;
        int y;
    } lines[] = {
        {L"Power : 10", 384},
        {L"Capacity : 15", 414},
        {L"Rate of fire : 600 rnd/min (sa)", 444},
        {L"Reload : 2 s", 474},
        {L"Effective range : 700 m", 504},
        {L"Price : 7500 pts", 554},
    };
    for (const auto& l : lines)
        EXPECT_TRUE(textAt(l.text, 50, l.y)) << std::string(l.text, l.text + wcslen(l.text));
    EXPECT_TRUE(font->has(L"VIEWER"));

    openPage(3);
    view(1);
    EXPECT_TRUE(font->has(L"Rate of fire : 600 rnd/min")) << "the automatic CSG-5";
}

TEST_F(WShopMenuTest, WhileTheCampaignIsAtLevelOneEveryWeaponIsAFifthOff)
{
    // A fifth of 7500 is 1500, so level 1 pays 6000, while the levels on either side pay in full.
    const struct {
        int level;
        int paid;
    } cases[] = {{0, 7500}, {1, 6000}, {2, 7500}};
    for (const auto& c : cases) {
        pmgr->getQuest(QUEST_CAMPAIGN, false)->level = c.level;
        pmgr->setScore(10000);
        // From the second case on, the Lock 91 is owned from the previous one, and an owned weapon
        // shows its clip instead of its sale price.
        pmgr->getWeaponVector()->clear();
        view(1);
        EXPECT_TRUE(font->has(L"Price : " + std::to_wstring(c.paid) + L" pts")) << c.level;
        click(*shop, 400, 708);
        EXPECT_TRUE(pmgr->getWeapon(W_LOCK91)) << c.level;
        EXPECT_EQ(pmgr->getScore(), 10000 - c.paid) << c.level;
    }
}

TEST_F(WShopMenuTest, TooFewPointsShowsTheRefusalAndNoBuyButton)
{
    pmgr->getQuest(QUEST_CAMPAIGN, false)->level = 1;
    // One point below the reduced price of 6000.
    pmgr->setScore(5999);
    view(1);
    EXPECT_TRUE(font->has(L"Not enough points..."));
    EXPECT_FALSE(font->has(L"BUY"));
    click(*shop, 400, 708);
    EXPECT_FALSE(pmgr->getWeapon(W_LOCK91));
    EXPECT_EQ(pmgr->getScore(), 5999);

    // Enough for the reduced price but not for the full 7500, so BUY can only come from the
    // reduced one.
    pmgr->setScore(6000);
    frame(*shop);
    EXPECT_TRUE(font->has(L"BUY")) << "the sale price is what counts";
}

TEST_F(WShopMenuTest, ABoughtWeaponShowsItsClipsAndAccessoriesInstead)
{
    view(1);
    click(*shop, 400, 708);
    ASSERT_TRUE(pmgr->getWeapon(W_LOCK91));
    EXPECT_FALSE(font->has(L"Price : 7500 pts")) << "an owned weapon is not sold again";
    EXPECT_TRUE(textAt(L"Clip", 75, 205));
    EXPECT_TRUE(textAt(L"Price : 500 pts", 75, 250));
    EXPECT_TRUE(textAt(L"(Possessed : 0)", 75, 300));

    // Taken after the weapon is paid for, so the difference is the two clips alone, 2 x 500.
    const int before = pmgr->getScore();
    click(*shop, 380, 220);
    click(*shop, 380, 220);
    EXPECT_EQ(inv->getClipCount(W_LOCK91), 2) << "clips are unlimited";
    EXPECT_EQ(pmgr->getScore(), before - 1000);
    EXPECT_TRUE(font->has(L"(Possessed : 2)"));
}

TEST_F(WShopMenuTest, TheClipIsOfferedFromExactlyItsPrice)
{
    pmgr->addWeapon(W_LOCK91);
    view(1);
    pmgr->setScore(499);
    EXPECT_EQ(idAt(*shop, 380, 220), MENU_FRAME_ID);
    // The event carries no coordinates, so it lands where the idAt call just before left the
    // pointer.
    shop->handle_event(EVT_MOUSE_CLICKED);
    EXPECT_EQ(inv->getClipCount(W_LOCK91), 0);

    pmgr->setScore(500);
    EXPECT_EQ(idAt(*shop, 380, 220), WSI_BUY_AMMO_B);
    shop->handle_event(EVT_MOUSE_CLICKED);
    EXPECT_EQ(inv->getClipCount(W_LOCK91), 1);
    EXPECT_EQ(pmgr->getScore(), 0);
}

TEST_F(WShopMenuTest, AccessoryRowsFollowTheWeaponsPicturesAndWhatIsFitted)
{
    // The Lock 91 takes a suppressor and a laser, no scope.
    pmgr->addWeapon(W_LOCK91);
    view(1);
    EXPECT_TRUE(textAt(L"Accessory (15000 pts) :", 75, 528));
    EXPECT_TRUE(textAt(L"Suppressor", 75, 583));
    EXPECT_TRUE(textAt(L"Laser", 75, 633));
    EXPECT_FALSE(font->has(L"Lunette"));

    // One point short of 15000 withholds both accessory buttons, which are probed 15 pixels below
    // the tops of their labels at 583 and 633.
    pmgr->setScore(14999);
    EXPECT_EQ(idAt(*shop, 380, 598), MENU_FRAME_ID);
    EXPECT_EQ(idAt(*shop, 380, 648), MENU_FRAME_ID);
    pmgr->setScore(15000);
    EXPECT_EQ(idAt(*shop, 380, 598), WSI_BUY_SUPPRESSOR_B);
    shop->handle_event(EVT_MOUSE_CLICKED);
    EXPECT_TRUE(inv->getAccessory(W_LOCK91, "suppressor"));
    EXPECT_EQ(pmgr->getScore(), 0);

    frame(*shop);
    EXPECT_TRUE(textAt(L"Laser", 75, 583)) << "the laser moves up";
    EXPECT_FALSE(font->has(L"Suppressor")) << "a fitted accessory is not sold again";

    inv->setAccessory(W_LOCK91, "laser", true);
    frame(*shop);
    EXPECT_FALSE(font->hasPart(L"Accessory")) << "everything fitted";

    // The Mamba's scope reads "Lunette" in English too.
    pmgr->addWeapon(W_MAMBA);
    view(3);
    EXPECT_TRUE(font->has(L"Lunette"));
    // The Falcon has no accessory pictures.
    pmgr->addWeapon(W_FALCON);
    view(2);
    EXPECT_FALSE(font->hasPart(L"Accessory"));
}

TEST_F(WShopMenuTest, ThePagesKeepTheViewerAndClosingStartsAfresh)
{
    view(2);
    // The Falcon belongs to page 1, so on page 5 its name can only come from the viewer.
    openPage(5);
    EXPECT_TRUE(font->has(L"Falcon")) << "still viewed";
    EXPECT_TRUE(font->has(L"HLS-0"));

    click(*shop, 477, 110); // the viewer's X
    EXPECT_FALSE(font->has(L"VIEWER"));

    view(1);
    // Puts the game in the shop's menu, so that reaching GS_PLAY shows the cross really closed it.
    game->setMenu("weapon_shop");
    click(*shop, 990, 30);
    EXPECT_EQ(game->getState(), GS_PLAY);
    EXPECT_FALSE(font->has(L"VIEWER"));
    EXPECT_TRUE(font->has(L"Handguns")) << "back on page 1";
}

TEST_F(WShopMenuTest, SpeaksFrench)
{
    french(true);
    view(1);
    for (const wchar_t* text : {L"ARMURERIE", L"Armes de poing", L"Puissance : 10",
                                L"Capacité : 15", L"Cadence : 600 cps/min (semi auto)",
                                L"Rechargement : 2 s", L"Portée pratique : 700 m",
                                L"Prix : 7500 pts", L"ACHETER", L"100000 Pts"})
        EXPECT_TRUE(font->has(text)) << std::string(text, text + wcslen(text));
    pmgr->setScore(0);
    frame(*shop);
    EXPECT_TRUE(font->has(L"Fonds insuffisants..."));
    // The viewer still holds the Lock 91, so owning it switches the layout without another click.
    pmgr->addWeapon(W_LOCK91);
    frame(*shop);
    for (const wchar_t* text : {L"Chargeur", L"(Possédés : 0)", L"Silencieux",
                                L"Accessoires (15000 pts) :"})
        EXPECT_TRUE(font->has(text)) << std::string(text, text + wcslen(text));
}

TEST_F(WShopMenuTest, ThePauseKeyLeavesAsTheCrossDoes)
{
    // Leaves page 1 and picks a weapon, so both resets have something to undo.
    openPage(5);
    view(1);
    game->setMenu("weapon_shop");
    shop->handle_event(EVT_ESCAPE_PRESSED);
    EXPECT_EQ(game->getState(), GS_PLAY);
    frame(*shop);
    EXPECT_FALSE(font->has(L"VIEWER"));
    EXPECT_TRUE(font->has(L"Handguns"));
}
