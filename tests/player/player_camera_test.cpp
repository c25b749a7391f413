// The hero's camera on a started game (null driver, shaders off), in the
// generated room "test_box" (512 x 512 x 256, walls at x, z = +-256, floor
// at height 0): mouse look, the aiming views, the pitch limits, the probes
// that keep the camera off the walls and the see-through hero.
#include "player/player.h"

#include "core/ceventreceiver.h"
#include "core/game.h"
#include "core/gameconfig.h"
#include "core/zarvel.h"
#include "hud/hudmanager.h"
#include "player/inventory.h"
#include "player/weapon.h"
#include "scene/scene.h"
#include "scene/scenehandler.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace irr;
using testing_support::TempDirTest;
using testing_support::TestApp;

namespace {
struct CameraTag;
}

template <>
struct PlayerTestAccess<CameraTag> {
    static core::position2d<float>& cursor(Player& p) { return p._cursorPosition; }
    static bool& transparent(Player& p) { return p._transparent; }
    static bool& firstPerson(Player& p) { return p._firstPerson; }
    static bool& leftStance(Player& p) { return p._leftStance; }
    static int& lastGState(Player& p) { return p._lastGState; }
    static float& dTime(Player& p) { return p._dTime; }
    static core::vector3df& lastPosition(Player& p) { return p._lastPosition; }
};
using Access = PlayerTestAccess<CameraTag>;

class PlayerCamera : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        installGameData();
        ASSERT_EQ(app.startUp(), -1);
        app->setState(ZS_COUNT); // passes only measure the frame time
        app->getConfig()->shaders = 0;
        app->getConfig()->mousespeed = 1.0f;
        app->getConfig()->invertYAxis = 0;
        game()->load();
        game()->setState(GS_PLAY);
        player = game()->getPlayer();
        ASSERT_NE(player, nullptr);
        scene = testing_support::putHeroInLevel(app.zarvel(), "test_box");
        node = player->getNode();
        camera = player->getCameraNode();
        pivot = player->getCameraCenterNode();
        smgr()->setActiveCamera(camera);
        // The game's input handler, as a game frame would install it.
        receiver = std::make_unique<CEventReceiver>(&app.zarvel());
        app->getDevice()->setEventReceiver(receiver.get());
        place(core::vector3df(0, 0, 0), 0);
        frame(20);
    }

    void TearDown() override
    {
        app->getDevice()->setEventReceiver(nullptr);
        TempDirTest::TearDown();
    }

    Game* game() { return app->getGame(); }
    scene::ISceneManager* smgr() { return app->getDevice()->getSceneManager(); }
    gui::ICursorControl* cursorControl() { return app->getDevice()->getCursorControl(); }

    // One camera frame of `ms` milliseconds, with what the hero's frame
    // does around it; the state machine is left out so that the test alone
    // decides his condition state.
    void frame(unsigned ms)
    {
        app.pass(ms);
        Access::dTime(*player) = app->getDeltaTime() * 0.001f;
        Access::lastPosition(*player) = node->getPosition();
        Access::lastGState(*player) = _previousGState;
        player->handle_camera();
        _previousGState = player->getGState();
        node->updateAbsolutePosition();
        pivot->updateAbsolutePosition();
        camera->updateAbsolutePosition();
    }

    void place(core::vector3df position, float yaw)
    {
        node->setPosition(position);
        node->setRotation(core::vector3df(0, yaw, 0));
        pivot->setRotation(core::vector3df(0, yaw, 0));
    }

    // The mouse moved to (x, y) of the window, as the input handler sees it.
    void moveMouse(float x, float y)
    {
        cursorControl()->setPosition(x, y);
        SEvent e{};
        e.EventType = EET_MOUSE_INPUT_EVENT;
        e.MouseInput.Event = EMIE_MOUSE_MOVED;
        app->getDevice()->postEventFromUser(e);
    }

    // The active weapon drawn, with a sight of magnification up to 7.
    Weapon* holdScopedWeapon()
    {
        Weapon* weapon = game()->getInventory()->getWeapon(player->getActiveSlot());
        weapon->setWeapon(W_CSG16);
        weapon->setAttribute("scope", 1);
        weapon->setAttribute("zoom", 7);
        weapon->setHold(true);
        return weapon;
    }

    void aim(int stance)
    {
        player->setStance(stance);
        player->setGState(STA_C_AIMING);
    }

    TestApp app;
    std::unique_ptr<CEventReceiver> receiver;
    Player* player = nullptr;
    Scene* scene = nullptr;
    scene::IAnimatedMeshSceneNode* node = nullptr;
    scene::ICameraSceneNode* camera = nullptr;
    scene::ISceneNode* pivot = nullptr;
    int _previousGState = STA_C_NORMAL;
};

TEST_F(PlayerCamera, TheMouseTurnsTheCameraAroundTheHeroAndIsPutBackAtTheCentre)
{
    struct Case {
        int invert;
        float speed;
        float pitch;
        float yaw;
    };
    // Mouse at (0.625, 0.4375) of the 1024 x 768 window, 20 ms: 0.125 x
    // speed x 10000 x 0.02 s degrees to the right, 0.0625 x ... up.
    const Case cases[] = {
        {0, 1.0f, -12.5f, 25.0f}, {1, 1.0f, 12.5f, 25.0f}, {0, 0.5f, -6.25f, 12.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "invert " << c.invert << ", speed " << c.speed);
        app->getConfig()->invertYAxis = c.invert;
        app->getConfig()->mousespeed = c.speed;
        pivot->setRotation(core::vector3df(20, 100, 0));
        moveMouse(0.625f, 0.4375f);
        frame(20);
        EXPECT_NEAR(pivot->getRotation().X, 20 + c.pitch, 0.01f);
        EXPECT_NEAR(pivot->getRotation().Y, 100 + c.yaw, 0.01f);
        EXPECT_FLOAT_EQ(node->getRotation().Y, 0) << "the hero keeps his heading";
        EXPECT_NEAR(cursorControl()->getRelativePosition().X, 0.5f, 0.01f);
        EXPECT_NEAR(cursorControl()->getRelativePosition().Y, 0.5f, 0.01f);
        EXPECT_TRUE(camera->getTarget().equals(pivot->getPosition(), 0.001f));
        moveMouse(0.5f, 0.5f); // the move the re-centring makes
    }

    // A mouse at rest turns nothing and is left where it is.
    pivot->setRotation(core::vector3df(20, 100, 0));
    cursorControl()->setPosition(0.25f, 0.75f);
    frame(20);
    EXPECT_EQ(pivot->getRotation(), core::vector3df(20, 100, 0));
    EXPECT_NEAR(cursorControl()->getRelativePosition().X, 0.25f, 0.01f);

    // The open quick menu switches mouse look off.
    Access::cursor(*player) = core::position2d<float>(0.9f, 0.9f);
    game()->getHUD()->setQuickMenu(true);
    frame(20);
    EXPECT_EQ(pivot->getRotation(), core::vector3df(20, 100, 0));
    EXPECT_EQ(Access::cursor(*player), core::position2d<float>(0.5f, 0.5f));
}

TEST_F(PlayerCamera, WhileAimingTheMouseTurnsTheHeroAndThePivotFollowsHim)
{
    place(core::vector3df(0, 0, 0), 30);
    aim(STA_C_NORMAL);
    Access::cursor(*player) = core::position2d<float>(0.55f, 0.5f);
    frame(20);
    EXPECT_NEAR(node->getRotation().Y, 40, 0.01f);
    EXPECT_FLOAT_EQ(pivot->getRotation().Y, 30) << "follows in the next frame";
    Access::cursor(*player) = core::position2d<float>(0.5f, 0.5f);
    frame(20);
    EXPECT_FLOAT_EQ(pivot->getRotation().Y, 40);
}

TEST_F(PlayerCamera, YawsBelowZeroOrAbove360Snap)
{
    struct Case {
        bool aiming;
        float from;
        float cursorX;
        float to;
    };
    // 0.05 of the window in 20 ms turns 10 degrees.
    const Case cases[] = {{false, 355, 0.55f, 0}, {false, 5, 0.45f, 360}, {false, 355, 0.525f, 360},
                          {true, 355, 0.55f, 0},  {true, 5, 0.45f, 360}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.aiming ? "aiming " : "camera ") << c.from);
        player->setGState(c.aiming ? STA_C_PAUSE_AIMING : STA_C_NORMAL);
        frame(20);
        place(core::vector3df(0, 0, 0), c.from);
        Access::cursor(*player) = core::position2d<float>(c.cursorX, 0.5f);
        frame(20);
        const float yaw = c.aiming ? node->getRotation().Y : pivot->getRotation().Y;
        EXPECT_NEAR(yaw, c.to, 0.01f);
    }
}

TEST_F(PlayerCamera, PitchStaysWithinTheLimitsOfEachView)
{
    struct Case {
        int gState;
        int stance;
        bool firstPerson;
        bool scoped;
        float low;
        float high;
    };
    const Case cases[] = {
        {STA_C_NORMAL, STA_C_NORMAL, false, false, -50, 70},
        {STA_C_AIMING, STA_C_NORMAL, false, false, -70, 70},
        {STA_C_AIMING, STA_C_CROUCHING, true, false, -70, 70},
        {STA_C_AIMING, STA_C_LYING_DOWN, false, false, -10, 20},
        {STA_C_AIMING, STA_C_LYING_DOWN, true, false, -50, 50},
        {STA_C_PAUSE_AIMING, STA_C_LYING_DOWN, false, true, -50, 50},
    };
    Weapon* weapon = holdScopedWeapon();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.gState << ", stance " << c.stance
                                        << (c.firstPerson ? ", first person" : "")
                                        << (c.scoped ? ", sight" : ""));
        weapon->setAttribute("scope", c.scoped ? 1 : 0);
        Access::firstPerson(*player) = c.firstPerson;
        player->setStance(c.stance);
        player->setGState(c.gState);
        for (float y : {1.0f, 0.0f}) {
            for (int i = 0; i < 20; ++i) {
                Access::cursor(*player) = core::position2d<float>(0.5f, y);
                frame(20);
            }
            EXPECT_FLOAT_EQ(pivot->getRotation().X, y > 0.5f ? c.high : c.low);
        }
    }
}

TEST_F(PlayerCamera, APositivePitchRaisesTheCameraToLookDown)
{
    pivot->setRotation(core::vector3df(60, 0, 0));
    frame(20);
    frame(20);
    EXPECT_GT(camera->getAbsolutePosition().Y, pivot->getAbsolutePosition().Y + 100);
}

TEST_F(PlayerCamera, ASightSlowsTheMouseByHalfItsMagnification)
{
    holdScopedWeapon();
    HUDManager* hud = game()->getHUD();
    aim(STA_C_NORMAL);
    frame(20);
    // Zoom levels 3 to 7 against the turn of 0.05 of the window in 20 ms.
    const float turns[] = {10.0f, 5.0f, 5.0f, 10.0f / 3, 10.0f / 3};
    for (int zoom = 3; zoom <= 7; ++zoom) {
        SCOPED_TRACE(testing::Message() << "zoom " << zoom);
        ASSERT_EQ(hud->getZoomLevel(), zoom);
        place(core::vector3df(0, 0, 0), 100);
        Access::cursor(*player) = core::position2d<float>(0.55f, 0.5f);
        frame(20);
        EXPECT_NEAR(node->getRotation().Y, 100 + turns[zoom - 3], 0.01f);
        hud->zoomIn();
    }
    // Without the aim the sight does not count.
    player->setGState(STA_C_NORMAL);
    frame(20);
    place(core::vector3df(0, 0, 0), 100);
    Access::cursor(*player) = core::position2d<float>(0.55f, 0.5f);
    frame(20);
    EXPECT_NEAR(pivot->getRotation().Y, 110, 0.01f);
}

TEST_F(PlayerCamera, AimingOverTheShoulderThenBackToTheFollowDistance)
{
    EXPECT_FLOAT_EQ(camera->getPosition().Z, -128);
    EXPECT_EQ(pivot->getPosition(), core::vector3df(0, 48, 0));

    // He turns to where the camera looked; the camera closes in over his
    // right shoulder.
    pivot->setRotation(core::vector3df(15, 90, 0));
    aim(STA_C_NORMAL);
    frame(20);
    EXPECT_FLOAT_EQ(node->getRotation().Y, 90);
    EXPECT_FLOAT_EQ(camera->getPosition().Z, -48);
    EXPECT_FLOAT_EQ(pivot->getRotation().X, 15);
    frame(20);
    EXPECT_TRUE(pivot->getPosition().equals(core::vector3df(0, 56, -24), 0.001f))
        << "24 to his right (yaw 90: -Z), 8 higher";
    EXPECT_FLOAT_EQ(camera->getPosition().Z, -48);
    EXPECT_FALSE(Access::transparent(*player));

    // Out of the aim: behind him at the follow distance, level.
    player->setGState(STA_C_NORMAL);
    frame(20);
    EXPECT_FLOAT_EQ(camera->getPosition().Z, -128);
    EXPECT_EQ(pivot->getRotation(), core::vector3df(0, 90, 0));
    EXPECT_EQ(pivot->getPosition(), core::vector3df(0, 48, 0));

    // Out of a pause in the aim: the shoulder distance and pitch stay, and
    // the camera glides back out by a unit per 10 ms.
    pivot->setRotation(core::vector3df(15, 90, 0));
    player->setGState(STA_C_PAUSE_AIMING);
    frame(20);
    EXPECT_FLOAT_EQ(camera->getPosition().Z, -48);
    player->setGState(STA_C_NORMAL);
    frame(20);
    EXPECT_FLOAT_EQ(pivot->getRotation().X, 15);
    EXPECT_FLOAT_EQ(camera->getPosition().Z, -50);
    frame(50);
    EXPECT_FLOAT_EQ(camera->getPosition().Z, -55);
    frame(5);
    EXPECT_FLOAT_EQ(camera->getPosition().Z, -56) << "at least a unit per frame";
    for (int i = 0; i < 100; ++i)
        frame(20);
    EXPECT_FLOAT_EQ(camera->getPosition().Z, -128);
}

TEST_F(PlayerCamera, FirstPersonAndSightViewsSitAtTheHeroesEyes)
{
    struct Case {
        bool firstPerson;
        bool scoped;
        int stance;
        float height;
    };
    const Case cases[] = {
        {true, false, STA_C_NORMAL, 56},     {true, false, STA_C_CROUCHING, 40},
        {false, true, STA_C_LYING_DOWN, 16}, {false, true, STA_C_NORMAL, 56},
    };
    Weapon* weapon = holdScopedWeapon();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stance " << c.stance);
        weapon->setAttribute("scope", c.scoped ? 1 : 0);
        Access::firstPerson(*player) = c.firstPerson;
        Access::transparent(*player) = false;
        aim(c.stance);
        frame(20);
        EXPECT_EQ(pivot->getPosition(), core::vector3df(0, c.height, 0)) << "no shoulder shift";
        EXPECT_FLOAT_EQ(camera->getPosition().Z, -1);
        EXPECT_FALSE(Access::transparent(*player)) << "the see-through flag is left alone";
        player->setGState(STA_C_NORMAL);
        frame(20);
    }
}

TEST_F(PlayerCamera, AWallBehindTheHeroPullsTheCameraInAndItGlidesBackOnceClear)
{
    // Facing -Z with the wall at z = 256 some 56 units behind his head.
    place(core::vector3df(0, 0, 200), 180);
    frame(20);
    frame(20);
    const float pulled = camera->getPosition().Z;
    EXPECT_GT(pulled, -56) << "in front of the wall";
    EXPECT_LT(pulled, -40);
    for (int i = 0; i < 10; ++i)
        frame(20);
    EXPECT_NEAR(camera->getPosition().Z, pulled, 1.0f) << "held there";
    EXPECT_FALSE(Access::transparent(*player));

    // Clear of the wall (once the probes start from there): two units per
    // 20 ms frame.
    place(core::vector3df(0, 0, 0), 180);
    frame(20);
    const float clear = camera->getPosition().Z;
    frame(20);
    frame(20);
    EXPECT_NEAR(camera->getPosition().Z, clear - 4, 0.001f);
    for (int i = 0; i < 100; ++i)
        frame(20);
    EXPECT_FLOAT_EQ(camera->getPosition().Z, -128);
}

// Where the room leaves the follow camera its distance, keeping it off the
// walls never brings it closer: all round him, looking up or down, and while
// he walks back toward it until the wall behind him leaves less room.
TEST_F(PlayerCamera, WhereTheRoomLeavesItsDistanceTheCameraKeepsIt)
{
    // In the middle of the room, the camera turned round him at three
    // pitches (the floor is no wall: looking up it meets the floor).
    for (float pitch : {0.0f, 30.0f, 60.0f}) {
        for (float yaw = 0; yaw < 360; yaw += 15) {
            SCOPED_TRACE(testing::Message() << "yaw " << yaw << " pitch " << pitch);
            place(core::vector3df(0, 0, 0), yaw);
            pivot->setRotation(core::vector3df(pitch, yaw, 0));
            for (int i = 0; i < 3; ++i)
                frame(20);
            EXPECT_FLOAT_EQ(camera->getPosition().Z, -128);
            EXPECT_FALSE(Access::transparent(*player));
        }
    }

    // Facing -Z, he walks back toward the camera and the wall at z = 256
    // behind it, three units a frame: the camera keeps its distance while
    // the wall is farther, then stays in front of the wall, and he is seen
    // solid until the wall comes within reach of him.
    place(core::vector3df(0, 0, -100), 180);
    for (int i = 0; i < 100; ++i)
        frame(20);
    for (float z = -100; z < 230; z += 3) {
        SCOPED_TRACE(testing::Message() << "at z " << z);
        node->setPosition(core::vector3df(0, 0, z));
        frame(20);
        const float room = 256 - z;
        const float distance = -camera->getPosition().Z;
        if (room > 128 + 15 + 3)
            EXPECT_FLOAT_EQ(distance, 128) << "room for it";
        else
            EXPECT_GE(distance, std::min(128.0f, room - 10 - 3 - 3)) << "no nearer than the wall";
        EXPECT_LE(camera->getAbsolutePosition().Z, 256.0f) << "never into the wall";
        if (room > 32 + 10 + 6)
            EXPECT_FALSE(Access::transparent(*player));
    }
}

TEST_F(PlayerCamera, TheHeroIsSeeThroughWhenTheCameraComesCloserThan32)
{
    // Backed against the wall, the camera comes within 32 units.
    place(core::vector3df(0, 0, 240), 180);
    frame(20);
    frame(20);
    EXPECT_GT(camera->getPosition().Z, -32);
    EXPECT_TRUE(Access::transparent(*player));

    // With another camera active the flag is left as it is.
    scene::ICameraSceneNode* other = smgr()->addCameraSceneNode();
    smgr()->setActiveCamera(other);
    Access::transparent(*player) = false;
    frame(20);
    EXPECT_FALSE(Access::transparent(*player));
    smgr()->setActiveCamera(camera);

    // Away from the wall the camera backs off and he is solid again.
    place(core::vector3df(0, 0, 0), 180);
    Access::transparent(*player) = true;
    for (int i = 0; i < 20; ++i)
        frame(20);
    EXPECT_LT(camera->getPosition().Z, -32);
    EXPECT_FALSE(Access::transparent(*player));
}

TEST_F(PlayerCamera, AWallAtTheAimingShoulderBringsItInAndMakesTheHeroSeeThrough)
{
    // Facing +Z, his right (+X) toward the wall at x = 256.
    place(core::vector3df(226, 0, 0), 0);
    aim(STA_C_NORMAL);
    frame(20);
    frame(20);
    frame(20);
    EXPECT_LT(pivot->getPosition().X - 226, 18) << "the shoulder came in";
    EXPECT_TRUE(Access::transparent(*player));

    // In the open it glides back out to 24.
    place(core::vector3df(0, 0, 0), 0);
    for (int i = 0; i < 20; ++i)
        frame(20);
    EXPECT_NEAR(pivot->getPosition().X, 24, 0.001f);
    EXPECT_FALSE(Access::transparent(*player));

    // Changing shoulders glides it across to the left.
    Access::leftStance(*player) = true;
    for (int i = 0; i < 20; ++i)
        frame(20);
    EXPECT_NEAR(pivot->getPosition().X, -24, 0.001f);
    EXPECT_FALSE(Access::transparent(*player));
}
