// The bug and the butterfly frame by frame: the bug crawls by its timer
// and is squashed by a hero who moves within 16 units, never by one who
// stands; the butterfly flutters by its timer through everything; both
// hold still while time stands still and turn to wires under the x-ray.
#include "creatures/creature_fixture.h"

#include "creatures/object_bug.h"
#include "creatures/object_butterfly.h"

#include <gtest/gtest.h>

using namespace irr;
using object::Bug;
using object::Butterfly;

namespace {

// Milliseconds of a default frame.
const unsigned FRAME = 16;

// One helper for both insects: the x-ray shows as the wireframe flag of their first material.
template <class T>
bool wires(T* insect)
{
    return insect->getNode()->getMaterial(0).Wireframe;
}

} // namespace

// Has no insect of its own: each test makes what it needs through insect() and steps it with
// frame(), which moves the time before it draws.
class InsectTest : public testing_support::CreatureTest {
protected:
    // Size 0 asks the insect to draw a size at random, and the texture "null" asks for its own
    // skin. The random size is taken during load, so a seed for it has to be set before this call.
    template <class T>
    T* insect(core::vector3df at, int size, const char* texture = "null")
    {
        auto* i = adopt(new T(&app.zarvel()));
        i->setName("insect");
        i->load(at, size, texture);
        return i;
    }

    void frame(Object* o, unsigned ms = FRAME)
    {
        tick(ms);
        o->draw();
    }
};

TEST_F(InsectTest, SizeZeroDrawsTheirSizesAndNullTheirOwnSkins)
{
    // Makes the bug's size draw from 4 to 10 give 7. The butterfly's range below reaches 12, and
    // 12 is the value asked for, so its upper end is tested too.
    seedFor(4, 10, 7);
    Bug* bug = insect<Bug>(core::vector3df(0, 0, 0), 0);
    ASSERT_NE(bug->getNode(), nullptr);
    EXPECT_EQ(bug->getNode()->getScale(), core::vector3df(7, 7, 7));
    seedFor(4, 12, 12);
    Butterfly* fly = insect<Butterfly>(core::vector3df(0, 40, 0), 0);
    EXPECT_EQ(fly->getNode()->getScale(), core::vector3df(12, 12, 12));
    // The seed was chosen for the size alone, so the wing speed is checked by its range of 90 to
    // 150.
    EXPECT_GE(fly->getWingSpeed(), 90);
    EXPECT_LE(fly->getWingSpeed(), 150);
    // A size other than 0 is taken as given, with no draw.
    Bug* sized = insect<Bug>(core::vector3df(0, 0, 0), 5);
    EXPECT_EQ(sized->getNode()->getScale(), core::vector3df(5, 5, 5));

    // Holds both insects by their common base type, so that one loop can check the look they
    // share.
    struct Skin {
        object::NPC* insect;
        const char* file;
    } skins[] = {{bug, "bug0.png"}, {fly, "bfly0.png"}};
    for (const Skin& s : skins) {
        const video::SMaterial& m = s.insect->getNode()->getMaterial(0);
        ASSERT_NE(m.getTexture(0), nullptr);
        EXPECT_NE(std::string(m.getTexture(0)->getName().getPath().c_str()).find(s.file),
                  std::string::npos);
        EXPECT_EQ(m.MaterialType, video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF);
        EXPECT_FALSE(m.Lighting);
    }
    EXPECT_FALSE(fly->getNode()->getMaterial(0).BackfaceCulling) << "both sides of its wings";
    // The bug sits on the ground and is stopped by walls; the butterfly
    // goes through everything.
    EXPECT_FALSE(bug->getNode()->getAnimators().empty());
    EXPECT_TRUE(fly->getNode()->getAnimators().empty());
}

TEST_F(InsectTest, TheBugCrawlsOrStaysByItsTimer)
{
    Bug* bug = insect<Bug>(core::vector3df(0, 0, 0), 5);
    // Without its collision animator, nothing but the bug's own crawling can move it, and
    // positions can be compared exactly.
    bug->removeSceneCollision();
    // A stay: it does not move for its 500 to 1000 ms.
    seedWhere([] { return random(0, 2) == 0; });
    frame(bug);
    EXPECT_FALSE(bug->getCrawling());
    const core::vector3df at = bug->getNode()->getPosition();
    // 400 ms is less than the shortest stay of 500, so the bug cannot have reached its next
    // choice.
    frame(bug, 400);
    EXPECT_EQ(bug->getNode()->getPosition(), at);
    while (bug->getWanderTime() > 0)
        frame(bug, 100);
    // The next choice: a crawl due north.
    seedWhere([] { return random(0, 2) == 1 && random(500, 1000) > 0 && random(0, 359) == 0; });
    // The bug makes its choice in this frame. The seed was picked by making the same calls in the
    // same order: crawl or stay, then the time, then the heading.
    frame(bug);
    ASSERT_TRUE(bug->getCrawling());
    EXPECT_EQ(bug->getHeading(), 0);
    const core::vector3df from = bug->getNode()->getPosition();
    // Faces it along its heading of 0 beforehand, so the whole step goes along Z.
    bug->getNode()->setRotation(core::vector3df(0, 0, 0));
    frame(bug, 100);
    // 20 units a second for 100 ms is 2 units.
    EXPECT_NEAR(bug->getNode()->getPosition().Z - from.Z, 2.0f, 0.01f) << "20 units a second";
}

// The limit is strict: 15 units squashes and 16 does not. Height counts as distance as well, so a
// hero 15 above is near enough. A standing hero, or stopped time, spares the bug even closer in.
TEST_F(InsectTest, AMovingHeroWithin16UnitsSquashesTheBugAStandingOneNever)
{
    struct Case {
        const char* what;
        core::vector3df hero;
        bool standing, stopTime;
        bool squashed;
    } cases[] = {
        {"standing beside it", {10, 0, 0}, true, false, false},
        {"walking at 16", {16, 0, 0}, false, false, false},
        {"walking at 15", {15, 0, 0}, false, false, true},
        {"walking over it from a ledge above", {0, 15, 0}, false, false, true},
        {"walking by while time stands still", {5, 0, 0}, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new bug for each case, because a squashed one stays a splat.
        Bug* bug = insect<Bug>(core::vector3df(0, 0, 0), 5);
        bug->removeSceneCollision();
        // Staying put for the frame.
        seedWhere([] { return random(0, 2) == 0; });
        placeHero(c.hero);
        player->setState(STA_STAND, c.standing, true);
        // Time is stopped just around the one frame, so the next case starts with it running.
        if (c.stopTime)
            stopTime(true);
        frame(bug);
        if (c.stopTime)
            stopTime(false);
        // A squashed bug is told by its no longer being active.
        EXPECT_EQ(!bug->getActive(), c.squashed);
        if (c.squashed) {
            const video::SMaterial& m = bug->getNode()->getMaterial(0);
            EXPECT_EQ(m.MaterialType, video::EMT_TRANSPARENT_ALPHA_CHANNEL);
            EXPECT_NE(std::string(m.getTexture(0)->getName().getPath().c_str())
                          .find("insbloodsplat.png"),
                      std::string::npos);
            // The splat has a scale of 12, although this bug was loaded with size 5.
            EXPECT_EQ(bug->getNode()->getScale().X, 12);
            // The splat stays, with no blip, and still shows as wires under
            // the x-ray.
            EXPECT_EQ(blipOf([&] { frame(bug); }).size, 0u);
            // The splat is inactive, yet its draw must still switch the wires on and off with the
            // x-ray.
            game->getInventory()->setActiveEquipment(EQP_XRAY);
            game->getInventory()->setUseEquipment(true);
            frame(bug);
            EXPECT_TRUE(wires(bug));
            game->getInventory()->setUseEquipment(false);
            frame(bug);
            EXPECT_FALSE(wires(bug));
        }
        bug->getNode()->setVisible(false);
    }
}

TEST_F(InsectTest, TheButterflyFluttersByItsTimerAndHoldsItsFrameWhileTimeStandsStill)
{
    Butterfly* fly = insect<Butterfly>(core::vector3df(0, 100, 0), 6);
    // This first frame also starts the flutter, whose loop of frames 1 to 20 is checked next.
    EXPECT_EQ(blipOf([&] { frame(fly); }).color, video::SColor(0xFF00C060));
    EXPECT_EQ(fly->getNode()->getStartFrame(), 1);
    EXPECT_EQ(fly->getNode()->getEndFrame(), 20);

    // A flight straight up: (0, 10, 0) normalised, 25 units a second.
    while (fly->getWanderTime() > 0)
        frame(fly, 100);
    // The calls follow the butterfly's own order: the choice, the time, then X, Y and Z of the
    // direction. The order matters, since each call takes the next number from the generator.
    seedWhere([] {
        return random(0, 2) == 2 && random(500, 1000) > 0 && random(-10, 10) == 0 &&
               random(-10, 10) == 10 && random(-10, 10) == 0;
    });
    frame(fly);
    ASSERT_TRUE(fly->getFlying());
    // Taken after the frame that made the choice, so just the 100 ms step is measured: 25 units a
    // second gives 2.5 upwards.
    const core::vector3df from = fly->getNode()->getPosition();
    frame(fly, 100);
    testing_support::expectNear(fly->getNode()->getPosition(), from + core::vector3df(0, 2.5f, 0));

    // A flight of no direction leaves it where it is, turning to yaw 0.
    while (fly->getWanderTime() > 0)
        frame(fly, 100);
    seedWhere([] {
        return random(0, 2) == 1 && random(500, 1000) > 0 && random(-10, 10) == 0 &&
               random(-10, 10) == 0 && random(-10, 10) == 0;
    });
    // A yaw other than 0, so that the turn towards 0 can be seen.
    fly->getNode()->setRotation(core::vector3df(0, 30, 0));
    frame(fly);
    const core::vector3df still = fly->getNode()->getPosition();
    // A direction of (0, 0, 0) has no length and gives no movement, however long the step.
    frame(fly, 100);
    EXPECT_EQ(fly->getNode()->getPosition(), still);
    // The turn is gradual, so the check asks for less than 30 rather than for 0.
    EXPECT_LT(fly->getNode()->getRotation().Y, 30);

    stopTime(true);
    showFrame(fly, 8);
    frame(fly, 200);
    // Start and end are both 8, the frame shown when time stopped: a loop of one frame holds the
    // wings still.
    EXPECT_EQ(fly->getNode()->getStartFrame(), 8);
    EXPECT_EQ(fly->getNode()->getEndFrame(), 8);
    EXPECT_EQ(fly->getNode()->getPosition(), still);
    stopTime(false);
}
