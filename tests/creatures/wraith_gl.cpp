// The wraith drawn with OpenGL in a virtual display, facing the camera: a
// figure taller than it is wide, the stream it pours towards the hero in
// front of it while it vomits, and laid low in death.
#include "creatures/object_wraith.h"
#include "support/gl_room.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace irr;

namespace {

// The box of the pixels that differ from the empty picture, and how many.
struct Extent {
    int left = 100000, right = -1, top = 100000, bottom = -1;
    int count = 0;
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

Extent extentOf(video::IImage* shot, video::IImage* empty)
{
    Extent e;
    const core::dimension2d<u32> size = shot->getDimension();
    for (u32 y = 0; y < size.Height; ++y)
        for (u32 x = 0; x < size.Width; ++x) {
            const video::SColor a = shot->getPixel(x, y), b = empty->getPixel(x, y);
            const int d = std::abs(static_cast<int>(a.getRed()) - static_cast<int>(b.getRed())) +
                          std::abs(static_cast<int>(a.getGreen()) - static_cast<int>(b.getGreen())) +
                          std::abs(static_cast<int>(a.getBlue()) - static_cast<int>(b.getBlue()));
            if (d < 40)
                continue;
            ++e.count;
            e.left = std::min(e.left, static_cast<int>(x));
            e.right = std::max(e.right, static_cast<int>(x));
            e.top = std::min(e.top, static_cast<int>(y));
            e.bottom = std::max(e.bottom, static_cast<int>(y));
        }
    return e;
}

} // namespace

class WraithGL : public testing_support::GLRoomTest {
protected:
    void SetUp() override
    {
        GLRoomTest::SetUp();
        // In front of it at its chest's height; the hero behind the camera.
        enterRoom(core::vector3df(0, 40, 170), core::vector3df(0, 36, 0),
                  core::vector3df(0, 0, 230));
    }
};

TEST_F(WraithGL, ItStandsTallPoursItsVomitTowardsTheHeroAndLiesLowInDeath)
{
    video::IImage* empty = frame();
    ASSERT_NE(empty, nullptr);

    auto* wraith = new object::Wraith(&app.zarvel());
    scene->getObject()->push_back(wraith);
    wraith->setName("wraith0");
    wraith->load(core::vector3df(0, 0, 0), 0);
    ASSERT_NE(wraith->getNode(), nullptr);
    wraith->removeSceneCollision();

    wraith->setStatus(OS_STAND);
    video::IImage* standing = frame(wraith);
    keep(standing, "wraith_standing.png");
    const Extent stand = extentOf(standing, empty);
    ASSERT_GT(stand.right, 0) << "it shows";
    EXPECT_GT(stand.height(), 3 * stand.width() / 2) << "an upright figure, not a beast";

    // A second of vomit: the stream stands out from the standing figure.
    wraith->setStatus(OS_ATTACK);
    video::IImage* pouring = nullptr;
    for (int i = 0; i < 60; ++i) {
        if (pouring)
            pouring->drop();
        wraith->setStatus(OS_ATTACK);
        pouring = frame(wraith);
    }
    keep(pouring, "wraith_vomiting.png");
    EXPECT_TRUE(wraith->vomiting());
    const Extent stream = extentOf(pouring, standing);
    EXPECT_GT(stream.count, 200) << "its stream and its other face";
    pouring->drop();

    wraith->setHp(0);
    video::IImage* dead = nullptr;
    for (int i = 0; i < 120 && !wraith->getKilled(); ++i) {
        if (dead)
            dead->drop();
        dead = frame(wraith);
    }
    ASSERT_NE(dead, nullptr);
    EXPECT_TRUE(wraith->getKilled());
    dead->drop();
    dead = frame(wraith);
    keep(dead, "wraith_dead.png");
    const Extent fallen = extentOf(dead, empty);
    EXPECT_GT(fallen.top, stand.top + stand.height() / 3) << "laid low";
    dead->drop();
    standing->drop();
    empty->drop();
}
