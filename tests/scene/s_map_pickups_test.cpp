// The pickup entity readers: the keys of each of the nine classes, the calls
// they make on what they build, the registry that keeps a taken pickup
// taken, and the dialog file naming an item.
#include "objects/object_pickup_1up.h"
#include "objects/object_pickup_accessory.h"
#include "objects/object_pickup_ammo.h"
#include "objects/object_pickup_equipment.h"
#include "objects/object_pickup_health.h"
#include "objects/object_pickup_item.h"
#include "objects/object_pickup_points.h"
#include "objects/object_pickup_power.h"
#include "objects/object_pickup_weapon.h"

#include "core/game.h"
#include "core/item.h"
#include "core/progressmanager.h"
#include "core/zarvel.h"
#include "objects/object_trigger.h"
#include "objects/pickup_fixture.h"
#include "player/inventory.h"
#include "player/weapon.h"
#include "scene/scene.h"
#include "scene/scenehandler.h"
#include "support/entity_reader.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

using namespace irr;
using testing_support::TempDirTest;
using testing_support::TestApp;
using testing_support::WORLDSPAWN_ENTITY;
using testing_support::writeFile;

namespace {

// Builds one complete entity block with the class word as its first key. `keys` is pasted in as it
// stands, so each key line must bring its own quotes and final newline; without that newline the
// closing brace would end up on the key's line. An empty `keys` gives an entity with nothing but
// its class.
std::string entity(const char* classname, const std::string& keys)
{
    return std::string("{\n\"classname\" \"") + classname + "\"\n" + keys + "}\n";
}

} // namespace

// Runs entity text through the map reader and looks at the pickups that come out. `load` filters
// the object list, `loadOne` narrows that to a single pickup of a known class, and `messageAt`
// reads floating text back through a recording font that the test must install first.
class PickUpReaderTest : public testing_support::EntityReaderTest {
protected:
    // The pickups that `entities` built, in list order.
    std::vector<object::PickUp*> load(const std::string& entities)
    {
        std::vector<object::PickUp*> found;
        const std::vector<Object*>& list = loadList(entities);
        for (std::size_t i = 0; i < list.size(); ++i) {
            // Objects of other kinds fail the cast and are skipped. The sensor box sits directly
            // before its pickup in the same list, so the check needs `i > 0` before it may look at
            // `i - 1`.
            if (auto* p = dynamic_cast<object::PickUp*>(list[i])) {
                EXPECT_TRUE(i > 0 && list[i - 1] == p->getSensor()) << "its box stands before it";
                found.push_back(p);
            }
        }
        return found;
    }
    // Returns null both when the count is not one and when the single pickup is of another class.
    // The count is a soft check because the fatal ASSERT macros can't be used in a function that
    // returns a value; the test carries on with the null, so a caller that needs a clear stop
    // asserts on the result.
    template <class P>
    P* loadOne(const char* classname, const std::string& keys)
    {
        const auto found = load(entity(classname, keys));
        EXPECT_EQ(found.size(), 1u) << classname << "\n" << keys;
        return found.size() == 1 ? dynamic_cast<P*>(found[0]) : nullptr;
    }

    // What the message node at `position` would draw.
    std::wstring messageAt(core::vector3df position)
    {
        font->last = L"<none>";
        // Direct children of the root are searched, not deeper nodes. If two text nodes share the
        // position, the one rendered later decides the result.
        for (scene::ISceneNode* n : app->getDevice()->getSceneManager()->getRootSceneNode()->getChildren())
            if (n->getType() == scene::ESNT_TEXT && n->getPosition() == position)
                n->render();
        return font->last;
    }

    // The app goes down while the test still holds its own reference to the font, so the font
    // outlives whatever the skin does with it. After that the test's reference is dropped, and the
    // base teardown comes last.
    void TearDown() override
    {
        app.shutDown();
        if (font)
            font->drop();
        TempDirTest::TearDown();
    }

    // Stays null unless a test creates one. The `new` in the test gives the fixture one reference,
    // which TearDown gives back with `drop()`.
    pickup_testing::RecordingFont* font = nullptr;
};

TEST_F(PickUpReaderTest, EachClassWordBuildsItsPickupAtItsOriginWithItsName)
{
    // The order of this table matters: entities are written in this order, and the checks match
    // the i-th pickup with the i-th row. The `type_info` references stay valid because such
    // objects live as long as the program.
    const struct {
        const char* classname;
        const std::type_info& type;
    } cases[] = {
        {"pickup_1up", typeid(object::PickUp_1Up)},
        {"pickup_accessory", typeid(object::PickUp_Accessory)},
        {"pickup_ammo", typeid(object::PickUp_Ammo)},
        {"pickup_equipment", typeid(object::PickUp_Equipment)},
        {"pickup_health", typeid(object::PickUp_Health)},
        {"pickup_item", typeid(object::PickUp_Item)},
        {"pickup_power", typeid(object::PickUp_Power)},
        {"pickup_weapon", typeid(object::PickUp_Weapon)},
        {"pickup_points", typeid(object::PickUp_Points)},
    };
    std::string all;
    // Every class gets the same keys, whether it reads them or not. The weapon line can't be left
    // out, because `pickup_ammo` builds nothing without one and the later rows would then shift by
    // one place.
    for (const auto& c : cases)
        all += entity(c.classname, "\"origin\" \"10 20 30\"\n\"weapon\" \"falcon\"\n\"model\" \"models/health\"\n");
    all += entity("pickup_health", "\"name\" \"medkit\"\n");
    const auto found = load(all);
    // Fatal, because the loop below indexes `found` by the table's size. The extra one is the
    // named medkit added last.
    ASSERT_EQ(found.size(), std::size(cases) + 1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // `typeid` on the dereferenced pointer gives the exact dynamic class, so a pickup of a
        // derived class would fail here where a cast would let it pass.
        EXPECT_EQ(typeid(*found[i]), cases[i].type) << cases[i].classname;
        // Unnamed entities are called "base" plus a running number from 0, so the nine rows give
        // base0 to base8. The medkit's own name key takes the place of that default.
        EXPECT_EQ(found[i]->getName(), "base" + std::to_string(i)) << cases[i].classname;
        EXPECT_EQ(found[i]->getSensor()->getBox().getCenter(), core::vector3df(10, 30, 20))
            << cases[i].classname << ": the file's z is the engine's y";
    }
    EXPECT_STREQ(found.back()->getName(), "medkit");
}

TEST_F(PickUpReaderTest, TheFlagKeysReachTheSettersOfTheClassesThatReadThem)
{
    const std::string flags = "\"inactive\" \"1\"\n\"noarrow\" \"1\"\n\"notauto\" \"1\"\n";
    // The expected state with all three flags set in the file. A true under `drawArrow` or
    // `autoTake` therefore means that the class ignored the flag, not that the flag was missing.
    const struct {
        const char* classname;
        bool active;
        bool drawArrow;
        bool autoTake;
    } cases[] = {
        // Weapons and accessories always need the action input.
        {"pickup_weapon", false, false, false},
        {"pickup_accessory", false, false, false},
        {"pickup_ammo", false, false, false},
        {"pickup_item", false, false, false},
        // These have no "noarrow": the kind's own arrow stays (health and
        // points hide theirs, a grenade and a capsule keep the flag).
        {"pickup_health", false, false, false},
        {"pickup_points", false, false, false},
        {"pickup_power", false, true, false},
        {"pickup_equipment", false, true, false},
        // An extra life reads none of the three.
        {"pickup_1up", true, true, true},
    };
    for (const auto& c : cases) {
        // The weapon and equipment words are given to every class so that ammunition gets built at
        // all and the equipment is a grenade, whose arrow is the one the table expects. Each row
        // is a load of its own.
        auto* p = loadOne<object::PickUp>(c.classname, flags + "\"weapon\" \"falcon\"\n\"equipment\" \"grenade\"\n");
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->getActive(), c.active) << c.classname;
        EXPECT_EQ(p->getDrawArrow(), c.drawArrow) << c.classname;
        EXPECT_EQ(p->getAuto(), c.autoTake) << c.classname;
    }
    // Here "noarrow" is absent, so the arrow stays on while automatic taking is still off. The two
    // settings don't depend on each other.
    auto* weapon = loadOne<object::PickUp>("pickup_weapon", "\"notauto\" \"0\"\n");
    EXPECT_FALSE(weapon->getAuto()) << "notauto 0 still needs the action input";
    EXPECT_TRUE(weapon->getDrawArrow());
}

TEST_F(PickUpReaderTest, WeaponAndItemAnglesTurnTheirMeshes)
{
    // Both headings fit X = 90 - angle: 0 gives 90, and 90 gives 0. A missing key must act like
    // angle 0, while Y and Z stay the same in each row.
    const struct {
        const char* keys;
        core::vector3df weapon;
    } cases[] = {
        {"", core::vector3df(90, 0, 90)},
        {"\"angle\" \"0\"\n", core::vector3df(90, 0, 90)},
        {"\"angle\" \"90\"\n", core::vector3df(0, 0, 90)},
    };
    for (const auto& c : cases) {
        auto* p = loadOne<object::PickUp_Weapon>("pickup_weapon", c.keys);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->getNode()->getRotation(), c.weapon) << c.keys;
        EXPECT_EQ(p->getWeapon()->getWeapon(), W_LOCK91) << "the default weapon";
    }
    auto* item = loadOne<object::PickUp_Item>("pickup_item", "\"model\" \"models/health\"\n\"angle\" \"0\"\n");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getNode()->getRotation(), core::vector3df(0, 90, 0));
    auto* turned = loadOne<object::PickUp_Weapon>("pickup_weapon", "\"angle\" \"123\"\n");
    // The heading can't be predicted, so the test checks its form: between 0 and 359 and without a
    // fraction. The cast drops any fraction, so a value such as 12.5 would fail the comparison
    // with 12.
    const float x = turned->getNode()->getRotation().X;
    EXPECT_TRUE(x >= 0 && x <= 359 && x == static_cast<int>(x)) << "a random heading: " << x;
}

TEST_F(PickUpReaderTest, WordsBecomeIdsWithTheirFallbacks)
{
    // A missing key and an unknown word end differently. Without the key the value stays PWR_NONE,
    // but "Teleport" with a capital matches no word and falls back to PWR_STOPTIME.
    const struct {
        const char* keys;
        int power;
    } powers[] = {{"\"power\" \"teleport\"\n", PWR_TELEPORT},
                  {"\"power\" \"Teleport\"\n", PWR_STOPTIME},
                  {"", PWR_NONE}};
    for (const auto& c : powers)
        EXPECT_EQ(loadOne<object::PickUp_Power>("pickup_power", c.keys)->getPower(), c.power) << c.keys;

    // The same rule holds for equipment: "binoculars" is not in the table and gives EQP_GRENADE,
    // while leaving the line out gives EQP_NONE.
    const struct {
        const char* keys;
        int eqp;
    } equipment[] = {{"\"equipment\" \"xray\"\n", EQP_XRAY},
                     {"\"equipment\" \"binoculars\"\n", EQP_GRENADE},
                     {"", EQP_NONE}};
    for (const auto& c : equipment)
        EXPECT_EQ(loadOne<object::PickUp_Equipment>("pickup_equipment", c.keys)->getEquipment(), c.eqp)
            << c.keys;

    // Without an amount, health gives 5 and points give 500; an amount in the file replaces the
    // default as written.
    EXPECT_EQ(loadOne<object::PickUp_Health>("pickup_health", "")->getHealth(), 5);
    EXPECT_EQ(loadOne<object::PickUp_Health>("pickup_health", "\"amount\" \"50\"\n")->getHealth(), 50);
    EXPECT_EQ(loadOne<object::PickUp_Points>("pickup_points", "")->getPoints(), 500);
    EXPECT_EQ(loadOne<object::PickUp_Points>("pickup_points", "\"amount\" \"10000\"\n")->getPoints(), 10000);
    auto* acc = loadOne<object::PickUp_Accessory>("pickup_accessory", "\"weapon\" \"mamba\"\n\"accessory\" \"2\"\n");
    EXPECT_EQ(acc->getAccessory(), 2);
    EXPECT_EQ(acc->getWeapon()->getWeapon(), W_MAMBA);
}

TEST_F(PickUpReaderTest, AmmunitionBySlotNeedsAWeaponInThatSlot)
{
    Inventory* inv = app->getGame()->getInventory();
    EXPECT_TRUE(load(entity("pickup_ammo", "")).empty()) << "no weapon line, no clip";
    EXPECT_TRUE(load(entity("pickup_ammo", "\"weapon\" \"slot1\"\n")).empty()) << "slot 1 is empty";
    // Putting a falcon in slot 1 is the sole difference from the load before, whose text is the
    // same. The reader looks at the inventory while it loads, so the weapon must be set before the
    // load.
    inv->getWeapon(1)->setWeapon(W_FALCON);
    auto* ammo = loadOne<object::PickUp_Ammo>("pickup_ammo", "\"weapon\" \"slot1\"\n");
    ASSERT_NE(ammo, nullptr);
    EXPECT_EQ(ammo->getWeapon()->getWeapon(), W_FALCON);
    // The capital keeps "Slot1" from being seen as a slot word. It is then treated as an unknown
    // weapon name and gives W_LOCK91, although slot 1 holds a falcon at this point.
    auto* capital = loadOne<object::PickUp_Ammo>("pickup_ammo", "\"weapon\" \"Slot1\"\n");
    ASSERT_NE(capital, nullptr);
    EXPECT_EQ(capital->getWeapon()->getWeapon(), W_LOCK91) << "slot words are exact";
}

TEST_F(PickUpReaderTest, FalseConditionsAndCutOffEntitiesBuildNothingButUseTheirNumber)
{
    // The inventory has no key_red, so the first condition fails and nothing is built for it. It
    // still uses up base0, which is why the one pickup left is called base1.
    const auto found = load(entity("pickup_health", "\"condition\" \"item key_red\"\n") +
                            entity("pickup_health", ""));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_STREQ(found[0]->getName(), "base1");
    EXPECT_TRUE(load("{\n\"classname\" \"pickup_points\"\n\"name\" \"cut\"\n").empty());
}

TEST_F(PickUpReaderTest, ATakenPickupStaysTakenUnlessItMayRespawn)
{
    // Both pickups are killed in the same way below; the respawn key is what makes them differ on
    // the second load. Fixed names let each one be recognised again.
    const std::string level = entity("pickup_health", "\"name\" \"kept\"\n") +
                              entity("pickup_health", "\"name\" \"back\"\n\"respawn\" \"1\"\n");
    auto found = load(level);
    ASSERT_EQ(found.size(), 2u);
    found[0]->kill();
    found[1]->kill();
    // Must run between the kills and the next load, so that the progress manager has dealt with
    // the taken pickups before the level is read again.
    app->getGame()->getProgressManager()->checkReg();

    found = load(level);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_TRUE(found[0]->getKilled());
    EXPECT_FALSE(found[0]->getActive());
    ASSERT_NE(found[0]->getNode(), nullptr);
    EXPECT_FALSE(found[0]->getNode()->isVisible()) << "hidden as well";
    EXPECT_FALSE(found[1]->getKilled());
    EXPECT_TRUE(found[1]->getActive());
}

TEST_F(PickUpReaderTest, TheDialogFileNamesTheItemAndItsMessage)
{
    font = new pickup_testing::RecordingFont;
    app->getDevice()->getGUIEnvironment()->getSkin()->setFont(font);
    // Written before the load that uses it, under the id of the test map. The "door" entry matches
    // no pickup here, so its text must not turn up as a name.
    writeFile("scripts/dialogs/en/test_box.dlg",
              "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<dialogs>\n"
              "  <item name=\"card\" itname=\"Pass card\"/>\n"
              "  <item name=\"door\" itname=\"Not an item\"/>\n"
              "</dialogs>\n");
    // The dialog entry is found by the entity's "name", card, and not by its "id", pass_card. With
    // no origin line the pickup stands at zero, and its message is looked for 8 units above that.
    auto* item = loadOne<object::PickUp_Item>(
        "pickup_item", "\"name\" \"card\"\n\"model\" \"models/health\"\n\"id\" \"pass_card\"\n"
                       "\"icon\" \"passicn.png\"\n");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(messageAt(core::vector3df(0, 8, 0)), L"Pass card") << "and the floating message";
    EXPECT_EQ(item->getItem()->id, "pass_card");
    EXPECT_EQ(item->getItem()->icon, "passicn.png");
    EXPECT_EQ(item->getItem()->name, L"Pass card");

    auto* unnamed = loadOne<object::PickUp_Item>("pickup_item", "\"name\" \"other\"\n\"id\" \"x\"\n");
    ASSERT_NE(unnamed, nullptr);
    EXPECT_EQ(unnamed->getItem()->name, L"null") << "until the dialog file names it";
    EXPECT_EQ(unnamed->getItem()->icon, "") << "no icon line";

    // The value grid.png itself contains the letters "id", which passicn.png above does not. The
    // line is therefore taken as the id, and no separate id line is needed for that.
    auto* quirk = loadOne<object::PickUp_Item>("pickup_item", "\"icon\" \"grid.png\"\n");
    ASSERT_NE(quirk, nullptr);
    EXPECT_EQ(quirk->getItem()->id, "grid.png") << "\"id\" is tested before \"icon\"";
}
