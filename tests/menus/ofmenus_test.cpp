// The tailor and the wardrobe on the null driver: outfits bought against
// the score, refused when too dear or already owned; outfits chosen, locked
// until owned, and worn through a reload of the scene.
#include "menus/ofselectormenu.h"
#include "menus/ofshopmenu.h"

#include "menus/menu_fixture.h"
#include "player/player.h"
#include "scene/scenehandler.h"

using namespace irr;
using testing_support::MenuTest;
using testing_support::Recorded;

// Tests the two ends of owning an outfit: the shop takes its price from the score and records it
// as owned, and the wardrobe offers what is owned and puts it on. Clicks go to fixed canvas
// points, and results are read from the id under the cursor, the texts drawn, the score and the
// inventory. In the shop an outfit's viewer covers the list, so it must be closed before another
// outfit is viewed. In the wardrobe a click on a row only shows the outfit; wearing it takes a
// second click on the select button.
class OfShopMenuTest : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        shop = make<OfShopMenu>();
    }
    // Outfit buttons in the table's order, from 0.
    void view(int k) { click(*shop, 512, 284 + 50 * k); }
    // The buy button exists only while the viewer shows an outfit that is affordable and not yet
    // owned.
    void buy() { click(*shop, 849, 688); }

    std::unique_ptr<Recorded<OfShopMenu>> shop;
};

TEST_F(OfShopMenuTest, EachOutfitHasItsPriceAndIsBoughtFromExactlyIt)
{
    const struct {
        int k;
        int outfit;
        int price;
    } goods[] = {{0, OF_BPVEST, 150000},
                 {1, OF_BPVEST_MASK, 300000},
                 {2, OF_STEALTH, 100000},
                 {3, OF_TRAINING, 10000},
                 {4, OF_WARM, 5000}};
    for (const auto& g : goods) {
        // Both sides of the limit are tried: for the training outfit 9999 points must refuse and
        // 10000 must sell, leaving 0.
        pmgr->setScore(g.price - 1);
        view(g.k);
        EXPECT_TRUE(font->has(L" Price : " + std::to_wstring(g.price) + L" pts")) << g.outfit;
        EXPECT_EQ(idAt(*shop, 849, 688), MENU_FRAME_ID) << "one point short: " << g.outfit;
        // Clicks where idAt left the cursor, on the place of the missing button, to show that
        // nothing is bought.
        shop->handle_event(EVT_MOUSE_CLICKED);
        EXPECT_FALSE(pmgr->getOutfit(g.outfit));

        // The viewer stays open from the refused try, so the button has to appear for the new
        // score without viewing the outfit again.
        pmgr->setScore(g.price);
        buy();
        EXPECT_TRUE(pmgr->getOutfit(g.outfit)) << g.outfit;
        EXPECT_EQ(pmgr->getScore(), 0) << g.outfit;
        EXPECT_TRUE(font->has(L"You already have this.")) << g.outfit;
        EXPECT_FALSE(font->hasPart(L"Price")) << "no second purchase: " << g.outfit;
        // The next round's view() needs the outfit buttons, which the viewer hides.
        click(*shop, 939, 110); // the viewer's X
    }
}

TEST_F(OfShopMenuTest, TheViewerShowsTheDescriptionAndHidesTheOutfitButtons)
{
    // More than the dearest outfit costs, so no price is refused here.
    pmgr->setScore(1000000);
    view(2);
    EXPECT_TRUE(showsText(
        L"An outfit designed for stealth missions (reduces noises and visibility)."));
    EXPECT_EQ(idAt(*shop, 512, 284), MENU_FRAME_ID) << "the buttons lie under the viewer";
    // The cursor is over the first outfit's place. Had its button reacted, the price would now
    // read 150000.
    shop->handle_event(EVT_MOUSE_CLICKED);
    EXPECT_TRUE(font->hasPart(L"100000")) << "still the stealth outfit";

    click(*shop, 939, 110);
    EXPECT_TRUE(visibleTexts().empty()) << "the description goes with the viewer";
    view(4);
    EXPECT_TRUE(showsText(L"Warm clothes ; provide a good protection against extreme cold."));
    EXPECT_TRUE(font->has(L" Price : 5000 pts"));

    french(true);
    // The language changes while the viewer is open; a new frame is needed before the recorded
    // texts can be in French.
    frame(*shop);
    EXPECT_TRUE(
        showsText(L"Tenue chaude qui permet de résister aux températures extrêmement froides."));
    EXPECT_TRUE(font->has(L" Prix : 5000 pts"));
    EXPECT_TRUE(font->has(L"TAILLEUR"));
    EXPECT_TRUE(font->has(L"ACHETER"));

    // The fixture only makes the shop, so it is opened in the game here to let the cross bring
    // back GS_PLAY.
    game->setMenu("outfit_shop");
    click(*shop, 990, 30);
    EXPECT_EQ(game->getState(), GS_PLAY);
    EXPECT_TRUE(visibleTexts().empty());
    EXPECT_FALSE(font->hasPart(L"Prix")) << "the viewer closed with the shop";
}

// The wardrobe's rows follow the outfit ids, so a row's place and its button's id both come from
// the outfit's number.
class OfSelectorMenuTest : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        selector = make<OfSelectorMenu>();
        game->setMenu("outfit_selector");
    }
    // The row of outfit o.
    int rowY(int o) const { return 120 + 37 * o; }
    std::wstring rowText(int o)
    {
        // Takes the first centred text in the left column whose box fits the row: for outfit 2 the
        // top lies below 174 and the bottom above 214. An empty result means that nothing was
        // drawn there.
        for (const auto& d : font->drawn)
            if (d.hcentre && d.at.UpperLeftCorner.X < 250 && d.at.UpperLeftCorner.Y > 100 + 37 * o &&
                d.at.LowerRightCorner.Y < 140 + 37 * o && d.at.UpperLeftCorner.Y < 138 + 37 * o)
                return d.text;
        return L"";
    }

    std::unique_ptr<Recorded<OfSelectorMenu>> selector;
};

TEST_F(OfSelectorMenuTest, OpensOnTheOutfitWornAndLocksTheOnesNotOwned)
{
    inv->setOutfit(OF_ORDER);
    frame(*selector);
    EXPECT_TRUE(showsText(L"The standard outfit for the Order's soldiers."));
    EXPECT_EQ(idAt(*selector, 140, rowY(OF_ORDER)), MENU_FRAME_ID) << "the worn row";
    EXPECT_EQ(idAt(*selector, 140, rowY(OF_BASE)), OEI_BASE_B);
    EXPECT_EQ(idAt(*selector, 140, rowY(OF_ORDER_NH)), OEI_BASE_B + OF_ORDER_NH);
    // Relies on the ids from OF_BPVEST to OF_PRISONER being consecutive and on a new game owning
    // none of them.
    for (int o = OF_BPVEST; o <= OF_PRISONER; ++o) {
        EXPECT_EQ(idAt(*selector, 140, rowY(o)), MENU_FRAME_ID) << o;
        EXPECT_EQ(rowText(o), L"???") << o;
    }
    // Ownership is read again as the menu is drawn, so the row unlocks without reopening the
    // wardrobe.
    pmgr->addOutfit(OF_SNOWMAN);
    EXPECT_EQ(idAt(*selector, 140, rowY(OF_SNOWMAN)), OEI_BASE_B + OF_SNOWMAN);
    EXPECT_EQ(rowText(OF_SNOWMAN), L"SNOWMAN");
}

TEST_F(OfSelectorMenuTest, ClosingKeepsTheOutfitAndTheNextVisitStartsOnIt)
{
    inv->setOutfit(OF_BASE);
    click(*selector, 140, rowY(OF_ORDER));
    EXPECT_TRUE(showsText(L"The standard outfit for the Order's soldiers."));
    click(*selector, 990, 30);
    EXPECT_EQ(game->getState(), GS_PLAY);
    EXPECT_EQ(inv->getOutfit(), OF_BASE);
    // The first frame after closing starts from the outfit worn, so the look at the Order's outfit
    // is forgotten.
    frame(*selector);
    EXPECT_TRUE(showsText(L"Your official outfit as an agent.")) << "preselected again";
}

TEST_F(OfSelectorMenuTest, SelectWearsTheOutfitAndReloadsTheSceneAtItsTarget)
{
    pmgr->addOutfit(OF_WARM);
    // Copied before the click, since the selection reloads the scene and the id has to be compared
    // afterwards.
    const std::string scene = game->getSceneHandler()->getSceneId();
    click(*selector, 140, rowY(OF_WARM));
    click(*selector, 466, 620);
    EXPECT_EQ(inv->getOutfit(), OF_WARM);
    EXPECT_EQ(game->getState(), GS_PLAY);
    EXPECT_EQ(std::string(game->getSceneId()), scene);
    EXPECT_EQ(std::string(game->getTarget()), "fromOfSelector");
}

TEST_F(OfSelectorMenuTest, NamesAndDescriptionsOutsideTheListAreMissing)
{
    EXPECT_EQ(std::wstring(OfSelectorMenu::getNameFromOutfitId(OF_SURAJAGUY)), L"null");
    EXPECT_EQ(std::wstring(OfSelectorMenu::getNameFromOutfitId(-1)), L"null");
    EXPECT_EQ(std::wstring(OfSelectorMenu::getNameFromOutfitId(OF_PRISONER)), L"PRISONER");
    // An outfit without a row can still be worn, by a disguise set elsewhere in the inventory, and
    // the menu must then open with a message in place of a description.
    inv->setOutfit(OF_SURAJAGUY);
    frame(*selector);
    EXPECT_TRUE(showsText(L"Informations are missing."));
    french(true);
    frame(*selector);
    EXPECT_TRUE(showsText(L"Infos absentes."));
    EXPECT_TRUE(font->has(L"SELECTION DE LA TENUE"));
    EXPECT_TRUE(font->has(L"SELECTIONNER"));
}
