// Teira's other creatures drawn with OpenGL in a virtual display: Legion
// broad and dark with its smoke, the stalker a tall black shadow, the
// iargn a small animal longer than high.
#include "creatures/object_flyingsoul.h"
#include "creatures/object_iargn.h"
#include "creatures/object_stalker.h"
#include "support/gl_room.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace irr;

class TeiraCreaturesGL : public testing_support::GLRoomTest {
protected:
    // The creature held at one of its frames, drawn alone; the extent of
    // what it changed in the empty room.
    testing_support::Extent shoot(object::NPC* creature, int first, int last, int at,
                                  const char* name)
    {
        video::IImage* empty = frame();
        creature->getNode()->setVisible(true);
        creature->animate(first, last, 1, false);
        creature->getNode()->setTransitionTime(0);
        creature->getNode()->setCurrentFrame(static_cast<f32>(at));
        creature->getNode()->updateAbsolutePosition();
        creature->getNode()->animateJoints(true);
        video::IImage* shot = frame();
        keep(shot, name);
        const testing_support::Extent e = testing_support::extentOf(shot, empty);
        // The darkest part of the body, as a measure of how black it is.
        int darkest = 255 * 3;
        for (int y = e.top; y <= e.bottom; ++y)
            for (int x = e.left; x <= e.right; ++x) {
                const video::SColor c = shot->getPixel(static_cast<u32>(x), static_cast<u32>(y));
                darkest = std::min(darkest, static_cast<int>(c.getRed() + c.getGreen() +
                                                             c.getBlue()));
            }
        lastDarkest = darkest;
        shot->drop();
        empty->drop();
        creature->getNode()->setVisible(false);
        return e;
    }

    int lastDarkest = 0;
};

TEST_F(TeiraCreaturesGL, LegionTheStalkerAndTheIargnEachHaveTheirShape)
{
    enterRoom(core::vector3df(0, 60, 200), core::vector3df(0, 55, 0),
              core::vector3df(200, 0, -200));

    auto* legion = new object::FlyingSoul(&app.zarvel());
    scene->getObject()->push_back(legion);
    legion->setName("legion");
    legion->load(core::vector3df(0, 0, 0), 0, {core::vector3df(0, 128, 0)});
    ASSERT_NE(legion->getNode(), nullptr);
    legion->removeSceneCollision();
    legion->getTrail()->setEmitter(nullptr);
    legion->getNode()->setVisible(false);

    auto* stalker = new object::Stalker(&app.zarvel());
    scene->getObject()->push_back(stalker);
    stalker->setName("stalker");
    stalker->load(core::vector3df(0, 0, 0));
    ASSERT_NE(stalker->getNode(), nullptr);
    stalker->getNode()->setVisible(false);

    auto* iargn = new object::Iargn(&app.zarvel());
    scene->getObject()->push_back(iargn);
    iargn->setName("iargn");
    iargn->load(core::vector3df(0, 0, 0));
    ASSERT_NE(iargn->getNode(), nullptr);
    iargn->removeSceneCollision();
    iargn->getNode()->setRotation(core::vector3df(0, 90, 0)); // side on
    iargn->getNode()->setVisible(false);

    const testing_support::Extent boss = shoot(legion, 1, 8, 1, "legion.png");
    ASSERT_GT(boss.right, 0) << "Legion shows";
    EXPECT_GT(boss.height(), 250);
    const testing_support::Extent shadow = shoot(stalker, 1, 8, 1, "stalker.png");
    ASSERT_GT(shadow.right, 0) << "the stalker shows";
    EXPECT_GT(shadow.height(), 2 * shadow.width() / 3);
    EXPECT_LT(lastDarkest, 90) << "it is black";
    const testing_support::Extent animal = shoot(iargn, 1, 10, 1, "iargn.png");
    ASSERT_GT(animal.right, 0) << "the iargn shows";
    EXPECT_LT(animal.height(), shadow.height() / 2) << "a small animal";
    EXPECT_GT(animal.width(), animal.height());
}
