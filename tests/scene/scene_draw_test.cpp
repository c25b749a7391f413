// The frame every scene shares, on the generated room "test_box" (512 x 512
// x 256, floor at height 0, centred on the origin) with a running game, on
// the null driver with shaders off.
#include "core/game.h"
#include "core/zarvel.h"
#include "objects/object.h"
#include "player/player.h"
#include "scene/scene.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace irr;
using testing_support::TempDirTest;
using testing_support::TestApp;

namespace {

// Checks one scene frame and its wall hits against a room whose faces lie at known coordinates, so
// expected positions can be worked out by hand. The fixture starts the application, loads the game
// for its player, and then loads a FrameScene that opens the base's members to the tests. A test
// sets the clock, calls wallImpact() or draw(), and reads the outcome from the scene, the player's
// laser node or the scene graph. Actors put in the scene's object list write their names to a
// shared journal, which shows the order they ran in.
class FrameScene : public Scene {
public:
    explicit FrameScene(Zarvel* zarvel) : Scene(zarvel) {}
    void load() override
    {
        // load_base() takes no argument, so the map name has to be in place before the call.
        _mapName = "test_box.bsp";
        load_base();
    }
    void draw() override { draw_base(); }

    using Scene::_decals;
    using Scene::_dTime;
    using Scene::_object;
    using Scene::_selector;
    using Scene::_time;
    using Scene::_uTime;
    using Scene::_wallShot;
    using Scene::wallImpact;
};

// An entity that records its frame and may act during it.
class Actor : public Object {
public:
    Actor(Zarvel* zarvel, std::string name, std::vector<std::string>* journal)
        : Object(zarvel), _journal(journal)
    {
        // The member is inherited, so it is assigned in the body; a constructor's initializer list
        // cannot name it.
        _name = std::move(name);
    }
    void draw() override
    {
        _journal->push_back(_name);
        if (act)
            act();
    }
    // May be empty, which draw() checks before calling. An action may append to the scene's list
    // while it runs: only the stored pointers move then, not the actor that holds this function.
    std::function<void()> act;

private:
    // Not owned; the journal has to outlive the last draw() of the actor.
    std::vector<std::string>* _journal;
};

core::line3d<f32> ray(core::vector3df from, core::vector3df to)
{
    return core::line3d<f32>(from, to);
}

// The axes are compared one by one and without a fatal stop, so a failure names each axis that is
// off. Rotations are compared as plain numbers too: 270 would not match -90.
void expectNear(const core::vector3df& actual, const core::vector3df& expected, float tolerance,
                const std::string& what)
{
    EXPECT_NEAR(actual.X, expected.X, tolerance) << what;
    EXPECT_NEAR(actual.Y, expected.Y, tolerance) << what;
    EXPECT_NEAR(actual.Z, expected.Z, tolerance) << what;
}

} // namespace

class SceneFrame : public TempDirTest {
protected:
    // A failed ASSERT here leaves only this function, but gtest then skips the test body and still
    // runs TearDown(). The bodies can therefore use these pointers without checking them again.
    void SetUp() override
    {
        TempDirTest::SetUp();
        installGameData();
        ASSERT_EQ(app.startUp(), -1);
        ASSERT_EQ(app->getConfig()->shaders, 0) << "the null driver has no shaders";
        // The game is loaded before the player is asked for and before the scene exists. The
        // fixture keeps the player as a plain pointer and never deletes it.
        app->getGame()->load();
        player = app->getGame()->getPlayer();
        ASSERT_NE(player, nullptr);
        ASSERT_NE(player->getNode(), nullptr);
        ASSERT_NE(player->getLaserNode(), nullptr);
        smgr = app->getDevice()->getSceneManager();
        driver = app->getDevice()->getVideoDriver();

        scene = std::make_unique<FrameScene>(&app.zarvel());
        scene->load();
        ASSERT_NE(scene->_wallShot, nullptr);
        // The hero stands in the middle of the room.
        player->getNode()->setPosition(core::vector3df(0, 0, 0));
    }

    void TearDown() override
    {
        // Ends the scene while the application and the journal still exist. Left to the
        // destructor, the journal would go first, since it is declared after the scene. If set-up
        // stopped early the pointer is empty and this does nothing.
        scene.reset();
        TempDirTest::TearDown();
    }

    // Every bullet hole in the scene graph.
    std::vector<scene::IMeshSceneNode*> holes()
    {
        // The mesh cache hands back the same object for the same name, so comparing pointers is
        // enough to tell a hole from other mesh nodes.
        scene::IMesh* decal = smgr->getMesh("plane_decal.b3d");
        std::vector<scene::IMeshSceneNode*> found;
        core::array<scene::ISceneNode*> nodes;
        // Searches from the root node. The type filter is what makes the static_cast below valid,
        // and it leaves out cube nodes such as the pillar used further down.
        smgr->getSceneNodesFromType(scene::ESNT_MESH, nodes);
        for (u32 i = 0; i < nodes.size(); ++i) {
            auto* node = static_cast<scene::IMeshSceneNode*>(nodes[i]);
            if (decal && node->getMesh() == decal)
                found.push_back(node);
        }
        // A separate list of pointers, so callers can remove nodes from the graph while they loop
        // over it. The pointers must not be used after that.
        return found;
    }

    // Points the hero's camera from one point to another.
    void aim(core::vector3df from, core::vector3df to)
    {
        scene::ISceneNode* pivot = player->getCameraCenterNode();
        scene::ICameraSceneNode* camera = player->getCameraNode();
        // Being fatal only inside this helper, a failure here returns to the test, which carries
        // on.
        ASSERT_NE(camera, nullptr);
        // With the pivot unmoved and unturned, the camera's relative position can be read as a
        // world position while the hero stands at the origin. The pivot is updated before the
        // camera because a child's absolute position is computed from its parent's.
        if (pivot) {
            pivot->setPosition(core::vector3df(0, 0, 0));
            pivot->setRotation(core::vector3df(0, 0, 0));
            pivot->updateAbsolutePosition();
        }
        camera->setPosition(from);
        camera->updateAbsolutePosition();
        // The target is in world coordinates, unlike the position set above. It gives the
        // direction of the aim, not its end.
        camera->setTarget(to);
    }

    // Declared first and so destroyed last, after the members that depend on it.
    TestApp app;
    Player* player = nullptr;
    scene::ISceneManager* smgr = nullptr;
    video::IVideoDriver* driver = nullptr;
    std::unique_ptr<FrameScene> scene;
    std::vector<std::string> journal;
};

TEST_F(SceneFrame, TheClocksFollowTheFrameTimeAndTheEngineTimer)
{
    // The step gives the frame a delta above zero; the absolute time set next is the one _time
    // must show. _time stays in milliseconds while _dTime is in seconds, so a delta of 40 would
    // give 0.04.
    app.pass(40);
    app.setTime(123456);
    scene->draw();
    EXPECT_FLOAT_EQ(scene->_time, 123456);
    EXPECT_FLOAT_EQ(scene->_dTime, app->getDeltaTime() * 0.001f);
    EXPECT_GT(scene->_dTime, 0);
}

TEST_F(SceneFrame, EveryEntityRunsInListOrderWithThoseAppendedDuringTheFrame)
{
    // A reference, so that what the actions append reaches the list the scene is walking.
    std::vector<Object*>& list = scene->_object;
    auto* first = new Actor(&app.zarvel(), "first", &journal);
    auto* second = new Actor(&app.zarvel(), "second", &journal);
    list.push_back(first);
    list.push_back(second);
    // Enough newcomers that the list has to move in memory while it runs.
    bool firstFrame = true;
    first->act = [&] {
        if (!firstFrame)
            return;
        // Runs before "second" has its turn, so the spawns take indices 2 to 41 and "parent" lands
        // behind them at 42.
        for (int i = 0; i < 40; ++i)
            list.push_back(new Actor(&app.zarvel(), "spawn" + std::to_string(i), &journal));
    };
    // A newcomer that brings another one of its own.
    second->act = [&] {
        if (!firstFrame)
            return;
        auto* parent = new Actor(&app.zarvel(), "parent", &journal);
        // This function runs after the one that creates it has returned. It may capture the test's
        // own variables by reference, but must not touch the local pointer "parent".
        parent->act = [&] {
            if (firstFrame)
                list.push_back(new Actor(&app.zarvel(), "child", &journal));
        };
        list.push_back(parent);
    };

    scene->draw();
    std::vector<std::string> expected = {"first", "second"};
    for (int i = 0; i < 40; ++i)
        expected.push_back("spawn" + std::to_string(i));
    expected.push_back("parent");
    // Appended while the then last entry is running, so the walk has to look at the list's size
    // again after each entity. That makes 44 names.
    expected.push_back("child");
    EXPECT_EQ(journal, expected);

    // The actions are still attached but now return at once. The list stays at 44 entries and the
    // second journal must equal the first.
    firstFrame = false;
    journal.clear();
    scene->draw();
    EXPECT_EQ(journal, expected) << "every entity runs once a frame";
}

TEST_F(SceneFrame, AHitMovesTheRockParticlesToTheWallAndFeedsThemAnEmitter)
{
    app.setTime(5000);
    // The line runs well past the wall and crosses it after 256 of its 1000 units, at (-256, 100,
    // 0).
    scene->wallImpact(ray(core::vector3df(0, 100, 0), core::vector3df(-1000, 100, 0)));

    scene::IParticleSystemSceneNode* particles = scene->_wallShot;
    expectNear(particles->getPosition(), core::vector3df(-256, 100, 0), 0.01f, "at the wall");
    // The time of the hit is kept, and draw() measures the emitter's remaining time from it.
    EXPECT_FLOAT_EQ(scene->_uTime, 5000);
    scene::IParticleEmitter* emitter = particles->getEmitter();
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->getType(), scene::EPET_POINT);
    EXPECT_EQ(emitter->getDirection(), core::vector3df(0.05f, 0.05f, 0.05f));
    EXPECT_EQ(emitter->getMinParticlesPerSecond(), 200u);
    EXPECT_EQ(emitter->getMaxParticlesPerSecond(), 1500u);
    EXPECT_EQ(emitter->getMinStartColor(), video::SColor(0));
    EXPECT_EQ(emitter->getMaxStartColor(), video::SColor(0));
    EXPECT_EQ(emitter->getMinLifeTime(), 100u);
    EXPECT_EQ(emitter->getMaxLifeTime(), 5000u);
    EXPECT_EQ(emitter->getMaxAngleDegrees(), 180);
    EXPECT_EQ(emitter->getMinStartSize(), core::dimension2df(0.2f, 0.2f));
    EXPECT_EQ(emitter->getMaxStartSize(), core::dimension2df(4, 4));
    EXPECT_EQ(particles->getAffectors().size(), 2u)
        << "the base's gravity and floor splashes, nothing more";
    EXPECT_EQ(holes().size(), 1u);

    // The next hit takes the particles with it.
    scene->wallImpact(ray(core::vector3df(0, 100, 0), core::vector3df(0, 100, 1000)));
    // There is one particle system, and it moves from hit to hit, while the holes add up. That is
    // why the same pointer is read again here but the count below is two.
    expectNear(particles->getPosition(), core::vector3df(0, 100, 256), 0.01f, "next wall");
    EXPECT_NE(particles->getEmitter(), nullptr);
    EXPECT_EQ(holes().size(), 2u);
}

TEST_F(SceneFrame, AShotIntoTheSkyLeavesNoTrace)
{
    // From above the roof, upward: nothing of the level is there.
    scene->wallImpact(ray(core::vector3df(0, 1000, 0), core::vector3df(0, 5000, 0)));
    // The scene is new for this test, so a missing emitter, a position at the origin and a hit
    // time of 0 mean that nothing was touched.
    EXPECT_EQ(scene->_wallShot->getEmitter(), nullptr);
    EXPECT_EQ(scene->_wallShot->getPosition(), core::vector3df(0, 0, 0));
    EXPECT_FLOAT_EQ(scene->_uTime, 0);
    EXPECT_TRUE(holes().empty());
}

TEST_F(SceneFrame, TheParticlesFlowForAHundredMillisecondsAfterTheLastHit)
{
    // The emitter is taken away by draw(), not by the clock alone, so each step sets the time and
    // then draws. The comparison is strict: 10100 - 10000 is exactly 100 and keeps it, 150 does
    // not.
    app.setTime(10000);
    scene->wallImpact(ray(core::vector3df(0, 100, 0), core::vector3df(-1000, 100, 0)));
    scene->draw();
    EXPECT_NE(scene->_wallShot->getEmitter(), nullptr) << "the frame of the hit";

    app.setTime(10090);
    scene->draw();
    EXPECT_NE(scene->_wallShot->getEmitter(), nullptr) << "90 ms after";

    app.setTime(10100);
    scene->draw();
    EXPECT_NE(scene->_wallShot->getEmitter(), nullptr) << "100 ms after is not more than 100";

    app.setTime(10150);
    scene->draw();
    EXPECT_EQ(scene->_wallShot->getEmitter(), nullptr) << "150 ms after";
    expectNear(scene->_wallShot->getPosition(), core::vector3df(-256, 100, 0), 0.01f,
               "the particles stay where they were");
}

TEST_F(SceneFrame, BulletHolesFollowTheDecalsSettingAndTheLevel)
{
    // The settings are crossed with the level's own permission. With 0 there is no hole, with 1
    // only where the level allows it, with 2 and 3 in either case; only the holes of 3 have no
    // deletion animator.
    const struct {
        int setting;
        bool levelAllows;
        bool hole;
        bool fades;
    } cases[] = {
        {0, true, false, false}, {0, false, false, false}, {1, true, true, true},
        {1, false, false, false}, {2, true, true, true},   {2, false, true, true},
        {3, true, true, false},  {3, false, true, false},
    };
    // findTexture() does not load anything, so this also requires the texture to be loaded
    // already. The pointer is compared with the holes' materials below.
    video::ITexture* bullethole = driver->findTexture("bullethole.png");
    ASSERT_NE(bullethole, nullptr);

    for (const auto& c : cases) {
        const std::string what = "decals " + std::to_string(c.setting) +
                                 (c.levelAllows ? "" : " with nodecals");
        // Clears the hole of the previous case, so the count below belongs to this one alone.
        for (scene::IMeshSceneNode* old : holes())
            old->remove();
        app->getConfig()->decals = c.setting;
        scene->_decals = c.levelAllows;

        scene->wallImpact(ray(core::vector3df(0, 100, 0), core::vector3df(-1000, 100, 0)));
        EXPECT_NE(scene->_wallShot->getEmitter(), nullptr) << what << ": particles in any case";
        const auto made = holes();
        ASSERT_EQ(made.size(), c.hole ? 1u : 0u) << what;
        if (!c.hole)
            continue;

        scene::IMeshSceneNode* hole = made[0];
        // Directly under the root, a hole's relative position and rotation are also its world
        // ones, which the placement tests rely on.
        EXPECT_EQ(hole->getParent(), smgr->getRootSceneNode()) << what;
        EXPECT_EQ(hole->getScale(), core::vector3df(1.5f, 1.5f, 1.5f)) << what;
        ASSERT_GT(hole->getMaterialCount(), 0u) << what;
        for (u32 i = 0; i < hole->getMaterialCount(); ++i) {
            const video::SMaterial& m = hole->getMaterial(i);
            EXPECT_EQ(m.MaterialType, video::EMT_TRANSPARENT_ALPHA_CHANNEL) << what;
            EXPECT_TRUE(m.FogEnable) << what;
            EXPECT_EQ(m.getTexture(0), bullethole) << what;
        }
        const auto& animators = hole->getAnimators();
        // The size is checked first because begin() is dereferenced next, which an empty list
        // would not allow.
        ASSERT_EQ(animators.size(), c.fades ? 1u : 0u) << what;
        if (c.fades)
            EXPECT_EQ((*animators.begin())->getType(), scene::ESNAT_DELETION) << what;
    }
}

TEST_F(SceneFrame, HolesVanishAfterTwentySecondsUnlessTheyAreKeptForGood)
{
    app.setTime(1000);
    // The setting counts at the moment of the hit: changing it to 3 for the second shot must not
    // save the first hole.
    app->getConfig()->decals = 2;
    scene->wallImpact(ray(core::vector3df(0, 100, 0), core::vector3df(-1000, 100, 0)));
    app->getConfig()->decals = 3;
    scene->wallImpact(ray(core::vector3df(0, 100, 0), core::vector3df(1000, 100, 0)));
    ASSERT_EQ(holes().size(), 2u);

    app.setTime(20900);
    // Deletion animators run when the scene graph is drawn, so drawAll() is enough without the
    // scene's own draw(). A hole made at 1000 is due at 21000, between the two times tried.
    smgr->drawAll();
    EXPECT_EQ(holes().size(), 2u) << "19.9 s after";

    app.setTime(21100);
    smgr->drawAll();
    const auto left = holes();
    ASSERT_EQ(left.size(), 1u) << "20.1 s after";
    // The shot with setting 3 went to the wall at +256 and the other to -256, so the sign of X
    // tells them apart.
    EXPECT_GT(left[0]->getPosition().X, 0) << "the one kept for good";
}

TEST_F(SceneFrame, AHoleLiesOnTheSurfaceItHit)
{
    app->getConfig()->decals = 2;
    // A hole sits 0.01 off its surface, towards the room: the wall at -256 gives -255.99. The
    // tolerance of 0.002 is smaller than that gap, so a hole flush with the wall would fail.
    // Unturned, the decal faces up as on the floor; -90 about Z turns up into +X, and 90 about X
    // turns it into +Z.
    const struct {
        const char* surface;
        core::line3d<f32> shot;
        core::vector3df position;
        core::vector3df rotation;
    } cases[] = {
        {"floor", ray({10, 100, 20}, {10, -100, 20}), {10, 0.01f, 20}, {0, 0, 0}},
        {"ceiling", ray({10, 100, 20}, {10, 400, 20}), {10, 255.99f, 20}, {180, 0, 0}},
        {"wall facing +X", ray({0, 100, 0}, {-1000, 100, 0}), {-255.99f, 100, 0}, {0, 0, -90}},
        {"wall facing -X", ray({0, 100, 0}, {1000, 100, 0}), {255.99f, 100, 0}, {0, 0, 90}},
        {"wall facing +Z", ray({0, 100, 0}, {0, 100, -1000}), {0, 100, -255.99f}, {90, 0, 0}},
        {"wall facing -Z", ray({0, 100, 0}, {0, 100, 1000}), {0, 100, 255.99f}, {-90, 0, 0}},
    };
    for (const auto& c : cases) {
        for (scene::IMeshSceneNode* old : holes())
            old->remove();
        scene->wallImpact(c.shot);
        const auto made = holes();
        ASSERT_EQ(made.size(), 1u) << c.surface;
        expectNear(made[0]->getPosition(), c.position, 0.002f, c.surface);
        expectNear(made[0]->getRotation(), c.rotation, 0.001f, c.surface);
    }
}

TEST_F(SceneFrame, TheBulletLandsWhereTheHerosBodySeesTheWall)
{
    // A pillar between the hero's chest and the point his aim meets; the
    // aim passes over it.
    scene::IMeshSceneNode* pillar =
        smgr->addCubeSceneNode(1, nullptr, -1, core::vector3df(-100, 75, 0),
                               core::vector3df(0, 0, 0), core::vector3df(10, 150, 100));
    // Makes the world transformation current, as the graph is not drawn between here and the hit.
    // The pillar then spans x from -105 to -95 and y from 0 to 150, below the aim at 200.
    pillar->updateAbsolutePosition();
    scene::ITriangleSelector* box = smgr->createTriangleSelectorFromBoundingBox(pillar);
    scene->_selector->addTriangleSelector(box);
    // The scene's selector holds its own reference, so the one that came with the create call is
    // given back.
    box->drop();
    app->getConfig()->decals = 2;

    scene->wallImpact(ray(core::vector3df(0, 200, 0), core::vector3df(-1000, 200, 0)));
    // From (0, 50, 0) to the wall at (-256, 200, 0), the pillar's face at
    // x = -95 comes first.
    const core::vector3df face(-95, 50 + 150 * 95 / 256.0f, 0);
    // The height is 50 + 150 * 95 / 256, about 105.7. That is under the pillar's top at 150, so
    // the line meets the side.
    expectNear(scene->_wallShot->getPosition(), face, 0.05f, "particles");
    const auto made = holes();
    ASSERT_EQ(made.size(), 1u);
    // The tolerance also takes in the hole's 0.01 offset, which puts it near -94.99.
    EXPECT_NEAR(made[0]->getPosition().X, -95, 0.05f);
    EXPECT_NEAR(made[0]->getPosition().Y, face.Y, 0.05f);
    EXPECT_NEAR(std::fabs(made[0]->getRotation().Z), 90, 0.001f) << "on the pillar's side";

    // With the hero elsewhere, nothing stands between him and the wall.
    for (scene::IMeshSceneNode* old : holes())
        old->remove();
    // The pillar is now behind him: the line starts at x = -200 and runs to -256, away from the
    // pillar's -105.
    player->getNode()->setPosition(core::vector3df(-200, 0, 0));
    scene->wallImpact(ray(core::vector3df(0, 200, 0), core::vector3df(-1000, 200, 0)));
    expectNear(scene->_wallShot->getPosition(), core::vector3df(-256, 200, 0), 0.05f, "wall");
}

TEST_F(SceneFrame, TheLaserDotGoesWhereTheHerosExactAimMeetsTheLevel)
{
    // The target is only 10 units away, yet the dot is expected on the wall, so the aim has to
    // reach beyond the target.
    aim(core::vector3df(0, 100, 0), core::vector3df(-10, 100, 0));
    scene->draw();
    expectNear(player->getLaserNode()->getPosition(), core::vector3df(-256, 100, 0), 0.01f,
               "on the wall");
}

TEST_F(SceneFrame, TheLaserDotAimedAtNothingSitsAtTheFarEndOfTheAim)
{
    // From above the roof, upward.
    aim(core::vector3df(0, 1000, 0), core::vector3df(0, 2000, 0));
    scene->draw();
    const core::line3d<f32> sight = player->getSight(true);
    expectNear(player->getLaserNode()->getPosition(), sight.end, 0.01f, "far end");
    // The check above compares two results of the same aim; this one ties them to fixed numbers,
    // 1000 + 4000 = 5000.
    expectNear(sight.end, core::vector3df(0, 5000, 0), 0.01f, "4000 beyond the camera");
}

TEST_F(SceneFrame, AnEntityTheHeroAimsAtTakesTheLaserDotForItsFrame)
{
    aim(core::vector3df(0, 100, 0), core::vector3df(-10, 100, 0));
    auto* target = new Actor(&app.zarvel(), "target", &journal);
    scene->_object.push_back(target);
    // A value the dot should not have, so the test also fails if the entity never runs.
    core::vector3df seenAtItsFrame(-1, -1, -1);
    target->act = [&] {
        seenAtItsFrame = player->getLaserNode()->getPosition();
        // Off the line of the aim, which stays at y = 100 and z = 0, so the aim's own placement
        // could not pass for it.
        player->getLaserNode()->setPosition(core::vector3df(-50, 90, 5));
    };
    // Away from the origin, so that the zero seen by the entity must come from draw() putting the
    // dot back before the entities run.
    player->getLaserNode()->setPosition(core::vector3df(7, 7, 7));

    scene->draw();
    EXPECT_EQ(seenAtItsFrame, core::vector3df(0, 0, 0)) << "each frame starts unplaced";
    EXPECT_EQ(player->getLaserNode()->getPosition(), core::vector3df(-50, 90, 5));

    // Once it stops claiming the dot, the aim places it again.
    target->act = nullptr;
    // The same entity is still in the list but no longer moves the dot, so it stays at the origin
    // until the aim places it.
    scene->draw();
    expectNear(player->getLaserNode()->getPosition(), core::vector3df(-256, 100, 0), 0.01f,
               "back on the wall");
}
