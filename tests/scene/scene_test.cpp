// The scene base on the generated room "test_box" (512 x 512 x 256, floor at
// height 0, centred on the origin), on the null driver with shaders off.
#include "core/zarvel.h"
#include "objects/object.h"
#include "scene/scene.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace irr;
using testing_support::inOrder;
using testing_support::logLines;
using testing_support::TempDirTest;
using testing_support::TestApp;

namespace {

// The smallest scene: its load reads one level mesh.
class TestScene : public Scene {
public:
    TestScene(Zarvel* zarvel, std::string mapName) : Scene(zarvel), _file(std::move(mapName)) {}
    void load() override
    {
        // load_base() takes the mesh name from _mapName, so this assignment has to come first; the
        // same name later turns up in the error lines of node() and sound().
        _mapName = _file;
        load_base();
    }
    void draw() override { draw_base(); }

    using Scene::_cameraSelector;
    using Scene::_fogColor;
    using Scene::_fogDensity;
    using Scene::_light;
    using Scene::_lightSelector;
    using Scene::_map;
    using Scene::_mapMat;
    using Scene::_meshMat;
    using Scene::_node;
    using Scene::_object;
    using Scene::_playerSelector;
    using Scene::_selector;
    using Scene::_wallShot;

private:
    std::string _file;
};

// An entity that records its frames and its deletion.
class Probe : public Object {
public:
    // The journal is borrowed: the destructor still writes to it, so it must outlive the probe.
    Probe(Zarvel* zarvel, const char* name, std::vector<std::string>* journal)
        : Object(zarvel), _journal(journal)
    {
        _name = name;
    }
    ~Probe() override { _journal->push_back(std::string("deleted ") + _name); }
    void draw() override
    {
        _journal->push_back(std::string("draw ") + _name);
        // An empty std::function throws when called, hence the check; a probe without a hook just
        // records.
        if (spawn)
            spawn();
    }
    std::function<void()> spawn;

private:
    std::vector<std::string>* _journal;
};

long count(const std::vector<std::string>& lines, const std::string& line)
{
    return std::count(lines.begin(), lines.end(), line);
}

float component(const core::vector3df& v, int axis)
{
    return axis == 0 ? v.X : axis == 1 ? v.Y : v.Z;
}

// Triangles each bounding-box selector adds.
const s32 BOX_TRIANGLES = 12;

} // namespace

// Gives the tests a started application on the null driver. A test first sets the configuration it
// needs, then calls loaded() and owns the scene it gets; as a local of the test body that scene is
// deleted before the fixture's members are. smgr and driver are borrowed from the device.
class SceneTest : public TempDirTest {
protected:
    void SetUp() override
    {
        // The base set-up and the game data come first, so the files are in place when the
        // application starts. A failed assertion here ends SetUp() with smgr and driver still
        // null, and googletest then skips the test body.
        TempDirTest::SetUp();
        installGameData();
        ASSERT_EQ(app.startUp(), -1);
        ASSERT_EQ(app->getConfig()->shaders, 0) << "the null driver has no shaders";
        smgr = app->getDevice()->getSceneManager();
        driver = app->getDevice()->getVideoDriver();
    }

    // Settings that the load reads, such as gamma and shaders, have to be changed before this
    // call. A name with no mesh behind it still gives a scene.
    std::unique_ptr<TestScene> loaded(const char* file = "test_box.bsp")
    {
        auto scene = std::make_unique<TestScene>(&app.zarvel(), file);
        scene->load();
        return scene;
    }

    // Where a ray from high in the room straight down meets the selector.
    bool hitsFloor(scene::ITriangleSelector* selector, core::vector3df* at = nullptr)
    {
        // The ray starts 200 above the floor and ends 200 below it. Its X of 10 and Z of 20 are
        // off the centre, so a hit wrongly reported at the origin would show, yet it still passes
        // through a cube 64 wide that is centred there.
        const core::line3d<f32> ray(core::vector3df(10, 200, 20), core::vector3df(10, -200, 20));
        core::vector3df point;
        core::triangle3df triangle;
        scene::ISceneNode* node = nullptr;
        const bool hit = smgr->getSceneCollisionManager()->getCollisionPoint(ray, selector, point,
                                                                            triangle, node);
        // Written on a miss too, when it is no hit point, so callers check the result before they
        // read it.
        if (at)
            *at = point;
        return hit;
    }

    // What the probes record; outlives every scene of a test.
    std::vector<std::string> journal;
    // Members are destroyed in reverse order, so the application goes down while the journal still
    // exists.
    TestApp app;
    scene::ISceneManager* smgr = nullptr;
    video::IVideoDriver* driver = nullptr;
};

TEST_F(SceneTest, LoadsTheLevelAsAnOctreeNodeWithLightmapMaterialsAndTheDefaultFog)
{
    auto scene = loaded();
    ASSERT_NE(scene->_map, nullptr);
    scene::ISceneNode* level = scene->getNode();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->getType(), scene::ESNT_OCTREE);
    ASSERT_GT(level->getMaterialCount(), 0u);
    for (u32 i = 0; i < level->getMaterialCount(); ++i) {
        EXPECT_EQ(level->getMaterial(i).MaterialType, video::EMT_LIGHTMAP_M4) << i;
        EXPECT_TRUE(level->getMaterial(i).FogEnable) << i;
    }
    EXPECT_EQ(scene->_mapMat, video::EMT_LIGHTMAP_M4);
    EXPECT_EQ(scene->_meshMat, video::EMT_SOLID);

    video::SColor color;
    video::E_FOG_TYPE type;
    f32 start, end, density;
    bool pixel, range;
    // With exponential fog the share of the picture that stays visible is exp(-density *
    // distance). At density 0 that is 1 at any distance, so this default hides nothing although
    // fog is enabled. Start and end matter to linear fog only.
    driver->getFog(color, type, start, end, density, pixel, range);
    EXPECT_EQ(color, video::SColor(128, 128, 128, 128));
    EXPECT_EQ(type, video::EFT_FOG_EXP);
    EXPECT_FLOAT_EQ(start, 500);
    EXPECT_FLOAT_EQ(end, 1500);
    EXPECT_FLOAT_EQ(density, 0);
    EXPECT_TRUE(pixel);
    EXPECT_FALSE(range);
    EXPECT_EQ(scene->_fogColor, video::SColor(128, 128, 128, 128));
    EXPECT_FLOAT_EQ(scene->_fogDensity, 0);

    // The wall-hit particles hang under the level and wait for a hit.
    scene::IParticleSystemSceneNode* particles = scene->_wallShot;
    ASSERT_NE(particles, nullptr);
    EXPECT_EQ(particles->getParent(), level);
    EXPECT_EQ(particles->getEmitter(), nullptr);
    // Gravity, and the floor splashes that the default decals setting allows.
    EXPECT_EQ(particles->getAffectors().size(), 2u);
    EXPECT_EQ(particles->getMaterial(0).MaterialType, video::EMT_TRANSPARENT_ALPHA_CHANNEL);
    EXPECT_FALSE(particles->getMaterial(0).ZWriteEnable);
    EXPECT_EQ(particles->getMaterial(0).getTexture(0), driver->findTexture("rockpart.png"));
    // findTexture() only looks among textures already loaded and loads nothing itself, so a result
    // proves that the image has been fetched.
    EXPECT_NE(driver->findTexture("bullethole.png"), nullptr);
    EXPECT_TRUE(app->getRun());
}

TEST_F(SceneTest, ADownwardRayMeetsTheFloorThroughEverySelector)
{
    auto scene = loaded();
    const struct {
        const char* name;
        scene::ITriangleSelector* selector;
    } selectors[] = {
        {"main", scene->getSelector()},
        {"hero", scene->getPlayerSelector()},
        {"light", scene->getLightSelector()},
        {"camera", scene->getCameraSelector()},
    };
    for (const auto& s : selectors) {
        ASSERT_NE(s.selector, nullptr) << s.name;
        core::vector3df at;
        ASSERT_TRUE(hitsFloor(s.selector, &at)) << s.name;
        EXPECT_NEAR(at.Y, 0, 0.01) << s.name;
        EXPECT_NEAR(at.X, 10, 0.01) << s.name;
        EXPECT_NEAR(at.Z, 20, 0.01) << s.name;
    }
    // The hero's selector holds the main one, the other two the level only.
    EXPECT_EQ(scene->getPlayerSelector()->getTriangleCount(),
              scene->getSelector()->getTriangleCount());
    EXPECT_EQ(scene->getLightSelector()->getTriangleCount(),
              scene->getSelector()->getTriangleCount());
}

TEST_F(SceneTest, ADroppedThingComesToRestOnFloorTheHeroCanReach)
{
    auto scene = loaded();
    // A spot closer than 24 to the wall counts too: 252 is still short of 256 but ends at 256 - 24
    // = 232. From 250 the same pull would go behind the start, so the thing stays at 250. On the
    // way into the corner both walls are met at 256, and 24 along the diagonal is 24 / 1.4142 =
    // 16.97 on each of the two axes, which gives 239.03.
    struct Case {
        const char* what;
        core::vector3df from, spot, rest;
    };
    // The room's east and north walls are at x 256 and z 256; things come
    // back 24 along their way from the first wall they meet.
    const Case cases[] = {
        {"in the open: the spot itself", {0, 0, 0}, {32, 0, 0}, {32, 0, 0}},
        {"inside the wall: pulled back", {220, 0, 10}, {252, 0, 10}, {232, 0, 10}},
        {"beyond the wall: pulled back", {200, 0, 0}, {300, 0, 0}, {232, 0, 0}},
        {"from beside the wall: where it fell", {250, 0, 0}, {282, 0, 0}, {250, 0, 0}},
        {"into the corner", {200, 5, 200}, {300, 5, 300}, {239.03f, 5, 239.03f}},
        {"straight down: the spot itself", {10, 40, 10}, {10, 0, 10}, {10, 0, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The 24 is the clearance kept from a wall. It does not apply to the floor: falling from
        // 40 to 0, the thing ends at 0 and not at 24.
        const core::vector3df rest = scene->floorSpotToward(c.from, c.spot, 24);
        EXPECT_NEAR(rest.X, c.rest.X, 0.01);
        EXPECT_NEAR(rest.Y, c.rest.Y, 0.01);
        EXPECT_NEAR(rest.Z, c.rest.Z, 0.01);
    }
}

TEST_F(SceneTest, AMissingLevelMeshGivesAnEmptyPlaceNotACrash)
{
    // The failure is reported once and the scene is still built, with a node that has no materials
    // and four selectors that have no triangles, so code that uses them finds no null pointers.
    auto scene = loaded("no_such_level.bsp");
    EXPECT_EQ(count(logLines(),
                    "ERROR : Scene::load_base() -> cannot read the level mesh "
                    "\"no_such_level.bsp\""),
              1);
    EXPECT_EQ(scene->_map, nullptr);
    ASSERT_NE(scene->getNode(), nullptr);
    EXPECT_EQ(scene->getNode()->getMaterialCount(), 0u);
    for (scene::IMetaTriangleSelector* s :
         {scene->getSelector(), scene->getPlayerSelector(), scene->getLightSelector(),
          scene->getCameraSelector()}) {
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getTriangleCount(), 0);
        EXPECT_FALSE(hitsFloor(s));
    }
    ASSERT_NE(scene->_wallShot, nullptr);
    EXPECT_EQ(scene->_wallShot->getParent(), scene->getNode());

    // What the readers add still works.
    EXPECT_NE(scene->addMesh(core::vector3df(0, 0, 0), "models/empty.b3d", "bullethole.png", 2,
                             0, core::vector3df(1, 1, 1)),
              nullptr);
    // The level added nothing, so the total is the one box that collision 2 gives the main
    // selector.
    EXPECT_EQ(scene->getSelector()->getTriangleCount(), BOX_TRIANGLES);
    EXPECT_NE(scene->addLight(core::vector3df(0, 50, 0), 100, video::SColorf(1, 1, 1), true,
                              false),
              nullptr);
    // A missing level mesh is logged as an error yet does not end the run, unlike a needed miss in
    // node() or sound().
    EXPECT_TRUE(app->getRun());
}

TEST_F(SceneTest, LightsCarryTheirParametersInTheNodeScale)
{
    auto scene = loaded();
    const video::SColorf colour(0.5f, 0.25f, 1.0f, 0.8f);
    // A global light gets a constant attenuation of 100 * radius and the scale (1, radius, 0): 300
    // gives 30000 and (1, 300, 0). A local one gets a quadratic attenuation of 1 / radius and only
    // a scale X, 1 / (1.5 * radius): 20 gives 0.05 and 1 / 30. So scale Y is 0 for a local light
    // and the radius for a global one.
    const struct {
        float radius;
        bool global;
        core::vector3df attenuation;
        core::vector3df scale;
        float ambientShare; // of the colour; 0: the engine's ambient
    } cases[] = {
        {2, true, {200, 0, 0}, {1, 2, 0}, 0},
        {300, true, {30000, 0, 0}, {1, 300, 0}, 0},
        {20, false, {0, 0, 1.0f / 20}, {1.0f / 30, 0, 0}, 0.9995f},
        {150, false, {0, 0, 1.0f / 150}, {1.0f / 225, 0, 0}, 0.9995f},
        // A radius at or below 0 counts as the smallest one: nothing divides
        // by zero and every value stays finite.
        {0, true, {100 * SCENE_LIGHT_MIN_RADIUS, 0, 0}, {1, SCENE_LIGHT_MIN_RADIUS, 0}, 0},
        {0, false, {0, 0, 1 / SCENE_LIGHT_MIN_RADIUS}, {1 / (1.5f * SCENE_LIGHT_MIN_RADIUS), 0, 0},
         0.9995f},
        {-5, false, {0, 0, 1 / SCENE_LIGHT_MIN_RADIUS}, {1 / (1.5f * SCENE_LIGHT_MIN_RADIUS), 0, 0},
         0.9995f},
    };
    const video::SColorf engineAmbient = video::SLight().AmbientColor;
    for (const auto& c : cases) {
        const core::vector3df position(10, 20, 30);
        scene::ILightSceneNode* light = scene->addLight(position, c.radius, colour, false,
                                                        c.global);
        ASSERT_NE(light, nullptr);
        EXPECT_EQ(scene->_light.back(), light);
        EXPECT_EQ(light->getPosition(), position);
        const video::SLight& data = light->getLightData();
        const std::string what =
            std::to_string(c.radius) + (c.global ? " global" : " local");
        const core::vector3df scale = light->getScale();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_TRUE(std::isfinite(component(scale, axis))) << what;
            EXPECT_FLOAT_EQ(component(scale, axis), component(c.scale, axis))
                << what << " scale " << axis;
            EXPECT_FLOAT_EQ(component(data.Attenuation, axis), component(c.attenuation, axis))
                << what << " attenuation " << axis;
        }
        EXPECT_FLOAT_EQ(data.DiffuseColor.r, colour.r) << what;
        EXPECT_FLOAT_EQ(data.DiffuseColor.a, colour.a) << what;
        // A share of 0 marks the global lights, whose ambient stays at the engine's default. For a
        // local light green becomes 0.25 * 0.9995 = 0.249875 and alpha 0.8 * 0.9995 = 0.7996,
        // while the diffuse colour is passed on unscaled.
        if (c.ambientShare > 0) {
            EXPECT_FLOAT_EQ(data.AmbientColor.g, colour.g * c.ambientShare) << what;
            EXPECT_FLOAT_EQ(data.AmbientColor.a, colour.a * c.ambientShare) << what;
        } else {
            EXPECT_FLOAT_EQ(data.AmbientColor.g, engineAmbient.g) << what;
        }
    }
    EXPECT_EQ(scene->_light.size(), std::size(cases));
    EXPECT_TRUE(scene->_node.empty()) << "no flare asked for";
}

TEST_F(SceneTest, AFlareGlowsAtTheLightSizedByItsRadius)
{
    auto scene = loaded();
    // Local flares measure 2 * radius + 40 up to 75, which a radius of 17.5 reaches exactly (35 +
    // 40). Global flares measure 100 * radius without that cap: 2 gives 200 and 0.5 gives 50.
    const struct {
        float radius;
        bool global;
        float size;
    } cases[] = {
        {20, false, 75}, // 2 * 20 + 40 = 80, capped
        {10, false, 60},
        {17.5f, false, 75},
        {2, true, 200},
        {0.5f, true, 50},
    };
    for (const auto& c : cases) {
        const core::vector3df position(c.radius, 40, -c.radius);
        scene::ILightSceneNode* light =
            scene->addLight(position, c.radius, video::SColorf(1, 1, 1), true, c.global);
        ASSERT_NE(light, nullptr);
        ASSERT_FALSE(scene->_node.empty());
        auto* glow = static_cast<scene::IBillboardSceneNode*>(scene->_node.back());
        // The cast above checks nothing, so the node type must be asserted before the billboard's
        // own methods are called.
        ASSERT_EQ(glow->getType(), scene::ESNT_BILLBOARD);
        EXPECT_FLOAT_EQ(glow->getSize().Width, c.size) << c.radius;
        EXPECT_FLOAT_EQ(glow->getSize().Height, c.size) << c.radius;
        EXPECT_EQ(glow->getPosition(), position);
        const video::SMaterial& m = glow->getMaterial(0);
        // Additive blending makes black texels invisible. With fog on, the fog colour would be
        // added over the whole square, and with lighting on, the glow would depend on the lights
        // around it.
        EXPECT_EQ(m.MaterialType, video::EMT_TRANSPARENT_ADD_COLOR);
        EXPECT_FALSE(m.Lighting);
        EXPECT_FALSE(m.FogEnable);
        EXPECT_EQ(m.getTexture(0), driver->findTexture("particlewhite.bmp"));
    }
    EXPECT_EQ(scene->_node.size(), std::size(cases));
}

TEST_F(SceneTest, AMeshGivesItsBoxToTheSelectorsOfItsCollision)
{
    auto scene = loaded();
    struct Counts {
        s32 main, hero, light, camera;
    };
    // A snapshot for comparing differences, because the level's triangles and the boxes of earlier
    // cases stay in the selectors.
    auto counts = [&]() {
        return Counts{scene->getSelector()->getTriangleCount(),
                      scene->getPlayerSelector()->getTriangleCount(),
                      scene->getLightSelector()->getTriangleCount(),
                      scene->getCameraSelector()->getTriangleCount()};
    };
    // Collision 1 adds the box to the light selector only and 2 adds it to the main and the camera
    // selector; 0 and the unknown values 3 and -1 add none. The hero's gain under 2 comes through
    // the main selector, so a box added to his directly as well would count as 24.
    const struct {
        int collision;
        Counts added;
    } cases[] = {
        {0, {0, 0, 0, 0}},
        {1, {0, 0, BOX_TRIANGLES, 0}},
        // The hero's selector holds the main one.
        {2, {BOX_TRIANGLES, BOX_TRIANGLES, 0, BOX_TRIANGLES}},
        {3, {0, 0, 0, 0}},
        {-1, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const Counts before = counts();
        scene::IMeshSceneNode* node =
            scene->addMesh(core::vector3df(1, 2, 3), "models/empty.b3d", "textures/rockpart.png",
                           c.collision, 45, core::vector3df(2, 3, 4));
        ASSERT_NE(node, nullptr) << c.collision;
        const Counts after = counts();
        EXPECT_EQ(after.main - before.main, c.added.main) << c.collision;
        EXPECT_EQ(after.hero - before.hero, c.added.hero) << c.collision;
        EXPECT_EQ(after.light - before.light, c.added.light) << c.collision;
        EXPECT_EQ(after.camera - before.camera, c.added.camera) << c.collision;

        EXPECT_EQ(node->getPosition(), core::vector3df(1, 2, 3));
        EXPECT_EQ(node->getRotation(), core::vector3df(0, 45, 0));
        EXPECT_EQ(node->getScale(), core::vector3df(2, 3, 4));
        for (u32 i = 0; i < node->getMaterialCount(); ++i) {
            const video::SMaterial& m = node->getMaterial(i);
            EXPECT_EQ(m.MaterialType, video::EMT_SOLID);
            EXPECT_EQ(m.getTexture(0), driver->findTexture("rockpart.png"));
            EXPECT_TRUE(m.Lighting);
            // The scale of 2, 3, 4 stretches the normals as well; without this flag lighting would
            // be computed from vectors that are not of unit length.
            EXPECT_TRUE(m.NormalizeNormals);
            EXPECT_TRUE(m.FogEnable);
        }
    }
    // Registering a mesh by name is the caller's business.
    EXPECT_TRUE(scene->_node.empty());

    // A box given to the shots' selector stops a ray where it stands.
    scene::IMeshSceneNode* pillar = scene->addMesh(
        core::vector3df(100, 0, 100), "models/explosive.b3d", "textures/rockpart.png", 2, 0,
        core::vector3df(10, 10, 10));
    ASSERT_NE(pillar, nullptr);
    // A frame would normally refresh the absolute transformation, but none runs here. The selector
    // places its box in the world with it, so it has to be up to date before the ray is cast.
    pillar->updateAbsolutePosition();
    const core::line3d<f32> ray(core::vector3df(100, 200, 100), core::vector3df(100, -100, 100));
    core::vector3df point;
    core::triangle3df triangle;
    scene::ISceneNode* hit = nullptr;
    ASSERT_TRUE(smgr->getSceneCollisionManager()->getCollisionPoint(ray, scene->getSelector(),
                                                                   point, triangle, hit));
    // The room's floor would answer at height 0, so a higher point proves that the box was met
    // first.
    EXPECT_GT(point.Y, 0.5f);
    EXPECT_EQ(hit, pillar);

    const Counts before = counts();
    // Counted before the failing call, to prove that a model that cannot be read leaves neither a
    // node in the scene graph nor a box in a selector.
    const u32 nodes = smgr->getRootSceneNode()->getChildren().size();
    EXPECT_EQ(scene->addMesh(core::vector3df(0, 0, 0), "models/no_such_model.b3d",
                             "textures/rockpart.png", 2, 0, core::vector3df(1, 1, 1)),
              nullptr);
    EXPECT_EQ(counts().main, before.main);
    EXPECT_EQ(counts().camera, before.camera);
    EXPECT_EQ(smgr->getRootSceneNode()->getChildren().size(), nodes);
}

TEST_F(SceneTest, ACollisionCubeWithGravityJoinsOnlyTheHerosSelectorAndIsNeverSeen)
{
    auto scene = loaded();
    const s32 main = scene->getSelector()->getTriangleCount();
    const s32 hero = scene->getPlayerSelector()->getTriangleCount();
    const s32 light = scene->getLightSelector()->getTriangleCount();
    const s32 camera = scene->getCameraSelector()->getTriangleCount();

    scene::IMeshSceneNode* floor =
        scene->addCollisionCube(core::vector3df(0, 50, 0), core::vector3df(64, 8, 64), true);
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(floor->getPosition(), core::vector3df(0, 50, 0));
    EXPECT_EQ(floor->getScale(), core::vector3df(64, 8, 64));
    EXPECT_EQ(scene->getPlayerSelector()->getTriangleCount(), hero + BOX_TRIANGLES);

    scene::IMeshSceneNode* wall =
        scene->addCollisionCube(core::vector3df(0, 50, 100), core::vector3df(8, 64, 8), false);
    ASSERT_NE(wall, nullptr);
    // Without gravity the cube is created all the same but adds no triangles, so the hero's total
    // still shows just the first box.
    EXPECT_EQ(scene->getPlayerSelector()->getTriangleCount(), hero + BOX_TRIANGLES);

    EXPECT_EQ(scene->getSelector()->getTriangleCount(), main);
    EXPECT_EQ(scene->getLightSelector()->getTriangleCount(), light);
    EXPECT_EQ(scene->getCameraSelector()->getTriangleCount(), camera);

    // Both faces culled, and not even handed to the driver.
    for (scene::IMeshSceneNode* cube : {floor, wall}) {
        EXPECT_TRUE(cube->getMaterial(0).FrontfaceCulling);
        EXPECT_TRUE(cube->getMaterial(0).BackfaceCulling);
        EXPECT_EQ(cube->getMaterial(0).MaterialType, video::EMT_SOLID);
        EXPECT_FALSE(cube->isVisible());
    }

    // The hero stands on the cube: a ray down meets its top, where its
    // load placed it (a hidden node is not moved by frames).
    core::vector3df at;
    // The ray at X 10 and Z 20 falls within the 32 that the cube extends to either side. The
    // position is the cube's centre, so its top is at 50 + 8 / 2 = 54.
    ASSERT_TRUE(hitsFloor(scene->getPlayerSelector(), &at));
    EXPECT_NEAR(at.Y, 54, 0.01);
    ASSERT_TRUE(hitsFloor(scene->getSelector(), &at));
    EXPECT_NEAR(at.Y, 0, 0.01);
}

TEST_F(SceneTest, ACollisionCubeInDebugModeIsAFaintBlueBox)
{
    auto scene = loaded();
    // The setting is read when a cube is created, so changing it after the load is enough here.
    app->getConfig()->debug = 1;
    scene::IMeshSceneNode* cube =
        scene->addCollisionCube(core::vector3df(0, 50, 0), core::vector3df(4, 4, 4), true);
    ASSERT_NE(cube, nullptr);
    const video::SMaterial& m = cube->getMaterial(0);
    EXPECT_EQ(m.MaterialType, video::EMT_TRANSPARENT_ADD_COLOR);
    EXPECT_FALSE(m.FrontfaceCulling);
    EXPECT_EQ(m.DiffuseColor, video::SColor(0));
    EXPECT_EQ(m.SpecularColor, video::SColor(0));
    EXPECT_EQ(m.AmbientColor, video::SColor(0));
    // With the other colours at 0 the emissive blue of 128 is the whole colour, whatever lights
    // are near. Added to the picture, it tints what lies behind the box without hiding it.
    EXPECT_EQ(m.EmissiveColor, video::SColor(0, 0, 0, 128));
}

TEST_F(SceneTest, RestoreFogAppliesTheLevelsFog)
{
    auto scene = loaded();
    scene->_fogColor = video::SColor(255, 10, 20, 30);
    scene->_fogDensity = 0.004f;
    // Every argument differs from the value expected afterwards, so a field that restoreFog() left
    // alone would fail.
    driver->setFog(video::SColor(0), video::EFT_FOG_LINEAR, 1, 2, 0.5f, false, true);
    scene->restoreFog();

    video::SColor color;
    video::E_FOG_TYPE type;
    f32 start, end, density;
    bool pixel, range;
    driver->getFog(color, type, start, end, density, pixel, range);
    EXPECT_EQ(color, video::SColor(255, 10, 20, 30));
    EXPECT_EQ(type, video::EFT_FOG_EXP);
    // The load set 500 and 1500 here while restoring sets 0; exponential fog looks at neither, so
    // the picture is the same.
    EXPECT_FLOAT_EQ(start, 0);
    EXPECT_FLOAT_EQ(end, 0);
    EXPECT_FLOAT_EQ(density, 0.004f);
    EXPECT_TRUE(pixel);
    EXPECT_FALSE(range);
}

TEST_F(SceneTest, TheAmbientLightIsRaisedByTheGammaAndSaturates)
{
    app->getConfig()->gamma = 5;
    auto scene = loaded();
    // The load's own ambient change: black raised by the gamma.
    video::SColor ambient = smgr->getAmbientLight().toSColor();
    EXPECT_EQ(ambient.getRed(), 5u);
    EXPECT_EQ(ambient.getBlue(), 5u);
    // The gamma goes to red, green and blue only; alpha passes unchanged.
    EXPECT_EQ(ambient.getAlpha(), 0u);

    // With a gamma of 5, 253 becomes 258 and is held at 255, where an 8-bit sum would wrap to 2.
    // 250 lands exactly on 255, and 251 gives 256, the first value to be cut.
    const struct {
        video::SColor given;
        video::SColor expected;
    } cases[] = {
        {video::SColor(0, 253, 100, 0), video::SColor(0, 255, 105, 5)},
        {video::SColor(255, 250, 251, 255), video::SColor(255, 255, 255, 255)},
        {video::SColor(128, 0, 0, 0), video::SColor(128, 5, 5, 5)},
    };
    for (const auto& c : cases) {
        scene->setAmbientLight(c.given);
        EXPECT_EQ(smgr->getAmbientLight().toSColor(), c.expected) << c.given.color;
    }
}

TEST_F(SceneTest, ObjectFindsAnEntityByItsExactNameOrGivesTheOnePlaceholder)
{
    auto scene = loaded();
    // The scene takes over what is pushed into _object and deletes it, so the test keeps plain
    // pointers.
    auto* door = new Probe(&app.zarvel(), "door", &journal);
    auto* second = new Probe(&app.zarvel(), "door", &journal);
    scene->_object.push_back(door);
    scene->_object.push_back(second);

    EXPECT_EQ(scene->object("door", true), door) << "the first of that name";
    EXPECT_EQ(scene->object("door", false), door);
    EXPECT_EQ(scene->object("Door", true), nullptr);
    EXPECT_EQ(scene->object("doo", true), nullptr);
    EXPECT_EQ(scene->object("", true), nullptr);

    // The second argument says whether a miss is acceptable: true gives null, false gives the
    // placeholder so that the caller can use the result unchecked.
    Object* placeholder = scene->object("gate", false);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_STREQ(placeholder->getName(), "null");
    EXPECT_FALSE(placeholder->getActive()) << "a missing entity is not switched on";
    EXPECT_EQ(std::find(scene->_object.begin(), scene->_object.end(), placeholder),
              scene->_object.end());

    // A caller may hold on to it: a later miss gives the same object, as
    // fresh as before.
    placeholder->setActive(true);
    placeholder->kill();
    placeholder->trigger();
    // The next miss resets the shared object before handing it out, so changes made through an
    // earlier pointer are lost for everyone who still holds it.
    Object* again = scene->object("window", false);
    EXPECT_EQ(again, placeholder);
    EXPECT_STREQ(again->getName(), "null");
    EXPECT_FALSE(again->getActive());
    EXPECT_FALSE(again->getKilled());
    EXPECT_FALSE(again->getTrigger());
    EXPECT_STREQ(placeholder->getName(), "null");

    // Not even a miss with a null name is fatal.
    EXPECT_EQ(scene->object(nullptr, false), placeholder);
    // A miss in object() does not end the run, since the placeholder serves as the result; node()
    // and sound() have none and stop it.
    EXPECT_TRUE(app->getRun());
}

TEST_F(SceneTest, NodeFindsARegisteredNodeAndAMissThatIsNeededEndsTheRunAsAnError)
{
    auto scene = loaded();
    scene::ISceneNode* lamp = smgr->addEmptySceneNode();
    lamp->setName("lamp");
    scene->getNodeVector()->push_back(lamp);

    EXPECT_EQ(scene->node("lamp", false), lamp);
    EXPECT_EQ(scene->node("lamp", true), lamp);
    EXPECT_EQ(scene->node("Lamp", true), nullptr);
    EXPECT_TRUE(app->getRun());
    const std::string missing = "ERROR : Scene::node() -> Unknown ID \"torch\" : not in test_box.bsp";
    EXPECT_EQ(count(logLines(), missing), 0);

    // A needed miss still returns, with null, after it has logged the error and ended the run, so
    // the caller must be ready for that null.
    EXPECT_EQ(scene->node("torch", false), nullptr);
    EXPECT_EQ(count(logLines(), missing), 1);
    EXPECT_EQ(count(logLines(), "ERROR : PROGRAM TERMINATED"), 1);
    EXPECT_FALSE(app->getRun());
}

TEST_F(SceneTest, SoundFindsNoEmitterAmongOtherEntitiesAndAMissThatIsNeededEndsTheRunAsAnError)
{
    auto scene = loaded();
    scene->_object.push_back(new Probe(&app.zarvel(), "hum", &journal));

    // An entity of that name that is no sound emitter is not one.
    EXPECT_EQ(scene->sound("hum", true), nullptr);
    EXPECT_EQ(scene->sound("siren", true), nullptr);
    EXPECT_TRUE(app->getRun());
    const std::string missing = "ERROR : Scene::sound() -> Unknown ID \"siren\" : not in test_box.bsp";
    EXPECT_EQ(count(logLines(), missing), 0);

    // The name is the one missed quietly above: the second argument alone turns a plain null into
    // a logged error that ends the run.
    EXPECT_EQ(scene->sound("siren", false), nullptr);
    EXPECT_EQ(count(logLines(), missing), 1);
    EXPECT_EQ(count(logLines(), "ERROR : PROGRAM TERMINATED"), 1);
    EXPECT_FALSE(app->getRun());
}

TEST_F(SceneTest, TheFrameRunsEveryEntityInOrderWithThoseAppendedDuringIt)
{
    auto scene = loaded();
    auto* first = new Probe(&app.zarvel(), "first", &journal);
    auto* second = new Probe(&app.zarvel(), "second", &journal);
    scene->_object.push_back(first);
    scene->_object.push_back(second);
    bool spawned = false;
    first->spawn = [&]() {
        if (spawned)
            return;
        spawned = true;
        // This grows the vector that the frame is walking, which may move its storage. The walk
        // therefore cannot hold iterators across a draw, and it has to read the size anew to reach
        // the new entity in the same frame.
        scene->getObject()->push_back(new Probe(&app.zarvel(), "spawned", &journal));
    };
    scene->draw();
    EXPECT_EQ(journal, (std::vector<std::string>{"draw first", "draw second", "draw spawned"}));
}

TEST_F(SceneTest, DeletingTheSceneDeletesItsEntitiesInOrderAndForgetsTheMesh)
{
    auto scene = loaded();
    for (const char* name : {"alpha", "beta", "gamma"})
        scene->_object.push_back(new Probe(&app.zarvel(), name, &journal));
    // Copied before the scene goes. Afterwards the pointer serves only as a key for the cache
    // lookup and must not be dereferenced.
    scene::IAnimatedMesh* mesh = scene->_map;
    scene::IMeshCache* cache = smgr->getMeshCache();
    ASSERT_GE(cache->getMeshIndex(mesh), 0);

    scene.reset();
    EXPECT_TRUE(inOrder(logLines(),
                        {"Scene destructor", "Deleting _mapName...", "Deleting _object[0] {alpha}",
                         "Deleting _object[1] {beta}", "Deleting _object[2] {gamma}"}));
    EXPECT_EQ(journal,
              (std::vector<std::string>{"deleted alpha", "deleted beta", "deleted gamma"}));
    // An entry left in the cache would be handed out again to the next scene that asks for the
    // same file.
    EXPECT_EQ(cache->getMeshIndex(mesh), -1);
}

TEST_F(SceneTest, DeletingASceneNeverLoadedIsSafe)
{
    {
        // The inner block ends the scene's life before the log is read.
        TestScene scene(&app.zarvel(), "test_box.bsp");
        EXPECT_EQ(scene.getNode(), nullptr);
        EXPECT_EQ(scene.getSelector(), nullptr);
        EXPECT_EQ(scene.getStartPosition(), core::vector3df(0, 16, 0));
        EXPECT_STREQ(scene.object("anything", false)->getName(), "null");
    }
    EXPECT_EQ(count(logLines(), "Scene destructor"), 1);
}

TEST_F(SceneTest, ShaderMaterialsTheDriverRefusesLeaveTheFixedFunctionLevel)
{
    // The null driver compiles no program: its materials come back as -1.
    app->getConfig()->shaders = 1;
    auto scene = loaded();
    // The load keeps the fixed-function types when a shader material comes back as -1; used as a
    // material type, that value would name no renderer.
    EXPECT_EQ(scene->_mapMat, video::EMT_LIGHTMAP_M4);
    EXPECT_EQ(scene->_meshMat, video::EMT_SOLID);
    for (u32 i = 0; i < scene->getNode()->getMaterialCount(); ++i)
        EXPECT_EQ(scene->getNode()->getMaterial(i).MaterialType, video::EMT_LIGHTMAP_M4);
    scene::IMeshSceneNode* mesh = scene->addMesh(core::vector3df(0, 0, 0), "models/empty.b3d",
                                                 "textures/rockpart.png", 0, 0,
                                                 core::vector3df(1, 1, 1));
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->getMaterial(0).MaterialType, video::EMT_SOLID);
    EXPECT_TRUE(mesh->getMaterial(0).Lighting);

    // A second scene of the run asks the driver nothing new and gets the same.
    scene.reset();
    auto next = loaded();
    EXPECT_EQ(next->_mapMat, video::EMT_LIGHTMAP_M4);
    EXPECT_TRUE(app->getRun());
}
