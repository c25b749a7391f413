// In-game input on the null driver: events injected into the engine reach
// the hero's flags, the HUD, the menus and the slots.
#include "core/ceventreceiver.h"
#include "core/game.h"
#include "core/zarvel.h"
#include "hud/hudmanager.h"
#include "menus/igmenu.h"
#include "player/inventory.h"
#include "player/player.h"
#include "player/weapon.h"
#include "support/events.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

using namespace irr;
using testing_support::keyEvent;
using testing_support::mouseEvent;
using testing_support::fileExists;
using testing_support::logLines;
using testing_support::TempDirTest;
using testing_support::TestApp;
using testing_support::writeFile;

namespace {

SEvent wheelEvent(float turn)
{
    return mouseEvent(EMIE_MOUSE_WHEEL, core::position2di(0, 0), turn);
}

const float WHEEL_DOWN = -1.0f;
const float WHEEL_UP = 1.0f;

} // namespace

class CEventReceiverTest : public testing_support::LoadedGameTest {
protected:
    void SetUp() override
    {
        LoadedGameTest::SetUp();
        if (HasFatalFailure())
            return;
        // The first frame installs the game's own receiver; these tests
        // send their events to one of their own, so that each starts from
        // a known one.
        app.pass(16);
        // The first scene is a cut-scene; these tests need the hero at play.
        testing_support::putHeroInLevel(app.zarvel(), "test_box");
        receiver = std::make_unique<CEventReceiver>(&app.zarvel());
        app->getDevice()->setEventReceiver(receiver.get());
        player = game->getPlayer();
        inventory = game->getInventory();
        hud = game->getHUD();
        ASSERT_FALSE(player->getCinematicMode());
    }

    void TearDown() override
    {
        app->getDevice()->setEventReceiver(nullptr);
        TempDirTest::TearDown();
    }

    bool post(const SEvent& e) { return app->getDevice()->postEventFromUser(e); }
    bool send(const SEvent& e) { return receiver->OnEvent(e); }
    bool press(EKEY_CODE key) { return send(keyEvent(key, true)); }
    bool release(EKEY_CODE key) { return send(keyEvent(key, false)); }

    // The wheel acts on every second event; this leaves it so that the
    // next event acts, whatever came before in the process.
    void syncWheel()
    {
        const int slot = player->getActiveSlot();
        send(wheelEvent(WHEEL_DOWN));
        if (player->getActiveSlot() != slot)
            send(wheelEvent(WHEEL_DOWN));
        player->setSlot(0);
    }

    std::unique_ptr<CEventReceiver> receiver;
    Player* player = nullptr;
    Inventory* inventory = nullptr;
    HUDManager* hud = nullptr;
};

TEST_F(CEventReceiverTest, EachBoundKeySetsItsFlagWhileHeldInEveryGameState)
{
    // The default keyboard bindings; the three mouse-bound actions are
    // matched by the mouse.
    const struct {
        EKEY_CODE key;
        int flag;
    } keys[] = {
        {KEY_KEY_W, STA_MOVE_FORWARD}, {KEY_KEY_S, STA_MOVE_BACKWARD},
        {KEY_KEY_A, STA_MOVE_LEFT},    {KEY_KEY_D, STA_MOVE_RIGHT},
        {KEY_SHIFT, STA_RUN},          {KEY_CONTROL, STA_DISCRETE},
        {KEY_KEY_C, STA_CROUCH},       {KEY_SPACE, STA_JUMP},
        {KEY_KEY_F, STA_ACTION2},      {KEY_KEY_G, STA_CATCH},
        {KEY_KEY_X, STA_WHISPER},      {KEY_KEY_E, STA_SWITCH_WEAPON},
        {KEY_KEY_R, STA_RELOAD},       {KEY_KEY_Q, STA_USE_POWER},
        {KEY_KEY_I, STA_ASK_INFO},
        // The engine names the side of Shift and Control.
        {KEY_LSHIFT, STA_RUN},         {KEY_RSHIFT, STA_RUN},
        {KEY_LCONTROL, STA_DISCRETE},  {KEY_RCONTROL, STA_DISCRETE},
    };
    for (int state : {GS_PLAY, GS_MENU, GS_QMENU, GS_GAMEOVER, GS_INACTIVE}) {
        game->setState(state);
        for (const auto& k : keys) {
            SCOPED_TRACE(testing::Message() << "state " << state << " key " << k.key);
            EXPECT_TRUE(post(keyEvent(k.key, true)));
            EXPECT_TRUE(player->getState(k.flag));
            EXPECT_TRUE(post(keyEvent(k.key, false)));
            EXPECT_FALSE(player->getState(k.flag));
        }
    }
    EXPECT_TRUE(app->getRun());
}

TEST_F(CEventReceiverTest, ActionsGiveTheirFlagsAndTheMenuActionsEndTheRun)
{
    const int flags[] = {STA_MOVE_FORWARD, STA_MOVE_BACKWARD, STA_MOVE_LEFT, STA_MOVE_RIGHT,
                         STA_RUN,          STA_DISCRETE,      STA_CROUCH,    STA_JUMP,
                         STA_ACTION,       STA_ACTION2,       STA_CATCH,     STA_WHISPER,
                         STA_AIM,          STA_SWITCH_WEAPON, STA_RELOAD,    STA_LEFT_STANCE,
                         STA_USE_POWER,    STA_ASK_INFO};
    for (int akc = 0; akc < AKC_QMENU; ++akc)
        EXPECT_EQ(receiver->getSTAFromAKC(akc), flags[akc]) << akc;
    EXPECT_TRUE(app->getRun());

    for (int akc : {static_cast<int>(AKC_QMENU), static_cast<int>(AKC_IGMENU), -1, 20, 1000}) {
        app->setRun(true, false);
        EXPECT_EQ(receiver->getSTAFromAKC(akc), -1) << akc;
        EXPECT_FALSE(app->getRun()) << akc;
    }
    const auto lines = logLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "ERROR : Unknown AKC"), lines.end());
}

TEST_F(CEventReceiverTest, AnActionBoundToANumberKeyTakesItFromTheSlots)
{
    app->getConfig()->keyCode[AKC_JUMP] = KEY_KEY_2;
    ASSERT_EQ(player->getActiveSlot(), 0);
    EXPECT_TRUE(press(KEY_KEY_2));
    EXPECT_TRUE(player->getState(STA_JUMP));
    EXPECT_EQ(player->getActiveSlot(), 0);
    EXPECT_TRUE(press(KEY_KEY_3));
    EXPECT_EQ(player->getActiveSlot(), 2);
}

TEST_F(CEventReceiverTest, TheRestrictedHeroOnlyWalksAndActs)
{
    player->setSurajaGuy(1);
    inventory->setEquipment(0, EQP_GRENADE);
    inventory->setPower(0, PWR_STOPTIME);

    for (EKEY_CODE key : {KEY_KEY_W, KEY_KEY_S, KEY_KEY_A, KEY_KEY_D}) {
        EXPECT_TRUE(press(key)) << key;
        release(key);
    }
    EXPECT_TRUE(send(mouseEvent(EMIE_LMOUSE_PRESSED_DOWN)));
    EXPECT_TRUE(player->getState(STA_ACTION));
    send(mouseEvent(EMIE_LMOUSE_LEFT_UP));
    EXPECT_FALSE(player->getState(STA_ACTION));
    // The aim button is not one of his.
    send(mouseEvent(EMIE_RMOUSE_PRESSED_DOWN));
    EXPECT_FALSE(player->getState(STA_AIM));

    EXPECT_FALSE(press(KEY_SHIFT));
    EXPECT_FALSE(player->getState(STA_RUN));
    EXPECT_FALSE(press(KEY_KEY_2));
    EXPECT_EQ(player->getActiveSlot(), 0);
    EXPECT_FALSE(press(KEY_KEY_4));
    EXPECT_EQ(inventory->getActiveEquipment(), EQP_NONE);
    EXPECT_FALSE(press(KEY_KEY_7));
    EXPECT_EQ(inventory->getActivePower(), PWR_NONE);
    EXPECT_FALSE(press(KEY_TAB));
    EXPECT_FALSE(hud->getQuickMenu());
    EXPECT_FALSE(press(KEY_ESCAPE));
    EXPECT_EQ(game->getState(), GS_PLAY);
}

TEST_F(CEventReceiverTest, HoldingTheQuickMenuKeyKeepsTheQuickMenuOpen)
{
    gui::ICursorControl* cursor = app->getDevice()->getCursorControl();
    cursor->setPosition(0.1f, 0.2f);
    EXPECT_TRUE(press(KEY_TAB));
    EXPECT_TRUE(hud->getQuickMenu());
    game->setState(GS_QMENU); // as the HUD's frame does while it is open
    EXPECT_TRUE(press(KEY_TAB));
    EXPECT_TRUE(hud->getQuickMenu());
    EXPECT_TRUE(release(KEY_TAB));
    EXPECT_FALSE(hud->getQuickMenu());
    EXPECT_EQ(game->getState(), GS_PLAY);
    EXPECT_EQ(cursor->getRelativePosition(), core::position2d<f32>(0.5f, 0.5f));

    // Not over a menu.
    game->setMenu("bank");
    press(KEY_TAB);
    EXPECT_FALSE(hud->getQuickMenu());
    EXPECT_EQ(game->getState(), GS_MENU);
}

TEST_F(CEventReceiverTest, ThePauseKeyOpensThePauseMenuAndWakesAFrozenScene)
{
    game->setMenu("bank");
    game->setState(GS_PLAY);
    EXPECT_TRUE(release(KEY_ESCAPE));
    EXPECT_EQ(game->getState(), GS_PLAY);
    EXPECT_TRUE(press(KEY_ESCAPE));
    EXPECT_EQ(game->getState(), GS_MENU);
    EXPECT_NE(dynamic_cast<IGMenu*>(game->getMenu()), nullptr);

    // Over a game-over screen it does nothing, but is used.
    game->setState(GS_GAMEOVER);
    EXPECT_TRUE(press(KEY_ESCAPE));
    EXPECT_EQ(game->getState(), GS_GAMEOVER);

    scene::ISceneManager* smgr = app->getDevice()->getSceneManager();
    smgr->setActiveCamera(smgr->addCameraSceneNode());
    ASSERT_NE(smgr->getActiveCamera(), player->getCameraNode());
    game->setState(GS_INACTIVE);
    EXPECT_TRUE(press(KEY_ESCAPE));
    EXPECT_EQ(game->getState(), GS_PLAY);
    EXPECT_EQ(smgr->getActiveCamera(), player->getCameraNode());
}

TEST_F(CEventReceiverTest, NumberKeysSwitchWeaponSlotsUnlessReloadingOrInACutScene)
{
    const struct {
        EKEY_CODE key;
        int slot;
    } cases[] = {{KEY_KEY_2, 1}, {KEY_KEY_3, 2}, {KEY_KEY_1, 0}};
    for (const auto& c : cases) {
        EXPECT_TRUE(press(c.key));
        EXPECT_EQ(player->getActiveSlot(), c.slot);
    }
    player->setGState(STA_C_RELOADING);
    EXPECT_FALSE(press(KEY_KEY_2));
    EXPECT_EQ(player->getActiveSlot(), 0);
    // Other keys give the same answer.
    EXPECT_FALSE(press(KEY_KEY_Z));
    player->setGState(STA_C_NORMAL);
    EXPECT_TRUE(press(KEY_KEY_Z));
    player->setCinematicMode(true);
    EXPECT_FALSE(press(KEY_KEY_3));
    EXPECT_EQ(player->getActiveSlot(), 0);
}

TEST_F(CEventReceiverTest, NumberKeysSelectEquipmentAndPowersWhileNoneIsInUse)
{
    for (int i = 0; i < 3; ++i) {
        inventory->setEquipment(i, EQP_GRENADE + i);
        inventory->setPower(i, PWR_STOPTIME + i);
    }
    const struct {
        EKEY_CODE key;
        int equipment;
        int power;
    } cases[] = {
        {KEY_KEY_5, EQP_EXPLOSIVE, PWR_NONE},   {KEY_KEY_4, EQP_GRENADE, PWR_NONE},
        {KEY_KEY_9, EQP_NONE, PWR_TELEPORT},    {KEY_KEY_7, EQP_NONE, PWR_STOPTIME},
        {KEY_KEY_6, EQP_FLASH, PWR_NONE},       {KEY_KEY_8, EQP_NONE, PWR_INVISIBLE},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(press(c.key)) << c.key;
        EXPECT_EQ(inventory->getActiveEquipment(), c.equipment) << c.key;
        EXPECT_EQ(inventory->getActivePower(), c.power) << c.key;
    }

    inventory->setUsePower(true);
    press(KEY_KEY_4);
    EXPECT_EQ(inventory->getActivePower(), PWR_INVISIBLE);
    EXPECT_EQ(inventory->getActiveEquipment(), EQP_NONE);
}

TEST_F(CEventReceiverTest, TheWheelActsOnEverySecondTurn)
{
    syncWheel();
    // Down: the next slot, round the three.
    const int downs[] = {1, 1, 2, 2, 0};
    for (int expected : downs) {
        EXPECT_TRUE(send(wheelEvent(WHEEL_DOWN)));
        EXPECT_EQ(player->getActiveSlot(), expected);
    }
    // The turn that is skipped, then the middle value: it neither acts nor
    // counts.
    EXPECT_TRUE(send(wheelEvent(0.9f)));
    EXPECT_TRUE(send(wheelEvent(0.9f)));
    EXPECT_EQ(player->getActiveSlot(), 0);
    // Up: the previous slot.
    const int ups[] = {2, 2, 1, 1, 0};
    for (int expected : ups) {
        EXPECT_TRUE(send(wheelEvent(WHEEL_UP)));
        EXPECT_EQ(player->getActiveSlot(), expected);
    }
}

TEST_F(CEventReceiverTest, WhileAimingTheWheelZoomsAndWhileReloadingItOnlyCounts)
{
    ASSERT_NE(inventory->getWeapon(0), nullptr);
    inventory->getWeapon(0)->setWeapon(W_HLS0); // zoom 20
    syncWheel();
    player->setGState(STA_C_AIMING);
    send(wheelEvent(WHEEL_UP));
    EXPECT_EQ(hud->getZoomLevel(), HUD_NO_ZOOM + 1);
    send(wheelEvent(WHEEL_UP));
    EXPECT_EQ(hud->getZoomLevel(), HUD_NO_ZOOM + 1);
    send(wheelEvent(WHEEL_UP));
    EXPECT_EQ(hud->getZoomLevel(), HUD_NO_ZOOM + 2);
    send(wheelEvent(WHEEL_UP));
    send(wheelEvent(WHEEL_DOWN));
    EXPECT_EQ(hud->getZoomLevel(), HUD_NO_ZOOM + 1);
    EXPECT_EQ(player->getActiveSlot(), 0);

    send(wheelEvent(WHEEL_DOWN)); // skipped
    player->setGState(STA_C_RELOADING);
    send(wheelEvent(WHEEL_DOWN)); // counted, nothing done
    EXPECT_EQ(player->getActiveSlot(), 0);
    EXPECT_EQ(hud->getZoomLevel(), HUD_NO_ZOOM + 1);
    player->setGState(STA_C_NORMAL);
    send(wheelEvent(WHEEL_DOWN)); // skipped
    EXPECT_EQ(player->getActiveSlot(), 0);
    send(wheelEvent(WHEEL_DOWN));
    EXPECT_EQ(player->getActiveSlot(), 1);
}

TEST_F(CEventReceiverTest, MouseButtonsBoundToActionsSetTheirFlags)
{
    const struct {
        EMOUSE_INPUT_EVENT press;
        EMOUSE_INPUT_EVENT release;
        int flag;
    } buttons[] = {
        {EMIE_LMOUSE_PRESSED_DOWN, EMIE_LMOUSE_LEFT_UP, STA_ACTION},
        {EMIE_RMOUSE_PRESSED_DOWN, EMIE_RMOUSE_LEFT_UP, STA_AIM},
        {EMIE_MMOUSE_PRESSED_DOWN, EMIE_MMOUSE_LEFT_UP, STA_LEFT_STANCE},
    };
    for (const auto& b : buttons) {
        EXPECT_TRUE(send(mouseEvent(b.press)));
        EXPECT_TRUE(player->getState(b.flag)) << b.flag;
        EXPECT_TRUE(send(mouseEvent(b.release)));
        EXPECT_FALSE(player->getState(b.flag)) << b.flag;
    }
    // Rebound to the keyboard, the button does nothing, and is still used.
    app->getConfig()->keyCode[AKC_AIM] = KEY_KEY_Z;
    EXPECT_TRUE(send(mouseEvent(EMIE_RMOUSE_PRESSED_DOWN)));
    EXPECT_FALSE(player->getState(STA_AIM));
    EXPECT_TRUE(send(mouseEvent(EMIE_MOUSE_MOVED)));
}

TEST_F(CEventReceiverTest, ClicksGoToTheDialogBoxMenusAndGameOverAndOnToTheGui)
{
    hud->drawDialog(L"page", nullptr, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(hud->getInDialog());
    EXPECT_FALSE(send(mouseEvent(EMIE_LMOUSE_PRESSED_DOWN)));
    EXPECT_FALSE(player->getState(STA_ACTION));
    EXPECT_EQ(hud->getDialogButton(), DA_NEXTBUTTON_CLICKED);
    // While the box is open, the hero's mouse input waits.
    EXPECT_FALSE(send(mouseEvent(EMIE_RMOUSE_PRESSED_DOWN)));
    EXPECT_FALSE(player->getState(STA_AIM));
    hud->stopDialog();

    for (int state : {GS_MENU, GS_QMENU, GS_GAMEOVER, GS_INACTIVE}) {
        game->setState(state);
        EXPECT_FALSE(send(mouseEvent(EMIE_LMOUSE_PRESSED_DOWN))) << state;
        EXPECT_FALSE(send(mouseEvent(EMIE_MOUSE_MOVED))) << state;
        EXPECT_FALSE(player->getState(STA_ACTION)) << state;
    }
    game->setState(GS_PLAY);
    EXPECT_TRUE(send(mouseEvent(EMIE_MOUSE_MOVED)));
    // Other kinds of events are not used.
    SEvent other{};
    other.EventType = EET_USER_EVENT;
    EXPECT_FALSE(send(other));
}

// The left button that turns the dialog's pages is the dialog's, press and
// release, and so is a press made as its last page closes; a later press,
// and every release of a press the hero had, are the hero's again.
TEST_F(CEventReceiverTest, TheClicksThatTurnAndCloseTheDialogNeverReachTheHero)
{
    const SEvent down = mouseEvent(EMIE_LMOUSE_PRESSED_DOWN);
    const SEvent up = mouseEvent(EMIE_LMOUSE_LEFT_UP);
    hud->drawDialog(L"last page", nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(send(down));
    EXPECT_EQ(hud->getDialogButton(), DA_NEXTBUTTON_CLICKED);
    // The page closes while the button is still down.
    hud->stopDialog();
    app.pass(100);
    EXPECT_FALSE(send(up));
    EXPECT_FALSE(player->getState(STA_ACTION));

    // A second click on its way as the box closed.
    app.pass(40);
    EXPECT_FALSE(send(down));
    EXPECT_FALSE(player->getState(STA_ACTION));
    app.pass(100);
    EXPECT_FALSE(send(up));
    EXPECT_FALSE(player->getState(STA_ACTION));

    // A fifth of a second after the close, the click is the hero's, press
    // and release.
    app.pass(60);
    EXPECT_TRUE(send(down));
    EXPECT_TRUE(player->getState(STA_ACTION));
    EXPECT_TRUE(send(up));
    EXPECT_FALSE(player->getState(STA_ACTION));

    // Held from play into a talk (the hero was frozen meanwhile), its
    // release is the hero's: the flag does not stay on after the talk.
    EXPECT_TRUE(send(down));
    hud->drawDialog(L"a talk", nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(send(up));
    EXPECT_FALSE(player->getState(STA_ACTION));
    hud->stopDialog();

    // Closing a box that was not open leaves clicks to the hero.
    app.pass(1000);
    hud->stopDialog();
    EXPECT_TRUE(send(down));
    EXPECT_TRUE(player->getState(STA_ACTION));
}

TEST_F(CEventReceiverTest, ScreenshotsContinueAfterTheFilesAlreadyThere)
{
    EXPECT_EQ(CEventReceiver::screenFileName(7), "screen7.png");
    EXPECT_EQ(CEventReceiver::firstFreeScreenId(0), 0);
    for (int id : {0, 1, 3})
        writeFile(CEventReceiver::screenFileName(id), "earlier run");
    EXPECT_EQ(CEventReceiver::firstFreeScreenId(0), 2);
    EXPECT_EQ(CEventReceiver::firstFreeScreenId(2), 2);
    EXPECT_EQ(CEventReceiver::firstFreeScreenId(3), 4);

    // The null driver gives no picture: F9 writes nothing and is harmless.
    EXPECT_TRUE(press(KEY_F9));
    release(KEY_F9);
    receiver->takeScreenshot();
    app.pass(16);
    EXPECT_FALSE(fileExists("screen2.png"));
    EXPECT_EQ(testing_support::readFile("screen0.png"), "earlier run");
}
