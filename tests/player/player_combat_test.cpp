// The hero's reload, aiming, hostage and carried-body states, each run the
// way the state machine runs it (after the weapon handling of the frame),
// on a started game in the generated room "test_box" (null driver, shaders
// off).
#include "player/player.h"

#include "core/game.h"
#include "core/gameconfig.h"
#include "core/zarvel.h"
#include "player/inventory.h"
#include "player/weapon.h"
#include "scene/scene.h"
#include "scene/scenehandler.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <functional>

using namespace irr;
using testing_support::TempDirTest;
using testing_support::TestApp;

namespace {
// Used purely as a template argument and never defined. Because the tag sits in the unnamed
// namespace, PlayerTestAccess<CombatTag> is a type of its own here and cannot clash with the
// specialisation another test source makes for its own tag.
struct CombatTag;
}

// Gives the tests direct access to single state handlers and fields of Player. The two bool
// accessors return references, so a test could set the flag as well as read it.
template <>
struct PlayerTestAccess<CombatTag> {
    static void reloading(Player& p) { p.handle_reloading(); }
    static void aiming(Player& p, bool changed) { p.handle_aiming(changed); }
    static void catching(Player& p) { p.handle_catching(); }
    static void carrying(Player& p) { p.handle_carrying(); }
    static bool& firstPerson(Player& p) { return p._firstPerson; }
    static bool& leftStance(Player& p) { return p._leftStance; }
    static scene::IBillboardSceneNode* flash(Player& p) { return p._gunFlash; }
    static scene::IMeshSceneNode* knife(Player& p) { return p._knifeNode; }
    // What the state machine does at the end of its frame.
    static void endFrame(Player& p)
    {
        // Makes this frame's flags the previous ones, so that a key held into the next frame no
        // longer differs from the last. Without this copy changed() would report every new press
        // again in each later frame.
        for (int i = 0; i < STA_ACTIVE_COUNT; ++i)
            p._lastState[i] = p._state[i];
    }
    static bool changed(Player& p)
    {
        // Compares the same range that endFrame() copies, so it has to be asked before endFrame()
        // runs; afterwards the two arrays are equal and the answer is false.
        for (int i = 0; i < STA_ACTIVE_COUNT; ++i)
            if (p._lastState[i] != p._state[i])
                return true;
        return false;
    }
};
using Access = PlayerTestAccess<CombatTag>;

namespace {

class PlayerCombat : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        installGameData();
        // The helper's own fatal failures stop SetUp here, before the player and inventory of a
        // half-started game are used.
        ASSERT_NO_FATAL_FAILURE(testing_support::startGameForTheHero(app));
        player = app->getGame()->getPlayer();
        inv = app->getGame()->getInventory();
        ASSERT_NE(player, nullptr);
        ASSERT_NE(inv, nullptr);
    }

    // Puts w0 in slot 0 and the hero in the room, with the weapon drawn and its clip full. Tests
    // call it again for each case of a table, so whatever a case depends on, such as clip, spares,
    // stance and state, is set after it. A failed ASSERT in here leaves this helper alone; the
    // calling test goes on.
    void enter(int w0)
    {
        inv->getWeapon(0)->setWeapon(w0);
        Scene* scene = testing_support::putHeroInLevel(app.zarvel(), "test_box");
        node = player->getNode();
        ASSERT_NE(node, nullptr);
        weapon()->setHold(w0 != W_NULL);
        // Only an object's first weapon comes loaded.
        weapon()->setAttribute("clip", weapon()->getAttribute("capacity"));
    }

    // One frame of `ms`: the weapon handling, then the state's own step
    // in whichever condition state the hero is in, as the state machine
    // would run it.
    void frame(unsigned ms = 20)
    {
        // Time moves first, so that the weapon handling and the state's step both see this frame's
        // length.
        app.pass(ms);
        player->handle_weapons();
        // Outside aiming and reloading the stance follows the condition state. In those two it is
        // left alone, since it then tells which posture lies underneath: a hero aiming over a
        // hostage is in STA_C_AIMING with the stance STA_C_CATCHING, and returns to that state
        // afterwards.
        if (player->getGState() != STA_C_AIMING && player->getGState() != STA_C_RELOADING)
            player->setStance(player->getGState());
        // One handler runs per frame. A state set by a handler gets its own step in the next
        // frame, which is why several tests run two frames before they look at the result.
        switch (player->getGState()) {
        case STA_C_RELOADING: Access::reloading(*player); break;
        // The change flag is worked out here, while the previous frame's flags are still there to
        // compare with.
        case STA_C_AIMING: Access::aiming(*player, Access::changed(*player)); break;
        case STA_C_CATCHING: Access::catching(*player); break;
        case STA_C_CARRYING_BODY: Access::carrying(*player); break;
        default: break;
        }
        Access::endFrame(*player);
    }

    void hold(int flag, bool on) { player->setState(flag, on, true); }
    // Looks at the frame range and not at the frame now showing. A still pose is a range with
    // equal ends, such as 530 to 530.
    bool clipIs(int start, int end)
    {
        return node->getStartFrame() == start && node->getEndFrame() == end;
    }

    scene::ISceneManager* smgr() { return app->getDevice()->getSceneManager(); }
    Weapon* weapon() { return inv->getWeapon(0); }

    TestApp app;
    Player* player = nullptr;
    Inventory* inv = nullptr;
    scene::IAnimatedMeshSceneNode* node = nullptr;
};

TEST_F(PlayerCombat, AReloadTakesASpareClipAndHoldsTheStateForTheReloadTime)
{
    enter(W_LOCK91);
    weapon()->setAttribute("clip", 3);
    inv->setClipCount(W_LOCK91, 2);
    player->setGState(STA_C_RELOADING);
    player->setStance(STA_C_NORMAL);
    frame(100);
    // The clip is filled and the spare taken in the first frame of the reload, not at its end; the
    // rest of the time is just waiting.
    EXPECT_EQ(weapon()->getAttribute("clip"), weapon()->getAttribute("capacity"));
    EXPECT_EQ(inv->getClipCount(W_LOCK91), 1);
    EXPECT_TRUE(clipIs(220, 238));
    // 2000 ms of reload time, whatever the keys do.
    hold(STA_AIM, true);
    // Eighteen frames here and the one above make 19 x 100 = 1900 ms, so the next frame is the one
    // that reaches 2000 ms.
    for (int i = 1; i < 19; ++i)
        frame(100);
    EXPECT_EQ(player->getGState(), STA_C_RELOADING) << "1900 ms";
    frame(100);
    EXPECT_EQ(player->getGState(), STA_C_NORMAL);
    EXPECT_EQ(inv->getClipCount(W_LOCK91), 1) << "one clip per reload";
}

TEST_F(PlayerCombat, AReloadPlaysAndEndsInTheHerosPosture)
{
    struct Case {
        int stance;
        int weapon;
        int start, end;      // the reload clip
        int restStart;       // the pose once it ends (-1: none set)
    };
    const Case cases[] = {
        {STA_C_CROUCHING, W_LOCK91, 792, 811, -1},
        {STA_C_LYING_DOWN, W_LOCK91, 814, 833, 140},
        {STA_C_LYING_DOWN, W_CSG5, 814, 833, 836},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weapon);
        enter(c.weapon);
        weapon()->setAttribute("clip", 0);
        inv->setClipCount(c.weapon, 1);
        player->setStance(c.stance);
        player->setGState(STA_C_RELOADING);
        frame(100);
        EXPECT_TRUE(clipIs(c.start, c.end));
        // With the frame above this comes to 2100 ms, one frame past the 2000 ms of reload time.
        for (int i = 0; i < 20; ++i)
            frame(100);
        EXPECT_EQ(player->getGState(), c.stance);
        // frame() runs no step for the crouching and lying states, so the range seen here is the
        // one the end of the reload left behind. Crouching, that is still the reload clip.
        if (c.restStart >= 0)
            EXPECT_TRUE(clipIs(c.restStart, c.restStart));
        else
            EXPECT_TRUE(clipIs(c.start, c.end));
    }
}

TEST_F(PlayerCombat, AReloadWithNothingToReloadEndsInTheSameFrame)
{
    enter(W_LOCK91);
    // enter() has filled the clip, so spares alone must not start a reload or be used up.
    inv->setClipCount(W_LOCK91, 3); // but the clip is full
    player->setStance(STA_C_CROUCHING);
    player->setGState(STA_C_RELOADING);
    frame();
    EXPECT_EQ(player->getGState(), STA_C_CROUCHING);
    EXPECT_EQ(inv->getClipCount(W_LOCK91), 3);
}

TEST_F(PlayerCombat, HeldFireShootsOnlyAsTheCadenceAllows)
{
    enter(W_CSG5); // automatic, one shot per 100 ms
    player->setStance(STA_C_NORMAL);
    player->setGState(STA_C_AIMING);
    hold(STA_AIM, true);
    hold(STA_STAND, true);
    hold(STA_ACTION, true);
    const int full = weapon()->getAttribute("clip");
    int shots = 0;
    // Five frames make exactly 100 ms, which is not yet enough, so shots fall in frames 0, 6, 12,
    // 18, 24 and 30. The 31st frame is needed for the sixth shot.
    for (int i = 0; i < 31; ++i) {
        frame(20);
        if (player->shot())
            ++shots;
    }
    // The first at once, then each sixth 20 ms frame (over 100 ms).
    EXPECT_EQ(shots, 6);
    EXPECT_EQ(weapon()->getAttribute("clip"), full - 6);
}

TEST_F(PlayerCombat, TheFlashStaysLitUnderFireFasterThanTheFrames)
{
    enter(W_THEORDER); // automatic, one shot per 75 ms
    player->setStance(STA_C_NORMAL);
    player->setGState(STA_C_AIMING);
    hold(STA_AIM, true);
    hold(STA_STAND, true);
    hold(STA_ACTION, true);
    for (int i = 0; i < 10; ++i) {
        // A frame of 100 ms is longer than the 75 ms between shots, so each frame fires again.
        frame(100);
        EXPECT_TRUE(player->shot()) << i;
        player->handle_weapons(); // the next frame's start still shows it
        EXPECT_TRUE(Access::flash(*player)->isVisible()) << i;
    }
}

TEST_F(PlayerCombat, ASemiAutomaticFiresOncePerPull)
{
    enter(W_LOCK91);
    player->setStance(STA_C_NORMAL);
    player->setGState(STA_C_AIMING);
    hold(STA_AIM, true);
    hold(STA_ACTION, true);
    int shots = 0;
    for (int i = 0; i < 20; ++i) {
        frame(20);
        shots += player->shot();
    }
    EXPECT_EQ(shots, 1);
    // The release gets a frame of its own, so that endFrame() records the key as up before it goes
    // down again.
    hold(STA_ACTION, false);
    frame(20);
    hold(STA_ACTION, true);
    frame(20);
    EXPECT_TRUE(player->shot());
}

TEST_F(PlayerCombat, AShotShowsTheFlashAtTheMuzzleAndTheRecoilOfThePosture)
{
    struct Case {
        int weapon;
        int stance;
        int start, end;
    };
    const Case cases[] = {
        {W_LOCK91, STA_C_NORMAL, 210, 213},    {W_AZE10, STA_C_NORMAL, 210, 211},
        {W_SHOT21, STA_C_CROUCHING, 439, 442}, {W_CSG5, STA_C_LYING_DOWN, 444, 447},
        {W_LOCK91, STA_C_LYING_DOWN, 454, 457}, {W_AZE10, STA_C_CATCHING, 459, 462},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.weapon << " in " << c.stance);
        enter(c.weapon);
        player->setStance(c.stance);
        player->setGState(STA_C_AIMING);
        hold(STA_AIM, true);
        hold(STA_STAND, true);
        // One long frame without fire, so that the shot of the case before cannot hold this one
        // back.
        frame(1500); // past any cadence
        hold(STA_ACTION, true);
        frame();
        ASSERT_TRUE(player->shot());
        EXPECT_TRUE(clipIs(c.start, c.end));
        scene::IBillboardSceneNode* flash = Access::flash(*player);
        EXPECT_TRUE(flash->isVisible());
        EXPECT_EQ(flash->getParent(), player->getActiveWeaponNode());
        // The flash is a child of the weapon's node, so its position is relative to the weapon and
        // can be compared with the weapon's own value directly.
        EXPECT_EQ(flash->getPosition(), weapon()->getFlashPosition());
        hold(STA_ACTION, false);
        frame();
        EXPECT_TRUE(flash->isVisible()) << "still in the frame after the shot";
        frame();
        EXPECT_FALSE(flash->isVisible());
    }
}

TEST_F(PlayerCombat, ARefusedShotChangesNothing)
{
    enter(W_LOCK91);
    weapon()->setAttribute("clip", 0);
    player->setStance(STA_C_NORMAL);
    player->setGState(STA_C_AIMING);
    hold(STA_AIM, true);
    hold(STA_STAND, true);
    frame();
    // Taken after a frame of aiming, so it is the start of the aiming pose that the refused shot
    // has to leave in place.
    const int start = node->getStartFrame();
    hold(STA_ACTION, true);
    frame();
    EXPECT_FALSE(player->shot());
    EXPECT_FALSE(Access::flash(*player)->isVisible());
    EXPECT_EQ(node->getStartFrame(), start);
}

TEST_F(PlayerCombat, AReloadWaitsUntilTheFireInputIsReleased)
{
    enter(W_LOCK91);
    weapon()->setAttribute("clip", 0);
    inv->setClipCount(W_LOCK91, 1);
    player->setStance(STA_C_NORMAL);
    player->setGState(STA_C_AIMING);
    hold(STA_AIM, true);
    hold(STA_ACTION, true);
    hold(STA_RELOAD, true);
    frame();
    EXPECT_EQ(player->getGState(), STA_C_AIMING);
    // The reload key stays down throughout, so the request is still there once fire is let go and
    // needs no second press.
    hold(STA_ACTION, false);
    frame();
    EXPECT_EQ(player->getGState(), STA_C_RELOADING);
}

TEST_F(PlayerCombat, TheShoulderKeySwitchesSidesOnAShortPressAndTheViewOnALongOne)
{
    enter(W_LOCK91);
    player->setStance(STA_C_NORMAL);
    player->setGState(STA_C_AIMING);
    hold(STA_AIM, true);
    // Holds the key for `frames` steps of 10 ms, then runs one frame with it up, as a short press
    // takes effect on the release.
    const auto press = [&](int frames) {
        hold(STA_LEFT_STANCE, true);
        for (int i = 0; i < frames; ++i)
            frame(10);
        hold(STA_LEFT_STANCE, false);
        frame(10);
    };

    press(20); // 200 ms
    EXPECT_TRUE(Access::leftStance(*player));
    EXPECT_FALSE(Access::firstPerson(*player));

    hold(STA_LEFT_STANCE, true);
    for (int i = 0; i < 31; ++i) // 310 ms: switches once, on passing 300
        frame(10);
    EXPECT_TRUE(Access::firstPerson(*player));
    for (int i = 0; i < 50; ++i)
        frame(10);
    EXPECT_TRUE(Access::firstPerson(*player)) << "held on, nothing more";
    hold(STA_LEFT_STANCE, false);
    frame(10);
    EXPECT_TRUE(Access::leftStance(*player)) << "the release moves no shoulder";

    // In first person short presses add up until they pass 300 ms.
    press(20);
    EXPECT_TRUE(Access::firstPerson(*player));
    EXPECT_TRUE(Access::leftStance(*player));
    // 200 ms from the press before and 200 ms now pass the 300 ms limit, so the view changes back
    // while the shoulder stays as it was.
    press(20);
    EXPECT_FALSE(Access::firstPerson(*player));
    EXPECT_TRUE(Access::leftStance(*player));
}

TEST_F(PlayerCombat, AimingChangesPostureOnTheCrouchKeyAndEndsInIt)
{
    enter(W_CSG5);
    player->setStance(STA_C_NORMAL);
    player->setGState(STA_C_AIMING);
    hold(STA_AIM, true);
    frame();
    hold(STA_CROUCH, true);
    frame();
    EXPECT_EQ(player->getStance(), STA_C_CROUCHING);
    EXPECT_TRUE(clipIs(442, 442)) << "the crouched aim of a long gun";
    frame(); // held, not pressed again
    EXPECT_EQ(player->getStance(), STA_C_CROUCHING);
    // The key must be seen up for a frame before a second press can stand him up again.
    hold(STA_CROUCH, false);
    frame();
    hold(STA_CROUCH, true);
    frame();
    EXPECT_EQ(player->getStance(), STA_C_NORMAL);
    hold(STA_AIM, false);
    frame();
    EXPECT_EQ(player->getGState(), STA_C_NORMAL);
}

TEST_F(PlayerCombat, OverAHostageOnlyAHandgunIsAimed)
{
    for (int w : {W_CSG5, W_LOCK91}) {
        SCOPED_TRACE(w);
        enter(w);
        player->setStance(STA_C_CATCHING);
        player->setGState(STA_C_AIMING);
        hold(STA_AIM, true);
        frame();
        // enter() draws both weapons, so the long gun has been put away by the aiming step itself.
        EXPECT_EQ(weapon()->getHold(), w == W_LOCK91);
    }
}

TEST_F(PlayerCombat, FiringOnTheMoveKeepsTheStrafeClipButStillShoots)
{
    enter(W_LOCK91);
    player->setStance(STA_C_NORMAL);
    player->setGState(STA_C_AIMING);
    hold(STA_AIM, true);
    hold(STA_MOVE_LEFT, true);
    frame(1500);
    EXPECT_TRUE(clipIs(120, 138)) << "strafing with a handgun";
    EXPECT_FALSE(player->getState(STA_STAND));
    hold(STA_ACTION, true);
    frame();
    EXPECT_TRUE(player->shot());
    EXPECT_TRUE(Access::flash(*player)->isVisible());
    EXPECT_TRUE(clipIs(120, 138)) << "no recoil clip while moving";
}

TEST_F(PlayerCombat, ADirectionKeyLaysACrouchedAimDownWithoutMovingHim)
{
    enter(W_LOCK91);
    player->setStance(STA_C_CROUCHING);
    player->setGState(STA_C_AIMING);
    hold(STA_AIM, true);
    hold(STA_MOVE_FORWARD, true);
    const core::vector3df before = node->getPosition();
    frame();
    EXPECT_EQ(player->getStance(), STA_C_LYING_DOWN);
    EXPECT_TRUE(player->getState(STA_STAND));
    EXPECT_EQ(node->getPosition(), before) << "lying down, he aims without strafing";
}

TEST_F(PlayerCombat, OnlyAStandingHeroWalksWhileReloading)
{
    struct Case {
        int stance;
        int start, end;
    };
    for (const Case& c : {Case{STA_C_NORMAL, 660, 678}, Case{STA_C_CROUCHING, 792, 811}}) {
        SCOPED_TRACE(c.stance);
        enter(W_LOCK91);
        weapon()->setAttribute("clip", 0);
        inv->setClipCount(W_LOCK91, 1);
        player->setStance(c.stance);
        player->setGState(STA_C_RELOADING);
        hold(STA_MOVE_FORWARD, true);
        frame(100);
        EXPECT_TRUE(clipIs(c.start, c.end)) << "the walking reload only standing";
        // Let go so that the next case does not begin with the key already down.
        hold(STA_MOVE_FORWARD, false);
    }
}

class PlayerGrab : public PlayerCombat {
protected:
    // Runs the sequence to the end of its first phase.
    void finishFirstPhase(int lastFrame)
    {
        // The first frame starts the clip, then the jump to its last frame stands in for playing
        // it, and the second frame notices the end. A jump made before the clip is set would not
        // count for it.
        frame();
        node->setCurrentFrame(static_cast<float>(lastFrame));
        frame();
    }
};

TEST_F(PlayerGrab, TheHostageSequenceGrabsHoldsThenHandsOverToTheTakedown)
{
    enter(W_LOCK91);
    player->setGState(STA_C_CATCHING);
    frame();
    EXPECT_TRUE(clipIs(520, 528));
    EXPECT_TRUE(Access::knife(*player)->isVisible());
    node->setCurrentFrame(528);
    // This frame finds the grab finished; the one after it sets the holding pose.
    frame();
    frame();
    EXPECT_TRUE(clipIs(530, 530)) << "holding him, still";

    // Aiming over him and back keeps the hold.
    hold(STA_AIM, true);
    frame();
    EXPECT_EQ(player->getGState(), STA_C_AIMING);
    // The stance keeps the hostage state during the aim, and that is where letting go of the aim
    // leads back to.
    EXPECT_EQ(player->getStance(), STA_C_CATCHING);
    EXPECT_FALSE(Access::knife(*player)->isVisible());
    EXPECT_TRUE(clipIs(459, 459));
    frame();
    hold(STA_AIM, false);
    frame();
    EXPECT_EQ(player->getGState(), STA_C_CATCHING);
    frame();
    // The phase reached has to survive the aim; starting over would show 520 to 528 again.
    EXPECT_TRUE(clipIs(530, 530)) << "no second grab";
    EXPECT_TRUE(Access::knife(*player)->isVisible());

    hold(STA_ACTION2, true);
    // The takedown key does not change the state at once: he is still in the hostage state after
    // this frame and in the melee state after the next.
    frame();
    EXPECT_EQ(player->getGState(), STA_C_CATCHING);
    frame();
    EXPECT_EQ(player->getGState(), STA_C_MELEE);
    EXPECT_FALSE(Access::knife(*player)->isVisible());
}

TEST_F(PlayerGrab, AimingAtAHostageWithALongGunHolstersIt)
{
    enter(W_CSG5);
    player->setGState(STA_C_CATCHING);
    finishFirstPhase(528);
    hold(STA_AIM, true);
    frame();
    EXPECT_EQ(player->getGState(), STA_C_AIMING);
    EXPECT_FALSE(weapon()->getHold());
    EXPECT_TRUE(clipIs(530, 530));
}

TEST_F(PlayerGrab, TheBodyIsLiftedCarriedAndPutDown)
{
    enter(W_NULL);
    player->setGState(STA_C_CARRYING_BODY);
    frame();
    EXPECT_TRUE(clipIs(370, 377));
    node->setCurrentFrame(377);
    frame();
    frame();
    EXPECT_TRUE(clipIs(380, 380));
    // Putting the body down is a third clip, 110 to 118, and the state lasts until that clip
    // reaches its last frame.
    hold(STA_CATCH, true);
    frame();
    frame();
    EXPECT_TRUE(clipIs(110, 118));
    EXPECT_EQ(player->getGState(), STA_C_CARRYING_BODY);
    node->setCurrentFrame(118);
    frame();
    EXPECT_EQ(player->getGState(), STA_C_NORMAL);
}

TEST_F(PlayerGrab, AnInterruptedGrabStartsAgainFromItsFirstPhase)
{
    struct Case {
        int state;
        int firstStart, firstEnd, firstLast;
    };
    const Case cases[] = {{STA_C_CATCHING, 520, 528, 528}, {STA_C_CARRYING_BODY, 370, 377, 377}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        enter(W_NULL);
        player->setGState(c.state);
        finishFirstPhase(c.firstLast);
        frame();
        EXPECT_FALSE(clipIs(c.firstStart, c.firstEnd)) << "in the second phase";

        // Someone else ends it (a hit, a script), and a new one begins.
        player->setGState(STA_C_NORMAL);
        // No grab step runs in this frame, so starting afresh cannot rely on the grab having ended
        // itself.
        frame();
        player->setGState(c.state);
        frame();
        EXPECT_TRUE(clipIs(c.firstStart, c.firstEnd));
    }

    // From a hostage straight to a body: the body starts from its lift.
    enter(W_NULL);
    player->setGState(STA_C_CATCHING);
    finishFirstPhase(528);
    // Set with no frame in between, so the phase reached with the hostage must not carry over; if
    // it did, the carrying pose at 380 would show instead of the lift.
    player->setGState(STA_C_CARRYING_BODY);
    frame();
    EXPECT_TRUE(clipIs(370, 377));
}

} // namespace
