// The soul drawn with OpenGL in a virtual display, from the front: a
// spirit taller than wide that glows over the dark room, whose eyes burn
// red while it stares and whose death lays it low.
#include "creatures/object_soul.h"
#include "support/gl_room.h"

#include <gtest/gtest.h>

#include <string>

using namespace irr;

class SoulGL : public testing_support::GLRoomTest {
protected:
    void SetUp() override
    {
        GLRoomTest::SetUp();
        enterRoom(core::vector3df(0, 50, 170), core::vector3df(0, 45, 0),
                  core::vector3df(200, 0, -200));
    }

    // The reddest pixel's red less its green, within the extent.
    static int reddest(video::IImage* shot, const testing_support::Extent& e)
    {
        int best = 0;
        for (int y = e.top; y <= e.bottom; ++y)
            for (int x = e.left; x <= e.right; ++x) {
                const video::SColor c = shot->getPixel(static_cast<u32>(x), static_cast<u32>(y));
                best = std::max(best, static_cast<int>(c.getRed()) - static_cast<int>(c.getGreen()));
            }
        return best;
    }
};

TEST_F(SoulGL, ItGlowsTallerThanWideItsEyesBurnWhileItStaresAndItSinksInDeath)
{
    video::IImage* empty = frame();
    ASSERT_NE(empty, nullptr);

    auto* soul = new object::Soul(&app.zarvel());
    scene->getObject()->push_back(soul);
    soul->setName("soul");
    // Facing the camera.
    soul->load(core::vector3df(0, 0, 0), 0);
    ASSERT_NE(soul->getNode(), nullptr);
    soul->removeSceneCollision();
    soul->getNode()->setTransitionTime(0);

    auto hold = [&](int first, int last, int at) {
        soul->animate(first, last, 1, false);
        soul->getNode()->setCurrentFrame(static_cast<f32>(at));
        soul->getNode()->updateAbsolutePosition();
        soul->getNode()->animateJoints(true);
    };

    hold(1, 8, 1);
    video::IImage* floating = frame();
    keep(floating, "soul_floating.png");
    const testing_support::Extent body = testing_support::extentOf(floating, empty);
    ASSERT_GT(body.right, 0) << "it shows";
    EXPECT_GT(body.height(), body.width());
    const int calm = reddest(floating, body);

    for (int i = 0; i < 2; ++i)
        soul->getEye(i)->setVisible(true);
    video::IImage* staring = frame();
    keep(staring, "soul_staring.png");
    EXPECT_GT(reddest(staring, body), calm + 60) << "the eyes burn red";
    for (int i = 0; i < 2; ++i)
        soul->getEye(i)->setVisible(false);

    hold(40, 48, 48);
    video::IImage* dead = frame();
    keep(dead, "soul_dead.png");
    const testing_support::Extent fallen = testing_support::extentOf(dead, empty);
    EXPECT_GT(fallen.top, body.top + 10);

    for (video::IImage* shot : {empty, floating, staring, dead})
        shot->drop();
}
