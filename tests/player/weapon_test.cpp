/*
 * Runs weapons inside a started app with the game data installed, and checks their table values,
 * firing, reloading and the scene nodes that show them. Time reaches a weapon in two steps:
 * frame() sets the length of the app's frame, then draw() adds it to the weapon's wait, which
 * fire() compares with the cadence. Changes made by setWeapon and setAttribute reach a node at the
 * next configureNode. That call also creates the empty click, one sound shared by the weapons
 * through SceneShared until it is cleared. Spare clips live in the inventory, so a successful
 * reload needs startGame() first.
 */
#include "player/weapon.h"

#include "core/csound.h"
#include "core/game.h"
#include "core/zarvel.h"
#include "player/inventory.h"
#include "support/harness.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <string>

using namespace irr;
using testing_support::TempDirTest;
using testing_support::TestApp;

namespace {

const core::vector3df ZERO(0, 0, 0);

// Compares each component within 0.00001, since positions and rotations are floats that may have
// been through arithmetic on their way to the getter.
bool near(const core::vector3df& a, const core::vector3df& b)
{
    return a.equals(b, 1e-5f);
}

bool playing(CSound* sound)
{
    // A missing or unloaded sound counts as silent, so a test expecting silence would also pass
    // without any sound. Where that matters, the test first asserts that the sound exists.
    if (!sound || !sound->isLoaded())
        return false;
    const ALint state = sound->getState();
    return state == AL_PLAYING;
}

} // namespace

class WeaponTest : public TempDirTest {
protected:
    // The data is installed before the app starts, because the start needs it. The scene manager
    // and the driver belong to the device and are borrowed here for the length of one test.
    void SetUp() override
    {
        TempDirTest::SetUp();
        installGameData();
        // A value other than -1 means the app does not go on to run. The assertion leaves SetUp at
        // once, before the device is touched.
        ASSERT_EQ(app.startUp(), -1);
        smgr = app->getDevice()->getSceneManager();
        driver = app->getDevice()->getVideoDriver();
    }

    // Sets the frame time that Weapon::draw adds.
    void frame(unsigned ms) { app.pass(ms); }

    // A full game, for what goes through the inventory.
    Inventory* startGame()
    {
        // Loading has to come before the inventory is asked for. The tests that skip it run with
        // no game loaded, where a reload is refused.
        app->getGame()->load();
        return app->getGame()->getInventory();
    }

    // The scene manager owns the new node, so the tests never drop it. It starts with the empty
    // mesh, which makes a later dressing visible as a change of mesh.
    scene::IMeshSceneNode* newNode()
    {
        return smgr->addMeshSceneNode(smgr->getMesh("empty.b3d"));
    }

    TestApp app;
    scene::ISceneManager* smgr = nullptr;
    video::IVideoDriver* driver = nullptr;
};

TEST_F(WeaponTest, EachWeaponOfTheTableHasItsRow)
{
    // The fields stand in the order of the columns below; pellets is read back as the attribute
    // "shotsNumber", reload as "reloadTime".
    struct Row {
        int id;
        const char* name;
        const char* tag;
        int type, power, capacity, cadence, reload, precision, zoom, price, clipPrice;
        int automatic, shop, pellets, laser, scope;
    };
    const Row rows[] = {
        {W_LOCK91, "Lock 91", "lock91", W_T_HANDGUN, 10, 15, 100, 2000, 70, 0, 7500, 500, 0, 1, 1, 0, 0},
        {W_FALCON, "Falcon", "falcon", W_T_HANDGUN, 30, 7, 400, 2000, 80, 0, 20000, 1500, 0, 1, 1, 0, 0},
        {W_MAMBA, "Mamba", "mamba", W_T_HANDGUN, 60, 6, 600, 2000, 70, 4, 30000, 3000, 0, 1, 1, 0, 0},
        {W_AZE10, "AZE-10", "aze10", W_T_HANDGUN, 8, 32, 80, 2000, 40, 0, 7500, 750, 1, 1, 1, 0, 0},
        {W_NEBULA, "Nebula", "nebula", W_T_HANDGUN, 15, 20, 90, 2000, 80, 0, 7500, 1000, 0, 0, 2, 0, 0},
        {W_SHOT21, "Shot-21", "shot21", W_T_SHOTGUN, 20, 7, 1000, 2000, 40, 0, 20000, 750, 0, 1, 4, 0, 0},
        {W_CSG5, "CSG-5", "csg5", W_T_SUBMACHINEGUN, 8, 30, 100, 2000, 60, 0, 15000, 800, 1, 1, 1, 0, 0},
        {W_CSG16, "CSG-16", "csg16", W_T_ASSAULT_RIFLE, 15, 30, 100, 2000, 60, 7, 20000, 1500, 1, 1, 1, 0, 0},
        {W_THEORDER, "The Order", "theorder", W_T_ASSAULT_RIFLE, 20, 50, 75, 2000, 65, 0, 30000, 2000, 1, 1, 1, 1, 0},
        {W_HURLEUR, "Hurleur", "hurleur", W_T_ASSAULT_RIFLE, 30, 6, 300, 1000, 40, 0, 20000, 650, 1, 0, 1, 1, 0},
        {W_WPGUN, "WP-Gun", "wpgun", W_T_ASSAULT_RIFLE, 80, 1, 1500, 1000, 80, 0, 40000, 1000, 0, 0, 1, 0, 0},
        {W_HLS0, "HLS-0", "hls0", W_T_SNIPER_RIFLE, 40, 4, 1500, 2000, 90, 20, 40000, 2000, 0, 1, 1, 0, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A fresh weapon for each row. An object that changes its weapon keeps some values of the
        // last one and does not refill its clip, so reusing one would blur the rows.
        Weapon w(&app.zarvel(), r.id);
        EXPECT_EQ(w.getWeapon(), r.id);
        EXPECT_STREQ(w.getName(), r.name);
        EXPECT_EQ(w.getTag(), r.tag);
        EXPECT_EQ(w.getType(), r.type);
        EXPECT_EQ(w.getAttribute("power"), r.power);
        EXPECT_EQ(w.getAttribute("capacity"), r.capacity);
        // A new weapon comes with a full clip, so the capacity column serves for both checks.
        EXPECT_EQ(w.getAttribute("clip"), r.capacity);
        EXPECT_EQ(w.getAttribute("cadence"), r.cadence);
        EXPECT_EQ(w.getAttribute("reloadTime"), r.reload);
        EXPECT_EQ(w.getAttribute("precision"), r.precision);
        EXPECT_EQ(w.getAttribute("zoom"), r.zoom);
        EXPECT_EQ(w.getAttribute("price"), r.price);
        EXPECT_EQ(w.getAttribute("clipPrice"), r.clipPrice);
        EXPECT_EQ(w.getAttribute("automatic"), r.automatic);
        EXPECT_EQ(w.getAttribute("shop"), r.shop);
        EXPECT_EQ(w.getAttribute("shotsNumber"), r.pellets);
        // This also vouches for two checks above: with a suppressor on, power and precision would
        // read lower than the table.
        EXPECT_EQ(w.getAttribute("suppressor"), 0);
        EXPECT_EQ(w.getAttribute("laser"), r.laser);
        EXPECT_EQ(w.getAttribute("scope"), r.scope);
        EXPECT_FALSE(w.getHold());
    }
}

TEST_F(WeaponTest, EachWeaponOfTheTableHasItsPlacementFilesAndSounds)
{
    using V = core::vector3df;
    using R = core::rect<s32>;
    const R none(0, 0, 0, 0);
    // Rows 0 and 1 are the two places for handguns, row 2 the one for long weapons. A weapon has
    // zero in the rows that are not for its kind, which the handgun flag below decides.
    const V handRow0(0.59f, 1, -0.73f), handRot0(124.8f, 51.9f, 6.3f);
    const V handRow1(-0.49f, 1, -0.83f), handRot1(130.8f, -47.2f, -14.7f);
    const V longRot(51.2f, -96.3f, -1.2f), longRow(1.14f, 1.76f, -0.8f);
    const V hold(0, 1.1f, -0.05f);
    struct Row {
        int id;
        V fps, flash, hold, row2;
        bool handgun;
        R acc[3];
        const char* texture;
        const char* shot;
        const char* silenced;
        const char* reload;
    };
    // An empty rectangle in the accessory column means that the weapon has no picture in that
    // place; the place still counts, so the later ones keep their index.
    const Row rows[] = {
        {W_LOCK91, V(0, -7.5f, 11), V(0, 0.5f, 1.2f), hold, ZERO, true,
         {R(98, 31, 138, 45), R(69, 50, 108, 68), none},
         "textures/lock91.png", "lock91_shot.wav", "silenced_gun.wav", "reload.wav"},
        {W_FALCON, V(0, -9, 11), V(0, 0.5f, 1.2f), hold, ZERO, true, {none, none, none},
         "textures/falcon.png", "falcon_shot.wav", "silenced_gun.wav", "reload.wav"},
        {W_MAMBA, V(0, -9, 10), V(0, 0.5f, 2.2f), hold, ZERO, true,
         {none, R(95, 47, 126, 66), R(39, 24, 101, 43)},
         "textures/mamba.png", "falcon_shot.wav", "silenced_gun.wav", "reload.wav"},
        {W_AZE10, V(0, -8, 14), V(0, 0.5f, 1.2f), hold, ZERO, true, {none, none, none},
         "textures/aze10.png", "aze10_shot.wav", "silenced_gun.wav", "reload.wav"},
        {W_NEBULA, V(0, -8, 10), V(0, 0.5f, 1.2f), hold, ZERO, true,
         {R(93, 38, 143, 70), R(69, 76, 115, 90), none},
         "rifle.png", "nebula_shot.wav", "nebula_silenced.wav", "reload.wav"},
        {W_SHOT21, V(0, -9, 8), V(0, 0.6f, 3.8f), hold, longRow, false, {none, none, none},
         "textures/rifle.png", "shot21_shot.wav", "silenced_gun.wav", "reload.wav"},
        {W_CSG5, V(0, -13, 10), V(0, 0.7f, 2.5f), hold, V(1.14f, 1.76f, -0.93f), false,
         {R(266, 21, 330, 55), R(130, 0, 190, 34), none},
         "textures/csg5.png", "csg5_shot.wav", "silenced_gun.wav", "reload.wav"},
        {W_CSG16, V(0, -10, 12), V(0, 0.6f, 3.8f), hold, longRow, false,
         {R(302, 31, 373, 60), R(213, 54, 279, 87), R(95, 4, 221, 42)},
         "textures/rifle.png", "csg16_shot.wav", "silenced_gun.wav", "reload.wav"},
        {W_THEORDER, V(0, -12, 7), V(0, 0.6f, 3.8f), V(-0.1f, 1.1f, 0), V(0.9f, 1.46f, -0.8f),
         false, {none, none, none},
         "textures/rifle.png", "csg16_shot.wav", "silenced_gun.wav", "reload.wav"},
        {W_HURLEUR, V(0, -13, 18), V(0, 0.6f, 3.8f), hold, longRow, false, {none, none, none},
         "textures/hurleur.png", "hurleur_shot.wav", "silenced_gun.wav", "reload_short.wav"},
        {W_WPGUN, V(0, -11, 8), V(0, 0.6f, 3.8f), hold, longRow, false,
         {none, R(255, 61, 313, 91), none},
         "textures/rifle.png", "sniper_shot.wav", "silenced_gun.wav", "reload_short.wav"},
        {W_HLS0, V(0, -9, 10), V(0, 0.6f, 3.8f), hold, longRow, false, {none, none, none},
         "textures/rifle.png", "sniper_shot.wav", "silenced_gun.wav", "reload.wav"},
    };
    for (const Row& r : rows) {
        Weapon w(&app.zarvel(), r.id);
        SCOPED_TRACE(w.getName());
        EXPECT_TRUE(near(w.getFPSPosition(), r.fps));
        EXPECT_TRUE(near(w.getFlashPosition(), r.flash));
        EXPECT_TRUE(near(w.getShellPosition(), V(1, 0.6f, 0.45f)));
        EXPECT_TRUE(near(w.getHoldPosition(), r.hold));
        EXPECT_TRUE(near(w.getHoldRotation(), V(-90, 180, 0)));
        EXPECT_TRUE(near(w.getRowPosition(0), r.handgun ? handRow0 : ZERO));
        EXPECT_TRUE(near(w.getRowRotation(0), r.handgun ? handRot0 : ZERO));
        EXPECT_TRUE(near(w.getRowPosition(1), r.handgun ? handRow1 : ZERO));
        EXPECT_TRUE(near(w.getRowRotation(1), r.handgun ? handRot1 : ZERO));
        EXPECT_TRUE(near(w.getRowPosition(2), r.row2));
        EXPECT_TRUE(near(w.getRowRotation(2), r.handgun ? ZERO : longRot));
        EXPECT_TRUE(near(w.getRowPosition(3), ZERO));
        EXPECT_TRUE(near(w.getRowRotation(3), ZERO));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(w.getAccessoryImgPosition(i), r.acc[i]) << "picture " << i;
        // Indexes just past either end of the three pictures give the empty rectangle instead of
        // reading outside the array.
        EXPECT_EQ(w.getAccessoryImgPosition(3), none);
        EXPECT_EQ(w.getAccessoryImgPosition(-1), none);
        EXPECT_EQ(w.getTextureFile(), r.texture);
        EXPECT_EQ(w.getShotSoundFile(), r.shot);
        EXPECT_EQ(w.getSilencedSoundFile(), r.silenced);
        EXPECT_EQ(w.getReloadSoundFile(), r.reload);
    }
}

// The type values lie between the weapon ids, each above the weapons of its kind. The search is
// strict: W_T_HANDGUN itself gives W_T_SHOTGUN, and -5 gives the lowest type, W_T_CAC. W_NULL is
// the exception and stays W_NULL.
TEST_F(WeaponTest, TheTypeOfAnIdIsTheFirstTypeValueAboveIt)
{
    Weapon w(&app.zarvel(), W_NULL);
    EXPECT_EQ(w.getType(), W_NULL);
    const struct {
        int id;
        int type;
    } cases[] = {
        {W_LOCK91, W_T_HANDGUN},       {W_NEBULA, W_T_HANDGUN},
        {W_SHOT21, W_T_SHOTGUN},       {W_CSG5, W_T_SUBMACHINEGUN},
        {W_WPGUN, W_T_ASSAULT_RIFLE},  {W_HLS0, W_T_SNIPER_RIFLE},
        {W_T_CAC, W_T_HANDGUN},        {W_T_HANDGUN, W_T_SHOTGUN},
        {W_T_SNIPER_RIFLE, W_T_OTHERS}, {-5, W_T_CAC},
        {W_NULL, W_NULL},
    };
    for (const auto& c : cases) {
        w.setWeapon(c.id);
        EXPECT_EQ(w.getType(), c.type) << "id " << c.id;
    }
    // Beyond the last type there is nothing to move to.
    w.setWeapon(W_FALCON);
    // The Falcon is set first so that a known type is there to be kept. With no type value above
    // the id, the handgun type of the Falcon stays, both here and for 57.
    w.setWeapon(W_T_OTHERS);
    EXPECT_EQ(w.getType(), W_T_HANDGUN);
    w.setWeapon(57);
    EXPECT_EQ(w.getType(), W_T_HANDGUN);
}

TEST_F(WeaponTest, TheClipIsFilledOnlyTheFirstTimeAnObjectHoldsAWeaponOfTheTable)
{
    Weapon lock(&app.zarvel(), W_LOCK91);
    EXPECT_EQ(lock.getAttribute("clip"), 15);
    // The object already had its first weapon, so the 15 rounds of the Lock 91 are not turned into
    // 7 for the Falcon: the clip becomes 0, and whoever changes the weapon has to set it.
    lock.setWeapon(W_FALCON);
    EXPECT_EQ(lock.getAttribute("clip"), 0);
    EXPECT_STREQ(lock.getName(), "Falcon");

    // An object that starts empty has not used up its one filling. The first weapon it is given,
    // the Falcon, therefore comes with 7 rounds.
    Weapon slot(&app.zarvel(), W_NULL);
    EXPECT_EQ(slot.getAttribute("clip"), 0);
    slot.setWeapon(W_FALCON);
    EXPECT_EQ(slot.getAttribute("clip"), 7);

    // A scene load configures again without refilling.
    slot.setAttribute("clip", 2);
    slot.configure();
    EXPECT_EQ(slot.getAttribute("clip"), 2);
}

TEST_F(WeaponTest, TheEmptyWeaponKeepsPrecisionPricesAndAccessoriesOfTheLastOne)
{
    Weapon w(&app.zarvel(), W_FALCON);
    w.setAttribute("laser", 1);
    w.configure();
    w.setWeapon(W_NULL);
    EXPECT_STREQ(w.getName(), "NULL");
    EXPECT_EQ(w.getTag(), "NULL");
    EXPECT_EQ(w.getAttribute("power"), 0);
    EXPECT_EQ(w.getAttribute("clip"), 0);
    EXPECT_EQ(w.getAttribute("capacity"), 0);
    EXPECT_EQ(w.getAttribute("cadence"), 0);
    EXPECT_EQ(w.getAttribute("reloadTime"), 0);
    // From here the Falcon's own numbers are expected, 80, 20000 and 1500: becoming empty clears
    // the values for shooting but not these, so they must not be taken as a sign that a weapon is
    // present.
    EXPECT_EQ(w.getAttribute("precision"), 80);
    EXPECT_EQ(w.getAttribute("price"), 20000);
    EXPECT_EQ(w.getAttribute("clipPrice"), 1500);
    // Not a leftover: the Falcon has 11 in the last component, the empty weapon writes its own 10.
    // The hold placement and the row are set to zero.
    EXPECT_TRUE(near(w.getFPSPosition(), core::vector3df(0, -9, 10)));
    EXPECT_TRUE(near(w.getHoldPosition(), ZERO));
    EXPECT_TRUE(near(w.getHoldRotation(), ZERO));
    EXPECT_TRUE(near(w.getRowPosition(0), ZERO));
    // The muzzle stays where the Falcon had it.
    EXPECT_TRUE(near(w.getFlashPosition(), core::vector3df(0, 0.5f, 1.2f)));

    // Rows and pictures a weapon does not list keep what the last one wrote.
    Weapon m(&app.zarvel(), W_LOCK91);
    m.setWeapon(W_MAMBA);
    // The Mamba has no picture 0, so the Lock 91's rectangle shows through; picture 1 it has, and
    // that one is replaced. A Mamba built fresh gives an empty rectangle for picture 0.
    EXPECT_EQ(m.getAccessoryImgPosition(0), core::rect<s32>(98, 31, 138, 45));
    EXPECT_EQ(m.getAccessoryImgPosition(1), core::rect<s32>(95, 47, 126, 66));
}

TEST_F(WeaponTest, ASuppressorCostsPowerAndPrecisionInReadingOnly)
{
    // The factor is the single-precision 0.9 taken exactly: one less than a
    // plain tenth-off at every multiple of ten.
    const struct {
        // The result is cut, not rounded. Single-precision 0.9 is slightly below 0.9, so 10 gives
        // 8.9999998 and reads 8, while 15 gives 13.4999996 and reads 13, as it would with an exact
        // 0.9.
        int stored;
        int read;
    } cases[] = {{0, 0},   {10, 8},  {15, 13}, {20, 17}, {30, 26}, {40, 35},
                 {60, 53}, {65, 58}, {70, 62}, {80, 71}, {90, 80}};
    Weapon w(&app.zarvel(), W_LOCK91);
    EXPECT_EQ(w.getAttribute("power"), 10);
    EXPECT_EQ(w.getAttribute("precision"), 70);
    w.setAttribute("suppressor", 1);
    EXPECT_EQ(w.getAttribute("power"), 8);
    EXPECT_EQ(w.getAttribute("precision"), 62);
    for (const auto& c : cases) {
        w.setAttribute("power", c.stored);
        w.setAttribute("precision", c.stored);
        EXPECT_EQ(w.getAttribute("power"), c.read) << c.stored;
        EXPECT_EQ(w.getAttribute("precision"), c.read) << c.stored;
    }
    // Taking the suppressor off gives back the full 90 written last, which shows that the stored
    // value was never lowered. Reading the power and writing it back with a suppressor on would
    // lose points.
    w.setAttribute("suppressor", 0);
    EXPECT_EQ(w.getAttribute("power"), 90);

    // A shot still carries the whole power.
    w.setAttribute("power", 10);
    w.setAttribute("suppressor", 1);
    frame(20);
    w.draw();
    // fire() returns the stored 10, not the 8 that getAttribute gives with the suppressor on.
    EXPECT_EQ(w.fire(), 10);
}

TEST_F(WeaponTest, AttributeKeysAreExactAndOthersReadZeroAndWriteNothing)
{
    Weapon w(&app.zarvel(), W_LOCK91);
    // Near misses in case, by a trailing space or by an extra letter are unknown keys. They read
    // 0, which a caller cannot tell from a real zero.
    for (const char* key : {"Power", "clip ", "ammo", "", "suppressorx"})
        EXPECT_EQ(w.getAttribute(key), 0) << key;
    EXPECT_EQ(w.getAttribute(nullptr), 0);
    w.setAttribute("Power", 99);
    w.setAttribute(nullptr, 99);
    EXPECT_EQ(w.getAttribute("power"), 10);

    // The switches are kept as true or false, so any number other than zero reads back as 1.
    w.setAttribute("automatic", 5);
    EXPECT_EQ(w.getAttribute("automatic"), 1);
    w.setAttribute("shop", 0);
    EXPECT_EQ(w.getAttribute("shop"), 0);
    // These take the number as it is, with no limit: a clip of 123 is accepted although the Lock
    // 91 holds 15. Power and precision are missing from the list because a suppressor changes how
    // they read.
    for (const char* key : {"clip", "capacity", "cadence", "reloadTime", "zoom", "price",
                            "clipPrice", "shotsNumber"}) {
        w.setAttribute(key, 123);
        EXPECT_EQ(w.getAttribute(key), 123) << key;
    }
}

TEST_F(WeaponTest, TheEmptyWeaponIsNeverHeld)
{
    Weapon w(&app.zarvel(), W_NULL);
    // The wish to hold is remembered though it reads as false while the object is empty. That is
    // why the Falcon below is held at once, with no second call.
    w.setHold(true);
    EXPECT_FALSE(w.getHold());
    w.setWeapon(W_FALCON);
    EXPECT_TRUE(w.getHold());
    w.setHold(false);
    EXPECT_FALSE(w.getHold());
}

TEST_F(WeaponTest, AnAutomaticWeaponFiresOnlyAfterMoreThanItsCadence)
{
    Weapon w(&app.zarvel(), W_CSG5); // cadence 100
    // A weapon that was never drawn does not fire even with a full clip. The first draw makes it
    // ready whatever the frame's length: 10 ms are enough here for a cadence of 100.
    EXPECT_EQ(w.fire(), 0) << "never drawn";
    frame(10);
    w.draw();
    EXPECT_EQ(w.fire(), 8) << "first drawn frame";
    EXPECT_EQ(w.getAttribute("clip"), 29);
    EXPECT_EQ(w.fire(), 0);

    // The wait must exceed the cadence: 100 ms after the shot is refused, and one more, 101 in
    // all, fires. The refused try in between does not restart the count.
    frame(100);
    w.draw();
    EXPECT_EQ(w.fire(), 0) << "exactly the cadence";
    frame(1);
    w.draw();
    EXPECT_EQ(w.fire(), 8);
    EXPECT_EQ(w.getAttribute("clip"), 28);
}

TEST_F(WeaponTest, ASemiAutomaticWeaponFiresOncePerTriggerPull)
{
    Weapon w(&app.zarvel(), W_LOCK91); // cadence 100
    frame(10);
    w.draw();
    EXPECT_EQ(w.fire(), 10);
    // Each round waits five times the cadence, so what blocks the shot is the trigger that was
    // never released.
    for (int i = 0; i < 5; ++i) {
        frame(500);
        w.draw();
        EXPECT_EQ(w.fire(), 0) << "trigger still held";
    }
    EXPECT_EQ(w.getAttribute("clip"), 14);

    // The release alone is enough, with no further frame, because the wait ran on while the
    // trigger was held. The second release comes right after a shot and has to wait for the
    // cadence again.
    w.keyUp();
    EXPECT_EQ(w.fire(), 10);
    w.keyUp();
    EXPECT_EQ(w.fire(), 0) << "released, but within the cadence";
    frame(101);
    w.draw();
    EXPECT_EQ(w.fire(), 10);
    // Three shots from 15 rounds; the refused pulls took none.
    EXPECT_EQ(w.getAttribute("clip"), 12);

    // Made automatic through its attribute, it no longer waits for a release.
    w.setAttribute("automatic", 1);
    frame(101);
    w.draw();
    EXPECT_EQ(w.fire(), 10);
}

TEST_F(WeaponTest, AnEmptyWeaponClicksOncePerPullOrPerCadence)
{
    scene::IMeshSceneNode* node = newNode();
    Weapon semi(&app.zarvel(), W_LOCK91);
    // Dressing a node is what creates the click, so it has to come before the first look at
    // emptyClick().
    semi.configureNode(node, 0);
    ASSERT_NE(semi.emptyClick(), nullptr);
    semi.setAttribute("clip", 0);

    frame(10);
    semi.draw();
    EXPECT_EQ(semi.fire(), 0);
    EXPECT_TRUE(playing(semi.emptyClick()));
    // Stopped by hand after each check, as the sound might still be playing at the next one and
    // pass for a new click.
    semi.emptyClick()->stop();

    // Long past the cadence, yet silent: an empty semi-automatic weapon clicks once for a pull.
    // Unlike with rounds in the clip, this try starts the wait afresh, so the release below needs
    // another 101 ms.
    frame(200);
    semi.draw();
    EXPECT_EQ(semi.fire(), 0);
    EXPECT_FALSE(playing(semi.emptyClick())) << "trigger held: silent";
    semi.keyUp();
    EXPECT_EQ(semi.fire(), 0) << "the held trigger restarted the wait";
    frame(101);
    semi.draw();
    EXPECT_EQ(semi.fire(), 0);
    EXPECT_TRUE(playing(semi.emptyClick()));
    semi.emptyClick()->stop();

    // This weapon never dresses a node. Its click is the shared one made for the first weapon,
    // which is why it is watched through semi.
    Weapon automatic(&app.zarvel(), W_CSG5);
    automatic.setAttribute("clip", 0);
    frame(10);
    automatic.draw();
    EXPECT_EQ(automatic.fire(), 0);
    EXPECT_TRUE(playing(semi.emptyClick()));
    semi.emptyClick()->stop();
    EXPECT_EQ(automatic.fire(), 0);
    EXPECT_FALSE(playing(semi.emptyClick())) << "within the cadence";
    // No release here: an automatic weapon clicks again once the cadence has passed, for as long
    // as the trigger is held.
    frame(101);
    automatic.draw();
    EXPECT_EQ(automatic.fire(), 0);
    EXPECT_TRUE(playing(semi.emptyClick()));
}

TEST_F(WeaponTest, ReloadTakesOneSpareClipFromTheInventory)
{
    Inventory* inv = startGame();
    ASSERT_NE(inv, nullptr);
    Weapon w(&app.zarvel(), W_LOCK91);
    inv->setClipCount(W_LOCK91, 2);
    w.setAttribute("clip", 3);

    app.setTime(50000);
    // The clip goes from 3 to 15 and the spare clips from 2 to 1. The 3 rounds are not returned to
    // the inventory, so an early reload costs them.
    EXPECT_TRUE(w.reload());
    EXPECT_EQ(w.getAttribute("clip"), 15) << "the old clip's rounds are lost";
    EXPECT_EQ(inv->getClipCount(W_LOCK91), 1);
    // The next shot is not held back.
    EXPECT_EQ(w.fire(), 10);

    EXPECT_EQ(w.getAttribute("clip"), 14);
    EXPECT_TRUE(w.reload()) << "one round short is still a reload";
    EXPECT_EQ(w.getAttribute("clip"), 15);
    EXPECT_EQ(inv->getClipCount(W_LOCK91), 0);

    // The trigger counts as held since the last shot, and the reload does not release it, so a
    // semi-automatic weapon needs this before it can fire again.
    w.keyUp();
    EXPECT_EQ(w.fire(), 10);
    EXPECT_FALSE(w.reload()) << "no spare clip left";
    EXPECT_EQ(w.getAttribute("clip"), 14);
    EXPECT_EQ(inv->getClipCount(W_LOCK91), 0);
}

TEST_F(WeaponTest, ReloadRefusesAFullClipOrNoSpareClip)
{
    Inventory* inv = startGame();
    ASSERT_NE(inv, nullptr);
    Weapon w(&app.zarvel(), W_FALCON);
    inv->setClipCount(W_FALCON, 3);
    // Built with its 7 rounds, the Falcon has nothing to fill. The refusal comes before a clip is
    // taken, so the count stays at 3.
    EXPECT_FALSE(w.reload()) << "full clip";
    EXPECT_EQ(inv->getClipCount(W_FALCON), 3);

    w.setAttribute("clip", 1);
    inv->setClipCount(W_FALCON, 0);
    inv->setClipCount(W_LOCK91, 5);
    EXPECT_FALSE(w.reload()) << "clips of another kind do not fit";
    EXPECT_EQ(w.getAttribute("clip"), 1);
    EXPECT_EQ(inv->getClipCount(W_LOCK91), 5);

    Weapon none(&app.zarvel(), W_NULL);
    // Spare clips are counted even under the empty id, so it is the weapon and not a lack of clips
    // that makes the reload refuse.
    inv->setClipCount(W_NULL, 4);
    EXPECT_FALSE(none.reload());
    EXPECT_EQ(inv->getClipCount(W_NULL), 4);
}

TEST_F(WeaponTest, ReloadWithoutARunningGameRefuses)
{
    // startGame() is left out on purpose. With no game loaded the reload must return false and
    // leave the clip as it is.
    Weapon w(&app.zarvel(), W_FALCON);
    w.setAttribute("clip", 0);
    EXPECT_FALSE(w.reload());
    EXPECT_EQ(w.getAttribute("clip"), 0);
}

TEST_F(WeaponTest, TheModelVariantFollowsTheAccessoriesTheModelsHave)
{
    // An accessory the weapon has no model for is left out of the name. The part "lu" follows the
    // scope: the Mamba gets it in both its rows, with and without a suppressor. The Nebula's "s"
    // comes from the suppressor. The order is lu, l, s.
    const struct {
        int id;
        bool suppressor, laser, scope;
        const char* file;
    } cases[] = {
        {W_CSG16, true, true, true, "models/csg16_lu_l_s.b3d"},
        {W_CSG16, false, true, false, "models/csg16_l.b3d"},
        {W_CSG16, true, false, true, "models/csg16_lu_s.b3d"},
        {W_CSG16, false, false, false, "models/csg16.b3d"},
        {W_MAMBA, true, false, true, "models/mamba_lu.b3d"},
        {W_MAMBA, false, true, true, "models/mamba_lu_l.b3d"},
        {W_LOCK91, true, true, true, "models/lock91_l_s.b3d"},
        {W_NEBULA, true, false, false, "models/nebula_s.b3d"},
        {W_CSG5, false, true, false, "models/csg5_l.b3d"},
        {W_WPGUN, true, true, true, "models/wpgun_l.b3d"},
        {W_FALCON, true, true, true, "models/falcon.b3d"},
        // Built-in laser and scope have no variants of their own.
        {W_THEORDER, false, true, false, "models/theorder.b3d"},
        {W_HURLEUR, false, true, false, "models/hurleur.b3d"},
        {W_HLS0, false, false, true, "models/hls0.b3d"},
        {W_AZE10, true, true, true, "models/aze10.b3d"},
        {W_SHOT21, true, true, true, "models/shot21.b3d"},
        {W_NULL, true, true, true, "empty.b3d"},
        {W_T_HANDGUN, false, false, false, ""},
    };
    Weapon w(&app.zarvel(), W_NULL);
    for (const auto& c : cases) {
        // The weapon is set before its accessories, because setWeapon writes a built-in laser or
        // scope itself. All three are then written for each case, so none is left over from the
        // case before.
        w.setWeapon(c.id);
        w.setAttribute("suppressor", c.suppressor);
        w.setAttribute("laser", c.laser);
        w.setAttribute("scope", c.scope);
        EXPECT_EQ(w.getModelFile(), c.file);
    }
}

TEST_F(WeaponTest, ConfigureNodeDressesAndHolstersTheNode)
{
    scene::IMeshSceneNode* node = newNode();
    Weapon w(&app.zarvel(), W_LOCK91);
    // The number picks the row, here the second place for handguns, whose position and rotation
    // are checked below.
    w.configureNode(node, 1);

    EXPECT_TRUE(node->isVisible());
    scene::IAnimatedMesh* model = smgr->getMesh("models/lock91.b3d");
    ASSERT_NE(model, nullptr);
    // The mesh and the texture can be compared by pointer because the engine caches them by name
    // and returns the same object for the same file.
    EXPECT_EQ(node->getMesh(), model);
    EXPECT_TRUE(near(node->getPosition(), core::vector3df(-0.49f, 1, -0.83f)));
    EXPECT_TRUE(near(node->getRotation(), core::vector3df(130.8f, -47.2f, -14.7f)));
    video::ITexture* texture = driver->getTexture("textures/lock91.png");
    ASSERT_NE(texture, nullptr);
    ASSERT_GT(node->getMaterialCount(), 0u);
    for (u32 i = 0; i < node->getMaterialCount(); ++i) {
        const video::SMaterial& m = node->getMaterial(i);
        EXPECT_EQ(m.getTexture(0), texture);
        // The null driver has no shaders: plain solid with fog.
        EXPECT_EQ(m.MaterialType, video::EMT_SOLID);
        EXPECT_TRUE(m.FogEnable);
        EXPECT_TRUE(m.NormalizeNormals);
        EXPECT_TRUE(m.GouraudShading);
    }

    // An accessory change takes effect at the next dressing.
    w.setAttribute("laser", 1);
    w.setAttribute("suppressor", 1);
    // The attributes alone leave the node untouched; the new model is picked up by configureNode,
    // which also moves the node to the row it is given, here from the second to the first.
    EXPECT_EQ(node->getMesh(), model);
    w.configureNode(node, 0);
    EXPECT_EQ(node->getMesh(), smgr->getMesh("models/lock91_l_s.b3d"));
    EXPECT_TRUE(near(node->getPosition(), core::vector3df(0.59f, 1, -0.73f)));

    // The fourth row is never set: characters' weapons sit at their hand.
    Weapon rifle(&app.zarvel(), W_HLS0);
    rifle.configureNode(node, 3);
    EXPECT_EQ(node->getMesh(), smgr->getMesh("models/hls0.b3d"));
    EXPECT_TRUE(near(node->getPosition(), ZERO));
    EXPECT_TRUE(near(node->getRotation(), ZERO));
}

TEST_F(WeaponTest, TheNebulaTextureIsFoundWithoutItsFolder)
{
    scene::IMeshSceneNode* node = newNode();
    Weapon w(&app.zarvel(), W_NEBULA);
    w.configureNode(node, 0);
    ASSERT_GT(node->getMaterialCount(), 0u);
    // The file name is a bare "rifle.png", and the texture must still load from its folder; a null
    // here would leave the weapon without its picture.
    EXPECT_NE(node->getMaterial(0).getTexture(0), nullptr);
}

TEST_F(WeaponTest, TheEmptyWeaponHidesItsNodeAndCanBeDressedAgain)
{
    scene::IMeshSceneNode* node = newNode();
    // A position away from zero, so that a node left alone can be told from one placed at an empty
    // row.
    node->setPosition(core::vector3df(5, 6, 7));
    Weapon w(&app.zarvel(), W_NULL);
    w.configureNode(node, 0);
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->getMesh(), smgr->getMesh("empty.b3d"));
    EXPECT_TRUE(near(node->getPosition(), core::vector3df(5, 6, 7))) << "not placed";

    w.setWeapon(W_CSG16);
    // Shows the node again as well as changing its mesh, which it must do, since the empty weapon
    // had hidden it.
    w.configureNode(node, 2);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getMesh(), smgr->getMesh("models/csg16.b3d"));
    EXPECT_TRUE(near(node->getPosition(), core::vector3df(1.14f, 1.76f, -0.8f)));

    w.setWeapon(W_NULL);
    w.configureNode(node, 2);
    EXPECT_FALSE(node->isVisible());

    // A type value is no weapon: the node stays as it was.
    w.setWeapon(W_T_SHOTGUN);
    // Nothing changes on the node, so it keeps the hidden state and the empty mesh of the dressing
    // before. The same call on a visible node would leave the old weapon in sight.
    w.configureNode(node, 2);
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->getMesh(), smgr->getMesh("empty.b3d"));

    // A null node is accepted; there is nothing to check beyond the call returning.
    w.configureNode(nullptr, 0);
}

TEST_F(WeaponTest, ArcadeModeShowsTheModelFlatShaded)
{
    // Set before the dressing, because the materials are written at that moment.
    app->getGame()->setArcadeMode(true);
    scene::IMeshSceneNode* node = newNode();
    Weapon w(&app.zarvel(), W_FALCON);
    w.configureNode(node, 0);
    // Guards the loop: with no materials at all it would check nothing and still pass.
    ASSERT_GT(node->getMaterialCount(), 0u);
    for (u32 i = 0; i < node->getMaterialCount(); ++i) {
        const video::SMaterial& m = node->getMaterial(i);
        EXPECT_EQ(m.MaterialType, video::EMT_SOLID);
        EXPECT_TRUE(m.Lighting);
        EXPECT_TRUE(m.FogEnable);
        EXPECT_TRUE(m.NormalizeNormals);
        // The one value here that differs from the normal dressing, which turns Gouraud shading
        // on.
        EXPECT_FALSE(m.GouraudShading);
    }
}

TEST_F(WeaponTest, TheSharedEmptyClickLivesFromTheFirstDressingToTheNextClear)
{
    SceneShared& shared = app->getGame()->getSceneShared();
    scene::IMeshSceneNode* node = newNode();
    Weapon a(&app.zarvel(), W_FALCON);
    Weapon b(&app.zarvel(), W_MAMBA);
    EXPECT_EQ(a.emptyClick(), nullptr);
    shared.clear(); // nothing to free

    a.configureNode(node, 0);
    CSound* click = a.emptyClick();
    ASSERT_NE(click, nullptr);
    EXPECT_TRUE(click->isLoaded());
    b.configureNode(node, 0);
    // The second dressing finds the sound already there and keeps it, so a pointer taken earlier
    // stays good until the next clear.
    EXPECT_EQ(b.emptyClick(), click) << "shared, made once";

    shared.clear();
    // Weapons must ask for the click each time: the pointer taken above is no longer valid after
    // the clear.
    EXPECT_EQ(a.emptyClick(), nullptr);
    // Without it an empty weapon stays silent.
    a.setAttribute("clip", 0);
    frame(10);
    a.draw();
    // Passes through the empty-clip path while the click is null, which must neither crash nor
    // return a shot.
    EXPECT_EQ(a.fire(), 0);

    b.configureNode(node, 0);
    // Dressing one weapon gives the click back to the other as well, because neither keeps its
    // own.
    EXPECT_NE(a.emptyClick(), nullptr);
    shared.clear();
}
