// Characters drawn with OpenGL in a virtual display: a guard stands in the
// room in front of the hero's camera with his bark over his head, and the
// x-ray look shows him blue.
#include "npc_fixture.h"
#include "support/gl_room.h"

#include "player/inventory.h"
#include "scene/scenehandler.h"

#include <gtest/gtest.h>

#include <string>

using namespace irr;
using testing_support::TestNPC;

class NPCGL : public testing_support::GLRoomTest {
protected:
    void SetUp() override
    {
        GLRoomTest::SetUp();
        // A camera looking along +z at a guard's chest; the hero aside.
        enterRoom(core::vector3df(0, 60, -120), core::vector3df(0, 40, 0),
                  core::vector3df(200, 0, -200));
    }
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
