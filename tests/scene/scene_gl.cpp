// The scene base drawn with OpenGL in a virtual display: the level and mesh
// shader programs compile, the room "test_box" shows, and without shaders
// the gamma is baked into the lightmaps.
#include "core/zarvel.h"
#include "scene/scene.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace irr;
using testing_support::TempDirTest;
using testing_support::TestApp;

namespace {

class GLScene : public Scene {
public:
    explicit GLScene(Zarvel* zarvel) : Scene(zarvel) {}
    void load() override
    {
        _mapName = "test_box.bsp";
        load_base();
    }
    void draw() override { draw_base(); }

    using Scene::_mapMat;
    using Scene::_meshMat;
    using Scene::_texture;
};

// Share of pixels that are not black.
double litShare(video::IImage* image)
{
    const core::dimension2d<u32> size = image->getDimension();
    u32 lit = 0;
    for (u32 y = 0; y < size.Height; y += 2)
        for (u32 x = 0; x < size.Width; x += 2) {
            const video::SColor c = image->getPixel(x, y);
            if (c.getRed() + c.getGreen() + c.getBlue() > 60)
                ++lit;
        }
    return static_cast<double>(lit) / ((size.Width / 2) * (size.Height / 2));
}

// The first texel of a texture, read back from the driver.
video::SColor firstTexel(video::IVideoDriver* driver, video::ITexture* texture)
{
    void* data = texture->lock(video::ETLM_READ_ONLY);
    if (!data)
        return video::SColor(0);
    video::IImage* image = driver->createImageFromData(texture->getColorFormat(),
                                                       texture->getSize(), data, false, true);
    const video::SColor c = image->getPixel(0, 0);
    image->drop();
    texture->unlock();
    return c;
}

} // namespace

class SceneGL : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        installGameData();
        ASSERT_EQ(app.startUp(), -1);
        ASSERT_EQ(app->getDevice()->getVideoDriver()->getDriverType(), video::EDT_OPENGL);
        driver = app->getDevice()->getVideoDriver();
        smgr = app->getDevice()->getSceneManager();
    }

    // One frame from inside the room, read back; the share of lit pixels,
    // and the colour where `probe` shows.
    double drawRoom(core::vector3df probe = core::vector3df(0, 0, 0),
                    video::SColor* probed = nullptr)
    {
        smgr->addCameraSceneNode(nullptr, core::vector3df(0, 128, -200),
                                 core::vector3df(0, 100, 200));
        driver->beginScene(true, true, video::SColor(255, 0, 0, 0));
        smgr->drawAll();
        driver->endScene();
        video::IImage* image = driver->createScreenShot();
        EXPECT_NE(image, nullptr);
        if (!image)
            return 0.0;
        const double share = litShare(image);
        if (probed) {
            const core::position2d<s32> at =
                smgr->getSceneCollisionManager()->getScreenCoordinatesFrom3DPosition(probe);
            *probed = image->getPixel(static_cast<u32>(at.X), static_cast<u32>(at.Y));
        }
        image->drop();
        return share;
    }

    // Single-buffered, so that a screenshot reads what was drawn.
    TestApp app{video::EDT_OPENGL, false};
    video::IVideoDriver* driver = nullptr;
    scene::ISceneManager* smgr = nullptr;
};

TEST_F(SceneGL, TheShaderLevelShowsTheRoom)
{
    ASSERT_EQ(app->getConfig()->shaders, 1) << "GLSL is there";
    GLScene scene(&app.zarvel());
    scene.load();

    // The driver took both programs.
    EXPECT_GE(scene._mapMat, 0);
    EXPECT_GE(scene._meshMat, 0);
    EXPECT_NE(scene._mapMat, video::EMT_LIGHTMAP_M4);
    // Materials of this device: an id kept from an earlier device of the
    // process would name no renderer of this driver.
    EXPECT_NE(driver->getMaterialRenderer(static_cast<u32>(scene._mapMat)), nullptr);
    EXPECT_NE(driver->getMaterialRenderer(static_cast<u32>(scene._meshMat)), nullptr);
    ASSERT_GT(scene.getNode()->getMaterialCount(), 0u);
    for (u32 i = 0; i < scene.getNode()->getMaterialCount(); ++i)
        EXPECT_EQ(scene.getNode()->getMaterial(i).MaterialType, scene._mapMat) << i;
    // With shader lighting a light gives a share of its colour.
    scene::ILightSceneNode* light = scene.addLight(core::vector3df(0, 100, 60), 100,
                                                   video::SColorf(1, 0.5f, 1, 1), false, false);
    ASSERT_NE(light, nullptr);
    EXPECT_FLOAT_EQ(light->getLightData().DiffuseColor.g, 0.5f * 0.35f);
    EXPECT_FLOAT_EQ(light->getLightData().AmbientColor.r, 0.999f);
    EXPECT_FLOAT_EQ(light->getLightData().Attenuation.Z, 1.0f / 150);
    // A mesh in that light's reach, drawn with the mesh program: the ship
    // in its hull plating, as the camp places it.
    const core::vector3df centre(0, 64, 100);
    scene::IMeshSceneNode* mesh = scene.addMesh(centre, "oc1.b3d", "oc1.png", 2, 30,
                                                core::vector3df(1, 1, 1));
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->getMaterial(0).MaterialType, scene._meshMat);

    // The mesh shows, lit, where the wall showed without it.
    video::SColor wall, atMesh;
    mesh->setVisible(false);
    drawRoom(centre, &wall);
    mesh->setVisible(true);
    EXPECT_GT(drawRoom(centre, &atMesh), 0.5);
    EXPECT_NE(atMesh.color, wall.color);
    EXPECT_GT(atMesh.getRed() + atMesh.getGreen() + atMesh.getBlue(), 60u) << "the mesh is lit";

    // The cartoon program without outline compiles as well.
    video::IGPUProgrammingServices* gpu = driver->getGPUProgrammingServices();
    ASSERT_NE(gpu, nullptr);
    EXPECT_GE(gpu->addHighLevelShaderMaterialFromFiles(
                  "shaders/texture.vert", "main", video::EVST_VS_1_1, "shaders/nooutline.frag",
                  "main", video::EPST_PS_1_1, nullptr, video::EMT_SOLID, 0),
              0);
}

TEST_F(SceneGL, WithoutShadersTheGammaIsBakedIntoTheLightmapsOnce)
{
    app->getConfig()->shaders = 0;
    app->getConfig()->gamma = 5;
    GLScene scene(&app.zarvel());
    scene.load();
    ASSERT_EQ(scene._mapMat, video::EMT_LIGHTMAP_M4);

    scene::ISceneNode* level = scene.getNode();
    ASSERT_EQ(scene._texture.size(), level->getMaterialCount());
    u32 baked = 0;
    for (u32 i = 0; i < level->getMaterialCount(); ++i) {
        video::ITexture* original = scene._texture[i];
        video::ITexture* now = level->getMaterial(i).getTexture(1);
        if (!original)
            continue;
        ASSERT_NE(now, original) << i;
        EXPECT_EQ(now->getName().getPath(), original->getName().getPath());
        const video::SColor before = firstTexel(driver, original);
        const video::SColor after = firstTexel(driver, now);
        EXPECT_EQ(after.getRed(), std::min(255u, before.getRed() + 5)) << i;
        EXPECT_EQ(after.getGreen(), std::min(255u, before.getGreen() + 5)) << i;
        EXPECT_EQ(after.getBlue(), std::min(255u, before.getBlue() + 5)) << i;
        EXPECT_EQ(after.getAlpha(), before.getAlpha()) << i;
        ++baked;
    }
    EXPECT_GT(baked, 0u);

    // A later ambient change leaves the lightmaps alone.
    video::ITexture* first = level->getMaterial(0).getTexture(1);
    scene.setAmbientLight(video::SColor(0, 100, 100, 100));
    EXPECT_EQ(level->getMaterial(0).getTexture(1), first);

    EXPECT_GT(drawRoom(), 0.5);
}
