// Weapon, ammunition and accessory pickups: which slot a weapon goes into
// and what its message says it will replace, clips, accessories, the
// progress record, and the texts in both languages.
#include "objects/object_pickup_accessory.h"
#include "objects/object_pickup_ammo.h"
#include "objects/object_pickup_weapon.h"

#include "objects/pickup_fixture.h"
#include "player/weapon.h"

using namespace irr;
using pickup_testing::PickUpTest;
using pickup_testing::Probe;

namespace {

using WeaponPickUp = Probe<object::PickUp_Weapon>;
using Ammo = Probe<object::PickUp_Ammo>;
using Accessory = Probe<object::PickUp_Accessory>;

} // namespace

// Adds direct access to the weapon slots: 0 and 1 take handguns, 2 the long arm. arm() fills a
// slot without a pickup and so leaves no progress record, which the tests rely on when they check
// what a take records.
class WeaponPickUpTest : public PickUpTest {
protected:
    WeaponPickUp* weaponPickUp(int id)
    {
        auto* p = new WeaponPickUp(&app.zarvel());
        p->load(at(), id);
        return keep(p);
    }
    void arm(int slot, int id) { inv->getWeapon(slot)->setWeapon(id); }
    int slotWeapon(int slot) { return inv->getWeapon(slot)->getWeapon(); }
    // Stands in reach for a frame, then presses the action input for one.
    void takeWithAction()
    {
        // The first frame must not take the pickup; the input is what does. It is released at the
        // end because the hero stays in reach, and a held input would take the next pickup of a
        // looping test at once.
        inReach();
        frame();
        player->setState(STA_ACTION, true);
        frame();
        player->setState(STA_ACTION, false);
    }
};

TEST_F(WeaponPickUpTest, ACarriedWeaponIsTakenByTouchForOneClip)
{
    arm(0, W_FALCON);
    player->setSlot(0);
    for (bool french : {false, true}) {
        setFrench(french);
        auto* p = weaponPickUp(W_FALCON);
        EXPECT_FALSE(p->getAuto()) << "a weapon starts as an action pickup";
        // Touch or action is settled in a frame and not by load(), so one frame is run out of
        // reach, where the change shows without a take.
        outOfReach();
        frame();
        EXPECT_TRUE(p->getAuto()) << "while the hero carries it";
        EXPECT_EQ(messageText(p), french ? L"Munitions Falcon" : L"Falcon ammo");
        // Counted relative to this value, because the clip of the first round is still there in
        // the second.
        const int clips = inv->getClipCount(W_FALCON);
        inReach();
        frame();
        EXPECT_TRUE(p->getPickedUp());
        EXPECT_EQ(inv->getClipCount(W_FALCON), clips + 1);
        EXPECT_EQ(slotWeapon(1), W_NULL) << "the free slot stays free";
        EXPECT_FALSE(pmgr->getWeapon(W_FALCON)) << "nothing new to record";
        outOfReach();
        // 3000 ms is longer than the 2500 ms a message stays after a touch take, so this pickup is
        // finished before the next round loads its own.
        frame(3000);
        frame();
    }
}

TEST_F(WeaponPickUpTest, AHandgunReplacesTheActiveHandgunOrSlot0WhenTheRifleIsDrawn)
{
    // The message and the take must agree on the slot. A drawn handgun is itself replaced; with
    // the rifle in slot 2 drawn it is slot 0, so the hero loses the Lock 91 and not the CSG-16.
    const struct {
        int activeSlot;
        int replacedSlot;
        const wchar_t* english;
        const wchar_t* french;
    } cases[] = {
        {1, 1, L"Mamba (will replace Falcon)", L"Mamba (remplacera Falcon)"},
        {0, 0, L"Mamba (will replace Lock 91)", L"Mamba (remplacera Lock 91)"},
        {2, 0, L"Mamba (will replace Lock 91)", L"Mamba (remplacera Lock 91)"},
    };
    for (const auto& c : cases) {
        dropAll();
        arm(0, W_LOCK91);
        arm(1, W_FALCON);
        arm(2, W_CSG16);
        player->setSlot(c.activeSlot);
        auto* p = weaponPickUp(W_MAMBA);
        // The language changes after the pickup was loaded, and one frame is enough for the new
        // text: the message is built anew while the pickup waits.
        setFrench(true);
        frame();
        EXPECT_EQ(messageText(p), c.french) << "active slot " << c.activeSlot;
        setFrench(false);
        frame();
        EXPECT_EQ(messageText(p), c.english) << "active slot " << c.activeSlot;
        const int clips = inv->getClipCount(W_MAMBA);
        takeWithAction();
        EXPECT_EQ(slotWeapon(c.replacedSlot), W_MAMBA) << "active slot " << c.activeSlot;
        // The filled slot becomes the active one, so in the third case the hero goes from slot 2
        // to slot 0.
        EXPECT_EQ(player->getActiveSlot(), c.replacedSlot);
        EXPECT_EQ(slotWeapon(2), W_CSG16);
        EXPECT_EQ(inv->getClipCount(W_MAMBA), clips + 1);
        EXPECT_TRUE(pmgr->getWeapon(W_MAMBA));
    }
}

TEST_F(WeaponPickUpTest, AFreeHandgunSlotIsFilledFirstWhateverIsActive)
{
    arm(1, W_FALCON);
    arm(2, W_CSG16);
    player->setSlot(2);
    auto* p = weaponPickUp(W_MAMBA);
    frame();
    // With slot 2 drawn a replacement would go to slot 0 as well, so the plain name, without a
    // weapon to replace, is what tells a free slot from a replaced one.
    EXPECT_EQ(messageText(p), L"Mamba") << "nothing to replace";
    takeWithAction();
    EXPECT_EQ(slotWeapon(0), W_MAMBA);
    EXPECT_EQ(slotWeapon(1), W_FALCON);
    EXPECT_EQ(player->getActiveSlot(), 0);
}

TEST_F(WeaponPickUpTest, ALongArmGoesIntoSlot2AndDrawsIt)
{
    arm(0, W_LOCK91);
    arm(2, W_CSG16);
    player->setSlot(0);
    // Slot 0 is active and slot 1 is free, yet neither counts for a long arm: it goes into slot 2
    // and the message names the CSG-16 held there.
    auto* p = weaponPickUp(W_HLS0);
    frame();
    EXPECT_EQ(messageText(p), L"HLS-0 (will replace CSG-16)");
    takeWithAction();
    EXPECT_EQ(slotWeapon(2), W_HLS0);
    EXPECT_EQ(player->getActiveSlot(), 2);
    EXPECT_EQ(slotWeapon(0), W_LOCK91);
}

TEST_F(WeaponPickUpTest, AWeaponSwappedAwayWhileWaitingNeedsTheActionInputAgain)
{
    arm(0, W_FALCON);
    arm(1, W_LOCK91);
    player->setSlot(1);
    auto* p = weaponPickUp(W_FALCON);
    frame();
    EXPECT_TRUE(p->getAuto());
    // With the Falcon gone, both handgun slots hold other weapons. The next frame turns the pickup
    // back into an action one and names the Lock 91, which is in the active slot 1.
    arm(0, W_MAMBA);
    frame();
    EXPECT_FALSE(p->getAuto());
    EXPECT_EQ(messageText(p), L"Falcon (will replace Lock 91)");
}

TEST_F(WeaponPickUpTest, WithoutTheProgressRecordTheWeaponIsStillTaken)
{
    auto* p = weaponPickUp(W_NEBULA);
    // The switch affects the record alone: the weapon still fills slot 0 and brings its one clip.
    p->setAddToPmgr(false);
    takeWithAction();
    EXPECT_EQ(slotWeapon(0), W_NEBULA);
    EXPECT_EQ(inv->getClipCount(W_NEBULA), 1);
    EXPECT_FALSE(pmgr->getWeapon(W_NEBULA));
}

TEST_F(WeaponPickUpTest, AWeaponPickupTellsItsFigures)
{
    auto* p = weaponPickUp(W_FALCON);
    AnlzInfo* info = p->getAnalyzerInfo();
    EXPECT_EQ(info->count, 3);
    EXPECT_EQ(info->name, L"Falcon");
    EXPECT_EQ(info->weapon, L"Power:30;Capacity:7Mn");
    EXPECT_EQ(info->info, L"RateOF:150rnd/min;Range:800m");
    setFrench(true);
    // No frame runs between the language change and this call, so the texts are built when the
    // reader asks for them.
    info = p->getAnalyzerInfo();
    EXPECT_EQ(info->weapon, L"Puissance:30;Capacité:7Mn");
    EXPECT_EQ(info->info, L"Cadence:150cps/min;Portée:800m");
}

TEST_F(WeaponPickUpTest, AnAmmunitionPickupGivesExactlyOneClipByTouch)
{
    for (bool french : {false, true}) {
        setFrench(french);
        auto* p = new Ammo(&app.zarvel());
        // The test arms no slot with a Mamba: unlike a weapon, ammunition is taken by touch
        // without the hero carrying the gun.
        p->load(at(), W_MAMBA);
        keep(p);
        EXPECT_EQ(messageText(p), french ? L"Chargeur Mamba" : L"Clip (Mamba)");
        AnlzInfo* info = p->getAnalyzerInfo();
        EXPECT_EQ(info->name, french ? L"Chargeur" : L"Clip");
        EXPECT_EQ(info->weapon, L"Arme:Mamba") << "in both languages";
        EXPECT_EQ(info->info, french ? L"Capacité:6Mn" : L"Capacity:6Mn");
        EXPECT_EQ(p->getNode()->getPosition(), core::vector3df(0, 24, AT_Z));
        const int clips = inv->getClipCount(W_MAMBA);
        inReach();
        frame();
        frame();
        EXPECT_EQ(inv->getClipCount(W_MAMBA), clips + 1);
        EXPECT_EQ(p->getAnalyzerInfo()->count, 0);
        outOfReach();
        frame(3000);
    }
}

TEST_F(WeaponPickUpTest, AnAccessoryIsFittedWithTheActionInput)
{
    const struct {
        int accessory;
        const char* name;
        const wchar_t* english;
        const wchar_t* french;
        const wchar_t* type;
    } cases[] = {
        {0, "suppressor", L"Suppressor (Mamba)", L"Silencieux pour Mamba", L"Type : Suppressor"},
        {1, "laser", L"Laser (Mamba)", L"Laser pour Mamba", L"Type : Laser"},
        {2, "scope", L"Scope (Mamba)", L"Lunette pour Mamba", L"Type : Scope"},
    };
    for (const auto& c : cases) {
        dropAll();
        setFrench(true);
        auto* french = keep(new Accessory(&app.zarvel()));
        french->load(at(), W_MAMBA, c.accessory);
        EXPECT_EQ(messageText(french), c.french);
        setFrench(false);
        dropAll();
        auto* p = new Accessory(&app.zarvel());
        p->load(at(), W_MAMBA, c.accessory);
        keep(p);
        EXPECT_EQ(messageText(p), c.english);
        EXPECT_EQ(p->getAnalyzerInfo()->info, c.type);
        EXPECT_EQ(p->getAnalyzerInfo()->weapon, L"Weapon:Mamba");
        inReach();
        frame();
        EXPECT_FALSE(inv->getAccessory(W_MAMBA, c.name)) << "not by touch";
        player->setState(STA_ACTION, true);
        frame();
        // Released before the next case, which expects that a first frame in reach fits nothing.
        player->setState(STA_ACTION, false);
        EXPECT_TRUE(inv->getAccessory(W_MAMBA, c.name));
    }
}

TEST_F(WeaponPickUpTest, AnUnknownAccessoryEndsTheRun)
{
    auto* p = new Accessory(&app.zarvel());
    // 3 is the first number past the known 0 to 2. load() logs the error and clears the run flag
    // but returns, so the pickup still has to get through an attempt to take it and a call of its
    // reader.
    p->load(at(), W_MAMBA, 3);
    keep(p);
    EXPECT_FALSE(app->getRun());
    EXPECT_TRUE(testing_support::contains(testing_support::logLines(), "ERROR : Unknown accessory Id"));
    inReach();
    player->setState(STA_ACTION, true);
    frame();
    frame();
    EXPECT_EQ(p->getAnalyzerInfo()->count, 0);
}
