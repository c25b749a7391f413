/*
 * Checks the inventory as a store: weapon slots, spare clips, accessories, equipment, powers,
 * outfit and named items, with the limits each of them keeps. Most tests work on an inventory
 * built directly on a started application, apart from the one the game creates for itself. Where a
 * weapon's reload or the hero's active slot matters, the game is loaded first and its own
 * inventory is used instead. No frames are run, so what is seen here is the immediate effect of
 * each call.
 */
#include "player/inventory.h"

#include "core/game.h"
#include "core/zarvel.h"
#include "player/player.h"
#include "player/weapon.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>

using namespace irr;
using testing_support::logLines;
using testing_support::TempDirTest;
using testing_support::TestApp;

// Builds a fresh inventory for each test on an application started from a temporary directory. The
// game itself is not loaded, so there is no hero until a test asks for one.
class InventoryTest : public TempDirTest {
protected:
    void SetUp() override
    {
        // The order matters: the directory must exist before the data is installed in it, and the
        // data before the application starts.
        TempDirTest::SetUp();
        installGameData();
        // Here -1 is the result that lets the test go on; any other value ends it before an
        // inventory is built.
        ASSERT_EQ(app.startUp(), -1);
        inv = std::make_unique<Inventory>(&app.zarvel());
    }

    void TearDown() override
    {
        // The inventory goes while the application it was built on is still alive and the
        // directory is still there.
        inv.reset();
        TempDirTest::TearDown();
    }

    // Writes straight into the configuration. Item names are looked up when an item is named, so a
    // change affects later lookups and not names already stored.
    void setLanguage(int language) { app->getConfig()->language = language; }

    // Declared before the inventory, so that it is destroyed after it even if TearDown() did not
    // get to the reset.
    TestApp app;
    std::unique_ptr<Inventory> inv;
};

TEST_F(InventoryTest, ANewInventoryHoldsThreeEmptyWeaponsAndNothingElse)
{
    for (int n = 0; n < 3; ++n) {
        Weapon* w = inv->getWeapon(n);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->getWeapon(), W_NULL);
        EXPECT_EQ(w->getTag(), "NULL");
        // Comparing each slot with the next, 0 with 1, 1 with 2 and 2 with 0, covers all three
        // pairs, so no two slots share a weapon.
        EXPECT_NE(w, inv->getWeapon((n + 1) % 3));
        EXPECT_EQ(inv->getEquipment(n), EQP_NONE);
        EXPECT_EQ(inv->getPower(n), PWR_NONE);
    }
    for (int w = 0; w < W_COUNT; ++w) {
        EXPECT_EQ(inv->getClipCount(w), 0);
        for (const char* a : {"suppressor", "laser", "scope"})
            EXPECT_FALSE(inv->getAccessory(w, a));
    }
    EXPECT_EQ(inv->getOutfit(), OF_SURAJAGUY);
    EXPECT_TRUE(inv->getItemVector().empty());
    EXPECT_EQ(inv->getActiveEquipment(), EQP_NONE);
    EXPECT_EQ(inv->getActivePower(), PWR_NONE);
    EXPECT_EQ(inv->getUsedEquipment(), EQP_NONE);
    EXPECT_EQ(inv->getUsedPower(), PWR_NONE);
    EXPECT_EQ(inv->getLastUsedEquipment(), 0);
    EXPECT_EQ(inv->getLastUsedPower(), 0);
    // Indexed by equipment kind. Counted kinds start at 0, while -1 marks those that carry no
    // count.
    const int amounts[EQP_COUNT] = {-1, 0, 0, -1, -1, -1, 0, -1, -1};
    for (int e = 0; e < EQP_COUNT; ++e)
        EXPECT_EQ(inv->getEquipmentAmount(e), amounts[e]) << "kind " << e;
}

TEST_F(InventoryTest, ConstructionLogsAmmoBeforeWeapons)
{
    const std::vector<std::string> lines = logLines();
    // The second search begins at the ammo line, so the weapons line is found only if it comes
    // after it; the two lines merely being present would not do.
    auto ammo = std::find(lines.begin(), lines.end(), "Creating ammo");
    ASSERT_NE(ammo, lines.end());
    EXPECT_NE(std::find(ammo, lines.end(), "Creating weapons"), lines.end());
}

// Every setter is called with values outside its range, and the state set up beforehand must come
// through unchanged.
TEST_F(InventoryTest, OutOfRangeIndicesAreRefusedEverywhere)
{
    // Values other than the defaults, so that a refused call which cleared or overwrote something
    // would be noticed at the end.
    inv->setClipCount(W_LOCK91, 4);
    inv->setEquipment(1, EQP_MEDPAK);
    inv->setPower(1, PWR_TELEPORT);
    inv->setActiveEquipment(EQP_RADAR);
    inv->setActivePower(PWR_STOPTIME);
    inv->setOutfit(OF_WARM);

    // Covers both sides of the valid range 0 to 2, with 3 as the first index past it. The extremes
    // would catch a check that does arithmetic on the index before comparing it.
    for (int slot : {-1, 3, 5, 1000, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(inv->getWeapon(slot), nullptr);
        EXPECT_EQ(inv->getEquipment(slot), -1);
        EXPECT_EQ(inv->getPower(slot), -1);
        inv->setEquipment(slot, EQP_GRENADE);
        inv->setPower(slot, PWR_INVISIBLE);
    }
    for (int w : {-1, int(W_COUNT), 1000, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(w);
        // A bad weapon kind reads as 0 clips, whereas a bad slot or equipment kind reads as -1.
        // Callers cannot tell an unknown weapon from one without clips.
        EXPECT_EQ(inv->getClipCount(w), 0);
        inv->addClip(w, 3);
        inv->remClip(w, 3);
        inv->setClipCount(w, 9);
        EXPECT_EQ(inv->getClipCount(w), 0);
        inv->setAccessory(w, "laser", true);
        EXPECT_FALSE(inv->getAccessory(w, "laser"));
    }
    for (int kind : {-1, int(EQP_COUNT), 100, INT_MIN}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(inv->getEquipmentAmount(kind), -1);
        inv->setEquipmentAmount(kind, 5);
        // The slot is valid and the kind is not, so the stored value must be checked as well as
        // the index.
        inv->setEquipment(0, kind);
        inv->setActiveEquipment(kind);
    }
    for (int power : {-1, int(PWR_COUNT), 100, INT_MIN}) {
        SCOPED_TRACE(power);
        inv->setPower(0, power);
        inv->setActivePower(power);
    }
    for (int outfit : {-1, int(OF_COUNT), 100})
        inv->setOutfit(outfit);

    // Nothing that was valid moved.
    for (int w = 0; w < W_COUNT; ++w)
        EXPECT_EQ(inv->getClipCount(w), w == W_LOCK91 ? 4 : 0) << w;
    for (int w = 0; w < W_COUNT; ++w)
        EXPECT_FALSE(inv->getAccessory(w, "laser")) << w;
    const int amounts[EQP_COUNT] = {-1, 0, 0, -1, -1, -1, 0, -1, -1};
    for (int e = 0; e < EQP_COUNT; ++e)
        EXPECT_EQ(inv->getEquipmentAmount(e), amounts[e]) << e;
    // Slot 0 was offered nothing but invalid kinds and must still be empty; slot 1 must hold what
    // was put there before the bad calls.
    EXPECT_EQ(inv->getEquipment(0), EQP_NONE);
    EXPECT_EQ(inv->getEquipment(1), EQP_MEDPAK);
    EXPECT_EQ(inv->getPower(0), PWR_NONE);
    EXPECT_EQ(inv->getPower(1), PWR_TELEPORT);
    EXPECT_EQ(inv->getActiveEquipment(), EQP_RADAR);
    EXPECT_EQ(inv->getActivePower(), PWR_STOPTIME);
    EXPECT_EQ(inv->getOutfit(), OF_WARM);
}

TEST_F(InventoryTest, SpareClipsBelongToTheWeaponKind)
{
    // The count is plain addition and subtraction: 3 + 20 gives 23, and 23 - 25 gives -2. Code
    // that takes clips has to check the count first.
    inv->addClip(W_FALCON, 3);
    inv->addClip(W_FALCON, 20);
    EXPECT_EQ(inv->getClipCount(W_FALCON), 23) << "no upper limit";
    inv->remClip(W_FALCON, 25);
    EXPECT_EQ(inv->getClipCount(W_FALCON), -2) << "no lower bound";
    inv->setClipCount(W_FALCON, 1);
    EXPECT_EQ(inv->getClipCount(W_FALCON), 1);
    EXPECT_EQ(inv->getClipCount(W_MAMBA), 0);

    // Two slots of one kind draw on the same spare clips.
    app->getGame()->load();
    // The fixture's inventory will not do here: the weapons and the clips they reload from must
    // belong to the same loaded game.
    Inventory* game = app->getGame()->getInventory();
    ASSERT_NE(game, nullptr);
    game->setClipCount(W_FALCON, 1);
    Weapon* a = game->getWeapon(0);
    Weapon* b = game->getWeapon(1);
    a->setWeapon(W_FALCON);
    b->setWeapon(W_FALCON);
    // Both magazines are emptied so that each reload has something to do. The single spare goes to
    // the first, which leaves none for the second.
    a->setAttribute("clip", 0);
    b->setAttribute("clip", 0);
    EXPECT_TRUE(a->reload());
    EXPECT_FALSE(b->reload()) << "the other slot's reload used the shared clip";
}

// Names are compared with their case, and an unknown or null name is ignored on writing and reads
// as false. Each flag belongs to one weapon kind, so the scope of one does not appear on another.
TEST_F(InventoryTest, AccessoriesAreNamedExactly)
{
    inv->setAccessory(W_CSG16, "scope", true);
    inv->setAccessory(W_CSG16, "Laser", true);
    inv->setAccessory(W_CSG16, nullptr, true);
    EXPECT_TRUE(inv->getAccessory(W_CSG16, "scope"));
    EXPECT_FALSE(inv->getAccessory(W_CSG16, "Scope"));
    EXPECT_FALSE(inv->getAccessory(W_CSG16, "laser"));
    EXPECT_FALSE(inv->getAccessory(W_CSG16, "suppressor"));
    EXPECT_FALSE(inv->getAccessory(W_CSG16, nullptr));
    EXPECT_FALSE(inv->getAccessory(W_CSG5, "scope"));
    inv->setAccessory(W_CSG16, "scope", false);
    EXPECT_FALSE(inv->getAccessory(W_CSG16, "scope"));
}

// The night vision, x-ray and radar entries ignore a new amount and stay at -1. The others store
// what they are given, even -1 or 12; the cap at nine is not applied here.
TEST_F(InventoryTest, UncountedEquipmentKeepsMinusOne)
{
    const struct {
        int kind;
        int given;
        int stored;
    } cases[] = {
        {EQP_NVG, 3, -1},      {EQP_XRAY, 3, -1},      {EQP_RADAR, 0, -1},
        {EQP_FLASH, 3, 3},     {EQP_ANALYZER, 3, 3},   {EQP_GRENADE, 12, 12},
        {EQP_EXPLOSIVE, 2, 2}, {EQP_MEDPAK, -1, -1},   {EQP_NONE, 4, 4},
    };
    for (const auto& c : cases) {
        inv->setEquipmentAmount(c.kind, c.given);
        EXPECT_EQ(inv->getEquipmentAmount(c.kind), c.stored) << "kind " << c.kind;
    }
    inv->setEquipment(2, EQP_ANALYZER);
    EXPECT_EQ(inv->getEquipment(2), EQP_ANALYZER);
}

// Selected and in use are separate states. Choosing either an equipment or a power ends the use of
// both, but leaves the selection of the other kind in place.
TEST_F(InventoryTest, SelectingEquipmentOrAPowerEndsWhateverWasInUse)
{
    // With nothing selected there is nothing to switch on, so the request leaves both uses at
    // none.
    inv->setUsePower(true);
    EXPECT_EQ(inv->getUsedPower(), PWR_NONE) << "no power selected";
    inv->setUseEquipment(true);
    EXPECT_EQ(inv->getUsedEquipment(), EQP_NONE) << "no equipment selected";

    inv->setActivePower(PWR_STOPTIME);
    EXPECT_EQ(inv->getUsedPower(), PWR_NONE);
    inv->setUsePower(true);
    EXPECT_EQ(inv->getUsedPower(), PWR_STOPTIME);
    EXPECT_EQ(inv->getActivePower(), PWR_STOPTIME);

    inv->setActiveEquipment(EQP_XRAY);
    // The power stops because an equipment was chosen, yet it stays selected and could be used
    // again without a new choice.
    EXPECT_EQ(inv->getUsedPower(), PWR_NONE);
    EXPECT_EQ(inv->getActivePower(), PWR_STOPTIME) << "still selected";
    inv->setUseEquipment(true);
    EXPECT_EQ(inv->getUsedEquipment(), EQP_XRAY);

    inv->setActivePower(PWR_INVISIBLE);
    EXPECT_EQ(inv->getUsedEquipment(), EQP_NONE);
    EXPECT_EQ(inv->getActiveEquipment(), EQP_XRAY);
    inv->setUseEquipment(true);
    // The same kind is chosen again, so the use ends by the call itself and not by a change of
    // value.
    inv->setActiveEquipment(EQP_XRAY);
    EXPECT_EQ(inv->getUsedEquipment(), EQP_NONE) << "selecting again ends the use too";

    // The power chosen earlier is still selected, so it can be switched on, and passing false then
    // ends it without selecting anything.
    inv->setUsePower(true);
    inv->setUsePower(false);
    EXPECT_EQ(inv->getUsedPower(), PWR_NONE);
}

// Some rows of the name table must equal the whole id, others need only occur in it: iargegg is
// found inside les_iargegg_12, but orderpass is not found inside xorderpass. An id without a row
// gets a fixed text, and a missing language falls back to English.
TEST_F(InventoryTest, ItemNamesComeFromTheTableByLanguage)
{
    const struct {
        const char* id;
        int language;
        const wchar_t* name;
    } cases[] = {
        {"orderpass", LN_ENGLISH, L"Order pass"},
        {"orderpass", LN_FRENCH, L"Pass de l'Ordre"},
        {"orderpass", LN_NONE, L"Order pass"},
        {"lootercamp_cellkey_e", LN_FRENCH, L"Clé de la cellule E"},
        {"tra_test_stockkey", LN_ENGLISH, L"Storage room key"},
        {"les_ugkey", LN_FRENCH, L"Clé du souterrain"},
        {"xe8_pass_lv1", LN_FRENCH, L"Carte d'accès Nv.1"},
        {"xe8_pass_lv4", LN_ENGLISH, L"Keycard Lvl 4"},
        {"les_bottle_liquid", LN_FRENCH, L"Flacon (échantillon)"},
        // Exact rows do not match inside a longer id.
        {"inn_roomkey_2x", LN_ENGLISH, L"Missing string"},
        {"xorderpass", LN_FRENCH, L"Missing string"},
        {"", LN_ENGLISH, L"Missing string"},
        // Contained rows serve numbered copies.
        {"iargegg7", LN_ENGLISH, L"Iarg'n egg"},
        {"les_iargegg_12", LN_FRENCH, L"Oeuf de iarg'n"},
        {"les_buildingkey_2", LN_ENGLISH, L"Building key"},
        // The first matching row wins.
        {"les_buildingkey_a", LN_ENGLISH, L"Building key"},
        {"room_key_a", LN_FRENCH, L"Clé A"},
        {"sur_a_keycard_b_1", LN_ENGLISH, L"Keycard B"},
    };
    for (const auto& c : cases) {
        setLanguage(c.language);
        // The item starts with a name of its own, so a table name or the missing text in its place
        // shows that the lookup replaced it.
        Item item(c.id, L"given", "icon.png");
        inv->setItemName(&item);
        EXPECT_EQ(item.name, c.name) << c.id << " in language " << c.language;
    }
    // A null item is accepted and ignored; the test passes by getting past this call.
    inv->setItemName(nullptr);
}

TEST_F(InventoryTest, AddedItemsAlwaysTakeTheTableName)
{
    // Items come in by two routes, as separate texts and as a finished record, and the name given
    // is replaced by the table's in both.
    inv->addItem("orderpass", L"Whatever", "textures/orderpass.png");
    Item carried("magikcarrot", L"Old name", "carrot.png");
    inv->addItem(carried);
    // Null texts are allowed: the name comes from the lookup anyway, and the icon becomes empty.
    inv->addItem("unknown_thing", nullptr, nullptr);

    const std::vector<Item> items = inv->getItemVector();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].id, "orderpass");
    EXPECT_EQ(items[0].name, L"Order pass");
    EXPECT_EQ(items[0].icon, "textures/orderpass.png");
    EXPECT_EQ(items[1].name, L"Magik carrot");
    EXPECT_EQ(items[1].icon, "carrot.png");
    EXPECT_EQ(items[2].name, L"Missing string");
    EXPECT_EQ(items[2].icon, "");
}

// There is no check for duplicates, so two equal keys are two entries. Lookup needs the full id in
// the same case and gives false for null.
TEST_F(InventoryTest, TheSameItemMayBeHeldTwiceAndIsRemovedOneAtATime)
{
    EXPECT_FALSE(inv->getItem("les_ugkey"));
    inv->addItem("les_ugkey", L"", "key.png");
    inv->addItem("les_ugkey", L"", "key.png");
    inv->addItem("orderpass", L"", "pass.png");
    EXPECT_EQ(inv->getItemVector().size(), 3u);
    EXPECT_FALSE(inv->getItem("les_ugke"));
    EXPECT_FALSE(inv->getItem("LES_UGKEY"));
    EXPECT_FALSE(inv->getItem(nullptr));

    // Takes away one of the two entries, so the id is still found and the list shrinks from 3 to
    // 2.
    inv->remItem("les_ugkey");
    EXPECT_TRUE(inv->getItem("les_ugkey"));
    EXPECT_EQ(inv->getItemVector().size(), 2u);
    inv->remItem("les_ugkey");
    EXPECT_FALSE(inv->getItem("les_ugkey"));
    // Removing an id that is no longer held, or null, must leave the remaining item alone.
    inv->remItem("les_ugkey");
    inv->remItem(nullptr);
    ASSERT_EQ(inv->getItemVector().size(), 1u);
    EXPECT_EQ(inv->getItemVector()[0].id, "orderpass");
}

TEST_F(InventoryTest, TheItemListIsCopiedOrSharedOnRequest)
{
    inv->addItem("orderpass", L"", "pass.png");
    // Returned by value, so clearing it leaves the inventory full, while clearing through the
    // pointer below empties the inventory itself.
    std::vector<Item> copy = inv->getItemVector();
    copy.clear();
    EXPECT_TRUE(inv->getItem("orderpass"));
    inv->getPointerToItemVector()->clear();
    EXPECT_FALSE(inv->getItem("orderpass"));
}

TEST_F(InventoryTest, OverLongItemTextsAreCutAt49Characters)
{
    // 13 + 60 characters make 73, of which 49 are kept. The part that decides the name stands at
    // the front and survives the cut.
    const std::string longId = "xe8_pass_lv2_" + std::string(60, 'a');
    // 70 + 4 characters, so the cut at 49 falls before the extension and leaves nothing but the
    // repeated letter.
    const std::string longIcon = std::string(70, 'i') + ".png";
    inv->addItem(longId.c_str(), L"", longIcon.c_str());

    // Filling the fields directly bypasses the cutting done by the constructor, so addItem() has
    // to shorten the record itself.
    Item record;
    record.id = std::string(55, 'b');
    record.icon = std::string(55, 'c');
    inv->addItem(record);

    const std::vector<Item> items = inv->getItemVector();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].id, longId.substr(0, 49));
    EXPECT_EQ(items[0].icon, longIcon.substr(0, 49));
    EXPECT_EQ(items[0].name, L"Keycard Lvl 2");
    EXPECT_EQ(items[1].id, std::string(49, 'b'));
    EXPECT_EQ(items[1].icon, std::string(49, 'c'));
    // The caller's own long id still finds and removes what it stored.
    EXPECT_TRUE(inv->getItem(longId.c_str()));
    // Lookup and removal shorten the id they are given in the same way. Without that, the 73
    // characters would never equal the 49 stored.
    inv->remItem(longId.c_str());
    EXPECT_FALSE(inv->getItem(longId.substr(0, 49).c_str()));

    // The constructor cuts too, before any inventory is involved, and it treats the wide name like
    // the id.
    const Item cut(std::string(80, 'd').c_str(), std::wstring(80, L'n').c_str(), "");
    EXPECT_EQ(cut.id.size(), 49u);
    EXPECT_EQ(cut.name.size(), 49u);
}

TEST_F(InventoryTest, LoadPlantsAHiddenExplosiveChargeInTheScene)
{
    scene::ISceneManager* smgr = app->getDevice()->getSceneManager();
    // Fetched before the load, so the mesh is already cached under this name and the inventory's
    // node will hold this very pointer.
    scene::IAnimatedMesh* mesh = smgr->getMesh("explosive.b3d");
    ASSERT_NE(mesh, nullptr);
    inv->load();

    scene::IMeshSceneNode* charge = nullptr;
    for (scene::ISceneNode* node : smgr->getRootSceneNode()->getChildren()) {
        // The type is tested first because the cast is unchecked and getMesh() exists only on mesh
        // nodes.
        if (node->getType() == scene::ESNT_MESH &&
            static_cast<scene::IMeshSceneNode*>(node)->getMesh() == mesh)
            charge = static_cast<scene::IMeshSceneNode*>(node);
    }
    ASSERT_NE(charge, nullptr);
    // The charge waits unseen at the origin until it is planted, so loading must not make it
    // appear.
    EXPECT_FALSE(charge->isVisible());
    EXPECT_TRUE(charge->getScale().equals(core::vector3df(2, 2, 2)));
    EXPECT_TRUE(charge->getPosition().equals(core::vector3df(0, 0, 0)));
    video::ITexture* rifle = app->getDevice()->getVideoDriver()->getTexture("rifle.png");
    ASSERT_NE(rifle, nullptr);
    // Without this the loop below could pass over an empty list of materials and check nothing.
    ASSERT_GT(charge->getMaterialCount(), 0u);
    for (u32 i = 0; i < charge->getMaterialCount(); ++i) {
        const video::SMaterial& m = charge->getMaterial(i);
        EXPECT_EQ(m.getTexture(0), rifle);
        EXPECT_EQ(m.MaterialType, video::EMT_SOLID);
        EXPECT_TRUE(m.FogEnable);
        EXPECT_TRUE(m.NormalizeNormals);
    }
}

TEST_F(InventoryTest, TheActiveWeaponIsTheOneOfTheHerosActiveSlot)
{
    // The active slot belongs to the hero, so with no hero there is no active weapon, and the
    // answer is null instead of slot 0's weapon.
    EXPECT_EQ(inv->getActiveWeapon(), nullptr) << "no hero before the game loads";

    app->getGame()->load();
    Inventory* game = app->getGame()->getInventory();
    Player* hero = app->getGame()->getPlayer();
    ASSERT_NE(game, nullptr);
    ASSERT_NE(hero, nullptr);
    // The slot is changed on the hero and read through the inventory, so the active weapon is
    // looked up on each call and not remembered.
    for (int slot = 0; slot < 3; ++slot) {
        hero->setSlot(slot);
        EXPECT_EQ(game->getActiveWeapon(), game->getWeapon(slot)) << "slot " << slot;
    }
}
