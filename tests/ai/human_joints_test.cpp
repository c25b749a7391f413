// A guard's joints as the scene graph's drawing animates his body, on the
// null driver: where the hand and the weapon it holds stand at rest, and
// the blend into a new loop.
#include "human_fixture.h"

#include "core/zarvel.h"

#include <gtest/gtest.h>

using namespace irr;
using testing_support::HumanTest;
using testing_support::TestHuman;

namespace {

class HumanJoints : public HumanTest {
protected:
    // One game frame: the clock, the guard's own frame, then the drawing.
    void frame(TestHuman* h)
    {
        IrrlichtDevice* device = app.zarvel().getDevice();
        device->getTimer()->setTime(device->getTimer()->getTime() + 16);
        h->draw();
        device->getSceneManager()->drawAll();
    }

    // A guard at his post, his right hand, past the blend into his first loop.
    TestHuman* guardAtRest(scene::IBoneSceneNode*& hand)
    {
        TestHuman* h = makeHuman(core::vector3df(0, 0, 0), 0, BH_NEUTRAL);
        hand = h->getNode() ? h->getNode()->getJointNode("Bras .R") : nullptr;
        for (int i = 0; hand && i < 40; ++i)
            frame(h);
        return h;
    }

    static scene::ISceneNode* heldWeapon(scene::ISceneNode* hand)
    {
        for (scene::ISceneNode* child : hand->getChildren())
            if (child->getType() == scene::ESNT_MESH)
                return child;
        return nullptr;
    }

    static bool near(const core::vector3df& a, const core::vector3df& b)
    {
        return a.getDistanceFrom(b) < 0.01f;
    }
};

} // namespace

TEST_F(HumanJoints, AtRestTheHandAndItsWeaponStandWhereTheAnimationPutsThemAsTheGuardWalks)
{
    scene::IBoneSceneNode* hand = nullptr;
    TestHuman* h = guardAtRest(hand);
    ASSERT_NE(hand, nullptr);
    scene::IAnimatedMeshSceneNode* body = h->getNode();
    scene::ISceneNode* weapon = heldWeapon(hand);
    ASSERT_NE(weapon, nullptr);
    core::vector3df first;
    for (int i = 0; i < 30; ++i) {
        body->setPosition(body->getPosition() + core::vector3df(2, 0, 1));
        frame(h);
        const core::vector3df shown = hand->getAbsolutePosition();
        if (i == 0)
            first = shown;
        // The weapon rides on the hand as drawn...
        EXPECT_TRUE(near(weapon->getAbsolutePosition(),
                         (hand->getAbsoluteTransformation() * weapon->getRelativeTransformation())
                             .getTranslation()))
            << "frame " << i;
        // ...and the hand is where the animation holds it at the frame shown,
        // the body where it has walked to.
        body->animateJoints(true);
        EXPECT_TRUE(near(hand->getAbsolutePosition(), shown)) << "frame " << i;
    }
    EXPECT_GT(hand->getAbsolutePosition().getDistanceFrom(first), 50.0f);
}

TEST_F(HumanJoints, ANewLoopBlendsFromThePoseShownIntoItsOwn)
{
    scene::IBoneSceneNode* hand = nullptr;
    TestHuman* h = guardAtRest(hand);
    ASSERT_NE(hand, nullptr);
    const core::vector3df before = hand->getRotation();

    // The aim, a held frame far from the stand's.
    h->setStatus(OS_ATTACK_POSITION);
    for (int i = 0; i < 6; ++i)
        frame(h);
    const core::vector3df midway = hand->getRotation();
    for (int i = 0; i < 40; ++i)
        frame(h);
    const core::vector3df after = hand->getRotation();

    ASSERT_GT(before.getDistanceFrom(after), 1.0f);
    // Some of the way, not all of it, a tenth of a second into the blend.
    EXPECT_GT(midway.getDistanceFrom(before), 0.1f);
    EXPECT_GT(midway.getDistanceFrom(after), 0.1f);
}
