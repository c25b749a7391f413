// The game's own in-game menus driven through the game's input alone: each
// keyword opens its menu over the frozen scene and its own cross closes it,
// and a purchase at each counter goes through with clicks.
#include "menus/menu_fixture.h"
#include "player/weapon.h"

#include <functional>
#include <vector>

using namespace irr;
using testing_support::MenuTest;

// Drives the in-game menus with cursor, clicks and keys, then checks what they leave in the game
// state, the score and the goods held. open() puts a menu up by its keyword, and the tests press
// fixed points of a 1024 x 768 canvas, so a change of layout has to be carried into these numbers.
// One game lives through a whole test: score and goods pass from one step to the next, and a menu
// has to be closed before the next open(), whose check for GS_MENU would otherwise pass on the old
// one.
class InGameMenusTest : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        useGameInput();
    }
    void open(const char* keyword)
    {
        game->setMenu(keyword);
        // One frame runs before the state is read. A failed ASSERT here returns from open() alone,
        // and the test that called it goes on.
        app.pass(16);
        ASSERT_EQ(game->getState(), GS_MENU) << keyword;
    }
};

TEST_F(InGameMenusTest, EveryTerminalsMenuOpensAndItsCrossClosesIt)
{
    for (const char* keyword : {"weapon_shop", "weapon_selector", "mission", "outfit_shop",
                                "outfit_selector", "bank", "enp_shop", "enp_selector", "training",
                                "computer"}) {
        open(keyword);
        EXPECT_TRUE(device->getCursorControl()->isVisible()) << keyword;
        pressAt(989, 30);
        EXPECT_EQ(game->getState(), GS_PLAY) << keyword;
        // Closing puts the cursor back at (512, 384), the middle of the 1024 x 768 screen, not
        // where the cross was pressed.
        EXPECT_EQ(device->getCursorControl()->getPosition(), core::position2di(512, 384))
            << keyword;
        // Two more frames show that the game stays in play and that the closed menu does not come
        // back.
        app.pass(16);
        app.pass(16);
        EXPECT_EQ(game->getState(), GS_PLAY) << keyword;
    }
    EXPECT_EQ(std::string(game->getSceneId()), "null") << "the outfit selector's cross travels nowhere";
}

TEST_F(InGameMenusTest, ThePauseKeyLeavesEveryTerminalsMenu)
{
    // The key is read from the live settings, so the test holds whatever key the action is bound
    // to.
    const auto pause = static_cast<EKEY_CODE>(app->getConfig()->keyCode[AKC_IGMENU]);
    for (const char* keyword : {"weapon_shop", "weapon_selector", "mission", "outfit_shop",
                                "outfit_selector", "bank", "enp_shop", "enp_selector", "training",
                                "computer"}) {
        open(keyword);
        device->postEventFromUser(testing_support::keyEvent(pause, true));
        device->postEventFromUser(testing_support::keyEvent(pause, false));
        // Read before any frame has passed: the key event itself closes the menu. The texts are
        // looked at one frame later.
        EXPECT_EQ(game->getState(), GS_PLAY) << keyword;
        app.pass(16);
        EXPECT_TRUE(visibleTexts().empty()) << keyword << " leaves no description behind";
    }
}

TEST_F(InGameMenusTest, APurchaseAtEachCounter)
{
    // The score runs down through the test: 100000 - 7500 = 92500 after the weapon, - 5000 = 87500
    // after the outfit, - 1000 = 86500 after the medpak, and the deposit takes the rest.
    pmgr->setScore(100000);
    open("weapon_shop");
    pressAt(768, 220); // Lock 91
    pressAt(407, 708); // BUY
    pressAt(989, 30);
    EXPECT_TRUE(pmgr->getWeapon(W_LOCK91));
    EXPECT_EQ(pmgr->getScore(), 92500);

    open("outfit_shop");
    pressAt(512, 484); // WARM
    pressAt(849, 688); // BUY
    pressAt(989, 30);
    EXPECT_TRUE(pmgr->getOutfit(OF_WARM));
    EXPECT_EQ(pmgr->getScore(), 87500);

    // Emptied first, so that the count of 1 below can come from this purchase alone.
    inv->setEquipmentAmount(EQP_MEDPAK, 0);
    open("enp_shop");
    pressAt(130, 465); // a medpak
    pressAt(989, 30);
    EXPECT_EQ(inv->getEquipmentAmount(EQP_MEDPAK), 1);
    EXPECT_EQ(pmgr->getScore(), 86500);

    open("bank");
    pressAt(512, 359); // Deposit
    pressAt(317, 494); // All of it !
    pressAt(989, 30);
    EXPECT_EQ(pmgr->getScore(), 0);
    // The deposit is added to the 10000 expected on the account beforehand, which gives 96500.
    EXPECT_EQ(pmgr->getAccount(), 10000 + 86500);
}

// Two clicks on a BUY button before the next frame, as a quick double
// click gives: the second finds the good owned or the score short.
TEST_F(InGameMenusTest, TwoClicksBeforeTheNextFrameBuyOnlyWhatTheScorePaysFor)
{
    Weapon lock91(&app.zarvel(), W_LOCK91);
    // The price comes from the weapon's own data. Used as the whole score below, it pays for one
    // clip and leaves 0 for the second click.
    const int clip = lock91.getAttribute("clipPrice");
    const struct {
        const char* what;
        const char* keyword;
        int score;
        bool ownsTheLock91;
        std::vector<core::position2di> before; // the good chosen
        core::position2di buy;
        // What both clicks together may cost. For the weapon the score would pay twice, yet 100000
        // has to end at 92500 and not at 85000.
        int paid;
        std::function<int()> held;
        int heldAfter;
    } cases[] = {
        {"a weapon", "weapon_shop", 100000, false, {{768, 220}}, {407, 708}, 7500,
         [this] { return pmgr->getWeapon(W_LOCK91) ? 1 : 0; }, 1},
        {"its clip with the score for one", "weapon_shop", clip, true, {{768, 220}}, {387, 220},
         clip, [this] { return inv->getClipCount(W_LOCK91); }, 1},
        {"an accessory", "weapon_shop", 100000, true, {{768, 220}}, {387, 598}, 15000,
         [this] { return inv->getAccessory(W_LOCK91, "suppressor") ? 1 : 0; }, 1},
        {"an outfit", "outfit_shop", 100000, false, {{512, 484}}, {849, 688}, 5000,
         [this] { return pmgr->getOutfit(OF_WARM) ? 1 : 0; }, 1},
        {"a medpak with the score for one", "enp_shop", 1000, false, {}, {130, 465}, 1000,
         [this] { return inv->getEquipmentAmount(EQP_MEDPAK); }, 1},
        {"the analyzer", "enp_shop", 100000, false, {{574, 177}}, {869, 673}, 15000,
         [this] { return pmgr->getEquipment(EQP_ANALYZER) ? 1 : 0; }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one game, so the goods of the case before are taken away here. Otherwise
        // a good already owned would be refused at the first click.
        pmgr->getWeaponVector()->clear();
        pmgr->getOutfitVector()->clear();
        pmgr->getEquipmentVector()->clear();
        inv->setClipCount(W_LOCK91, 0);
        inv->setAccessory(W_LOCK91, "suppressor", false);
        inv->setEquipmentAmount(EQP_MEDPAK, 0);
        if (c.ownsTheLock91)
            pmgr->addWeapon(W_LOCK91);
        pmgr->setScore(c.score);

        open(c.keyword);
        for (const core::position2di& at : c.before)
            pressAt(at.X, at.Y);
        // The cursor is set and a frame passed first, so the menu knows the button under it. No
        // app.pass stands between the two presses that follow.
        device->getCursorControl()->setPosition(c.buy.X, c.buy.Y);
        app.pass(16);
        pressHere(c.buy);
        pressHere(c.buy);
        app.pass(16);
        EXPECT_EQ(pmgr->getScore(), c.score - c.paid);
        EXPECT_EQ(c.held(), c.heldAfter);
        pressAt(989, 30);
    }
}

TEST_F(InGameMenusTest, AMissionIsChosenAtTheMissionGiversMenu)
{
    pmgr->getQuest(QUEST_CAMPAIGN, false)->level = 1;
    open("mission");
    pressAt(263, 307);       // Teira
    pressAt(187 + 60, 113);  // its second mission
    pressAt(512, 618);       // SELECT
    EXPECT_EQ(pmgr->getQuest(QUEST_CAMPAIGN, false)->status, 11);
    // SELECT closes the menu by itself; no cross is pressed here.
    EXPECT_EQ(game->getState(), GS_PLAY);
}

// On a screen smaller than the canvas the cross lies off the screen: the
// pause key is the way out.
class SmallScreenMenusTest : public InGameMenusTest {
protected:
    // Set in the constructor because the test framework runs SetUp() after it, so the size is
    // there when the game starts.
    SmallScreenMenusTest() { resolution = "800x600"; }
};

TEST_F(SmallScreenMenusTest, ThePauseKeyLeavesWhatTheCrossCannot)
{
    ASSERT_EQ(device->getVideoDriver()->getScreenSize(), core::dimension2du(800, 600));
    // Origin (-112, -84): the cross spans (852, -74) to (902, -34).
    open("weapon_shop");
    // (799, 0) is the screen's top right pixel, the nearest one to the cross. The origin is (800 -
    // 1024) / 2 = -112 and (600 - 768) / 2 = -84, so the point (989, 30) pressed in the other
    // tests would fall at (877, -54).
    pressAt(799, 0);
    EXPECT_EQ(game->getState(), GS_MENU);
    const auto pause = static_cast<EKEY_CODE>(app->getConfig()->keyCode[AKC_IGMENU]);
    device->postEventFromUser(testing_support::keyEvent(pause, true));
    EXPECT_EQ(game->getState(), GS_PLAY);
}
