// Drawn with OpenGL in a virtual display: the quick menu's weapon panels,
// the active one framed in opaque grey, and an owned accessory's overlay
// faint until it is mounted.
#include "hud/hud_gl_fixture.h"

#include "core/game.h"
#include "player/inventory.h"
#include "player/player.h"
#include "player/weapon.h"

#include <gtest/gtest.h>

using namespace irr;

class PanelsGL : public testing_support::HudGLTest {
protected:
    void SetUp() override
    {
        HudGLTest::SetUp();
        if (HasFatalFailure())
            return;
        inv = app->getGame()->getInventory();
        Weapon* lock = inv->getWeapon(0);
        lock->setWeapon(W_LOCK91);
        lock->configure();
        player->setSlot(0);
        hud->setQuickMenu(true);
    }
    Inventory* inv = nullptr;
};

TEST_F(PanelsGL, TheActivePanelIsFramedOpaqueAndLonger)
{
    frame();
    const video::SColor opaque(0xFFC0C0C0);
    EXPECT_EQ(pixel(160, 110), opaque);
    // 2 pixels wider at the sides and 5 longer at the bottom.
    EXPECT_EQ(pixel(18, 60), opaque);
    EXPECT_EQ(pixel(100, 123), opaque);
    // The other panels are half-transparent over the darkened screen.
    EXPECT_NE(pixel(330, 110), opaque);
    EXPECT_NE(pixel(250, 123), pixel(330, 110));
}

TEST_F(PanelsGL, AnOwnedSuppressorIsFaintUntilMounted)
{
    // Right of the Lock 91's muzzle only its suppressor's overlay is drawn.
    const int x = 20 + 125, y = 38;
    frame();
    const video::SColor bare = pixel(x, y);

    inv->setAccessory(W_LOCK91, "suppressor", true);
    frame();
    const video::SColor faint = pixel(x, y);
    EXPECT_LT(faint.getRed(), bare.getRed() - 20);
    EXPECT_GT(faint.getRed(), 40u);

    inv->getWeapon(0)->setAttribute("suppressor", 1);
    frame();
    EXPECT_LT(pixel(x, y).getRed(), 10u);
}
