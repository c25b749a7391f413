// The weapon selector on the null driver: the slots, the lists of owned
// weapons in no slot, the choice applied at the next frame, the statistics
// of what lies under the cursor, and closing.
#include "menus/wselectormenu.h"

#include "menus/menu_fixture.h"
#include "player/weapon.h"

using namespace irr;
using testing_support::MenuTest;
using testing_support::Recorded;

// Follows a weapon from the list of owned ones into a slot and back. Choosing a slot opens the
// list of weapons that fit it and are in no slot; choosing a name fills the slot, and Remove
// empties it. The two-handed slot splits its list into four pages by kind. The menu numbers its
// slots from 1 to 3 while the inventory counts from 0, so slot 2 on screen is getWeapon(1).
class WSelectorMenuTest : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        // The hero's starting weapons are taken out of the slots, so each test decides alone what
        // is filled.
        for (int s = 0; s < 3; ++s)
            inv->getWeapon(s)->setWeapon(W_NULL);
        selector = make<WSelectorMenu>();
    }

    void chooseSlot(int slot)
    {
        const core::position2di centres[] = {{131, 224}, {381, 224}, {256, 404}};
        // The slot must be 1 to 3; anything else reads outside the array.
        click(*selector, centres[slot - 1].X, centres[slot - 1].Y);
    }
    // The list's n-th button (n from 1).
    void chooseListed(int n) { click(*selector, 768, 170 + 50 * n); }
    // The names on the list buttons with their top y, top to bottom.
    std::vector<std::pair<std::wstring, int>> listed()
    {
        // Draws its own frame first, so the names reflect a choice made just before.
        frame(*selector);
        std::vector<std::pair<std::wstring, int>> names;
        // Keeps the centred texts inside the list's column, between the heading and the Remove
        // button, in the order drawn. The text starts 3 below its button's top, so a name drawn at
        // 203 is reported at 200.
        for (const auto& d : font->drawn)
            if (d.hcentre && d.at.UpperLeftCorner.X > 668 && d.at.LowerRightCorner.X < 868 &&
                d.at.UpperLeftCorner.Y > 190 && d.at.UpperLeftCorner.Y < 660)
                names.emplace_back(d.text, d.at.UpperLeftCorner.Y - 3);
        return names;
    }

    std::unique_ptr<Recorded<WSelectorMenu>> selector;
};

TEST_F(WSelectorMenuTest, AChosenWeaponGoesIntoTheSlotWithAFullClipAndLeavesTheList)
{
    pmgr->addWeapon(W_LOCK91);
    pmgr->addWeapon(W_FALCON);
    // Owned and already in a slot, so it must be missing from the other slot's list.
    inv->getWeapon(0)->setWeapon(W_LOCK91);
    chooseSlot(2);
    const auto names = listed();
    ASSERT_EQ(names.size(), 1u) << "the Lock 91 is in slot 1";
    EXPECT_EQ(names[0].first, L"Falcon");

    chooseListed(1);
    Weapon* falcon = inv->getWeapon(1);
    EXPECT_EQ(falcon->getWeapon(), W_FALCON);
    EXPECT_EQ(falcon->getAttribute("clip"), falcon->getAttribute("capacity"));
    EXPECT_TRUE(listed().empty());
    bool fetched = false;
    video::IVideoDriver* driver = device->getVideoDriver();
    // The null driver draws no pictures to look at, so the icon is looked for among the loaded
    // textures instead. The find gives -1 when the name is not in the path.
    for (u32 i = 0; i < driver->getTextureCount(); ++i)
        fetched = fetched || core::stringc(driver->getTextureByIndex(i)->getName().getPath())
                                     .find("icnfalcon.png") >= 0;
    EXPECT_TRUE(fetched) << "the slot shows the Falcon's icon";
}

TEST_F(WSelectorMenuTest, ListedWeaponsTakeConsecutivePlacesAndKeepTheirOwnButton)
{
    pmgr->addWeapon(W_LOCK91);
    pmgr->addWeapon(W_MAMBA);
    chooseSlot(1);
    const auto names = listed();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], std::make_pair(std::wstring(L"Lock 91"), 200));
    EXPECT_EQ(names[1], std::make_pair(std::wstring(L"Mamba"), 250));
    // The place depends on what is listed, but the id on the weapon: Mamba stands second and still
    // has the id counted from the Lock 91.
    EXPECT_EQ(idAt(*selector, 768, 270), WEI_W1_B + W_MAMBA - W_LOCK91);
    chooseListed(2);
    EXPECT_EQ(inv->getWeapon(0)->getWeapon(), W_MAMBA);
}

TEST_F(WSelectorMenuTest, RemoveEmptiesTheSlotAndTheWeaponIsOfferedAgain)
{
    pmgr->addWeapon(W_LOCK91);
    inv->getWeapon(0)->setWeapon(W_LOCK91);
    chooseSlot(2);
    EXPECT_TRUE(listed().empty()) << "a weapon in slot 1 is not offered for slot 2";
    // Remove acts on the slot chosen last, so slot 1 has to be chosen again first.
    chooseSlot(1);
    click(*selector, 768, 698); // Remove
    EXPECT_EQ(inv->getWeapon(0)->getWeapon(), W_NULL);
    chooseSlot(2);
    ASSERT_EQ(listed().size(), 1u);

    chooseSlot(3);
    click(*selector, 768, 698);
    EXPECT_EQ(inv->getWeapon(2)->getWeapon(), W_NULL) << "removing from an empty slot";
}

TEST_F(WSelectorMenuTest, TheTwoHandedSlotPagesThroughItsKindsFromShotguns)
{
    // Each of the four kinds gets at least one weapon and the assault rifles two, so a weapon on
    // the wrong page shows up.
    for (int id : {W_SHOT21, W_CSG5, W_CSG16, W_HURLEUR, W_HLS0})
        pmgr->addWeapon(id);
    chooseSlot(3);
    EXPECT_TRUE(font->has(L"Shotguns"));
    EXPECT_TRUE(font->has(L"4"));
    EXPECT_FALSE(font->has(L"5")) << "no fifth tab";

    // Page 1 comes last to show that the menu can return to the page it opened on.
    const struct {
        int page;
        const wchar_t* label;
        std::vector<std::wstring> names;
    } pages[] = {
        {2, L"Submachine guns", {L"CSG-5"}},
        {3, L"Assault rifles", {L"CSG-16", L"Hurleur"}},
        {4, L"Sniper rifles", {L"HLS-0"}},
        {1, L"Shotguns", {L"Shot-21"}},
    };
    for (const auto& p : pages) {
        // Tabs are 60 apart: page 3 is clicked at x = 522 + 120 + 25 = 667.
        click(*selector, 522 + 60 * (p.page - 1) + 25, 110);
        std::vector<std::wstring> names;
        for (const auto& n : listed())
            names.push_back(n.first);
        EXPECT_EQ(names, p.names) << p.page;
        EXPECT_TRUE(font->has(p.label)) << p.page;
    }
    // On the third page the second name is the Hurleur, so the list's place must be matched with
    // the page shown.
    click(*selector, 522 + 60 * 2 + 25, 110);
    chooseListed(2);
    EXPECT_EQ(inv->getWeapon(2)->getWeapon(), W_HURLEUR);
}

TEST_F(WSelectorMenuTest, HoveringAFilledSlotShowsItsWeaponNextFrame)
{
    pmgr->addWeapon(W_LOCK91);
    inv->getWeapon(0)->setWeapon(W_LOCK91);
    inv->setClipCount(W_LOCK91, 3);
    frame(*selector, 131, 224);
    // Two frames: the first finds the slot under the cursor, the second draws its statistics.
    frame(*selector, 131, 224);
    EXPECT_TRUE(font->has(L"Power : 10"));
    EXPECT_TRUE(font->has(L"3 clip(s)"));
    frame(*selector, 381, 224);
    frame(*selector, 381, 224);
    EXPECT_FALSE(font->hasPart(L"Power")) << "an empty slot";
}

TEST_F(WSelectorMenuTest, ClosingForgetsTheSlotAndThePage)
{
    pmgr->addWeapon(W_HLS0);
    chooseSlot(3);
    // Leaves page 1 for the sniper rifles, so that a page kept after closing would be noticed.
    click(*selector, 522 + 60 * 3 + 25, 110);
    game->setMenu("weapon_selector");
    click(*selector, 990, 30);
    EXPECT_EQ(game->getState(), GS_PLAY);
    // Remove is drawn only with a slot chosen, so its absence shows that the slot was forgotten.
    EXPECT_FALSE(font->has(L"Remove"));
    chooseSlot(3);
    EXPECT_TRUE(font->has(L"Shotguns")) << "page 1 again";
}

TEST_F(WSelectorMenuTest, SpeaksFrench)
{
    french(true);
    pmgr->addWeapon(W_CSG5);
    chooseSlot(3);
    click(*selector, 522 + 60 + 25, 110);
    for (const wchar_t* text : {L"CHOIX DES ARMES", L"Arme 1", L"Arme 2", L"Arme à deux mains",
                                L"Pistolets Mitrailleurs", L"Retirer"})
        EXPECT_TRUE(font->has(text)) << std::string(text, text + wcslen(text));
    // A one-handed slot has its own heading, which must replace the page's label.
    chooseSlot(1);
    EXPECT_TRUE(font->has(L"Armes de poing"));
}
