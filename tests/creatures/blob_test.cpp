// The blob frame by frame: it crawls at the hero's feet (slower when very
// big) even while time stands still for the others, dies at the first
// hit, and a blob bigger than 8 falls apart into the children it made at
// its load, hidden until then, which land about where it died and take
// up the chase.
#include "creatures/creature_fixture.h"

#include "creatures/object_blob.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace irr;
using object::Blob;

namespace {

const unsigned FRAME = 16;

std::vector<int> sizesOf(const std::vector<Blob*>& blobs)
{
    std::vector<int> sizes;
    for (const Blob* b : blobs)
        sizes.push_back(b->getSize());
    return sizes;
}

} // namespace

class BlobTest : public testing_support::CreatureTest {
protected:
    Blob* blob(int size, core::vector3df at = core::vector3df(0, 0, 0))
    {
        auto* b = adopt(new Blob(&app.zarvel()));
        b->setName("blob");
        b->load(at, size);
        return b;
    }

    void frame(Object* o, unsigned ms = FRAME)
    {
        tick(ms);
        o->draw();
    }
};

TEST_F(BlobTest, ABlobBiggerThan8MakesItsChildrenHiddenAtItsLoad)
{
    struct Case {
        int size;
        std::vector<int> children;
    } cases[] = {
        {5, {}},
        {8, {}},
        // random(4, 4) three times: 9, then 5, then 1 left, the last child
        // raised to 4.
        {9, {4, 4, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        Blob* b = blob(c.size);
        ASSERT_NE(b->getNode(), nullptr);
        EXPECT_EQ(b->getNode()->getScale(), core::vector3df(c.size, c.size, c.size));
        EXPECT_EQ(sizesOf(b->getChildren()), c.children);
        for (Blob* child : b->getChildren()) {
            EXPECT_FALSE(child->getActive());
            EXPECT_FALSE(child->getNode()->isVisible());
            EXPECT_TRUE(child->getNode()->getAnimators().empty()) << "no collision while hidden";
        }
        EXPECT_EQ(b->getPlayerCollisionAnimator(), nullptr) << "the hero walks through it";
    }

    // Size 12, children drawn 5 and 6: then 1 is left, which gives a 4.
    seedWhere([] { return random(4, 6) == 5 && random(4, 6) == 6 && random(4, 6) >= 0; });
    Blob* twelve = blob(12);
    EXPECT_EQ(sizesOf(twelve->getChildren()), (std::vector<int>{5, 6, 4}));
    // From size 18 on a child may be bigger than 8 and make its own.
    seedWhere([] { return random(4, 9) == 9 && random(4, 4) == 4; });
    Blob* eighteen = blob(18);
    ASSERT_FALSE(eighteen->getChildren().empty());
    EXPECT_EQ(eighteen->getChildren()[0]->getSize(), 9);
    EXPECT_EQ(eighteen->getChildren()[0]->getChildren().size(), 3u);
}

TEST_F(BlobTest, ItCrawlsAtTheHerosFeetAlsoWhileTimeStandsStillSlowerWhenVeryBig)
{
    struct Case {
        int size;
        float speed;
        bool stopTime;
    } cases[] = {{5, 50, false}, {20, 50, false}, {21, 40, false}, {5, 50, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        Blob* b = blob(c.size, core::vector3df(0, 0, 0));
        b->removeSceneCollision();
        for (Blob* child : b->getChildren())
            child->getNode()->setVisible(false);
        placeHero(core::vector3df(0, 0, 200));
        b->getNode()->setRotation(core::vector3df(0, 0, 0));
        if (c.stopTime)
            stopTime(true);
        frame(b, 100);
        if (c.stopTime)
            stopTime(false);
        EXPECT_NEAR(b->getNode()->getPosition().Z, c.speed / 10, 0.01f);
        EXPECT_EQ(b->getStatus(), OS_MOVE_FORWARD);
        b->setActive(false);
    }
}

TEST_F(BlobTest, ShotItReleasesItsChildrenAroundWhereItDiedAndTheyTakeUpTheChase)
{
    Blob* b = blob(9, core::vector3df(40, 0, 40));
    b->removeSceneCollision();
    placeHero(core::vector3df(-200, 0, -200));
    frame(b);
    const core::vector3df died = b->getNode()->getPosition();
    b->setHp(0);
    frame(b);
    EXPECT_TRUE(b->getKilled());
    EXPECT_EQ(b->getNode()->getPosition(), core::vector3df(0, -10000, 0)) << "out of sight";
    for (Blob* child : b->getChildren()) {
        EXPECT_TRUE(child->getActive());
        EXPECT_TRUE(child->getNode()->isVisible());
        const core::vector3df at = child->getNode()->getPosition();
        EXPECT_LE(std::fabs(at.X - died.X), 8);
        EXPECT_LE(std::fabs(at.Z - died.Z), 8);
        EXPECT_EQ(at.Y, died.Y);
        EXPECT_FALSE(child->getNode()->getAnimators().empty()) << "the level holds it again";
        EXPECT_TRUE(child->getChildren().empty());
    }
    // Each crawls at the hero in its turn, and dies at its first hit.
    Blob* child = b->getChildren().front();
    const core::vector3df hero = player->getNode()->getPosition();
    const f32 before = child->getNode()->getPosition().getDistanceFrom(hero);
    for (int i = 0; i < 10; ++i)
        frame(child, 50);
    EXPECT_LT(child->getNode()->getPosition().getDistanceFrom(player->getNode()->getPosition()),
              before);
    child->setHp(0);
    frame(child);
    EXPECT_TRUE(child->getKilled());
    // Dead, it does nothing more.
    frame(b);
    EXPECT_EQ(b->getNode()->getPosition(), core::vector3df(0, -10000, 0));
}

TEST_F(BlobTest, KilledFromOutsideItLosesItsCollisionAndReleasesNothing)
{
    Blob* b = blob(9);
    b->kill();
    frame(b);
    EXPECT_EQ(b->getHp(), 0);
    EXPECT_TRUE(b->getNode()->getAnimators().empty());
    for (Blob* child : b->getChildren())
        EXPECT_FALSE(child->getActive());
}
