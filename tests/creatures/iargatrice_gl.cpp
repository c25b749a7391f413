// The iargatrice drawn with OpenGL in a virtual display, from its side: a
// beast longer than it is high, on four legs, whose rearing alert stands
// it taller and whose death lays it low.
#include "creatures/object_iargatrice.h"
#include "support/gl_room.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace irr;

namespace {

// The box of the pixels that differ from the empty picture.
struct Extent {
    int left = 100000, right = -1, top = 100000, bottom = -1;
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
            e.left = std::min(e.left, static_cast<int>(x));
            e.right = std::max(e.right, static_cast<int>(x));
            e.top = std::min(e.top, static_cast<int>(y));
            e.bottom = std::max(e.bottom, static_cast<int>(y));
        }
    return e;
}

} // namespace

class IargatriceGL : public testing_support::GLRoomTest {
protected:
    void SetUp() override
    {
        GLRoomTest::SetUp();
        // From its right side, at its shoulder's height; the hero behind.
        enterRoom(core::vector3df(230, 50, 0), core::vector3df(0, 40, 0),
                  core::vector3df(200, 0, 200));
    }
};

TEST_F(IargatriceGL, ItStandsLongOnFourLegsRearsForItsAlertAndLiesLowInDeath)
{
    video::IImage* empty = frame();
    ASSERT_NE(empty, nullptr);

    auto* beast = new object::Iargatrice(&app.zarvel());
    scene->getObject()->push_back(beast);
    beast->setName("iargatrice");
    beast->load(core::vector3df(0, 0, 0));
    ASSERT_NE(beast->getNode(), nullptr);
    // Side on: its head to the right of the picture.
    beast->getNode()->setRotation(core::vector3df(0, 0, 0));
    beast->removeSceneCollision();

    // Each held at one of its frames, as the scene draws it.
    struct Pose {
        const char* name;
        int first, last, frame;
    } poses[] = {
        {"standing", 50, 68, 50},
        {"alert", 70, 103, 89},
        {"dead", 162, 173, 173},
    };
    Extent extents[3];
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(poses[p].name);
        beast->animate(poses[p].first, poses[p].last, 1, false);
        beast->getNode()->setTransitionTime(0);
        beast->getNode()->setCurrentFrame(static_cast<f32>(poses[p].frame));
        beast->getNode()->animateJoints(true);
        video::IImage* shot = frame();
        keep(shot, (std::string("iargatrice_") + poses[p].name + ".png").c_str());
        extents[p] = extentOf(shot, empty);
        shot->drop();
        ASSERT_GT(extents[p].right, 0) << "it shows";
    }
    empty->drop();
    // Standing: longer than high; rearing: taller than standing; dead: lower.
    EXPECT_GT(extents[0].width(), extents[0].height());
    EXPECT_LT(extents[1].top, extents[0].top);
    EXPECT_GT(extents[2].top, extents[0].top);
}
