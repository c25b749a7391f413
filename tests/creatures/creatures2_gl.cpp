// The trai, phulra, pacnea, bird, fly, blob, bug, butterfly, nifoui,
// flowers and ramouth drawn with OpenGL in a virtual display, each from
// the side that shows what it is: wings spread wider than the body that
// carries them, a plant and flowers standing taller than they are broad,
// beasts longer than they are high, a mound of slime, a beetle longer
// than wide, and butterfly wings cut to their outline.
#include "creatures/object_bird.h"
#include "creatures/object_blob.h"
#include "creatures/object_bug.h"
#include "creatures/object_butterfly.h"
#include "creatures/object_flowr.h"
#include "creatures/object_nifoui.h"
#include "creatures/object_pacnea.h"
#include "creatures/object_phulra.h"
#include "creatures/object_ramouth.h"
#include "creatures/object_trai.h"
#include "support/gl_room.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

using namespace irr;

namespace {

// The box of the pixels that differ from the empty picture, and how many
// of them do.
struct Extent {
    // The four edges start outside any picture, so the first differing pixel replaces them all
    // through min and max. When no pixel differs, width() is -1 - 100000 + 1 = -100000, and fill()
    // returns 0 instead of dividing.
    int left = 100000, right = -1, top = 100000, bottom = -1;
    int count = 0;
    // Both edge pixels belong to the box, hence the + 1: left 10 and right 19 make a width of 10.
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
    // The share of the box that is covered: 50 differing pixels in a box of 10 by 10 give 0.5, a
    // full rectangle gives 1.
    float fill() const { return width() > 0 ? float(count) / (width() * height()) : 0; }
};

// Both pictures must have the same size, since the loop takes its bounds from the shot and reads
// the empty picture at the same coordinates.
Extent extentOf(video::IImage* shot, video::IImage* empty)
{
    Extent e;
    const core::dimension2d<u32> size = shot->getDimension();
    for (u32 y = 0; y < size.Height; ++y)
        for (u32 x = 0; x < size.Width; ++x) {
            const video::SColor a = shot->getPixel(x, y), b = empty->getPixel(x, y);
            // The summed channel differences run from 0 to 765. A sum below 40 counts as
            // background: 13 in each channel (39) is ignored, 14 in each (42) is part of the
            // creature.
            const int d = std::abs(int(a.getRed()) - int(b.getRed())) +
                          std::abs(int(a.getGreen()) - int(b.getGreen())) +
                          std::abs(int(a.getBlue()) - int(b.getBlue()));
            if (d < 40)
                continue;
            ++e.count;
            e.left = std::min(e.left, int(x));
            e.right = std::max(e.right, int(x));
            e.top = std::min(e.top, int(y));
            e.bottom = std::max(e.bottom, int(y));
        }
    return e;
}

enum VIEW { SIDE, FRONT, ABOVE };

struct Look {
    const char* name;
    // Makes the creature and loads it at the origin; the test then puts it among the scene's
    // objects.
    std::function<object::NPC*(Zarvel*)> make;
    // The frames it is held at, and the frame shown.
    int first, last, frame;
    VIEW view;
    // Its outline's width over its height lies within these.
    float wideFrom, wideTo;
};

// The maker for a kind whose load needs only a position. Kinds that take more arguments, or a
// model or texture before their load, have their own lambda in the table.
template <class T>
std::function<object::NPC*(Zarvel*)> at()
{
    return [](Zarvel* z) {
        auto* c = new T(z);
        c->load(core::vector3df(0, 0, 0));
        return c;
    };
}

const Look LOOKS[] = {
    {"trai", at<object::Trai>(), 1, 9, 3, FRONT, 1.6f, 10},
    {"phulra",
     [](Zarvel* z) {
         auto* c = new object::Phulra(z);
         c->load(core::vector3df(0, 0, 0), 15);
         return c;
     },
     3, 13, 3, SIDE, 0.4f, 1.3f},
    {"pacnea",
     [](Zarvel* z) {
         auto* c = new object::Pacnea(z);
         c->load(core::vector3df(0, 0, 0), 0);
         return c;
     },
     22, 30, 22, FRONT, 1.8f, 10},
    {"bird in flight",
     [](Zarvel* z) {
         auto* c = new object::Bird(z);
         c->setTexture("textures/bird0.png");
         c->load(core::vector3df(0, 0, 0), 100, 1, 10);
         return c;
     },
     1, 7, 1, FRONT, 2.5f, 10},
    {"bird on the ground",
     [](Zarvel* z) {
         auto* c = new object::Bird(z);
         c->setTexture("textures/bird0.png");
         c->load(core::vector3df(0, 0, 0), 100, 1, 10);
         return c;
     },
     20, 20, 20, SIDE, 1.2f, 3},
    {"fly",
     [](Zarvel* z) {
         // The fly is a Bird with another model and texture, both set before its load.
         auto* c = new object::Bird(z);
         c->setModel("models/fly.b3d");
         c->setTexture("textures/fly.png");
         c->load(core::vector3df(0, 0, 0), 100, 1, 10);
         return c;
     },
     1, 7, 1, ABOVE, 0.6f, 1.6f},
    {"blob",
     [](Zarvel* z) {
         auto* c = new object::Blob(z);
         c->load(core::vector3df(0, 0, 0), 5);
         return c;
     },
     0, 24, 0, SIDE, 1.3f, 3},
    {"bug",
     [](Zarvel* z) {
         auto* c = new object::Bug(z);
         c->load(core::vector3df(0, 0, 0), 10, "null");
         return c;
     },
     0, 1, 0, ABOVE, 0.5f, 0.95f},
    {"butterfly",
     [](Zarvel* z) {
         auto* c = new object::Butterfly(z);
         c->load(core::vector3df(0, 0, 0), 12, "null");
         return c;
     },
     0, 0, 0, ABOVE, 1.4f, 3},
    {"nifoui", at<object::Nifoui>(), 1, 1, 1, SIDE, 0.8f, 1.6f},
    {"flowr", at<object::Flowr>(), 1, 28, 1, SIDE, 0.2f, 0.7f},
    {"flowra", at<object::Flowra>(), 1, 18, 1, FRONT, 0.3f, 0.9f},
    {"ramouth", at<object::Ramouth>(), 1, 1, 1, SIDE, 1.3f, 2.5f},
};

} // namespace

class CreatureLooksGL : public testing_support::GLRoomTest {
protected:
    void SetUp() override
    {
        GLRoomTest::SetUp();
        enterRoom(core::vector3df(200, 60, 0), core::vector3df(0, 40, 0),
                  core::vector3df(200, 0, 200));
    }

    // The camera on the side the view names, far enough to see it whole.
    void aim(object::NPC* c, VIEW view)
    {
        // The transformed box is computed from the node's absolute transformation, which still
        // holds the old place until it is updated, and the test has just moved the node.
        c->getNode()->updateAbsolutePosition();
        const core::aabbox3df box = c->getNode()->getTransformedBoundingBox();
        const core::vector3df centre = box.getCenter();
        // The distance grows with the box's diagonal, so large and small creatures both fit: an
        // extent of 30 x 40 x 0 has length 50 and puts the camera 66 away. The + 1 keeps the
        // camera off its target if the box is empty.
        const f32 reach = box.getExtent().getLength() * 1.3f + 1;
        // The side decides which axes the outline's ratio compares: Z over Y from the side, X over
        // Y from the front, X over Z from above. So a beetle longer than wide has a ratio below 1
        // from above.
        const core::vector3df dir = view == SIDE    ? core::vector3df(1, 0, 0)
                                    : view == FRONT ? core::vector3df(0, 0, 1)
                                                    : core::vector3df(0.001f, 1, 0);
        camera->setPosition(centre + dir * reach);
        camera->setTarget(centre);
        // From above the view runs along Y, so Y cannot serve as the up vector: parallel to the
        // view, it would leave the picture's sideways axis undefined.
        camera->setUpVector(view == ABOVE ? core::vector3df(0, 0, 1) : core::vector3df(0, 1, 0));
        camera->updateAbsolutePosition();
    }
};

TEST_F(CreatureLooksGL, EachKindIsShapedLikeWhatItIs)
{
    for (const Look& look : LOOKS) {
        SCOPED_TRACE(look.name);
        object::NPC* c = look.make(&app.zarvel());
        scene->getObject()->push_back(c);
        ASSERT_NE(c->getNode(), nullptr);
        // Without the level's collision the creature stays at the origin it is given below.
        c->removeSceneCollision();
        c->getNode()->setRotation(core::vector3df(0, 0, 0));
        c->getNode()->setPosition(core::vector3df(0, 0, 0));
        // The range comes before the frame, because Irrlicht clamps the current frame to the
        // range: the trai is shown at 3 within 1 to 9.
        c->animate(look.first, look.last, 1, false);
        // With no transition time the pose is not blended with an earlier one.
        c->getNode()->setTransitionTime(0);
        c->getNode()->setCurrentFrame(static_cast<f32>(look.frame));
        c->getNode()->animateJoints(true);
        // The background is taken with the creature hidden but the camera already aimed, so the
        // creature is what sets the two pictures apart.
        c->getNode()->setVisible(false);
        aim(c, look.view);
        video::IImage* empty = frame();
        c->getNode()->setVisible(true);
        video::IImage* shot = frame();
        keep(shot, (std::string("creature_") + look.name + ".png").c_str());
        const Extent e = extentOf(shot, empty);
        // Both pictures are released before the assertion below, which would leave the test at
        // once and skip the drops.
        shot->drop();
        empty->drop();
        ASSERT_GT(e.count, 200) << "it shows";
        // The count checked above ensures that the height is at least 1 here. An outline of 160 x
        // 80 gives 2, which suits the trai (1.6 to 10) but not the phulra (0.4 to 1.3).
        const float wide = float(e.width()) / e.height();
        EXPECT_GE(wide, look.wideFrom) << e.width() << " x " << e.height();
        EXPECT_LE(wide, look.wideTo) << e.width() << " x " << e.height();
        if (std::string(look.name) == "butterfly")
            EXPECT_LT(e.fill(), 0.85f) << "its wings are cut to their outline";
        // The next creature stands at the same origin, so this one must be out of its pictures.
        c->getNode()->setVisible(false);
        c->setActive(false);
    }
}
