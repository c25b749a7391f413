// The hero's state machine on a started game (null driver, shaders off), in
// the generated room "test_box" (512 x 512 x 256, floor at height 0, walls at
// x and z = +-256): transitions, gait clips, footsteps, falls, the laser dot
// and drawing or holstering.
#include "player/player.h"

#include "core/csound.h"
#include "core/game.h"
#include "core/gameconfig.h"
#include "core/zarvel.h"
#include "player/inventory.h"
#include "player/weapon.h"
#include "scene/scene.h"
#include "scene/scenehandler.h"
#include "support/harness.h"

#include <gtest/gtest.h>

using namespace irr;
using testing_support::TempDirTest;
using testing_support::TestApp;

namespace {
struct StatesTag;
}

template <>
struct PlayerTestAccess<StatesTag> {
    // Clears the held and the remembered keys together, so a key set afterwards counts as newly
    // pressed. That matters for crouch and the weapon key, which act on the press and not while
    // held.
    static void clearFlags(Player& p)
    {
        for (int i = 0; i < STA_ACTIVE_COUNT; ++i) {
            p._state[i] = false;
            p._lastState[i] = false;
        }
    }
    // The hero keeps ownership of the sound; the raw pointer is valid only as long as he has it.
    static CSound* footStep(Player& p) { return p._footStep.get(); }
    static int wallAngle(Player& p) { return p._wallAngle; }
};
using Access = PlayerTestAccess<StatesTag>;

namespace {

// What hold() puts in his hand. The handgun is in slot 0 and the long gun in slot 1, as SetUp
// arranges them.
enum Hand { HAND_NONE, HAND_HANDGUN, HAND_LONG };

class PlayerStates : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        installGameData();
        ASSERT_NO_FATAL_FAILURE(testing_support::startGameForTheHero(app));
        player = app->getGame()->getPlayer();
        inv = app->getGame()->getInventory();
        ASSERT_NE(player, nullptr);
        // The order of these ids is what hold() relies on when it picks a slot by number. All
        // three slots start out holstered.
        const int ids[] = {W_LOCK91, W_CSG16, W_NULL};
        for (int slot = 0; slot < 3; ++slot) {
            inv->getWeapon(slot)->setWeapon(ids[slot]);
            inv->getWeapon(slot)->setHold(false);
        }
        Scene* scene = testing_support::putHeroInLevel(app.zarvel(), "test_box");
        node = player->getNode();
        ASSERT_NE(node, nullptr);
        place(core::vector3df(0, 0, 0), 0);
        settle();
    }

    scene::ISceneManager* smgr() { return app->getDevice()->getSceneManager(); }

    // One game frame for the hero: his handlers, then the scene graph
    // (gravity, collision, the model's animation).
    void frame(unsigned ms = 20)
    {
        app.pass(ms);
        player->draw();
        smgr()->drawAll();
    }

    // Lets him land and stand still with no key down.
    void settle()
    {
        // Only the keys are cleared here. A test that has set a game state has to put it back to
        // STA_C_NORMAL itself before it calls this.
        Access::clearFlags(*player);
        for (int i = 0; i < 10; ++i)
            frame();
    }

    void place(core::vector3df position, float yaw)
    {
        node->setPosition(position);
        node->setRotation(core::vector3df(0, yaw, 0));
        // In a frame his handlers run before the scene pass. Without this update, anything they
        // read from the absolute transform would still be that of the old place.
        node->updateAbsolutePosition();
    }

    void hold(Hand hand)
    {
        // Empty-handed means slot 0 active with its weapon holstered. The long gun may still be
        // marked as held from an earlier case, but it is then in a slot that is not active, so the
        // clips must ignore it.
        if (hand == HAND_NONE) {
            player->setSlot(0);
            inv->getWeapon(0)->setHold(false);
        } else {
            player->setSlot(hand == HAND_HANDGUN ? 0 : 1);
            inv->getWeapon(player->getActiveSlot())->setHold(true);
        }
    }

    void keys(std::initializer_list<int> flags, bool down)
    {
        for (int f : flags)
            player->setState(f, down, true);
    }

    void expectClip(int start, int end)
    {
        EXPECT_EQ(node->getStartFrame(), start);
        EXPECT_EQ(node->getEndFrame(), end);
    }

    TestApp app;
    Player* player = nullptr;
    Inventory* inv = nullptr;
    scene::IAnimatedMeshSceneNode* node = nullptr;
};

// Each case sets a state, presses its keys together and runs a single frame, so the result is the
// first transition and not where the keys would lead in the end. Aim with crouch gives crouching
// here, although the next frame would already go on to aiming.
TEST_F(PlayerStates, TransitionsFollowTheHeldAndPressedKeys)
{
    struct Case {
        const char* what;
        int from;
        std::vector<int> keys;
        int to;
    };
    const Case cases[] = {
        {"aim from standing", STA_C_NORMAL, {STA_AIM}, STA_C_AIMING},
        {"crouch", STA_C_NORMAL, {STA_CROUCH}, STA_C_CROUCHING},
        {"crouch wins over aim", STA_C_NORMAL, {STA_AIM, STA_CROUCH}, STA_C_CROUCHING},
        {"reload with nothing in hand", STA_C_NORMAL, {STA_RELOAD}, STA_C_NORMAL},
        {"hug with no wall near", STA_C_NORMAL, {STA_ACTION2}, STA_C_NORMAL},
        {"jump", STA_C_NORMAL, {STA_JUMP}, STA_C_JUMPING},
        {"crouched, a direction lies him down", STA_C_CROUCHING, {STA_MOVE_FORWARD},
         STA_C_LYING_DOWN},
        {"crouched aim", STA_C_CROUCHING, {STA_AIM}, STA_C_AIMING},
        {"stand up", STA_C_CROUCHING, {STA_CROUCH}, STA_C_NORMAL},
        {"lying aim", STA_C_LYING_DOWN, {STA_AIM}, STA_C_AIMING},
        {"lying, straight up", STA_C_LYING_DOWN, {STA_CROUCH}, STA_C_NORMAL},
        {"wall let go", STA_C_WALLING, {}, STA_C_NORMAL},
        {"frozen", STA_C_PAUSE, {STA_AIM, STA_CROUCH, STA_MOVE_FORWARD}, STA_C_PAUSE},
        {"in a dialog", STA_C_INDIALOG, {STA_AIM, STA_JUMP}, STA_C_INDIALOG},
        {"takedown", STA_C_MELEE, {STA_CROUCH}, STA_C_MELEE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        place(core::vector3df(0, 0, 0), 0);
        Access::clearFlags(*player);
        player->setGState(c.from);
        for (int k : c.keys)
            player->setState(k, true, true);
        frame();
        EXPECT_EQ(player->getGState(), c.to);
        Access::clearFlags(*player);
        // settle() leaves the state alone, so it is put back first. Otherwise a case such as the
        // takedown would carry over into the next one.
        player->setGState(STA_C_NORMAL);
        settle();
    }
}

// In the first frame both keys are new and crouch wins. In the second crouch is merely held and
// does nothing, while aim works as long as it is held. The stance still says crouching, so the aim
// remembers the position it was taken from.
TEST_F(PlayerStates, AimAndCrouchTogetherCrouchThenAimFromTheCrouch)
{
    keys({STA_AIM, STA_CROUCH}, true);
    frame();
    EXPECT_EQ(player->getGState(), STA_C_CROUCHING);
    frame();
    EXPECT_EQ(player->getGState(), STA_C_AIMING);
    EXPECT_EQ(player->getStance(), STA_C_CROUCHING);
}

// Crouch is a toggle that reacts to the press: five more frames with the key down change nothing.
// It takes a frame with the key up before a second press makes him stand.
TEST_F(PlayerStates, ACrouchKeyHeldDoesNotToggleAgain)
{
    keys({STA_CROUCH}, true);
    frame();
    ASSERT_EQ(player->getGState(), STA_C_CROUCHING);
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_EQ(player->getGState(), STA_C_CROUCHING);
    keys({STA_CROUCH}, false);
    frame();
    keys({STA_CROUCH}, true);
    frame();
    EXPECT_EQ(player->getGState(), STA_C_NORMAL);
}

TEST_F(PlayerStates, HuggingAWallFacesAwayFromItUntilTheKeyIsReleased)
{
    // The wall at x = 256 is 16 units ahead of him.
    place(core::vector3df(240, 0, 0), 90);
    frame();
    keys({STA_ACTION2}, true);
    frame();
    ASSERT_EQ(player->getGState(), STA_C_WALLING);
    // He was facing the wall at yaw 90, towards positive x. The opposite direction, 270, points
    // back into the room.
    EXPECT_EQ(Access::wallAngle(*player), 270);
    expectClip(160, 160);
    const core::vector3df at = node->getPosition();
    keys({STA_MOVE_FORWARD}, true);
    // 600 ms with forward held would carry a walking hero 60 units, so the half unit allowed below
    // clearly tells the two apart.
    for (int i = 0; i < 30; ++i)
        frame();
    EXPECT_FLOAT_EQ(node->getRotation().Y, 270.0f);
    EXPECT_NEAR(node->getPosition().X, at.X, 0.5f) << "he does not walk while walling";
    keys({STA_ACTION2, STA_MOVE_FORWARD}, false);
    // Hugging lasts only while its key is down, so the first frame after the release ends it.
    frame();
    EXPECT_EQ(player->getGState(), STA_C_NORMAL);
}

// The clip depends on the gait and on the active weapon, the speed on the gait alone. Sneaking
// uses the same clip for empty hands and for the handgun; only the long gun has its own.
TEST_F(PlayerStates, GaitsPlayTheClipOfWhatHeHolds)
{
    struct Case {
        const char* what;
        Hand hand;
        int key; // -1: plain walk
        int start, end;
        float speed; // units per second once facing his way
    };
    const Case cases[] = {
        {"walk, empty-handed", HAND_NONE, -1, 10, 28, 100},
        {"walk, handgun", HAND_HANDGUN, -1, 163, 180, 100},
        {"walk, long gun", HAND_LONG, -1, 51, 68, 100},
        {"run, empty-handed", HAND_NONE, STA_RUN, 30, 48, 200},
        {"run, handgun", HAND_HANDGUN, STA_RUN, 184, 202, 200},
        {"run, long gun", HAND_LONG, STA_RUN, 290, 308, 200},
        {"sneak, empty-handed", HAND_NONE, STA_DISCRETE, 311, 328, 75},
        {"sneak, handgun", HAND_HANDGUN, STA_DISCRETE, 311, 328, 75},
        {"sneak, long gun", HAND_LONG, STA_DISCRETE, 331, 348, 75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        place(core::vector3df(0, 0, -200), 0);
        // Starting every case from the same place keeps the distances walked from adding up until
        // he reaches a wall.
        settle();
        hold(c.hand);
        if (c.key >= 0)
            keys({c.key}, true);
        keys({STA_MOVE_FORWARD}, true);
        for (int i = 0; i < 10; ++i) // turned to the camera's way by now
            frame();
        expectClip(c.start, c.end);
        const core::vector3df from = node->getPosition();
        for (int i = 0; i < 10; ++i)
            frame();
        // Ten frames are 0.2 s, so the expected distances are 20 units walking, 40 running and 15
        // sneaking, each within a tenth. The turn towards the camera's direction is over before
        // the measuring starts, since a curve would shorten the straight distance.
        EXPECT_NEAR((node->getPosition() - from).getLength(), c.speed * 0.2f, c.speed * 0.02f);
        Access::clearFlags(*player);
    }
}

// The run key alone, or two keys that cancel each other, must show the idle clip of what he holds
// and not a gait played on the spot.
TEST_F(PlayerStates, NoDirectionOrOppositeKeysIsIdle)
{
    struct Case {
        const char* what;
        Hand hand;
        std::vector<int> keys;
        int start, end;
    };
    const Case cases[] = {
        {"running on the spot", HAND_NONE, {STA_RUN}, 1, 7},
        {"forward and backward", HAND_NONE, {STA_MOVE_FORWARD, STA_MOVE_BACKWARD}, 1, 7},
        {"left and right, handgun", HAND_HANDGUN, {STA_MOVE_LEFT, STA_MOVE_RIGHT}, 182, 182},
        {"nothing, long gun", HAND_LONG, {}, 50, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        place(core::vector3df(0, 0, 0), 0);
        settle();
        hold(c.hand);
        for (int k : c.keys)
            player->setState(k, true, true);
        const core::vector3df from = node->getPosition();
        for (int i = 0; i < 5; ++i)
            frame();
        expectClip(c.start, c.end);
        EXPECT_TRUE(player->getState(STA_STAND));
        // Only x and z are compared, because gravity and collision may still shift his height a
        // little. Walking for these 100 ms would have moved him 10 units.
        EXPECT_NEAR(node->getPosition().X, from.X, 0.01f);
        EXPECT_NEAR(node->getPosition().Z, from.Z, 0.01f);
        Access::clearFlags(*player);
    }
}

// Counts the footsteps over `ms` of walking with the keys held; each frame
// the sound is stopped first, so a playing source means a step this frame.
int footsteps(Player* player, TestApp& app, unsigned ms)
{
    CSound* step = Access::footStep(*player);
    int count = 0;
    // Steps of 10 ms divide both paces evenly. With 20 ms a step due after 250 ms would only be
    // seen at 260, and the count would drift.
    for (unsigned elapsed = 0; elapsed < ms; elapsed += 10) {
        step->stop();
        app.pass(10);
        // The scene graph is not drawn here, so the level collision does not stop him at a wall,
        // although running for 3 seconds covers 600 units.
        player->draw();
        const ALint state = step->getState();
        if (state == AL_PLAYING)
            ++count;
    }
    return count;
}

TEST_F(PlayerStates, FootstepsKeepTheGaitsPace)
{
    // A sound that failed to load would never play, and the cases expecting 0 steps would pass
    // without proving anything.
    ASSERT_TRUE(Access::footStep(*player)->isLoaded());
    struct Case {
        const char* what;
        int key;
        int steps; // in 3000 ms
    };
    const Case cases[] = {
        {"walking: every 300 ms", -1, 10},
        {"running: every 250 ms", STA_RUN, 12},
        {"sneaking: silent", STA_DISCRETE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        place(core::vector3df(0, 0, -200), 0);
        settle();
        keys({STA_MOVE_FORWARD}, true);
        if (c.key >= 0)
            keys({c.key}, true);
        // The first call of a new pace sounds at once; count from there.
        const int n = footsteps(player, app, 3000);
        // 3000 ms hold ten steps of 300 ms or twelve of 250 ms. One more or less is allowed,
        // because the first step sounds at once and not after a full interval.
        EXPECT_NEAR(n, c.steps, 1);
        Access::clearFlags(*player);
    }
    place(core::vector3df(0, 0, 0), 0);
    settle();
    // Running without a direction is idling, so the run key by itself must not set off the steps.
    keys({STA_RUN}, true);
    EXPECT_EQ(footsteps(player, app, 1000), 0) << "running on the spot";
}

TEST_F(PlayerStates, ALongDropFallsAfterHalfASecondThenLands)
{
    // Held 200 units up, he is in the air with no ground near.
    const core::vector3df high(0, 200, 0);
    int airborne = 0;
    for (int i = 0; i < 40 && player->getGState() != STA_C_FALLING; ++i) {
        // Put back up before each frame, which undoes the drop of the last scene pass, so the time
        // in the air grows while the ground never comes near.
        place(high, 0);
        if (player->getIsFalling())
            airborne += 20;
        frame();
    }
    ASSERT_EQ(player->getGState(), STA_C_FALLING);
    // The time has to exceed half a second: after 25 airborne frames it is exactly 500 ms and
    // nothing happens, and the 26th makes it 520.
    EXPECT_EQ(airborne, 520) << "the first frame past 500 ms";
    expectClip(78, 78);

    int frames = 0;
    // Nothing holds him up from here on. The limit of 200 frames ends the loop if he should never
    // land.
    while (player->getGState() == STA_C_FALLING && frames++ < 200)
        frame();
    EXPECT_EQ(player->getGState(), STA_C_NORMAL);
    // Makes sure the fall ended near the floor and not somewhere on the way down.
    EXPECT_LT(node->getPosition().Y, 16.0f);

}

TEST_F(PlayerStates, AFallThatLandsOnAnEdgeCountsTheNextDropAfresh)
{
    const core::vector3df high(0, 200, 0);
    for (int i = 0; i < 40 && player->getGState() != STA_C_FALLING; ++i) {
        place(high, 0);
        frame();
    }
    ASSERT_EQ(player->getGState(), STA_C_FALLING);
    ASSERT_TRUE(player->getIsFalling());

    // Ground within reach below while the level collision still reports a
    // fall (the lip of a ledge): the landing clip ends the fall...
    place(core::vector3df(0, 10, 0), 0);
    app.pass(20);
    // Only the handlers run in this part. A scene pass would update the collision, and the fall it
    // still reports is what the case is about.
    player->draw();
    expectClip(79, 82);
    // With no scene pass the animation does not advance, so the landing clip is moved to its last
    // frame by hand. The next call of draw() finds it finished.
    node->setCurrentFrame(82);
    app.pass(20);
    player->draw();
    ASSERT_EQ(player->getGState(), STA_C_NORMAL);

    // ...and going over the edge at once is a new drop, not the old one.
    place(high, 0);
    app.pass(20);
    player->draw();
    // One frame in the air is 20 ms. If the time of the first fall were still counted, it would
    // already be past 500 ms and he would be falling again at once.
    EXPECT_EQ(player->getGState(), STA_C_NORMAL);
}

// Three drops of 400 ms make 1200 ms altogether, far beyond the limit, while each alone stays
// below it. The time in the air therefore has to start again from zero after each landing.
TEST_F(PlayerStates, ShortDropsDoNotAddUp)
{
    const core::vector3df high(0, 200, 0);
    for (int drop = 0; drop < 3; ++drop) {
        for (int i = 0; i < 20; ++i) { // 400 ms in the air
            place(high, 0);
            frame();
            EXPECT_NE(player->getGState(), STA_C_FALLING);
        }
        place(core::vector3df(0, 0, 0), 0);
        // Two frames are needed: the scene pass of the first finds the floor, and the handlers of
        // the second are the first to see that he has landed.
        frame();
        frame();
    }
}

TEST_F(PlayerStates, LaserDotShowsOnlyWhileAimingAWeaponWithALaser)
{
    hold(HAND_HANDGUN);
    Weapon* gun = inv->getWeapon(0);
    gun->setAttribute("laser", 1);
    // Makes sure the attribute was taken over. If it were not, the hidden dot would say nothing
    // about aiming.
    ASSERT_NE(gun->getAttribute("laser"), 0);
    scene::IBillboardSceneNode* dot = player->getLaserNode();
    frame();
    EXPECT_FALSE(dot->isVisible()) << "not aiming";
    keys({STA_AIM}, true);
    frame();
    ASSERT_EQ(player->getGState(), STA_C_AIMING);
    EXPECT_TRUE(dot->isVisible());
    // The state is set directly, so this checks that the dot goes out with the aim, whatever ends
    // the aim.
    player->setGState(STA_C_NORMAL);
    keys({STA_AIM}, false);
    frame();
    EXPECT_FALSE(dot->isVisible()) << "aiming over";

    gun->setAttribute("laser", 0);
    player->setGState(STA_C_AIMING);
    // One pass of the state handler is enough to hide the dot. The state is still aiming, so the
    // missing laser is the only reason left.
    player->handle_states();
    EXPECT_FALSE(dot->isVisible()) << "no laser";
}

// Each case starts with the gun drawn, so a toggle shows as a holstered gun. Dialogs and the
// frozen state do not block the key; reloading and the ban on weapons do.
TEST_F(PlayerStates, TheWeaponKeyDrawsAndHolstersExceptWhileReloading)
{
    hold(HAND_HANDGUN);
    Weapon* gun = inv->getWeapon(0);
    // Something to reload, so that the reloading state lasts.
    gun->setAttribute("clip", 0);
    inv->addClip(gun->getWeapon(), 3);
    struct Case {
        const char* what;
        int state;
        bool canKill;
        bool toggles;
    };
    const Case cases[] = {
        {"standing", STA_C_NORMAL, true, true},
        {"in a dialog", STA_C_INDIALOG, true, true},
        {"frozen", STA_C_PAUSE, true, true},
        {"reloading", STA_C_RELOADING, true, false},
        {"weapons not allowed", STA_C_NORMAL, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Access::clearFlags(*player);
        player->setCanKill(c.canKill);
        player->setGState(c.state);
        gun->setHold(true);
        keys({STA_SWITCH_WEAPON}, true);
        player->handle_states();
        EXPECT_EQ(gun->getHold(), !c.toggles);
        // Nothing but the handler has run since the last call, so the handler itself has to
        // remember that the key was already down. Otherwise the gun would be drawn again.
        player->handle_states();
        EXPECT_EQ(gun->getHold(), !c.toggles) << "held, not pressed again";
    }
}

} // namespace
