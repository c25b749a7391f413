// Drawn with OpenGL in a virtual display: a radar blip in its panel, and an
// analyzer label whose health bar unfolds after half a second.
#include "core/game.h"
#include "core/zarvel.h"
#include "hud/hud_gl_fixture.h"
#include "hud/hudmanager.h"
#include "objects/object.h"
#include "player/inventory.h"
#include "player/player.h"
#include "scene/scene.h"
#include "scene/scenehandler.h"
#include "support/harness.h"

#include <gtest/gtest.h>

using namespace irr;

namespace {

// A wounded entity whose label has only its health bar.
class Wounded : public Object {
public:
    Wounded(Zarvel* zarvel, core::vector3df at) : Object(zarvel)
    {
        setActive(true);
        _anInfo->position = at;
    }
    void draw() override {}
    AnlzInfo* getAnalyzerInfo() override
    {
        _anInfo->hp = 20;
        _anInfo->maxHp = 40;
        _anInfo->count = 1;
        return _anInfo.get();
    }
};

bool reddish(video::SColor c)
{
    return c.getRed() > c.getGreen() + 20 && c.getRed() > c.getBlue() + 20;
}

} // namespace

class RadarGL : public testing_support::HudGLTest {
protected:
    void SetUp() override
    {
        HudGLTest::SetUp();
        inv = app->getGame()->getInventory();
        scene = testing_support::putHeroInLevel(app.zarvel(), "test_box");
        ASSERT_NE(scene, nullptr);
    }
    Inventory* inv = nullptr;
    Scene* scene = nullptr;
};

TEST_F(RadarGL, ABlipAboveTheHeroShowsYellowInTheMiddleOfThePanel)
{
    inv->setActiveEquipment(EQP_RADAR);
    frame();
    // Blips sit at (62, 62) of the panel, 5 pixels wide.
    const int x = W - 144 + 64, y = 96 + 64;
    const video::SColor empty = pixel(x, y);
    hud->addRadarEntry(player->getNode()->getPosition() + core::vector3df(0, 64, 0),
                       video::SColor(0xFFFFFF00), 4);
    frame();
    const video::SColor blip = pixel(x, y);
    EXPECT_GT(blip.getRed(), empty.getRed() + 50);
    EXPECT_GT(blip.getGreen(), empty.getGreen() + 50);
    EXPECT_LT(blip.getBlue(), blip.getGreen() - 50);
    frame();
    EXPECT_EQ(pixel(x, y), empty) << "a blip lasts one frame";
}

TEST_F(RadarGL, AHealthOnlyLabelShowsItsHalfBarAfter500Ms)
{
    scene::ISceneManager* smgr = app->getDevice()->getSceneManager();
    scene::ICameraSceneNode* camera = smgr->addCameraSceneNode(
        nullptr, core::vector3df(0, 100, -200), core::vector3df(0, 100, 200));
    smgr->setActiveCamera(camera);
    camera->updateAbsolutePosition();
    camera->render();
    const core::vector3df at(0, 100, 0);
    scene->getObject()->push_back(new Wounded(&app.zarvel(), at));
    inv->setActiveEquipment(EQP_ANALYZER);

    const core::position2di s =
        smgr->getSceneCollisionManager()->getScreenCoordinatesFrom3DPosition(at, camera);
    // One risen line: 24 pixels above the point, 25 to its right.
    const int x = s.X + 25, y = s.Y - 24 + 10;
    for (int i = 0; i < 31; ++i)    // 496 ms
        frame();
    EXPECT_FALSE(reddish(pixel(x + 30, y)));
    frame();                        // 512 ms
    EXPECT_TRUE(reddish(pixel(x + 30, y)));
    EXPECT_FALSE(reddish(pixel(x + 70, y))) << "20 of 40 fills half the box";
}
