// Drawn with OpenGL in a virtual display: the hero's shader materials get
// their matrices, and each of their four samplers reads its own texture
// unit (skin, blood, dust, burns).
#define GL_GLEXT_PROTOTYPES
#include "player/player.h"
#include "player/playershadercallback.h"

#include "core/game.h"
#include "core/gameconfig.h"
#include "core/zarvel.h"
#include "player/inventory.h"
#include "scene/scenehandler.h"
#include "support/harness.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace irr;
using testing_support::TempDirTest;
using testing_support::TestApp;

namespace {

// Keeps the matrices that the callback hands to the programs, and passes
// them on to the real services.
class MatrixServices : public video::IMaterialRendererServices {
public:
    explicit MatrixServices(video::IVideoDriver* driver) : _driver(driver) {}
    void setBasicRenderStates(const video::SMaterial&, const video::SMaterial&, bool) override {}
    bool setVertexShaderConstant(const c8* name, const f32* floats, int count) override
    {
        // The entry starts as the identity and takes the values only if a full matrix of 16 floats
        // comes. They are copied, so they can be compared after the callback has returned.
        matrices[name] = core::matrix4();
        if (count == 16)
            matrices[name].setM(floats);
        return true;
    }
    bool setVertexShaderConstant(const c8*, const bool*, int) override { return false; }
    bool setVertexShaderConstant(const c8*, const s32*, int) override { return false; }
    void setVertexShaderConstant(const f32*, s32, s32) override {}
    bool setPixelShaderConstant(const c8*, const f32*, int) override { return false; }
    bool setPixelShaderConstant(const c8*, const bool*, int) override { return false; }
    // Accepts the integer constants without keeping them. The sampler units are checked in the
    // other test, where they are read back from the program itself.
    bool setPixelShaderConstant(const c8*, const s32*, int) override { return true; }
    void setPixelShaderConstant(const f32*, s32, s32) override {}
    video::IVideoDriver* getVideoDriver() override { return _driver; }

    std::map<std::string, core::matrix4> matrices;

private:
    video::IVideoDriver* _driver;
};

// Walks the whole tree, also below the kept node, so what hangs on the hero is hidden while he
// stays visible. An ancestor of the kept node would be hidden as well, and Irrlicht does not draw
// the children of an invisible node, so the kept node has to be a direct child of the first
// argument.
void hideAllBut(scene::ISceneNode* node, scene::ISceneNode* keep)
{
    for (scene::ISceneNode* child : node->getChildren()) {
        if (child != keep)
            child->setVisible(false);
        hideAllBut(child, keep);
    }
}

} // namespace

class PlayerShaderGL : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        installGameData();
        ASSERT_EQ(app.startUp(), -1);
        // The tests below call OpenGL directly, which needs the context of an OpenGL driver; any
        // other driver type ends the test here.
        ASSERT_EQ(driver()->getDriverType(), video::EDT_OPENGL);
        app->setState(ZS_COUNT); // passes only measure the frame time
        // Both settings are made before the game loads, so that the loading already sees them.
        app->getConfig()->shaders = 1;
        app->getConfig()->hdt = 1;
        game()->load();
        player = game()->getPlayer();
        ASSERT_NE(player, nullptr);
        game()->getSceneHandler()->deleteScene();
        // The hero lets go of what he holds first, while his nodes still exist; then the scene
        // graph removes them.
        player->clear();
        smgr()->clear();
    }

    Game* game() { return app->getGame(); }
    scene::ISceneManager* smgr() { return app->getDevice()->getSceneManager(); }
    video::IVideoDriver* driver() { return app->getDevice()->getVideoDriver(); }

    TestApp app{video::EDT_OPENGL, false};
    Player* player = nullptr;
};

TEST_F(PlayerShaderGL, EachSamplerOfTheHeroesMaterialIsBoundToItsOwnUnit)
{
    // The ordinary outfit, drawn with the damage layers once blood shows
    // (the rare look uses the masked program, which reads them too).
    game()->getInventory()->setOutfit(OF_BASE);
    // The outfit is chosen before this call because loading picks the model and skin from it.
    // Blood can only be added to the hero once he is loaded.
    player->load();
    player->hdt_addBlood(200);
    player->hdt();
    scene::IAnimatedMeshSceneNode* node = player->getNode();
    ASSERT_GT(node->getMaterialCount(), 0u);
    // Irrlicht numbers added shader materials after its built-in types, the last of which is
    // EMT_ONETEXTURE_BLEND. A fallback to EMT_SOLID would be below this bound.
    ASSERT_GE(node->getMaterial(0).MaterialType, video::EMT_ONETEXTURE_BLEND + 1)
        << "a shader material of the hero";
    // Only the hero is drawn, so the program left in use is his.
    hideAllBut(smgr()->getRootSceneNode(), node);
    scene::ICameraSceneNode* camera = player->getCameraNode();
    // The camera was hidden with the other nodes, so it is shown again and made the active one
    // before drawing.
    camera->setVisible(true);
    smgr()->setActiveCamera(camera);

    driver()->beginScene(true, true, video::SColor(255, 0, 0, 0));
    smgr()->drawAll();
    GLint program = 0;
    // Asked before endScene, while the program of the last draw is still the current one.
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    driver()->endScene();
    ASSERT_NE(program, 0);

    for (GLint unit = 0; unit < 4; ++unit) {
        const std::string name = "Texture" + std::to_string(unit);
        SCOPED_TRACE(name);
        // A uniform that the linked program does not use has the location -1, which the next check
        // turns into a failure rather than a query of nothing.
        const GLint location = glGetUniformLocation(program, name.c_str());
        ASSERT_GE(location, 0) << "the damage program reads all four layers";
        GLint value = -1;
        glGetUniformiv(program, location, &value);
        // A sampler that was never set reads 0 in OpenGL, so units 1 to 3 are the ones that prove
        // the callback did its work.
        EXPECT_EQ(value, unit);
    }
}

TEST_F(PlayerShaderGL, TheMatricesAreTheInverseWorldAndTheWorldViewProjection)
{
    core::matrix4 view;
    view.buildCameraLookAtMatrixLH(core::vector3df(0, 50, -100), core::vector3df(0, 0, 0),
                                   core::vector3df(0, 1, 0));
    core::matrix4 projection;
    projection.buildProjectionMatrixPerspectiveFovLH(1.0f, 4.0f / 3.0f, 1.0f, 3000.0f);
    // The callback takes its matrices from the driver, so view and projection are set there once
    // and the world matrix anew for each case.
    driver()->setTransform(video::ETS_VIEW, view);
    driver()->setTransform(video::ETS_PROJECTION, projection);

    struct Case {
        core::vector3df scale;
        bool inverted;
    };
    // A determinant within 0.000001 of zero leaves the matrix as it is.
    const Case cases[] = {{core::vector3df(1, 1, 1), true},
                          {core::vector3df(12, 12, 12), true},
                          {core::vector3df(0.02f, 0.02f, 0.02f), true},
                          {core::vector3df(0.005f, 0.005f, 0.005f), false},
                          {core::vector3df(1, 0, 1), false}};
    PlayerShaderCallBack callback;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale.X << " " << c.scale.Y);
        core::matrix4 world;
        world.setRotationDegrees(core::vector3df(0, 30, 0));
        world.setTranslation(core::vector3df(10, -5, 40));
        core::matrix4 scale;
        scale.setScale(c.scale);
        // Multiplying the scale on the right applies it first, then the rotation and the
        // translation.
        world *= scale;
        driver()->setTransform(video::ETS_WORLD, world);

        // New for each case, so a matrix recorded for an earlier one cannot satisfy the checks.
        MatrixServices services(driver());
        callback.OnSetConstants(&services, 0);
        const core::matrix4 inv = services.matrices["mInvWorld"];
        // An inverted matrix is checked by its product with the world matrix, within a tolerance
        // for rounding. One left alone must be equal to the world matrix with no tolerance.
        if (c.inverted)
            EXPECT_TRUE((inv * world).equals(core::IdentityMatrix, 0.001f));
        else
            EXPECT_TRUE(inv.equals(world, 0.0f));
        // The rightmost factor acts first: world, then view, then projection.
        EXPECT_TRUE(services.matrices["mWorldViewProj"].equals(projection * view * world, 0.0001f));
    }
}
