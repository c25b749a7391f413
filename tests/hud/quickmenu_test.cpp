// The quick menu on the null driver, driven as the player does: its key
// held and released through the game's own input, clicks at a cursor
// position on the weapon panels, the accessories and the equipment and
// power rows.
#include "hud/hudmanager.h"

#include "core/ceventreceiver.h"
#include "core/game.h"
#include "core/progressmanager.h"
#include "core/zarvel.h"
#include "player/inventory.h"
#include "player/player.h"
#include "player/weapon.h"
#include "support/events.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <memory>

using namespace irr;
using testing_support::keyEvent;
using testing_support::mouseEvent;
using testing_support::TempDirTest;
using testing_support::TestApp;

// Drives the quick menu through posted input events and checks the result in the game, the player
// and the inventory. The fixture puts the hero in a test level and routes device events to its own
// receiver; open() then holds the menu key, and clickAt() sends presses and releases at screen
// positions. Weapon slots, equipment and powers are set directly on the shared inventory, mostly
// before open(), so each test starts from known contents. Coordinates are tied to the screen's
// edges through W and H, which SetUp reads from the driver.
class QuickMenuTest : public testing_support::LoadedGameTest {
protected:
    void SetUp() override
    {
        LoadedGameTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the code below would go on with a game that may not have loaded.
        if (HasFatalFailure())
            return;
        app.pass(16);
        testing_support::putHeroInLevel(app.zarvel(), "test_box");
        app.pass(16);
        app.pass(16);
        // A receiver of the test's own, the game's kind: the game installs
        // its own only once per process.
        receiver = std::make_unique<CEventReceiver>(&app.zarvel());
        app->getDevice()->setEventReceiver(receiver.get());
        hud = game->getHUD();
        player = game->getPlayer();
        inv = game->getInventory();
        device = app->getDevice();
        // Cast to int so that offsets such as H - 346 and W - 420 are computed as signed
        // coordinates.
        H = static_cast<int>(device->getVideoDriver()->getScreenSize().Height);
        W = static_cast<int>(device->getVideoDriver()->getScreenSize().Width);
        // The key comes from the configuration, so the tests follow the current binding; KEY_TAB
        // is only the member's initial value.
        key = static_cast<EKEY_CODE>(app->getConfig()->keyCode[AKC_QMENU]);
        ASSERT_EQ(game->getState(), GS_PLAY);
    }

    void TearDown() override
    {
        // The device holds a plain pointer to the receiver, which is destroyed with the fixture
        // after TearDown, so it must be unhooked first.
        app->getDevice()->setEventReceiver(nullptr);
        TempDirTest::TearDown();
    }

    void post(const SEvent& e) { device->postEventFromUser(e); }
    // Opens the quick menu and runs its first frame.
    void open()
    {
        post(keyEvent(key, true));
        app.pass(16);
        // A failure here ends only this helper and not the calling test, which carries on with its
        // clicks.
        ASSERT_EQ(game->getState(), GS_QMENU);
    }
    void clickAt(int x, int y)
    {
        // The cursor is moved as well as the event filled in, so both give the same position
        // whichever one is read.
        device->getCursorControl()->setPosition(x, y);
        post(mouseEvent(EMIE_LMOUSE_PRESSED_DOWN, core::position2di(x, y)));
        post(mouseEvent(EMIE_LMOUSE_LEFT_UP, core::position2di(x, y)));
    }
    void setEquipment(int e0, int e1, int e2)
    {
        inv->setEquipment(0, e0);
        inv->setEquipment(1, e1);
        inv->setEquipment(2, e2);
    }
    void setPowers(int p0, int p1, int p2)
    {
        inv->setPower(0, p0);
        inv->setPower(1, p1);
        inv->setPower(2, p2);
    }
    // Vertical middle of the equipment squares: they run from H - 378 to H - 314, 64 pixels, with
    // both edges excluded. The power row lies 74 pixels lower.
    int equipmentRow() const { return H - 346; }
    int powerRow() const { return H - 272; }

    std::unique_ptr<CEventReceiver> receiver;
    HUDManager* hud = nullptr;
    Player* player = nullptr;
    Inventory* inv = nullptr;
    IrrlichtDevice* device = nullptr;
    EKEY_CODE key = KEY_TAB;
    int W = 0, H = 0;
};

TEST_F(QuickMenuTest, HoldingItsKeyFreezesTheGameWithTheCursorShownAndReleasingItResumes)
{
    open();
    EXPECT_TRUE(hud->getQuickMenu());
    EXPECT_TRUE(device->getCursorControl()->isVisible());
    app.pass(16);
    EXPECT_EQ(game->getState(), GS_QMENU);

    // Releasing the key changes the state at once, before another frame runs; the later frame
    // checks that it stays in play.
    post(keyEvent(key, false));
    EXPECT_FALSE(hud->getQuickMenu());
    EXPECT_EQ(game->getState(), GS_PLAY);
    app.pass(16);
    EXPECT_EQ(game->getState(), GS_PLAY);
}

TEST_F(QuickMenuTest, AClickInsideAWeaponPanelChoosesItsSlotEvenWhenEmpty)
{
    // Slot 2 is emptied so that the clicks on its panel show that a slot without a weapon can
    // still be chosen.
    inv->getWeapon(2)->setWeapon(W_NULL);
    open();
    const struct {
        int x, y;
        int slot;    // expected afterwards, from slot 0
    } cases[] = {
        {100, 60, 0},     {250, 60, 1},     {W - 200, 60, 2}, {W - 21, 119, 2},
        // Edges select nothing.
        {190, 60, 0},     {340, 60, 0},     {250, 0, 0},      {250, 120, 0},
        {W - 420, 60, 0}, {W - 20, 60, 0},  {180, 60, 0},
    };
    for (const auto& c : cases) {
        // Resetting to slot 0 keeps cases independent: after the click at W - 21 the slot is 2,
        // and an edge click that selects nothing would otherwise leave 2 behind.
        player->setSlot(0);
        clickAt(c.x, c.y);
        EXPECT_EQ(player->getActiveSlot(), c.slot) << c.x << "," << c.y;
    }
}

TEST_F(QuickMenuTest, AClickOnAnOwnedAccessoryOfTheActiveWeaponTogglesIt)
{
    // The Lock 91's suppressor picture spans (98, 31)-(138, 45) of its panel.
    Weapon* lock = inv->getWeapon(0);
    lock->setWeapon(W_LOCK91);
    lock->configure();
    // Slot 1 holds the same weapon and accessories are owned per weapon type, so the last click
    // below differs from the first only in that its panel is not the active one.
    inv->getWeapon(1)->setWeapon(W_LOCK91);
    inv->getWeapon(1)->configure();
    player->setSlot(0);
    inv->setAccessory(W_LOCK91, "suppressor", true);
    open();

    // The panel starts at x = 20, and (118, 38) is the middle of the picture, so the click lands
    // at (138, 38).
    clickAt(20 + 118, 38);
    EXPECT_EQ(lock->getAttribute("suppressor"), 1);
    EXPECT_EQ(player->getActiveSlot(), 0);
    clickAt(20 + 118, 38);
    EXPECT_EQ(lock->getAttribute("suppressor"), 0);
    // Its edges do not count.
    clickAt(20 + 98, 38);
    EXPECT_EQ(lock->getAttribute("suppressor"), 0);

    // The laser is not owned: nothing to toggle.
    clickAt(20 + 90, 60);
    EXPECT_EQ(lock->getAttribute("laser"), 0);

    // On another slot's panel the same spot only chooses that slot.
    clickAt(190 + 118, 38);
    EXPECT_EQ(player->getActiveSlot(), 1);
    EXPECT_EQ(inv->getWeapon(1)->getAttribute("suppressor"), 0);
    EXPECT_EQ(lock->getAttribute("suppressor"), 0);
}

TEST_F(QuickMenuTest, ChoosingAnEquipmentTogglesItAndClearsThePower)
{
    setEquipment(EQP_GRENADE, EQP_RADAR, EQP_NONE);
    setPowers(PWR_STOPTIME, PWR_NONE, PWR_NONE);
    inv->setActivePower(PWR_STOPTIME);
    open();

    // Squares are 64 wide and start every 84 pixels from x = 20, so the second spans 104 to 168
    // and x = 134 falls inside it.
    clickAt(20 + 84 + 30, equipmentRow());
    EXPECT_EQ(inv->getActiveEquipment(), EQP_RADAR);
    EXPECT_EQ(inv->getActivePower(), PWR_NONE);
    clickAt(20 + 84 + 30, equipmentRow());
    EXPECT_EQ(inv->getActiveEquipment(), EQP_NONE);

    // Choosing a power clears the equipment.
    clickAt(50, equipmentRow());
    EXPECT_EQ(inv->getActiveEquipment(), EQP_GRENADE);
    clickAt(50, powerRow());
    EXPECT_EQ(inv->getActivePower(), PWR_STOPTIME);
    EXPECT_EQ(inv->getActiveEquipment(), EQP_NONE);

    // An empty square leaves nothing of either kind.
    clickAt(20 + 168 + 30, powerRow());
    // x = 218 falls in the third square, 188 to 252, which holds PWR_NONE; clicking it drops the
    // active power.
    EXPECT_EQ(inv->getActivePower(), PWR_NONE);
    clickAt(50, equipmentRow());
    clickAt(20 + 168 + 30, equipmentRow());
    EXPECT_EQ(inv->getActiveEquipment(), EQP_NONE);
    EXPECT_EQ(inv->getActivePower(), PWR_NONE);

    // Square edges and the gaps between squares select nothing.
    for (int x : {20, 84, 95, 104}) {
        // 20 and 84 are the first square's edges, 95 is in the gap and 104 is the second square's
        // left edge. Nothing is active beforehand, so a wrong hit would show up.
        clickAt(x, equipmentRow());
        EXPECT_EQ(inv->getActiveEquipment(), EQP_NONE) << x;
    }
    clickAt(50, H - 378);
    clickAt(50, H - 314);
    EXPECT_EQ(inv->getActiveEquipment(), EQP_NONE);
}

TEST_F(QuickMenuTest, WhileSomethingIsInUseTheRowsIgnoreClicksButTheWeaponPanelsDoNot)
{
    setEquipment(EQP_GRENADE, EQP_RADAR, EQP_NONE);
    setPowers(PWR_STOPTIME, PWR_NONE, PWR_NONE);
    open();
    inv->setActiveEquipment(EQP_GRENADE);
    inv->setUseEquipment(true);
    // The rest relies on the grenade being in use, so the test stops here if it is not.
    ASSERT_EQ(inv->getUsedEquipment(), EQP_GRENADE);

    clickAt(20 + 84 + 30, equipmentRow());
    clickAt(50, powerRow());
    EXPECT_EQ(inv->getActiveEquipment(), EQP_GRENADE);
    EXPECT_EQ(inv->getActivePower(), PWR_NONE);

    player->setSlot(0);
    // x = 250 is inside slot 1's panel, hence the reset to slot 0 just before.
    clickAt(250, 60);
    EXPECT_EQ(player->getActiveSlot(), 1);
}

TEST_F(QuickMenuTest, ClicksDoNothingOnceTheQuickMenuIsClosed)
{
    setEquipment(EQP_GRENADE, EQP_NONE, EQP_NONE);
    open();
    post(keyEvent(key, false));
    player->setSlot(0);
    clickAt(50, equipmentRow());
    clickAt(250, 60);
    EXPECT_EQ(inv->getActiveEquipment(), EQP_NONE);
    EXPECT_EQ(player->getActiveSlot(), 0);
}

TEST_F(QuickMenuTest, TheObjectiveBoxShowsTheCurrentMissionsObjective)
{
    ProgressManager* pmgr = game->getProgressManager();
    pmgr->addQuest(11);
    pmgr->getQuest(11, true)->setObjective(L"Find the well.");
    // The campaign quest's status holds the number of the current mission, here 11, which is how
    // the box finds the objective set above.
    pmgr->getQuest(QUEST_CAMPAIGN, false)->status = 11;
    open();

    gui::IGUIElement* objective = nullptr;
    for (gui::IGUIElement* e : device->getGUIEnvironment()->getRootGUIElement()->getChildren())
        if (e->getAbsolutePosition() == core::rect<s32>(30, H - 180, 420, H - 30))
            objective = e;
    ASSERT_NE(objective, nullptr);
    EXPECT_TRUE(objective->isVisible());
    // Wrapping both sides in stringw compares the characters; two bare wide pointers would be
    // compared by address.
    EXPECT_EQ(core::stringw(objective->getText()), core::stringw(L"Find the well."));
}
