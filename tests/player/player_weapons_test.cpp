// Where the hero's weapon models go (hand, body, aim anchor, first person),
// the sway and recoil of the first-person model, the shell and flash of a
// shot, and the head and arms following the aim, on a started game in the
// generated room "test_box" (null driver, shaders off).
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

#include <algorithm>
#include <cmath>

using namespace irr;
using testing_support::TempDirTest;
using testing_support::TestApp;

namespace {
// Declared in the unnamed namespace, so the tag is a type of this translation unit alone. The
// access specialisation keyed on it therefore can't clash with one that another test source
// defines under its own tag.
struct WeaponsTag;
}

// Reaches into the player's underscore members for the tests below. The two flags come back as
// references, so a test can set them directly as well as read them; the rest are plain pointers to
// nodes the player already holds.
template <>
struct PlayerTestAccess<WeaponsTag> {
    static bool& shoot(Player& p) { return p._shoot; }
    static bool& firstPerson(Player& p) { return p._firstPerson; }
    static scene::ISceneNode* anchor(Player& p) { return p._armPositionNode; }
    static scene::IMeshSceneNode* hand(Player& p, int i) { return p._fpsHandNode[i]; }
    static scene::IBillboardSceneNode* flash(Player& p) { return p._gunFlash; }
    static scene::IParticleSystemSceneNode* shells(Player& p) { return p._shellPs; }
    static scene::IParticleEmitter* shellEmitter(Player& p) { return p._shellEm; }
};
using Access = PlayerTestAccess<WeaponsTag>;

namespace {

// Starts a game once per test and leaves choosing weapons and entering the room to enter(). The
// tests then set hold, state and view, and run the weapon handling by hand, so what they measure
// comes from a known sequence of passes.
class PlayerWeapons : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        installGameData();
        // A fatal assertion inside a helper only returns from that helper. The wrapper makes SetUp
        // stop here as well, before app is asked for a player and an inventory.
        ASSERT_NO_FATAL_FAILURE(testing_support::startGameForTheHero(app));
        player = app->getGame()->getPlayer();
        inv = app->getGame()->getInventory();
        ASSERT_NE(player, nullptr);
        ASSERT_NE(inv, nullptr);
    }

    // Gives the three slots their weapons (W_NULL for none), then enters the
    // room, so that the models are dressed as in a game.
    void enter(int w0, int w1, int w2)
    {
        const int ids[] = {w0, w1, w2};
        for (int slot = 0; slot < 3; ++slot) {
            inv->getWeapon(slot)->setWeapon(ids[slot]);
            // Each call starts with everything holstered, so a test has to call setHold(true)
            // after enter(), not before it.
            inv->getWeapon(slot)->setHold(false);
        }
        Scene* scene = testing_support::putHeroInLevel(app.zarvel(), "test_box");
        // The node and its joints are fetched again on every call, because some tests enter the
        // room several times and the earlier pointers need not belong to the current model.
        node = player->getNode();
        ASSERT_NE(node, nullptr);
        body = node->getJointNode("Corps");
        rightArm = node->getJointNode("Bras .R");
        ASSERT_NE(body, nullptr);
        ASSERT_NE(rightArm, nullptr);
    }

    // One pass of `ms` milliseconds and the weapon handling alone.
    void frame(unsigned ms)
    {
        // Time has to advance first: recoil and sway depend on the length of the pass, and
        // handle_weapons() works with the time this call has just set.
        app.pass(ms);
        player->handle_weapons();
    }

    // Puts the hero into the first-person aim by setting the view flag directly, without going
    // through camera input. The second argument of setState() is the one the sway test varies to
    // choose between the slow and the quick sway.
    void aimFirstPerson()
    {
        player->setGState(STA_C_AIMING);
        Access::firstPerson(*player) = true;
        player->setState(STA_STAND, true, true);
    }

    scene::ISceneManager* smgr() { return app->getDevice()->getSceneManager(); }
    Weapon* weapon(int slot) { return inv->getWeapon(slot); }
    scene::IMeshSceneNode* model(int slot) { return player->getWeaponNode(slot); }

    TestApp app;
    Player* player = nullptr;
    Inventory* inv = nullptr;
    // These three stay null until enter() has run, so a test must enter the room before it uses
    // them.
    scene::IAnimatedMeshSceneNode* node = nullptr;
    scene::ISceneNode* body = nullptr;
    scene::ISceneNode* rightArm = nullptr;
};

TEST_F(PlayerWeapons, TheDrawnWeaponIsInTheHandAndTheOthersOnTheBody)
{
    enter(W_LOCK91, W_CSG5, W_SHOT21);
    weapon(0)->setHold(true);
    frame(20);
    EXPECT_EQ(model(0)->getParent(), rightArm);
    EXPECT_EQ(model(0)->getPosition(), weapon(0)->getHoldPosition());
    EXPECT_EQ(model(0)->getRotation(), weapon(0)->getHoldRotation());
    EXPECT_EQ(model(0)->getScale(), core::vector3df(1, 1, 1));
    EXPECT_TRUE(model(0)->isVisible());
    // The row offset depends on the slot as well as the weapon, so each holstered model is
    // compared with the position and rotation for its own slot.
    for (int slot = 1; slot < 3; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(model(slot)->getParent(), body);
        EXPECT_EQ(model(slot)->getPosition(), weapon(slot)->getRowPosition(slot));
        EXPECT_EQ(model(slot)->getRotation(), weapon(slot)->getRowRotation(slot));
        EXPECT_TRUE(model(slot)->isVisible());
    }

    // Holstered, it hangs on its row.
    weapon(0)->setHold(false);
    frame(20);
    EXPECT_EQ(model(0)->getParent(), body);
    EXPECT_EQ(model(0)->getPosition(), weapon(0)->getRowPosition(0));
    EXPECT_EQ(model(0)->getRotation(), weapon(0)->getRowRotation(0));
    EXPECT_TRUE(model(0)->isVisible());
}

TEST_F(PlayerWeapons, BusyHandsOrADisarmedHeroPutTheDrawnWeaponOnTheBody)
{
    enter(W_LOCK91, W_NULL, W_NULL);
    // The hold flag is set again for each state, and afterwards it must still be true: these
    // states change only where the model hangs, not whether the weapon counts as drawn.
    for (int state : {STA_C_MELEE, STA_C_CARRYING_BODY, STA_C_CATCHING, STA_C_PAUSE_AIMING}) {
        SCOPED_TRACE(state);
        weapon(0)->setHold(true);
        player->setGState(state);
        frame(20);
        EXPECT_EQ(model(0)->getParent(), body);
        EXPECT_TRUE(weapon(0)->getHold()) << "still drawn, only carried on the body";
    }

    // Back in the normal state a held weapon would go to the hand, so only the ban on killing can
    // explain the model staying on the body. Unlike the states above, the ban also clears the hold
    // flag.
    player->setGState(STA_C_NORMAL);
    player->setCanKill(false);
    frame(20);
    EXPECT_FALSE(weapon(0)->getHold());
    EXPECT_EQ(model(0)->getParent(), body) << "back on the body in the same frame";
    EXPECT_TRUE(model(0)->isVisible());
}

// In this view the drawn model hangs from the arm anchor with a fixed offset and a scale of 12,
// against 1 in the hand. The holstered model stays visible, which is the difference from the
// first-person aim.
TEST_F(PlayerWeapons, AimingInThirdPersonHoldsTheWeaponAtTheArmAnchor)
{
    enter(W_CSG5, W_LOCK91, W_NULL);
    weapon(0)->setHold(true);
    player->setGState(STA_C_AIMING);
    frame(20);
    EXPECT_EQ(model(0)->getParent(), Access::anchor(*player));
    EXPECT_EQ(model(0)->getPosition(), core::vector3df(2, 0, 14));
    EXPECT_EQ(model(0)->getRotation(), core::vector3df(0, 0, 0));
    EXPECT_EQ(model(0)->getScale(), core::vector3df(12, 12, 12));
    EXPECT_TRUE(model(0)->isVisible());
    EXPECT_FALSE(Access::hand(*player, 0)->isVisible());
    EXPECT_FALSE(Access::hand(*player, 1)->isVisible());
    EXPECT_TRUE(model(1)->isVisible());
}

TEST_F(PlayerWeapons, AimingInFirstPersonShowsTheWeaponAndHandsBeforeTheCameraOnly)
{
    // What each weapon should show: whether it has a scope, whether hand 0 (the grip) is visible,
    // and whether hand 1 (the support) is.
    struct Case {
        int weapon;
        bool scope;
        bool grip;
        bool support;
    };
    const Case cases[] = {
        {W_CSG5, false, true, true},   // a long gun takes both hands
        {W_LOCK91, false, true, false}, // a handgun one
        {W_HLS0, true, false, false},  // through the sight no hands show
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weapon);
        // Slots 1 and 2 are filled in every case so that there are holstered models whose hiding
        // can be checked.
        enter(c.weapon, W_LOCK91, W_CSG5);
        weapon(0)->setHold(true);
        aimFirstPerson();
        frame(20);
        // Checks the table's own assumption about the weapon, so that a change in the weapon data
        // shows up here and not only as a puzzling hand visibility.
        EXPECT_EQ(weapon(0)->getAttribute("scope") != 0, c.scope);
        EXPECT_EQ(model(0)->getParent(), player->getCameraNode());
        EXPECT_EQ(model(0)->getScale(), core::vector3df(12, 12, 12));
        EXPECT_TRUE(model(0)->isVisible());
        EXPECT_EQ(Access::hand(*player, 0)->isVisible(), c.grip);
        EXPECT_EQ(Access::hand(*player, 1)->isVisible(), c.support);
        if (c.grip)
            EXPECT_EQ(Access::hand(*player, 0)->getParent(), model(0));
        EXPECT_FALSE(model(1)->isVisible()) << "the holstered ones are hidden";
        EXPECT_FALSE(model(2)->isVisible());
    }

    // A holstered weapon in the first-person aim is hidden as well.
    weapon(0)->setHold(false);
    // Slot 0 still has the scoped weapon of the last case and the view is still first person; only
    // the hold flag has changed.
    frame(20);
    EXPECT_EQ(model(0)->getParent(), body);
    EXPECT_FALSE(model(0)->isVisible());
}

TEST_F(PlayerWeapons, TheLaserShiftsTheFirstPersonModel)
{
    enter(W_LOCK91, W_NULL, W_NULL);
    // The accessory is granted in the inventory and then switched on as an attribute of the weapon
    // in the slot; the test does both before the first pass.
    inv->setAccessory(W_LOCK91, "laser", true);
    weapon(0)->setAttribute("laser", 1);
    weapon(0)->setHold(true);
    aimFirstPerson();
    frame(20);
    const core::vector3df rest = weapon(0)->getFPSPosition();
    EXPECT_NEAR(model(0)->getPosition().X, rest.X + 3, 0.0001f);
    // -2 for a handgun, plus the sway (standing: within 0.1 below rest).
    const float sway = model(0)->getPosition().Y - (rest.Y - 2);
    // The phase of the sway after one pass isn't fixed, so the height is checked against a range.
    // A model at rest.Y - 2.05 gives a sway of -0.05, which is inside it; the extra 0.0021 at
    // either end is tolerance.
    EXPECT_LE(sway, 0.0021f);
    EXPECT_GE(sway, -0.1021f);
}

TEST_F(PlayerWeapons, AShotKicksTheFirstPersonModelBackAndItRecoversIn200ms)
{
    // The kick starts at -10 and shrinks by 0.05 per millisecond. The model moves back by half of
    // it and turns by the kick times this factor, so a kick of -9 turns the handgun by -9 degrees
    // and the long gun by -2.25.
    struct Case {
        int weapon;
        float turn; // rotation per unit of kick
    };
    for (const Case& c : {Case{W_LOCK91, 1.0f}, Case{W_CSG5, 0.25f}}) {
        SCOPED_TRACE(c.weapon);
        enter(c.weapon, W_NULL, W_NULL);
        weapon(0)->setHold(true);
        aimFirstPerson();
        frame(20);
        const float restZ = weapon(0)->getFPSPosition().Z;
        EXPECT_NEAR(model(0)->getPosition().Z, restZ, 0.0001f);

        Access::shoot(*player) = true;
        frame(20);
        // -10 at the shot, 1 of it recovered in the same 20 ms frame.
        EXPECT_NEAR(model(0)->getPosition().Z, restZ - 4.5f, 0.0001f);
        EXPECT_NEAR(model(0)->getRotation().X, -9.0f * c.turn, 0.0001f);
        EXPECT_FALSE(player->shot()) << "the shot flag lives until this handling";

        // Eight more passes recover 8 of the remaining 9, which leaves a kick of -1 and so an
        // offset of -0.5.
        for (int i = 0; i < 8; ++i)
            frame(20);
        EXPECT_NEAR(model(0)->getPosition().Z, restZ - 0.5f, 0.0001f) << "180 ms after";
        // The first of these passes brings the kick to zero at 200 ms. The second shows that it
        // stops there and doesn't carry the model forward past its rest position.
        frame(20);
        frame(20);
        EXPECT_NEAR(model(0)->getPosition().Z, restZ, 0.0001f);
        EXPECT_NEAR(model(0)->getRotation().X, 0.0f, 0.0001f);
    }
}

TEST_F(PlayerWeapons, TheFirstPersonModelSwaysSlowlyStandingAndQuicklyMoving)
{
    enter(W_CSG5, W_NULL, W_NULL);
    weapon(0)->setHold(true);
    aimFirstPerson();
    const float restY = weapon(0)->getFPSPosition().Y;

    struct Case {
        bool standing;
        float depth;
        unsigned ms;    // frame length
        int frames;     // a little more than one cycle
        float halfTime; // time from top to bottom
    };
    // Standing, 120 passes of 20 ms make 2400 ms against a cycle of about 2000; moving, 64 passes
    // of 5 ms make 320 ms against about 267. The quick sway needs the shorter pass, since 20 ms
    // steps would leave fewer than seven samples between top and bottom.
    const Case cases[] = {{true, 0.1f, 20, 120, 1000.0f}, {false, 0.5f, 5, 64, 133.3f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.standing);
        player->setState(STA_STAND, c.standing, true);
        // Settle into the cycle, then measure one and a half of it.
        for (int i = 0; i < c.frames; ++i)
            frame(c.ms);
        float low = 1e9f;
        float high = -1e9f;
        int lowAt = 0;
        int highAt = 0;
        for (int i = 0; i < c.frames * 3 / 2; ++i) {
            frame(c.ms);
            const float y = model(0)->getPosition().Y - restY;
            if (y < low) {
                low = y;
                lowAt = i;
            }
            if (y > high) {
                high = y;
                highAt = i;
            }
        }
        // The sway only dips below the rest height: its top is at the rest position and its bottom
        // a full depth under it.
        EXPECT_NEAR(high, 0.0f, 0.02f);
        EXPECT_NEAR(low, -c.depth, 0.03f);
        // The distance between the extremes in passes, times the pass length, gives the half
        // cycle. Standing, 50 passes give 1000 ms; moving, 27 give 135 ms, within the 10 percent
        // allowed around 133.3.
        EXPECT_NEAR(std::abs(lowAt - highAt) * static_cast<float>(c.ms), c.halfTime,
                    c.halfTime * 0.1f);
    }
}

TEST_F(PlayerWeapons, AShotEjectsShellsForOneFrameAndTheFlashGoesOutAfterIt)
{
    enter(W_LOCK91, W_NULL, W_NULL);
    weapon(0)->setHold(true);
    // The test raises only the shot flag and does not fire, so it lights the flash itself to have
    // something for the handling to put out.
    Access::flash(*player)->setVisible(true);
    Access::shoot(*player) = true;
    frame(20);
    scene::IParticleSystemSceneNode* shells = Access::shells(*player);
    // The emitter is attached to the shell node just for the pass that handles the shot and is
    // taken off in the next one, which is what limits the ejection to one frame.
    EXPECT_EQ(shells->getEmitter(), Access::shellEmitter(*player));
    EXPECT_EQ(shells->getParent(), model(0));
    EXPECT_EQ(shells->getPosition(), weapon(0)->getShellPosition());
    EXPECT_TRUE(Access::flash(*player)->isVisible()) << "the frame after the shot still shows it";

    frame(20);
    EXPECT_EQ(shells->getEmitter(), nullptr);
    EXPECT_FALSE(Access::flash(*player)->isVisible());
}

TEST_F(PlayerWeapons, TheAlternativeCharacterCarriesNoWeapons)
{
    // Set before enter(), so that the hero is already this character when the room dresses the
    // models.
    player->setSurajaGuy(1);
    enter(W_LOCK91, W_CSG5, W_NULL);
    weapon(0)->setHold(true);
    frame(20);
    EXPECT_FALSE(weapon(0)->getHold());
    // Slot 2 is empty but is checked too, so getWeaponNode() has to return a node for an empty
    // slot as well.
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_FALSE(model(slot)->isVisible()) << slot;
}

// Drives handle_tracking() alone, without passing time or handling weapons, so changes to the
// joints and the anchor between two readings come from the tracking.
class PlayerTracking : public PlayerWeapons {
protected:
    void track(float pitch)
    {
        player->getCameraCenterNode()->setRotation(core::vector3df(pitch, 0, 0));
        player->setGState(STA_C_AIMING);
        player->handle_tracking();
    }
    // Returns a copy, so a value read before track() stays a snapshot to compare with afterwards.
    core::vector3df joint(const char* name) { return node->getJointNode(name)->getRotation(); }
};

TEST_F(PlayerTracking, TheHeadFollowsThePitchAndTheArmsRaiseAHandgun)
{
    enter(W_LOCK91, W_NULL, W_NULL);
    weapon(0)->setHold(true);
    // The body is turned by 30 degrees so that its yaw shows up in the anchor's Y rotation below;
    // at zero a missing yaw term would go unnoticed.
    node->setRotation(core::vector3df(0, 30, 0));
    const core::vector3df rightBefore = joint("Bras .R");
    track(20);
    EXPECT_FLOAT_EQ(joint("Tete").X, 20);
    // The arms are set to 90 minus the pitch: 90 - 20 = 70.
    EXPECT_FLOAT_EQ(joint("Bras .R").X, 70);
    EXPECT_FLOAT_EQ(joint("Bras .L").X, 70);

    scene::ISceneNode* anchor = Access::anchor(*player);
    EXPECT_EQ(anchor->getPosition(), node->getJointNode("Bras .R")->getAbsolutePosition());
    // The anchor's X rotation is the pitch minus 180, here 20 - 180 = -160. Its Y takes the arm's
    // rotation from before the tracking, subtracts the body's yaw and adds a half turn.
    EXPECT_NEAR(anchor->getRotation().X, -160, 0.001f);
    EXPECT_NEAR(anchor->getRotation().Y, rightBefore.Y - 30 + 180, 0.001f);
    EXPECT_NEAR(anchor->getRotation().Z, rightBefore.Z, 0.001f);
}

TEST_F(PlayerTracking, ALongGunBringsTheLeftHandUnderTheBarrel)
{
    enter(W_CSG5, W_NULL, W_NULL);
    weapon(0)->setHold(true);
    const float leftZ = joint("Bras .L").Z;
    track(30); // a = 60
    scene::ISceneNode* right = node->getJointNode("Bras .R");
    scene::ISceneNode* left = node->getJointNode("Bras .L");
    // The left arm is placed 1.7 units from the right one along the raised direction, (0, -cos a,
    // sin a). With a = 90 - 30 = 60 the offset is (0, -0.85, 1.472).
    const core::vector3df expected =
        right->getPosition() + core::vector3df(0, -1.7f * 0.5f, 1.7f * std::sqrt(3.0f) / 2);
    EXPECT_TRUE(left->getPosition().equals(expected, 0.0001f));
    EXPECT_NEAR(left->getRotation().X, 60, 0.001f);
    EXPECT_NEAR(left->getRotation().Y, -10, 0.001f);
    EXPECT_NEAR(left->getRotation().Z, leftZ, 0.001f);
    EXPECT_NEAR(right->getRotation().X, 60, 0.001f);
}

TEST_F(PlayerTracking, WithoutAFirearmInHandOrInFirstPersonOnlyTheHeadBends)
{
    struct Case {
        int weapon;
        bool held;
        bool firstPerson;
    };
    // One case for each condition that leaves the arms alone: an empty slot even though its hold
    // flag is set, a handgun that isn't drawn, and a drawn long gun seen in first person.
    const Case cases[] = {{W_NULL, true, false}, {W_LOCK91, false, false}, {W_CSG5, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weapon);
        enter(c.weapon, W_NULL, W_NULL);
        weapon(0)->setHold(c.held);
        // Assigned in every case, false included, so that no case inherits the view of the one
        // before.
        Access::firstPerson(*player) = c.firstPerson;
        const core::vector3df right = joint("Bras .R");
        const core::vector3df left = joint("Bras .L");
        const core::vector3df anchor = Access::anchor(*player)->getRotation();
        // With the arms following, this pitch would set them to 90 + 15 = 105; here they and the
        // anchor must keep the rotations read just above, while the head still bends to -15.
        track(-15);
        EXPECT_FLOAT_EQ(joint("Tete").X, -15);
        EXPECT_EQ(joint("Bras .R"), right);
        EXPECT_EQ(joint("Bras .L"), left);
        EXPECT_EQ(Access::anchor(*player)->getRotation(), anchor);
    }
}

} // namespace
