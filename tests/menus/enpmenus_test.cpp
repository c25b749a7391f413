// The equipment shop and the equipment and power selector on the null
// driver: consumables bought one at a time up to nine, the analyzer once,
// the refusals, and the quick slots filled from what is owned.
#include "menus/enpselectormenu.h"
#include "menus/enpshopmenu.h"

#include "menus/menu_fixture.h"

using namespace irr;
using testing_support::MenuTest;
using testing_support::Recorded;

// Checks two menus by putting the cursor at fixed screen points, sending clicks, and reading back
// the active button id, the drawn text, and the inventory and score that result. Both fixtures
// build their menu after the base set-up and then empty the inventory fields their tests count on,
// so each test starts from known amounts and slots. The shop tests set a score, click and compare
// amounts and score. The selector tests open a slot with editSlot(), read the list with offered(),
// and click an entry to fill the slot.
class EnPShopMenuTest : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        shop = make<EnPShopMenu>();
        for (int e : {EQP_GRENADE, EQP_MEDPAK, EQP_EXPLOSIVE})
            inv->setEquipmentAmount(e, 0);
    }

    // Built anew in SetUp(), so a panel left open by one test can't reach the next.
    std::unique_ptr<Recorded<EnPShopMenu>> shop;
};

struct Consumable {
    int equipment;
    int price;
    int buttonY; // centre of its buy button
    const wchar_t* priceText;
};
// The three buy buttons stand 200 pixels apart in one column, so the tests keep x at 130 and take
// only y from here.
const Consumable CONSUMABLES[] = {
    {EQP_GRENADE, 500, 265, L"500 Pts"},
    {EQP_MEDPAK, 1000, 465, L"1000 Pts"},
    {EQP_EXPLOSIVE, 2500, 665, L"2500 Pts"},
};

TEST_F(EnPShopMenuTest, AConsumableIsSoldFromExactlyItsPriceOneAtATime)
{
    for (const Consumable& c : CONSUMABLES) {
        // One point short is the nearest refusal: at 499 a grenade's button reports the frame's id
        // instead of its own, and at 500 it sells and leaves a score of 0.
        pmgr->setScore(c.price - 1);
        EXPECT_EQ(idAt(*shop, 130, c.buttonY), MENU_FRAME_ID) << c.equipment;
        pmgr->setScore(c.price);
        // The click sent below carries no position, so this frame has to put the cursor on the
        // button first.
        frame(*shop, 130, c.buttonY);
        EXPECT_TRUE(font->has(c.priceText));
        EXPECT_TRUE(font->has(L"x 0"));
        shop->handle_event(EVT_MOUSE_CLICKED);
        EXPECT_EQ(inv->getEquipmentAmount(c.equipment), 1) << c.equipment;
        EXPECT_EQ(pmgr->getScore(), 0) << c.equipment;
        // The score is now 0, so the same spot is refused again although only one of the nine
        // places is filled.
        EXPECT_EQ(idAt(*shop, 130, c.buttonY), MENU_FRAME_ID) << "nothing left: " << c.equipment;
    }
}

TEST_F(EnPShopMenuTest, NineHeldIsAFullSlotWhateverTheScore)
{
    pmgr->setScore(1000000);
    // Eight held leaves room for one more: the first click makes nine and costs 500, and the
    // second must change neither the amount nor the score of 999500.
    inv->setEquipmentAmount(EQP_GRENADE, 8);
    click(*shop, 130, 265);
    EXPECT_EQ(inv->getEquipmentAmount(EQP_GRENADE), 9);
    EXPECT_EQ(idAt(*shop, 130, 265), MENU_FRAME_ID);
    EXPECT_TRUE(font->has(L"x 9"));
    // Sent straight to the menu with the cursor still on the refused button, to show that the
    // click itself is ignored and not only the highlight.
    shop->handle_event(EVT_MOUSE_CLICKED);
    EXPECT_EQ(inv->getEquipmentAmount(EQP_GRENADE), 9);
    EXPECT_EQ(pmgr->getScore(), 1000000 - 500);
}

TEST_F(EnPShopMenuTest, TheAnalyzerIsBoughtOnceAndThenShownAsOwned)
{
    // Exactly the price, so the purchase must end at 0.
    pmgr->setScore(15000);
    click(*shop, 574, 177); // the analyzer's button
    EXPECT_TRUE(font->has(L"Analyzer"));
    EXPECT_TRUE(font->has(L"Prix : 15000 Pts"));
    EXPECT_TRUE(showsText(L"Adds environmental information on the HUD."));
    // The buy button in the panel that the click on the analyzer opened. The panel stays open
    // after the sale and changes its text to the owned form.
    click(*shop, 869, 673);
    EXPECT_TRUE(pmgr->getEquipment(EQP_ANALYZER));
    EXPECT_EQ(pmgr->getScore(), 0);
    EXPECT_TRUE(font->has(L"You already have this."));
    EXPECT_FALSE(font->hasPart(L"Prix")) << "not sold again";
    EXPECT_EQ(idAt(*shop, 869, 673), MENU_FRAME_ID);

    click(*shop, 743, 673); // CLOSE, in the middle once owned
    EXPECT_FALSE(font->has(L"Analyzer"));
    EXPECT_TRUE(visibleTexts().empty());
}

TEST_F(EnPShopMenuTest, TheAnalyzerIsRefusedOnePointShort)
{
    pmgr->setScore(14999);
    click(*shop, 574, 177);
    EXPECT_EQ(idAt(*shop, 869, 673), MENU_FRAME_ID);
    // The cursor is still over the refused buy button from the check above.
    shop->handle_event(EVT_MOUSE_CLICKED);
    EXPECT_FALSE(pmgr->getEquipment(EQP_ANALYZER));
}

TEST_F(EnPShopMenuTest, SpeaksFrenchAndLeavesByItsCross)
{
    french(true);
    pmgr->setScore(20000);
    click(*shop, 574, 177);
    // The analyzer's panel is open here, so its own buy button adds one to the three of the
    // consumables.
    EXPECT_EQ(font->find(L"ACHETER").size(), 4u) << "three goods and the analyzer";
    for (const wchar_t* text : {L"EQUIPEMENTS", L"Analyseur", L"RETOUR", L"Prix : 15000 Pts"})
        EXPECT_TRUE(font->has(text)) << std::string(text, text + wcslen(text));
    EXPECT_TRUE(showsText(L"Interface augmentée donnant des informations sur l'environnement."));
    // Granted directly instead of bought, with the panel still open: the next frame must already
    // show it as owned, so the panel follows the progress manager and not its own sale.
    pmgr->addEquipment(EQP_ANALYZER);
    frame(*shop);
    EXPECT_TRUE(font->has(L"Vous possédez cet équipement."));
    EXPECT_FALSE(font->has(L"You already have this."));

    // Enters the menu through the game first, so that GS_PLAY after the click on the cross is a
    // real change of state.
    game->setMenu("enp_shop");
    click(*shop, 990, 30);
    EXPECT_EQ(game->getState(), GS_PLAY);
    EXPECT_TRUE(visibleTexts().empty());
}

class EnPSelectorMenuTest : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        selector = make<EnPSelectorMenu>();
        for (int s = 0; s < 3; ++s) {
            inv->setEquipment(s, EQP_NONE);
            inv->setPower(s, PWR_NONE);
        }
    }
    // Equipment slots 1 to 3, power slots 4 to 6.
    void editSlot(int slot)
    {
        const int x = 105 + 80 * ((slot - 1) % 3);
        click(*selector, x, slot <= 3 ? 329 : 439);
    }
    // The ids offered in the choice list.
    std::vector<int> offered()
    {
        const core::position2di places[] = {{577, 180}, {657, 180}, {737, 180},
                                            {807, 180}, {887, 180}, {577, 260}};
        std::vector<int> ids;
        for (const auto& p : places) {
            const int id = idAt(*selector, p.X, p.Y);
            if (id > 0)
                ids.push_back(id);
        }
        return ids;
    }

    std::unique_ptr<Recorded<EnPSelectorMenu>> selector;
};

TEST_F(EnPSelectorMenuTest, OffersTheConsumablesAlwaysAndTheDevicesAndPowersOnlyOwned)
{
    editSlot(1);
    EXPECT_EQ(offered(), (std::vector<int>{EEI_GRENADE_B, EEI_MEDPAK_B, EEI_EXPLOSIVE_B}));
    frame(*selector, 657, 180);
    EXPECT_TRUE(font->has(L"Medpak (x0)")) << "none held, still offered";

    for (int e : {EQP_ANALYZER, EQP_XRAY, EQP_RADAR})
        pmgr->addEquipment(e);
    EXPECT_EQ(offered(), (std::vector<int>{EEI_GRENADE_B, EEI_MEDPAK_B, EEI_EXPLOSIVE_B,
                                           EEI_ANALYZER_B, EEI_XRAY_B, EEI_RADAR_B}));

    // Slot 4 is the first power slot, so the list switches from goods to powers; the devices just
    // granted must not appear in it.
    editSlot(4);
    EXPECT_TRUE(offered().empty()) << "no power owned";
    pmgr->addPower(PWR_INVISIBLE);
    EXPECT_EQ(offered(), std::vector<int>{EEI_INVISIBLE_B});
}

TEST_F(EnPSelectorMenuTest, AGoodInASlotIsNotOfferedForAnotherUntilRemovedOrReplaced)
{
    editSlot(1);
    click(*selector, 577, 180); // grenade into slot 1
    EXPECT_EQ(inv->getEquipment(0), EQP_GRENADE);
    EXPECT_EQ(offered(), (std::vector<int>{EEI_MEDPAK_B, EEI_EXPLOSIVE_B})) << "the list stays";

    // The grenade sits in slot 1, so it is missing from slot 2's list too.
    editSlot(2);
    EXPECT_EQ(offered(), (std::vector<int>{EEI_MEDPAK_B, EEI_EXPLOSIVE_B}));
    editSlot(1);
    // The medpak is still at x 657 although the grenade before it is gone: entries keep their
    // places and don't close up.
    click(*selector, 657, 180); // medpak replaces the grenade
    EXPECT_EQ(inv->getEquipment(0), EQP_MEDPAK);
    EXPECT_EQ(offered(), (std::vector<int>{EEI_GRENADE_B, EEI_EXPLOSIVE_B}));

    click(*selector, 748, 688); // REMOVE
    EXPECT_EQ(inv->getEquipment(0), EQP_NONE);
    click(*selector, 748, 688);
    EXPECT_EQ(inv->getEquipment(0), EQP_NONE) << "removing from an empty slot";

    pmgr->addPower(PWR_TELEPORT);
    // Slot 6 is power index 2, as (6 - 1) % 3 = 2. The equipment at index 2 must stay empty, since
    // the two kinds of slot are stored apart.
    editSlot(6);
    click(*selector, 737, 180);
    EXPECT_EQ(inv->getPower(2), PWR_TELEPORT);
    EXPECT_EQ(inv->getEquipment(2), EQP_NONE);
}

TEST_F(EnPSelectorMenuTest, TheTooltipNamesTheHoveredGoodUnderTheCursor)
{
    pmgr->addEquipment(EQP_XRAY);
    inv->setEquipmentAmount(EQP_EXPLOSIVE, 3);
    editSlot(1);
    frame(*selector, 737, 180);
    const auto tip = font->find(L"Explosive (x3)");
    // Stops here if the text is missing, because tip[0] is read next.
    ASSERT_EQ(tip.size(), 1u);
    // The text has 14 characters at 8 pixels each, 112 in all. Half of that, 56, to the left of
    // the cursor's 737 gives 681, so the tooltip is centred on the cursor, 48 pixels below it.
    EXPECT_EQ(tip[0].at.UpperLeftCorner, core::position2di(737 - 8 * 14 / 2, 228));
    french(true);
    frame(*selector, 887, 180);
    EXPECT_TRUE(font->has(L"Lunettes X-RAY"));
    EXPECT_TRUE(font->has(L"SELECTION DES POUVOIRS ET EQUIPEMENTS"));
    EXPECT_TRUE(font->has(L"RETIRER"));
}

TEST_F(EnPSelectorMenuTest, LeavingClosesTheListAndEndsWhatWasSelected)
{
    inv->setEquipment(0, EQP_GRENADE);
    // Something must be active beforehand, or the zero expected after leaving would prove nothing.
    inv->setActiveEquipment(EQP_GRENADE);
    editSlot(1);
    game->setMenu("enp_selector");
    click(*selector, 990, 30);
    EXPECT_EQ(game->getState(), GS_PLAY);
    EXPECT_EQ(inv->getActiveEquipment(), 0);
    EXPECT_EQ(inv->getActivePower(), 0);
    EXPECT_FALSE(font->has(L"REMOVE")) << "the next visit starts with no slot edited";
}
