// The quick menu's panels: what they show for a given inventory (the
// framed square, the ammunition and amount texts, the accessory tints, the
// item grid's cells) and when their pictures are looked up.
#include "hud/hudmanager.h"
#include "hud/hudrules.h"

#include "core/game.h"
#include "core/zarvel.h"
#include "player/inventory.h"
#include "player/player.h"
#include "player/weapon.h"
#include "support/harness.h"

#include <gtest/gtest.h>

using namespace irr;
using testing_support::TempDirTest;
using testing_support::TestApp;

TEST(HudPanels, TheFramedSquareIsTheLastSlotHoldingTheActiveChoice)
{
    const struct {
        int slots[INVENTORY_SLOT_COUNT];
        int active;
        int framed;
    } cases[] = {
        {{EQP_GRENADE, EQP_RADAR, EQP_NONE}, EQP_RADAR, 1},
        {{EQP_RADAR, EQP_GRENADE, EQP_RADAR}, EQP_RADAR, 2},
        {{EQP_GRENADE, EQP_RADAR, EQP_NONE}, EQP_MEDPAK, -1},
        // Nothing chosen: empty slots are not framed either.
        {{EQP_NONE, EQP_GRENADE, EQP_NONE}, EQP_NONE, -1},
        {{PWR_TELEPORT, PWR_NONE, PWR_STOPTIME}, PWR_STOPTIME, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hudSelectedSlot(c.slots, c.active), c.framed) << c.active;
}

TEST(HudPanels, TextsOfTheAmmunitionAndTheAmounts)
{
    EXPECT_EQ(hudWeaponAmmoText(12, 15, 3), "12/15-3");
    EXPECT_EQ(hudWeaponAmmoText(0, 1, 0), "0/1-0");

    EXPECT_EQ(hudAmountText(0), std::optional<std::string>("0"));
    EXPECT_EQ(hudAmountText(9), std::optional<std::string>("9"));
    // The square has room for four digits.
    EXPECT_EQ(hudAmountText(123456), std::optional<std::string>("1234"));
    EXPECT_EQ(hudAmountText(-1), std::nullopt);
}

TEST(HudPanels, AMountedAccessoryIsBlackAndAnOwnedOneFaint)
{
    EXPECT_EQ(hudAccessoryTint(true), 0xFF000000u);
    EXPECT_EQ(hudAccessoryTint(false), 0x40000000u);
}

TEST(HudPanels, ItemsFillRowsOfFiveSixtyPixelsApart)
{
    const core::position2di corner(100, 200);
    const struct {
        int k;
        int x, y;
    } cases[] = {{0, 115, 240}, {4, 355, 240}, {5, 115, 300}, {29, 355, 540}};
    for (const auto& c : cases)
        EXPECT_EQ(hudGridCell(c.k, corner), core::position2di(c.x, c.y)) << c.k;
}

// A game at play whose HUD frames the test draws itself.
class HudPanelsFrame : public testing_support::LoadedGameTest {
protected:
    HudPanelsFrame() : LoadedGameTest(-1) {}

    void SetUp() override
    {
        LoadedGameTest::SetUp();
        if (HasFatalFailure())
            return;
        testing_support::putHeroInLevel(app.zarvel(), "test_box");
        hud = game->getHUD();
        inv = game->getInventory();
        driver = app->getDevice()->getVideoDriver();
        app.pass(16);
    }
    void frame()
    {
        app.pass(16);
        hud->draw();
    }
    // The archive ignores folders: a texture is cached under its file name.
    bool cached(const char* path)
    {
        const core::stringc wanted = core::stringc(path).subString(
            core::stringc(path).findLast('/') + 1, 1000);
        for (u32 i = 0; i < driver->getTextureCount(); ++i) {
            const core::stringc name = driver->getTextureByIndex(i)->getName().getPath();
            if (name.subString(name.findLast('/') + 1, 1000) == wanted)
                return true;
        }
        return false;
    }

    HUDManager* hud = nullptr;
    Inventory* inv = nullptr;
    video::IVideoDriver* driver = nullptr;
};

TEST_F(HudPanelsFrame, WeaponPicturesAreLookedUpOnceAtEachOpening)
{
    const char* lock = "textures/gui/hud/weapicons/icnlock91.png";
    const char* lockSuppressor = "textures/gui/hud/weapicons/icnlock91_s.png";
    const char* falcon = "textures/gui/hud/weapicons/icnfalcon.png";
    inv->getWeapon(0)->setWeapon(W_LOCK91);
    inv->getWeapon(0)->configure();
    inv->setAccessory(W_LOCK91, "suppressor", true);
    ASSERT_FALSE(cached(lock));

    hud->setQuickMenu(true);
    frame();
    EXPECT_TRUE(cached(lock));
    EXPECT_TRUE(cached(lockSuppressor));

    // Changed while open: the slot keeps its pictures until the next opening.
    inv->getWeapon(0)->setWeapon(W_FALCON);
    inv->getWeapon(0)->configure();
    frame();
    EXPECT_FALSE(cached(falcon));

    hud->setQuickMenu(false);
    frame();
    hud->setQuickMenu(true);
    frame();
    EXPECT_TRUE(cached(falcon));
}

TEST_F(HudPanelsFrame, ItemIconsAreLoadedForTheFirstThirtyItemsOnly)
{
    // Any picture of the archive will do as an item's icon.
    const char* first = "textures/gui/hud/weapicons/icnmamba.png";
    const char* last = "textures/gui/hud/weapicons/icnhls0.png";
    for (int k = 0; k < HUD_GRID_CELLS; ++k)
        inv->addItem("key", L"Key", first);
    inv->addItem("map", L"Map", last);

    hud->setQuickMenu(true);
    frame();
    EXPECT_TRUE(cached(first));
    EXPECT_FALSE(cached(last));
}
