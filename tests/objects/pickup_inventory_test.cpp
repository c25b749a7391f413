// Equipment, power capsule and item pickups: free slots, counts, progress
// records for what is not counted, the white flash, arrows and texts.
#include "objects/object_pickup_equipment.h"
#include "objects/object_pickup_item.h"
#include "objects/object_pickup_power.h"

#include "core/item.h"
#include "objects/pickup_fixture.h"

using namespace irr;
using pickup_testing::PickUpTest;
using pickup_testing::Probe;

namespace {

using Equipment = Probe<object::PickUp_Equipment>;
using Power = Probe<object::PickUp_Power>;
using ItemPickUp = Probe<object::PickUp_Item>;

} // namespace

class InventoryPickUpTest : public PickUpTest {
protected:
    // Loads the pickup at the hero's feet and lets him take it.
    template <class P>
    P* take(P* p)
    {
        // frame() draws only what is in the scene's list, so the pickup has to be in it first. It
        // stays there after the take, and a later take() draws it again with the hero in reach.
        keep(p);
        // Clears the colour left by an earlier take, so that faderRGB() afterwards speaks for this
        // pickup only.
        resetFader();
        inReach();
        frame();
        EXPECT_TRUE(p->getPickedUp());
        // The hero steps back before the long frame, so nothing else is picked up in it. The tests
        // read the flash colour only after this frame.
        outOfReach();
        frame(3000);
        return p;
    }
    // Loads the pickup at the common spot but does not put it into the scene: the caller passes it
    // to keep() or take().
    Equipment* equipment(int eqp)
    {
        auto* p = new Equipment(&app.zarvel());
        p->load(at(), eqp);
        return p;
    }
    Power* power(int pwr)
    {
        auto* p = new Power(&app.zarvel());
        p->load(at(), pwr);
        return p;
    }
};

TEST_F(InventoryPickUpTest, GrenadesTakeOneSlotAndCountUpWithoutAFlash)
{
    inv->setEquipmentAmount(EQP_GRENADE, 0);
    // The first grenade takes slot 0 and raises the amount from 0 to 1. The second finds its kind
    // already held and only raises the amount to 2.
    take(equipment(EQP_GRENADE));
    EXPECT_EQ(inv->getEquipment(0), EQP_GRENADE);
    EXPECT_EQ(inv->getEquipmentAmount(EQP_GRENADE), 1);
    EXPECT_EQ(faderRGB(), 0u) << "no flash for a counted kind";
    take(equipment(EQP_GRENADE));
    EXPECT_EQ(inv->getEquipmentAmount(EQP_GRENADE), 2);
    EXPECT_EQ(inv->getEquipment(1), EQP_NONE) << "the slots stay as they are";
    // What is counted leaves no progress record. Only the uncounted kinds are recorded there.
    EXPECT_FALSE(pmgr->getEquipment(EQP_GRENADE));
}

TEST_F(InventoryPickUpTest, GogglesAreNotCountedButRecordedWithAWhiteFlash)
{
    // Slot 0 is taken, so the goggles must go to slot 1.
    inv->setEquipment(0, EQP_GRENADE);
    take(equipment(EQP_XRAY));
    EXPECT_EQ(inv->getEquipment(1), EQP_XRAY);
    // An amount of -1 marks a kind that is not counted, and taking one leaves it at that.
    EXPECT_EQ(inv->getEquipmentAmount(EQP_XRAY), -1);
    EXPECT_TRUE(pmgr->getEquipment(EQP_XRAY));
    EXPECT_EQ(faderRGB(), 0xFFFFFFu);
}

TEST_F(InventoryPickUpTest, WithEverySlotFullTheCountStillChanges)
{
    // All three slots are filled with other kinds, so the medpak has nowhere to go. Its amount
    // must still rise from 1 to 2.
    inv->setEquipment(0, EQP_GRENADE);
    inv->setEquipment(1, EQP_FLASH);
    inv->setEquipment(2, EQP_NVG);
    inv->setEquipmentAmount(EQP_MEDPAK, 1);
    take(equipment(EQP_MEDPAK));
    EXPECT_EQ(inv->getEquipmentAmount(EQP_MEDPAK), 2);
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_NE(inv->getEquipment(slot), EQP_MEDPAK);
}

TEST_F(InventoryPickUpTest, OnlyTheGrenadeShowsItsArrow)
{
    auto* grenade = keep(equipment(EQP_GRENADE));
    auto* explosive = keep(equipment(EQP_EXPLOSIVE));
    auto* capsule = keep(power(PWR_TELEPORT));
    // The hero still stands out of reach, so this frame only draws the pickups and none is taken.
    frame();
    EXPECT_TRUE(grenade->getArrow()->isVisible());
    EXPECT_EQ(grenade->getArrow()->getPosition(), core::vector3df(0, 40, AT_Z));
    EXPECT_FALSE(explosive->getArrow()->isVisible());
    // The hidden arrow is placed 40 units above the pickup just like the visible one, so only its
    // visibility differs.
    EXPECT_EQ(explosive->getArrow()->getPosition(), core::vector3df(0, 40, AT_Z));
    // Asking for the arrow explicitly does not help: the next frame still leaves it hidden.
    capsule->setDrawArrow(true);
    frame();
    EXPECT_FALSE(capsule->getArrow()->isVisible()) << "a capsule never shows it";
    EXPECT_EQ(explosive->getNode()->getChildren().size(), 1u) << "the glass sphere";
    EXPECT_EQ(explosive->getNode()->getMaterial(0).MaterialType,
              video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF);
}

TEST_F(InventoryPickUpTest, EquipmentAndCapsulesSpeakBothLanguages)
{
    const struct {
        int eqp;
        const wchar_t* english;
        const wchar_t* french;
        const wchar_t* analyzer;  // English; "null" when the kind has no line
    } cases[] = {
        {EQP_GRENADE, L"Grenade", L"Grenade", L"Grenade"},
        {EQP_EXPLOSIVE, L"Explosive", L"Explosif", L"Explosive"},
        {EQP_FLASH, L"Grenade flash", L"Grenade flash", L"null"},
        {EQP_NVG, L"NVG", L"NVG", L"null"},
        {EQP_XRAY, L"X-RAY Googles", L"Lunettes X-RAY", L"X-RAY Googles"},
        {EQP_MEDPAK, L"MEDPAK", L"MEDPAK", L"null"},
        {EQP_RADAR, L"", L"", L"null"},
    };
    for (const auto& c : cases) {
        // The language is switched before each pickup is made, so a text chosen at load time comes
        // out in that language too. The analyzer's title follows it as well.
        setFrench(true);
        Equipment* french = keep(equipment(c.eqp));
        EXPECT_EQ(messageText(french), c.french) << c.eqp;
        EXPECT_EQ(french->getAnalyzerInfo()->name, L"Equipement");
        setFrench(false);
        Equipment* english = keep(equipment(c.eqp));
        EXPECT_EQ(messageText(english), c.english) << c.eqp;
        AnlzInfo* info = english->getAnalyzerInfo();
        EXPECT_EQ(info->name, L"Equipment");
        EXPECT_EQ(info->info, c.analyzer) << c.eqp;
        EXPECT_EQ(info->count, 2);
    }

    const struct {
        int pwr;
        const wchar_t* message;
        const wchar_t* analyzer;
    } powers[] = {{PWR_STOPTIME, L"PWR::STOPTIME", L"STOPTIME"},
                  {PWR_INVISIBLE, L"PWR::INVISIBLE", L"INVISIBLE"},
                  {PWR_TELEPORT, L"PWR::TELEPORT", L"TELEPORT"}};
    // The language is English here, as the last pass of the loop above left it.
    for (const auto& c : powers) {
        Power* p = keep(power(c.pwr));
        EXPECT_EQ(messageText(p), c.message);
        EXPECT_EQ(p->getAnalyzerInfo()->name, L"Capsule PWR");
        EXPECT_EQ(p->getAnalyzerInfo()->info, c.analyzer);
        EXPECT_EQ(p->getAnalyzerInfo()->infoColor.color, video::SColor(192, 128, 96, 255).color);
    }
}

TEST_F(InventoryPickUpTest, ACapsuleFillsTheNextFreePowerSlotAndIsRecorded)
{
    // Slot 0 already holds the same power. The capsule still fills slot 1 with it, where a second
    // grenade would have left the slots alone.
    inv->setPower(0, PWR_TELEPORT);
    take(power(PWR_TELEPORT));
    EXPECT_EQ(inv->getPower(1), PWR_TELEPORT) << "a power already held is not looked for";
    EXPECT_TRUE(pmgr->getPower(PWR_TELEPORT));
    EXPECT_EQ(faderRGB(), 0xFFFFFFu);

    // Now all three slots are full. The next capsule finds no place, yet its power is still
    // entered in the progress record.
    inv->setPower(2, PWR_STOPTIME);
    take(power(PWR_INVISIBLE));
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_NE(inv->getPower(slot), PWR_INVISIBLE) << "every slot was full";
    EXPECT_TRUE(pmgr->getPower(PWR_INVISIBLE));
}

TEST_F(InventoryPickUpTest, AnItemPickupGivesItsItemOnceAndShowsItsOwnModel)
{
    auto* p = new ItemPickUp(&app.zarvel());
    // The item is set before the load, and the model is named in the load, so the two are
    // independent of each other.
    p->setItem("pass_card", L"Pass card", "passicn.png");
    p->load(at(), "models/health");
    ASSERT_NE(p->getNode(), nullptr);
    EXPECT_EQ(p->getNode()->getPosition(), at());
    // The arrow stands 12 units above an item, not 40 as it does above equipment.
    EXPECT_EQ(p->getArrow()->getPosition(), at() + core::vector3df(0, 12, 0));
    EXPECT_EQ(p->getAnalyzerInfo()->count, 0) << "an item shows nothing to the analyzer";
    take(p);
    EXPECT_TRUE(inv->getItem("pass_card"));
    // The vector holds a single entry although take() draws the pickup in two frames.
    EXPECT_EQ(inv->getItemVector().size(), 1u);
    EXPECT_EQ(faderRGB(), 0u);
}

TEST_F(InventoryPickUpTest, AnItemKeepsItsTextsTo49Characters)
{
    // Not loaded, as the texts need no node. The test draws no frame, so the pickup is never asked
    // to show itself.
    auto* p = keep(new ItemPickUp(&app.zarvel()));
    // Before setItem() the texts are the word "null", the same default an object's name has.
    EXPECT_EQ(p->getItem()->id, "null");
    EXPECT_EQ(p->getItem()->name, L"null");
    // 80 characters are well over the limit, so id, name and icon must each come back with their
    // first 49.
    const std::string longId(80, 'k');
    p->setItem(longId.c_str(), std::wstring(80, L'n').c_str(), longId.c_str());
    EXPECT_EQ(p->getItem()->id, std::string(49, 'k'));
    EXPECT_EQ(p->getItem()->name, std::wstring(49, L'n'));
    EXPECT_EQ(p->getItem()->icon, std::string(49, 'k'));
    // The second form of setItem() takes a whole Item. Its id can hold all 80 characters, so the
    // cut to 49 has to be made here too.
    Item whole;
    whole.id = longId;
    p->setItem(whole);
    EXPECT_EQ(p->getItem()->id.size(), 49u);
}
