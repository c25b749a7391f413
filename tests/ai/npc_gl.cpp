// Characters drawn with OpenGL in a virtual display: a guard stands in the
// room in front of the hero's camera with his bark over his head, and the
// x-ray look shows him blue.
#include "npc_fixture.h"

#include "player/inventory.h"
#include "scene/scenehandler.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace irr;
using testing_support::TempDirTest;
using testing_support::TestApp;
using testing_support::TestNPC;

class NPCGL : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        installGameData();
        ASSERT_EQ(app.startUp(), -1);
        driver = app->getDevice()->getVideoDriver();
        ASSERT_EQ(driver->getDriverType(), video::EDT_OPENGL);
        game = app->getGame();
        game->load();
        app->setState(ZS_COUNT);
        scene = testing_support::putHeroInLevel(app.zarvel(), "test_box");
        ASSERT_NE(scene, nullptr);
        player = game->getPlayer();
        player->setCinematicMode(false);
        // The hero stands aside, out of the test camera's view.
        player->getNode()->setPosition(core::vector3df(200, 0, -200));
        // A camera of the test's own, looking along +z at a guard's chest.
        camera = app->getDevice()->getSceneManager()->addCameraSceneNode(
            nullptr, core::vector3df(0, 60, -120), core::vector3df(0, 40, 0));
        app->getDevice()->getSceneManager()->setActiveCamera(camera);
    }

    // One frame: the characters', the scene graph's, the screen read back.
    video::IImage* frame(TestNPC* npc)
    {
        app.pass(16);
        if (npc)
            npc->draw();
        driver->beginScene(true, true, video::SColor(255, 0, 0, 0));
        app->getDevice()->getSceneManager()->drawAll();
        driver->endScene();
        return driver->createScreenShot();
    }

    void keep(video::IImage* image, const char* name)
    {
        if (const char* dir = std::getenv("ZARVEL_TEST_SHOTS"))
            driver->writeImageToFile(image, (std::string(dir) + "/" + name).c_str());
    }

    TestApp app{video::EDT_OPENGL, false};
    video::IVideoDriver* driver = nullptr;
    Game* game = nullptr;
    Scene* scene = nullptr;
    Player* player = nullptr;
    scene::ICameraSceneNode* camera = nullptr;
};

TEST_F(NPCGL, AGuardStandsInTheRoomWithHisBarkAndTurnsBlueUnderTheXRay)
{
    video::IImage* empty = frame(nullptr);
    ASSERT_NE(empty, nullptr);
    const core::dimension2d<u32> size = empty->getDimension();
    const u32 cx = size.Width / 2, cy = size.Height / 2;
    const video::SColor wall = empty->getPixel(cx, cy);
    empty->drop();

    auto* npc = new TestNPC(&app.zarvel());
    scene->getObject()->push_back(npc);
    npc->setName("guard");
    npc->load(core::vector3df(0, 0, 0), 180);
    npc->getNode()->setMaterialTexture(0, driver->getTexture("textures/template_new.png"));
    npc->drawAutoMessage("chase");
    video::IImage* shown = frame(npc);
    ASSERT_NE(shown, nullptr);
    keep(shown, "guard.png");
    EXPECT_NE(shown->getPixel(cx, cy).color, wall.color) << "the guard hides the wall";
    shown->drop();

    Inventory* inv = game->getInventory();
    inv->setActiveEquipment(EQP_XRAY);
    inv->setUseEquipment(true);
    video::IImage* xray = frame(npc);
    ASSERT_NE(xray, nullptr);
    keep(xray, "guard_xray.png");
    // The wireframe shows in the x-ray's blue where the body was.
    bool blue = false;
    for (u32 y = 0; y < size.Height && !blue; y += 2)
        for (u32 x = size.Width / 4; x < 3 * size.Width / 4 && !blue; ++x) {
            const video::SColor c = xray->getPixel(x, y);
            blue = c.getBlue() > 60 && c.getBlue() > 2 * c.getRed() &&
                   c.getBlue() > c.getGreen() + 15;
        }
    EXPECT_TRUE(blue);
    xray->drop();
}
