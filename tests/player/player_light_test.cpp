// The hero's light factor, noise factor and aim line, on a started game
// (null driver, shaders off). Lights are made here with the scale that the
// levels give them: X divides a light's share, Y above 0 marks a sun.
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
#include <vector>

using namespace irr;
using testing_support::TempDirTest;
using testing_support::TestApp;

namespace {
struct LightTag;
}

// The first two accessors return references, so that a test can set the flags directly; the third
// returns a copy, for reading.
template <>
struct PlayerTestAccess<LightTag> {
    static bool& shoot(Player& p) { return p._shoot; }
    static bool& whisper(Player& p) { return p._whisper; }
    static bool transparent(Player& p) { return p._transparent; }
};
using Access = PlayerTestAccess<LightTag>;

namespace {

const core::vector3df PARKED(0, -10000, 0);

} // namespace

class PlayerLight : public TempDirTest {
protected:
    // A failed assertion ends SetUp at once, and GoogleTest then skips the test body, so no test
    // runs with a null player.
    void SetUp() override
    {
        TempDirTest::SetUp();
        installGameData();
        ASSERT_EQ(app.startUp(), -1);
        app->setState(ZS_COUNT);
        app->getConfig()->shaders = 0;
        // Gamma is taken off the ambient share, so 0 keeps the expected numbers plain.
        app->getConfig()->gamma = 0;
        app->getGame()->load();
        player = app->getGame()->getPlayer();
        ASSERT_NE(player, nullptr);
        // An empty scene, never loaded: no walls stand between the hero and
        // the lights it makes.
        app->getGame()->getSceneHandler()->deleteScene();
        player->clear();
        smgr()->clear();
        player->load();
        newScene();
        // Out of the first scene's cinematic mode, as a map level leaves it.
        player->setCinematicMode(false);
        // Black ambient adds nothing, so each factor comes from the lights that a test makes.
        smgr()->setAmbientLight(video::SColorf(0, 0, 0, 1));
    }

    scene::ISceneManager* smgr() { return app->getDevice()->getSceneManager(); }
    Inventory* inv() { return app->getGame()->getInventory(); }

    void newScene() { app->getGame()->getSceneHandler()->setScene("test_box"); }
    Scene* scene() { return app->getGame()->getSceneHandler()->getScene(); }

    // A light of the scene with the parameters `scale` carries.
    scene::ILightSceneNode* light(core::vector3df position, core::vector3df scale)
    {
        scene::ILightSceneNode* l =
            scene()->addLight(position, 1, video::SColorf(1, 1, 1, 1), false, false);
        l->setScale(scale);
        return l;
    }
    // A local light `d` units in front of the eye (50 above his feet).
    scene::ILightSceneNode* lightAt(float d, float divisor = 1)
    {
        return light(core::vector3df(0, 50, d), core::vector3df(divisor, 0, 0));
    }

    // Every light of the scene out of the way, parked as a level parks
    // the ones it does not need.
    void removeLights()
    {
        // The lights stay in the scene's list, so later rows still go through them. The new scale
        // also takes Y back to 0, so that a former sun no longer counts as one.
        for (scene::ILightSceneNode* l : scene()->getLights()) {
            l->setPosition(PARKED);
            l->setScale(core::vector3df(1, 0, 0));
        }
    }

    int lightFactor()
    {
        player->setLightFactor();
        return player->getLightFactor();
    }

    TestApp app;
    Player* player = nullptr;
};

TEST_F(PlayerLight, NoLightAndBlackAmbientLeaveHimUnseen)
{
    EXPECT_EQ(lightFactor(), 0);
}

// A light's share is 40000 / d^2: 100 gives 4, 200 gives 1, together 5. Of the five lights the
// nearest four give 16 + 11.1 + 8.2 + 6.25, cut to 41; the one at 90 would add nearly 5 more.
// Equal distances count once, so two lights at 100 give 4, not 8.
TEST_F(PlayerLight, TheNearestFourDistinctLightsCount)
{
    struct Case {
        const char* what;
        std::vector<float> distances;
        int expected;
    };
    const Case cases[] = {
        {"one light at 100: 30000 / (100^2 x 0.75)", {100}, 4},
        {"at the reach", {1024}, 0},
        {"beyond it", {2000}, 0},
        {"two lights", {100, 200}, 5},
        {"the same two the other way round", {200, 100}, 5},
        {"two at the same distance share a slot", {100, 100}, 4},
        {"only the nearest four", {50, 60, 70, 80, 90}, 41},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        removeLights();
        for (float d : c.distances)
            lightAt(d);
        EXPECT_EQ(lightFactor(), c.expected);
    }
}

TEST_F(PlayerLight, ParkedLightsAndTheDivisorOfEachLight)
{
    light(PARKED, core::vector3df(1, 0, 0));
    EXPECT_EQ(lightFactor(), 0);
    // Half a divisor doubles the share: 4 / 0.5 = 8.
    lightAt(100, 0.5f);
    EXPECT_EQ(lightFactor(), 8);
}

TEST_F(PlayerLight, ALightAtTheEyeGivesAFiniteFactor)
{
    // A distance of 0 would divide by zero; it is taken as 1, and 40000 / 1^2 = 40000.
    lightAt(0);
    const int f = lightFactor();
    EXPECT_GT(f, 0);
    EXPECT_EQ(f, 40000) << "counted one unit away";
    removeLights();
    lightAt(0, 0); // no divisor at all
    EXPECT_EQ(lightFactor(), 0);
}

// Each light hangs at the eye's height for the stance, 24 crouching and 26 lying down. With the
// eye just 2 units off, the distance would pass 100 and the share of 3.998 be cut to 3, so the 4
// pins the height closely.
TEST_F(PlayerLight, TheEyeIsLowerCrouchingAndLyingDown)
{
    light(core::vector3df(0, 24, 100), core::vector3df(1, 0, 0));
    player->setStance(STA_C_CROUCHING);
    EXPECT_EQ(lightFactor(), 4);
    removeLights();
    light(core::vector3df(0, 26, 100), core::vector3df(1, 0, 0));
    player->setStance(STA_C_LYING_DOWN);
    EXPECT_EQ(lightFactor(), 4);
}

// A sun counts by its Y, not by its distance: as a local light 150 above the eye it would give 1,
// but a Y of 2 gives 100. A larger Y gives less, and 12 gives nothing.
TEST_F(PlayerLight, AnOpenSunAddsByItsScaleAndAWallHidesIt)
{
    light(core::vector3df(0, 200, 0), core::vector3df(1, 2, 0));
    EXPECT_EQ(lightFactor(), 100);
    removeLights();
    light(core::vector3df(0, 200, 0), core::vector3df(1, 12, 0));
    EXPECT_EQ(lightFactor(), 0);

    // In the room, a sun above the ceiling is hidden.
    SceneHandler* handler = app->getGame()->getSceneHandler();
    // The fixture's scene has no walls, so the room is now really loaded. Hero and scene manager
    // are cleared before the new scene is made, and he gets the scene once it is loaded.
    player->clear();
    smgr()->clear();
    handler->setScene("test_box");
    player->load();
    Scene* scene = handler->getScene();
    scene->load();
    player->setScene(scene);
    player->getNode()->setPosition(core::vector3df(0, 0, 0));
    // Done after the load, so that no light or ambient colour of the room itself counts.
    removeLights();
    smgr()->setAmbientLight(video::SColorf(0, 0, 0, 1));
    // The ceiling is at 256: this sun at 1000 is behind it, the later one at 200 is inside the
    // room.
    light(core::vector3df(0, 1000, 0), core::vector3df(1, 2, 0));
    EXPECT_EQ(lightFactor(), 0);
    removeLights();
    light(core::vector3df(0, 200, 0), core::vector3df(1, 2, 0));
    EXPECT_EQ(lightFactor(), 100);
}

TEST_F(PlayerLight, AmbientLightCountsUnlessNightVisionIsOn)
{
    // The extra half keeps the channel at 128 when it is cut to a whole number; 128 / 255 x 255
    // might come out just under.
    const float grey = 128.5f / 255.0f; // 128 in 8 bits
    smgr()->setAmbientLight(video::SColorf(grey, grey, grey, 1));
    EXPECT_EQ(lightFactor(), 768) << "(384 - 3 x gamma 0) x 2";
    app->getConfig()->gamma = 100;
    // (384 - 300) x 2 = 168. With gamma at 200, 384 - 600 falls below zero and counts as 0.
    EXPECT_EQ(lightFactor(), 168);
    app->getConfig()->gamma = 200;
    EXPECT_EQ(lightFactor(), 0);

    // Back to the gamma that gave 768, so that the 0 below is the night vision's doing.
    app->getConfig()->gamma = 0;
    inv()->setActiveEquipment(EQP_NVG);
    inv()->setUseEquipment(true);
    EXPECT_EQ(lightFactor(), 0);
}

TEST_F(PlayerLight, InvisibilityHidesHimWhateverTheLights)
{
    lightAt(100);
    inv()->setActivePower(PWR_INVISIBLE);
    inv()->setUsePower(true);
    EXPECT_EQ(lightFactor(), 0);
    EXPECT_TRUE(Access::transparent(*player));
}

// Rows with several conditions pin the order of the rules: a loud shot beats invisibility,
// invisibility beats a whistle, a takedown and a run, a takedown beats standing still, and
// crouching beats running.
TEST_F(PlayerLight, TheNoiseFactorTakesTheFirstRuleThatApplies)
{
    Weapon* weapon = inv()->getWeapon(0);
    weapon->setWeapon(W_LOCK91);
    struct Case {
        const char* what;
        bool shoot, suppressor, whisper, invisible;
        int gState;
        int flag; // -1: none
        int expected;
    };
    const Case cases[] = {
        {"a shot", true, false, false, false, STA_C_NORMAL, STA_STAND, 5},
        {"a shot while invisible", true, false, false, true, STA_C_NORMAL, -1, 5},
        {"invisible", false, false, true, true, STA_C_MELEE, STA_RUN, 0},
        {"a suppressed shot", true, true, false, false, STA_C_NORMAL, STA_STAND, 4},
        {"a whistle", false, false, true, false, STA_C_NORMAL, STA_STAND, 4},
        {"a takedown", false, false, false, false, STA_C_MELEE, STA_STAND, 3},
        {"standing still", false, false, false, false, STA_C_NORMAL, STA_STAND, 0},
        {"running", false, false, false, false, STA_C_NORMAL, STA_RUN, 3},
        {"running crouched", false, false, false, false, STA_C_CROUCHING, STA_RUN, 0},
        {"sneaking", false, false, false, false, STA_C_NORMAL, STA_DISCRETE, 0},
        {"crawling", false, false, false, false, STA_C_LYING_DOWN, -1, 1},
        {"walking", false, false, false, false, STA_C_NORMAL, -1, 2},
        {"jumping", false, false, false, false, STA_C_JUMPING, -1, 2},
        {"aiming on the move", false, false, false, false, STA_C_AIMING, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Access::shoot(*player) = c.shoot;
        Access::whisper(*player) = c.whisper;
        weapon->setAttribute("suppressor", c.suppressor ? 1 : 0);
        inv()->setActivePower(c.invisible ? PWR_INVISIBLE : PWR_NONE);
        inv()->setUsePower(c.invisible);
        player->setGState(c.gState);
        // Sets one flag and clears the others, so nothing is left from the row before; -1 matches
        // none of them.
        for (int f : {STA_STAND, STA_RUN, STA_DISCRETE})
            player->setState(f, f == c.flag);
        EXPECT_EQ(player->getNoiseFactor(), c.expected);
    }
}

TEST_F(PlayerLight, TheAimLineRunsFromTheCameraAndSpreadsByPrecision)
{
    scene::ICameraSceneNode* camera = player->getCameraNode();
    // Irrlicht refreshes absolute positions when it draws or on request; no frame is drawn here,
    // so both nodes are updated by hand.
    player->getCameraCenterNode()->setPosition(core::vector3df(0, 0, 0));
    player->getCameraCenterNode()->updateAbsolutePosition();
    camera->setPosition(core::vector3df(0, 0, 0));
    camera->updateAbsolutePosition();
    camera->setTarget(core::vector3df(0, 0, 10));
    core::line3d<float> sight = player->getSight(true);
    EXPECT_EQ(sight.start, core::vector3df(0, 0, 0));
    EXPECT_TRUE(sight.end.equals(core::vector3df(0, 0, 4000), 0.001f));

    Weapon* weapon = inv()->getWeapon(0);
    weapon->setWeapon(W_LOCK91);
    weapon->setAttribute("precision", 70);
    weapon->setAttribute("laser", 1);
    weapon->setAttribute("scope", 0);
    player->setStance(STA_C_CROUCHING);
    // The largest offset on any axis over many shots.
    const auto widest = [&]() {
        float widest = 0;
        // 300 tries make it all but certain that some offset passes half the limit, as the lower
        // bounds below ask; a line without spread would fail them.
        for (int i = 0; i < 300; ++i) {
            const core::vector3df off = player->getSight(false).end - core::vector3df(0, 0, 4000);
            widest = std::max({widest, std::fabs(off.X), std::fabs(off.Y), std::fabs(off.Z)});
        }
        return widest;
    };
    // The spread is twice what the precision lacks to 100: 2 x (100 - 90) = 20 standing still, 2 x
    // (100 - 40) = 120 on the move.
    player->setState(STA_STAND, true);
    float w = widest();
    EXPECT_LE(w, 20.0f) << "70 + 10 laser + 10 crouched = 90: spread 20";
    EXPECT_GT(w, 10.0f);
    player->setState(STA_STAND, false);
    w = widest();
    EXPECT_LE(w, 120.0f) << "40 on the move: spread 120";
    EXPECT_GT(w, 60.0f);

    // The bonuses make this 100 + 10 + 10 = 120; without the cap, 2 x (100 - 120) would bring a
    // spread of 40 back.
    weapon->setAttribute("precision", 100);
    player->setState(STA_STAND, true);
    EXPECT_EQ(widest(), 0.0f) << "precision past 100 counts as 100";
}
