// The iargatrice drawn with OpenGL in a virtual display, from its side: a
// beast longer than it is high, on four legs, whose rearing alert stands
// it taller and whose death lays it low.
#include "creatures/object_iargatrice.h"
#include "support/gl_room.h"

#include <gtest/gtest.h>

#include <string>

using namespace irr;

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
    testing_support::Extent extents[3];
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(poses[p].name);
        beast->animate(poses[p].first, poses[p].last, 1, false);
        beast->getNode()->setTransitionTime(0);
        beast->getNode()->setCurrentFrame(static_cast<f32>(poses[p].frame));
        beast->getNode()->animateJoints(true);
        video::IImage* shot = frame();
        keep(shot, (std::string("iargatrice_") + poses[p].name + ".png").c_str());
        extents[p] = testing_support::extentOf(shot, empty);
        shot->drop();
        ASSERT_GT(extents[p].right, 0) << "it shows";
    }
    empty->drop();
    // Standing: longer than high; rearing: taller than standing; dead: lower.
    EXPECT_GT(extents[0].width(), extents[0].height());
    EXPECT_LT(extents[1].top, extents[0].top);
    EXPECT_GT(extents[2].top, extents[0].top);
}
