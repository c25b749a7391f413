// The cut-scene framework on a bare cut-scene in the map "arc_intro": its
// step timer, texts, cameras, field of view, actors and cinematic mode.
#include "cinematics/s_cinematic.h"
#include "core/game.h"
#include "core/zarvel.h"
#include "hud/hudmanager.h"
#include "objects/object.h"
#include "hud/dialog.h"
#include "player/player.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

using namespace irr;
using testing_support::TempDirTest;
using testing_support::TestApp;

namespace {

// Fields of view are written as PI over a divisor in these tests, so PI_F / getFOV() gives the
// divisor back: a larger divisor means a narrower view.
const float PI_F = 3.1415927f;

// A cut-scene with no timeline of its own, to drive the framework's
// services one by one.
class BareCinematic : public S_Cinematic {
public:
    // The constructor only names the map. Nothing can be asked of the cut-scene until load() has
    // run, which make() sees to.
    explicit BareCinematic(Zarvel* zarvel) : S_Cinematic(zarvel) { S_Map::setScene("arc_intro"); }
    void load() override { load_cinematic(); }
    void draw() override { draw_cinematic(); }

    // The index that setCamera() takes is the order of the calls to this helper, since each camera
    // goes to the end of _camera.
    scene::ICameraSceneNode* addCamera(core::vector3df position, core::vector3df target)
    {
        // Irrlicht makes a newly added camera the active one, so the last camera added is the one
        // in view until setCamera() is called.
        scene::ICameraSceneNode* camera = _smgr->addCameraSceneNode(
            nullptr, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100), -1);
        _camera.push_back(camera);
        camera->setPosition(position);
        camera->setTarget(target);
        return camera;
    }
    // Puts the timer exactly on or just past a threshold, which whole frames could not do
    // reliably.
    void setTimer(float t) { _t = t; }
    int width() const { return w; }
    int height() const { return h; }
};

} // namespace

// The cut-scene under test is never handed to the scene handler. app.pass() therefore sets the
// frame time but does not run the cut-scene: its draw(), updateTimer() and moves happen only where
// a test calls them.
class CinematicTest : public testing_support::LoadedGameTest {
protected:
    void SetUp() override
    {
        LoadedGameTest::SetUp();
        // A failed ASSERT in the base SetUp() returns from that function alone, so without this
        // check the frame below would run on a game that did not start.
        if (HasFatalFailure())
            return;
        app.pass(16);
    }

    // A fresh cut-scene, loaded; the test owns it.
    BareCinematic* make()
    {
        // The new cut-scene is constructed before the previous one is deleted. Pointers from an
        // earlier make() dangle afterwards.
        cin.reset(new BareCinematic(&app.zarvel()));
        cin->load();
        return cin.get();
    }

    // One main-loop pass of `ms`, so that the frame time is `ms` times the
    // game speed.
    void tick(unsigned ms) { app.pass(ms); }

    // As a member of the derived fixture it is destroyed before the base fixture's own members,
    // but after TearDown().
    std::unique_ptr<BareCinematic> cin;
};

TEST_F(CinematicTest, LoadingPutsTheHeroInCinematicModeWithoutTheFullHud)
{
    // Play mode is set first, so that cinematic mode below can only come from load().
    game->getPlayer()->setCinematicMode(false);
    game->drawHud(true);
    BareCinematic* c = make();
    EXPECT_TRUE(game->getPlayer()->getCinematicMode());
    EXPECT_EQ(c->getStep(), 0);
    EXPECT_EQ(c->getTimer(), 0.0f);
    EXPECT_NE(c->getNode(), nullptr);
    const core::dimension2d<u32> size = app->getDevice()->getVideoDriver()->getScreenSize();
    EXPECT_EQ(c->width(), static_cast<int>(size.Width));
    EXPECT_EQ(c->height(), static_cast<int>(size.Height));
}

TEST_F(CinematicTest, CheckTimerFiresOnlyPastItsTimeAndDiscardsTheOvershoot)
{
    BareCinematic* c = make();
    c->setTimer(1000);
    EXPECT_FALSE(c->checkTimer(1000));
    EXPECT_EQ(c->getTimer(), 1000.0f);
    EXPECT_EQ(c->getStep(), 0);
    // Half a millisecond over is enough to fire. The timer restarts at 0 and not at 0.5, so a step
    // lasts its threshold plus whatever its last frame ran over.
    c->setTimer(1000.5f);
    EXPECT_TRUE(c->checkTimer(1000));
    EXPECT_EQ(c->getTimer(), 0.0f);
    EXPECT_EQ(c->getStep(), 1);

    // The timer counts game time: half speed doubles a step's real length.
    game->setSpeed(0.5f);
    // The speed has to be set before this pass, which works out the frame time: 40 ms * 0.5 = 20.
    // The timer moves only at updateTimer().
    tick(40);
    c->updateTimer();
    EXPECT_NEAR(c->getTimer(), 20.0f, 0.01f);
    c->resetTimer();
    EXPECT_EQ(c->getTimer(), 0.0f);
}

TEST_F(CinematicTest, TextsAreShownOnlyInTheFramesThatAskForThem)
{
    BareCinematic* c = make();
    c->addText(L"first", c->centreBox(), true, true);
    c->addText(L"second", c->captionBox(), false, false);
    ASSERT_EQ(c->getTextCount(), 2u);
    gui::IGUIStaticText* first = c->getText(0);
    gui::IGUIStaticText* second = c->getText(1);
    EXPECT_FALSE(first->isVisible());
    // A box of 400 by 80 about the middle: on an 800 by 600 screen it would be (200, 260, 600,
    // 340).
    EXPECT_EQ(first->getRelativePosition(),
              core::rect<s32>(c->width() / 2 - 200, c->height() / 2 - 40, c->width() / 2 + 200,
                              c->height() / 2 + 40));
    EXPECT_EQ(second->getRelativePosition(),
              core::rect<s32>(c->width() / 2 - 200, c->height() - 140, c->width() / 2 + 200,
                              c->height() - 60));
    EXPECT_EQ(first->getOverrideColor(), video::SColor(0xFFFFFFFF));
    EXPECT_EQ(first->getBackgroundColor(), video::SColor(0x80000000));
    EXPECT_TRUE(first->isDrawBackgroundEnabled());
    EXPECT_FALSE(second->isDrawBackgroundEnabled());
    EXPECT_TRUE(first->isWordWrapEnabled());
    EXPECT_STREQ(first->getText(), L"first");

    // A text stays visible only until the next draw_cinematic(), so a timeline has to call
    // drawText() in every frame, and after draw_cinematic() rather than before it.
    c->drawText(1);
    c->drawText(7); // beyond the list: ignored
    EXPECT_TRUE(second->isVisible());
    EXPECT_FALSE(first->isVisible());
    // The next frame starts with every text hidden.
    c->draw();
    EXPECT_FALSE(second->isVisible());
}

TEST_F(CinematicTest, TheDestructorRemovesItsTextsFromTheGui)
{
    BareCinematic* c = make();
    c->addText(L"a", c->centreBox(), true, true);
    c->addText(L"b", c->centreBox(), true, true);
    gui::IGUIElement* root = app->getDevice()->getGUIEnvironment()->getRootGUIElement();
    // Counted with both texts already in place, so the difference of two at the end is exactly
    // these texts.
    const std::size_t before = root->getChildren().size();
    testing::internal::CaptureStdout();
    // Runs the destructor inside the capture; c must not be used from here on.
    cin.reset();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Removing cinematic text 0... Done.\nRemoving cinematic text 1... Done.\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(root->getChildren().size(), before - 2);
}

TEST_F(CinematicTest, SetCameraIgnoresAnIndexBeyondTheList)
{
    BareCinematic* c = make();
    scene::ICameraSceneNode* a = c->addCamera(core::vector3df(0, 0, 0), core::vector3df(0, 0, 1));
    scene::ICameraSceneNode* b = c->addCamera(core::vector3df(5, 0, 0), core::vector3df(0, 0, 1));
    scene::ISceneManager* smgr = app->getDevice()->getSceneManager();
    EXPECT_EQ(smgr->getActiveCamera(), b);
    c->setCamera(0);
    EXPECT_EQ(smgr->getActiveCamera(), a);
    // Two cameras make 2 the first invalid index. With camera 0 active, an index clamped to the
    // last camera would show up as b.
    c->setCamera(2);
    EXPECT_EQ(smgr->getActiveCamera(), a);
}

// Frames of 100 ms at 400 units per second: 40 units a frame.
TEST_F(CinematicTest, CameraMovesReachTheirGoalsAndStopInsideTheBox)
{
    BareCinematic* c = make();
    scene::ICameraSceneNode* cam =
        c->addCamera(core::vector3df(0, 0, 0), core::vector3df(0, 0, 100));
    tick(100);

    const core::vector3df goal(400, 0, 0);
    int frames = 0;
    // The frame time stays at 100 ms, as nothing ticks in the loop. Ten calls move 40 units each
    // and return false; the eleventh finds the camera at 400 and returns true without moving it.
    // The cap of 100 ends the loop if the goal is never reached.
    while (!c->moveCameraTo(goal, 400) && frames < 100) {
        ++frames;
    }
    EXPECT_EQ(frames, 10);
    EXPECT_NEAR(cam->getPosition().X, 400.0f, 0.01f);

    const core::vector3df target(0, 0, 500);
    frames = 0;
    while (!c->moveTargetTo(target, 400) && frames < 100)
        ++frames;
    EXPECT_NEAR(cam->getTarget().Z, 500.0f, 4.0f);
    EXPECT_LE(frames, 11);

    // The arrival box is strict: 3.9 units on every axis is there, 4.0 on
    // one axis is not.
    cam->setPosition(core::vector3df(3.9f, 3.9f, 3.9f));
    // The test is made per axis, not by distance: this point is about 6.75 units away and still
    // counts as arrived. The camera is not snapped to the goal.
    EXPECT_TRUE(c->moveCameraTo(core::vector3df(0, 0, 0), 400));
    EXPECT_EQ(cam->getPosition(), core::vector3df(3.9f, 3.9f, 3.9f));
    cam->setPosition(core::vector3df(3.9f, 0, 4.0f));
    EXPECT_FALSE(c->moveCameraTo(core::vector3df(0, 0, 0), 400));
    EXPECT_NE(cam->getPosition(), core::vector3df(3.9f, 0, 4.0f));
}

TEST_F(CinematicTest, ALongFrameCanCarryTheCameraAcrossItsGoal)
{
    BareCinematic* c = make();
    scene::ICameraSceneNode* cam =
        c->addCamera(core::vector3df(0, 0, 0), core::vector3df(0, 0, 100));
    tick(100);
    // 30 units a frame: from 15 short of the goal to 15 beyond it, and back.
    cam->setPosition(core::vector3df(85, 0, 0));
    // A step is not shortened to the distance left, so 85 goes to 115 and back for as long as the
    // frame time lasts. Only steps under 8 units, the width of the box, cannot jump it: 400 units
    // per second at 16 ms makes 6.4.
    EXPECT_FALSE(c->moveCameraTo(core::vector3df(100, 0, 0), 300));
    EXPECT_NEAR(cam->getPosition().X, 115.0f, 0.01f);
    EXPECT_FALSE(c->moveCameraTo(core::vector3df(100, 0, 0), 300));
    EXPECT_NEAR(cam->getPosition().X, 85.0f, 0.01f);
}

TEST_F(CinematicTest, SmoothFovChangesTheDivisorUntilWithinATenth)
{
    BareCinematic* c = make();
    scene::ICameraSceneNode* cam =
        c->addCamera(core::vector3df(0, 0, 0), core::vector3df(0, 0, 100));
    tick(100);

    cam->setFOV(PI_F / 2.45f);
    // The divisors differ by 0.05, less than a tenth, so the call reports arrival and leaves the
    // view as it is.
    EXPECT_TRUE(c->smoothFOV(2.5f, 1.0f));
    EXPECT_NEAR(cam->getFOV(), PI_F / 2.45f, 1e-6f);

    // 1 divisor unit per second over 100 ms frames: 0.1 a frame, wider.
    cam->setFOV(PI_F / 3.5f);
    EXPECT_FALSE(c->smoothFOV(2.5f, 1.0f));
    EXPECT_NEAR(PI_F / cam->getFOV(), 3.4f, 1e-4f);
    int frames = 1;
    while (!c->smoothFOV(2.5f, 1.0f) && frames < 100)
        ++frames;
    EXPECT_NEAR(PI_F / cam->getFOV(), 2.5f, 0.1f);
    // Nine moves bring the divisor from 3.5 to 2.6, right on the tolerance of a tenth. Float
    // rounding decides whether a tenth move follows, hence the two accepted counts.
    EXPECT_GE(frames, 9);
    EXPECT_LE(frames, 10);

    // And narrower toward a larger divisor.
    EXPECT_FALSE(c->smoothFOV(4.0f, 1.0f));
    EXPECT_GT(PI_F / cam->getFOV(), 2.5f);
}

TEST_F(CinematicTest, AnimateAllSetsOnlyWhatChangedAndFollowsTheGameSpeed)
{
    BareCinematic* c = make();
    scene::ISceneManager* smgr = app->getDevice()->getSceneManager();
    scene::IAnimatedMesh* mesh = smgr->getMesh("models/heros_new.b3d");
    ASSERT_NE(mesh, nullptr);
    scene::IAnimatedMeshSceneNode* actor = smgr->addAnimatedMeshSceneNode(mesh);
    ASSERT_NE(actor, nullptr);
    // An end frame of 5 marks the node, so that a frame loop set by the first animateAll() would
    // be noticed.
    actor->setFrameLoop(0, 5);
    actor->setLoopMode(false);
    c->getActors()->push_back(actor);

    // Start and end 0 equal the last values: no frame loop, but the loop
    // mode is always set on the first call.
    game->setSpeed(0.5f);
    c->animateAll(0, 0, 25, true);
    EXPECT_EQ(actor->getEndFrame(), 5);
    EXPECT_TRUE(actor->getLoopMode() == true);
    // 25 * 0.5 is 12.5, but the node receives 12: the fraction is lost.
    EXPECT_EQ(actor->getAnimationSpeed(), 12.0f);

    game->setSpeed(1.0f);
    c->animateAll(1, 3, 25, true);
    EXPECT_EQ(actor->getStartFrame(), 1);
    EXPECT_EQ(actor->getEndFrame(), 3);
    EXPECT_EQ(actor->getAnimationSpeed(), 25.0f);

    // The same values again leave the node alone.
    actor->setAnimationSpeed(7);
    // The comparison is with the values of the last call, not with the node's state, so a speed
    // changed directly on the node survives a repeated call.
    c->animateAll(1, 3, 25, true);
    EXPECT_EQ(actor->getAnimationSpeed(), 7.0f);

    actor->setCurrentFrame(2.7f);
    // The current frame is cut to a whole number, not rounded: 2.7 counts as frame 2.
    EXPECT_TRUE(c->checkFrame(2));
    EXPECT_FALSE(c->checkFrame(3));
    c->getActors()->clear();
    // Without an actor there is no frame to compare, so even the number that matched a moment ago
    // gives false.
    EXPECT_FALSE(c->checkFrame(2));
}

TEST_F(CinematicTest, TheDialogOfAnUnknownNameIsEmptyAndInactive)
{
    BareCinematic* c = make();
    Dialog* d = c->dialog("nobody_of_this_name");
    // An unknown name still yields an object, so a caller tells a missing dialog by getActive()
    // and not by a null pointer.
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->getActive());
}
