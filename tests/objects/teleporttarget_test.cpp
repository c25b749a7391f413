// The teleport target: range, selection and the marker's opacity while the
// teleport power is selected, the five phases of the jump, and its reader.
#include "objects/object_teleporttarget.h"

#include "blast_fixture.h"
#include "support/entity_reader.h"
#include "core/progressmanager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace irr;

namespace {

const float PI = 3.1415927f;
// A target's screen point is 16 above it: at this height it is level with
// the test camera.
const float EYE_LEVEL = 84;

} // namespace

class TeleportTargetTest : public testing_support::BlastTest {
protected:
    void SetUp() override
    {
        BlastTest::SetUp();
        placeHero(core::vector3df(0, 0, 0));
        scene::ISceneManager* smgr = app->getDevice()->getSceneManager();
        // The camera is at height 100 and looks along +Z over the hero's place, so targets with x
        // near 0 are in the centre of the view. The last argument makes it the active camera.
        camera = smgr->addCameraSceneNode(nullptr, core::vector3df(0, 100, -250),
                                          core::vector3df(0, 100, 0), -1, true);
        // The view is built from the absolute position, so that is updated before render() sets
        // the camera up.
        camera->updateAbsolutePosition();
        camera->render();
        inv = game->getInventory();
        inv->setActivePower(PWR_TELEPORT);
    }

    // An arrival point at height -10000 stands for none: the jump then ends on the target itself.
    object::TeleportTarget* make(core::vector3df at,
                                 core::vector3df arrival = core::vector3df(0, -10000, 0))
    {
        auto* t = adopt(new object::TeleportTarget(&app.zarvel()));
        t->load(at, 128, 1024, arrival);
        return t;
    }

    // One frame of `ms` for the targets in scene order, the selection
    // cleared first as the inventory does.
    void frame(const std::vector<object::TeleportTarget*>& targets, unsigned ms = 100)
    {
        tick(ms);
        // The flag is shared by the targets. Cleared at the start of a frame, it goes to the first
        // centred target in the list, and those drawn later find it taken.
        app->getGame()->getSceneShared().setTeleportTargetSelected(false);
        for (object::TeleportTarget* t : targets)
            t->draw();
    }

    core::vector3df translation(scene::ISceneNodeAnimator* a)
    {
        // The cast is unchecked, so only collision response animators may be passed.
        return static_cast<scene::ISceneNodeAnimatorCollisionResponse*>(a)->getEllipsoidTranslation();
    }

    scene::ICameraSceneNode* camera = nullptr;
    Inventory* inv = nullptr;
};

TEST_F(TeleportTargetTest, TheFirstCentredTargetInListOrderIsSelectedAndItsMarkerFadesIn)
{
    auto* first = make(core::vector3df(20, EYE_LEVEL, 200));
    auto* nearer = make(core::vector3df(0, EYE_LEVEL, 200));
    auto* aside = make(core::vector3df(250, EYE_LEVEL, 200));
    const std::vector<object::TeleportTarget*> all = {first, nearer, aside};
    // The marker gains 0.5 per ms, 50 in a 100 ms frame, and stops at 192 where the fourth frame
    // would make 200.
    const float alphas[] = {50, 100, 150, 192, 192};
    for (float a : alphas) {
        frame(all);
        EXPECT_FLOAT_EQ(first->getAlpha(), a);
        EXPECT_FLOAT_EQ(aside->getAlpha(), a) << "off the centre, still in range";
    }
    EXPECT_TRUE(first->getActiveTarget());
    EXPECT_FALSE(nearer->getActiveTarget()) << "nearer the centre, but later in the list";
    EXPECT_FALSE(aside->getActiveTarget());

    // From z = -1000 the target at z = 200 is about 1200 away, past 1024. 84 ms take 42 from 192,
    // leaving 150; 400 ms would take 200, so the value is held at 0.
    placeHero(core::vector3df(0, 0, -1000));
    frame(all, 84);
    EXPECT_FLOAT_EQ(first->getAlpha(), 150) << "out of range it fades at the same rate";
    frame(all, 400);
    EXPECT_FLOAT_EQ(first->getAlpha(), 0);

    inv->setActivePower(PWR_STOPTIME);
    placeHero(core::vector3df(0, 0, 0));
    frame(all);
    EXPECT_FLOAT_EQ(first->getAlpha(), 0) << "only while the teleport power is selected";
}

TEST_F(TeleportTargetTest, BothRangeBoundsAreOutOfRange)
{
    const struct {
        float distance;
        bool inRange;
    } cases[] = {{128, false}, {129, true}, {1023, true}, {1024, false}};
    for (const auto& c : cases) {
        // Hero and target share x 0 and height 0, so the distance is exactly the Z value. Each
        // case draws just its own new target, whose marker starts at 0.
        auto* t = make(core::vector3df(0, 0, c.distance));
        frame({t});
        EXPECT_EQ(t->getAlpha() > 0, c.inRange) << c.distance;
    }
}

TEST_F(TeleportTargetTest, ATargetBehindTheCameraStartsItsFadeFromNothingEveryFrame)
{
    // The target is 150 behind the camera but about 409 from the hero, so it is in range and gets
    // its fade step. The step starts from 0 each time, hence 50 again and not 100 or 150.
    auto* behind = make(core::vector3df(0, EYE_LEVEL, -400));
    for (int i = 0; i < 3; ++i) {
        frame({behind});
        EXPECT_FLOAT_EQ(behind->getAlpha(), 50);
    }
    EXPECT_FALSE(behind->getActiveTarget());
}

TEST_F(TeleportTargetTest, UsingThePowerOnTheSelectedTargetRunsTheWholeJump)
{
    auto* t = make(core::vector3df(0, EYE_LEVEL, 200));
    ProgressManager* pmgr = game->getProgressManager();
    pmgr->setScore(60);
    std::vector<scene::ISceneNodeAnimator*>& animators = *player->getCollisionObjects();
    // Without this check the loops over the animators below would pass on an empty list.
    ASSERT_FALSE(animators.empty());

    frame({t});
    ASSERT_TRUE(t->getActiveTarget());
    EXPECT_EQ(t->getPhase(), 0);
    player->setState(STA_USE_POWER, true);
    frame({t}, 250);
    EXPECT_EQ(t->getPhase(), 1);
    EXPECT_EQ(inv->getUsedPower(), PWR_TELEPORT);
    // The view widens from PI / 2.5 to PI / 1.1 in 500 ms, the divisor falling evenly: 2.5 - 1.4 *
    // 250 / 500 = 1.8.
    EXPECT_FLOAT_EQ(camera->getFOV(), PI / 1.8f);
    // The input only starts the jump; once it is released the phases go on by themselves.
    player->setState(STA_USE_POWER, false);
    frame({t}, 250);
    EXPECT_EQ(t->getPhase(), 2);
    EXPECT_FLOAT_EQ(t->getAlpha(), 0) << "no marker while the power is in use";

    frame({t});
    EXPECT_EQ(t->getPhase(), 3);
    // Before the hero is moved, the collision ellipsoids are shifted 10000 down and gravity is
    // switched off, so neither the level nor a fall disturbs the move. Both return in phase 5,
    // after he stands at his new place.
    for (scene::ISceneNodeAnimator* a : animators)
        EXPECT_EQ(translation(a), core::vector3df(0, -10000, 0));
    EXPECT_EQ(player->getSceneCollisionAnimator()->getGravity(), core::vector3df(0, 0, 0));

    // Deselecting the power pauses the jump in its phase.
    inv->setActivePower(PWR_STOPTIME);
    frame({t});
    EXPECT_EQ(t->getPhase(), 3);
    inv->setActivePower(PWR_TELEPORT);
    inv->setUsePower(true);

    frame({t});
    EXPECT_EQ(t->getPhase(), 4);
    EXPECT_EQ(player->getNode()->getPosition(), core::vector3df(0, EYE_LEVEL, 200))
        << "without an arrival point the hero lands on the target";
    frame({t});
    EXPECT_EQ(t->getPhase(), 5);
    for (scene::ISceneNodeAnimator* a : animators)
        EXPECT_EQ(translation(a), core::vector3df(0, -32, 0));
    EXPECT_EQ(player->getSceneCollisionAnimator()->getGravity(), core::vector3df(0, -10, 0));

    frame({t}, 250);
    EXPECT_FLOAT_EQ(camera->getFOV(), PI / 1.8f);
    EXPECT_EQ(pmgr->getScore(), 60);
    // 250 + 260 = 510 ms passes the 500 of this phase. The view is set from the full 510, a
    // divisor of 2.528, and the same frame ends the jump and charges the price: 60 - 100 is held
    // at 0.
    frame({t}, 260);
    EXPECT_EQ(t->getPhase(), 0);
    EXPECT_FLOAT_EQ(camera->getFOV(), PI / (1.1f + 1.4f * 510 / 500));
    EXPECT_EQ(pmgr->getScore(), 0) << "100 points, not below 0";
    EXPECT_EQ(inv->getUsedPower(), PWR_NONE);
}

TEST_F(TeleportTargetTest, ThePowerDoesNothingWithoutASelectedTarget)
{
    // In range but 250 to the side, the target is not selected, so the held input has nothing to
    // start from.
    auto* aside = make(core::vector3df(250, EYE_LEVEL, 200));
    player->setState(STA_USE_POWER, true);
    frame({aside});
    frame({aside});
    EXPECT_EQ(aside->getPhase(), 0);
    EXPECT_EQ(player->getNode()->getPosition(), core::vector3df(0, 0, 0));
}

TEST_F(TeleportTargetTest, AVeryLongFirstFrameWidensTheViewNoFurtherThanItsEnd)
{
    auto* t = make(core::vector3df(0, EYE_LEVEL, 200));
    frame({t});
    player->setState(STA_USE_POWER, true);
    // Without a limit, 1000 ms would give a divisor of 2.5 - 2.8 = -0.3 and so a negative angle;
    // it is held at 1.1. The frame also completes the widening, so phase 1 is not seen.
    frame({t}, 1000);
    EXPECT_FLOAT_EQ(camera->getFOV(), PI / 1.1f);
    EXPECT_EQ(t->getPhase(), 2);
}

// --- the entity reader ---------------------------------------------------

class TeleportTargetReaderTest : public testing_support::EntityReaderTest {
protected:
    std::vector<object::TeleportTarget*> loadTargets(const std::string& entities)
    {
        return load<object::TeleportTarget>(entities);
    }
};

TEST_F(TeleportTargetReaderTest, ReadsTheTargetWithItsDefaultsInEngineAxes)
{
    const auto t = loadTargets("{\n\"classname\" \"func_teleporttarget\"\n\"origin\" \"1 2 3\"\n"
                        "\"name\" \"ledge\"\n\"mindist\" \"64\"\n\"maxdist\" \"512\"\n"
                        "\"tposition\" \"4 5 6\"\n}\n"
                        "{\n\"classname\" \"func_teleporttarget\"\n\"origin\" \"1 2 3\"\n}\n");
    ASSERT_EQ(t.size(), 2u);
    EXPECT_STREQ(t[0]->getName(), "ledge");
    // The entity text has Z up and the engine Y up, so the last two numbers change places: 1 2 3
    // becomes (1, 3, 2).
    EXPECT_EQ(t[0]->getPosition(), core::vector3df(1, 3, 2));
    EXPECT_EQ(t[0]->getTargetPosition(), core::vector3df(4, 6, 5));
    EXPECT_FLOAT_EQ(t[0]->getMinDist(), 64);
    EXPECT_FLOAT_EQ(t[0]->getMaxDist(), 512);
    EXPECT_STREQ(t[1]->getName(), "base1");
    EXPECT_EQ(t[1]->getTargetPosition(), core::vector3df(1, 3, 2)) << "no arrival point";
    EXPECT_FLOAT_EQ(t[1]->getMinDist(), 128);
    EXPECT_FLOAT_EQ(t[1]->getMaxDist(), 1024);
}

TEST_F(TeleportTargetReaderTest, AKeyLineThatAlsoHoldsTheEndCharacterEndsTheEntity)
{
    // The value on the line still counts, so mindist is 300. The maxdist line then lies outside
    // the entity, and the default 1024 stays.
    const auto t = loadTargets("{\n\"classname\" \"func_teleporttarget\"\n\"mindist\" \"300\" }\n"
                        "\"maxdist\" \"700\"\n}\n");
    ASSERT_EQ(t.size(), 1u);
    EXPECT_FLOAT_EQ(t[0]->getMinDist(), 300);
    EXPECT_FLOAT_EQ(t[0]->getMaxDist(), 1024);
    // An entity still open when the text ends is dropped altogether, not kept with what was read
    // so far.
    EXPECT_TRUE(loadTargets("{\n\"classname\" \"func_teleporttarget\"\n\"name\" \"cut\"\n").empty());
}
