// The invisible and destructible walls: what they block, their debug and
// X-ray looks, destruction by explosions, and their entity readers.
#include "objects/object_destructiblewall.h"
#include "objects/object_invisiblewall.h"

#include "blast_fixture.h"
#include "support/entity_reader.h"
#include "core/gameconfig.h"
#include "core/progressmanager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace irr;

namespace {

// Only passed on to the explosions; no check depends on it.
const video::SColor ORANGE(255, 255, 128, 0);

} // namespace

// Builds walls in the blast fixture's scene and probes them in two ways: blocks() shoots a line at
// one of the scene's selectors, and the tests read the node's material and visibility after
// draw().
class WallTest : public testing_support::BlastTest {
protected:
    object::InvisibleWall* makeInvisible(core::vector3df at)
    {
        // Placed by its load alone: a hidden node is not moved by frames.
        auto* w = adopt(new object::InvisibleWall(&app.zarvel()));
        // The box is centred on `at`, so with y 50 and a height of 100 the wall stands from 0 to
        // 100.
        w->load(at, core::vector3df(20, 100, 20));
        return w;
    }

    object::DestructibleWall* makeDestructible(core::vector3df at, int minpower = 50)
    {
        auto* w = adopt(new object::DestructibleWall(&app.zarvel()));
        w->load(at, core::vector3df(20, 100, 20), "lamp.jpg", minpower);
        // Collision works with the absolute transform, and blocks() may be called before anything
        // has been rendered.
        w->getNode()->updateAbsolutePosition();
        return w;
    }

    // Whether a line across the room at the wall's place hits `selector`.
    bool blocks(scene::ITriangleSelector* selector, core::vector3df at)
    {
        core::vector3df point;
        core::triangle3df triangle;
        scene::ISceneNode* hit = nullptr;
        // The line runs 40 to each side in x and the wall is 20 wide, so it starts and ends
        // outside and must cross a face. Anything else in the selector within that span would
        // count as a hit too.
        const core::line3df line(at - core::vector3df(40, 0, 0), at + core::vector3df(40, 0, 0));
        return app->getDevice()->getSceneManager()->getSceneCollisionManager()->getCollisionPoint(
            line, selector, point, triangle, hit);
    }

    void useXRay(bool on)
    {
        Inventory* inv = game->getInventory();
        // The X-ray must be both the chosen equipment and in use; switching off changes only the
        // second.
        inv->setActiveEquipment(EQP_XRAY);
        inv->setUseEquipment(on);
    }
};

TEST_F(WallTest, AnInvisibleWallBlocksTheHeroButNotTheCameraAndShowsNothing)
{
    const core::vector3df at(0, 50, 0);
    auto* w = makeInvisible(at);
    EXPECT_TRUE(blocks(scene->getSelector(), at));
    EXPECT_TRUE(blocks(scene->getPlayerSelector(), at));
    // The hero is stopped, but the camera selector leaves the wall out, so the view is not pushed
    // in by something unseen.
    EXPECT_FALSE(blocks(scene->getCameraSelector(), at));
    const video::SMaterial& m = w->getNode()->getMaterial(0);
    EXPECT_EQ(m.MaterialType, video::EMT_SOLID);
    EXPECT_TRUE(m.FrontfaceCulling);
    EXPECT_TRUE(m.BackfaceCulling) << "so that no face is drawn";
    w->draw();
    EXPECT_FALSE(w->getNode()->isVisible()) << "not even handed to the driver";
}

TEST_F(WallTest, InDebugModeAnInvisibleWallIsAGreenSeeThroughBox)
{
    // Must be set before the wall is made, since its load picks the material.
    app->getConfig()->debug = 1;
    const video::SMaterial& m = makeInvisible(core::vector3df(0, 50, 0))->getNode()->getMaterial(0);
    EXPECT_EQ(m.MaterialType, video::EMT_TRANSPARENT_ADD_COLOR);
    EXPECT_EQ(m.EmissiveColor.color, 0x00008000u);
    EXPECT_TRUE(m.FogEnable);
}

TEST_F(WallTest, TheXRayShowsAnInvisibleWallAsAGreyWireframeUntilItIsOff)
{
    auto* w = makeInvisible(core::vector3df(0, 50, 0));
    // A copy, not a reference: draw() changes the live material, and the whole of it is compared
    // with this at the end.
    const video::SMaterial before = w->getNode()->getMaterial(0);
    useXRay(true);
    w->draw();
    const video::SMaterial& m = w->getNode()->getMaterial(0);
    EXPECT_TRUE(m.Wireframe);
    EXPECT_FALSE(m.FrontfaceCulling);
    EXPECT_FALSE(m.Lighting);
    // The driver caches textures by name, so asking again gives the same pointer.
    EXPECT_EQ(m.getTexture(0), app->getDevice()->getVideoDriver()->getTexture("gray25.jpg"));
    EXPECT_TRUE(w->getNode()->isVisible());
    useXRay(false);
    w->draw();
    EXPECT_TRUE(w->getNode()->getMaterial(0) == before);
    EXPECT_FALSE(w->getNode()->isVisible());
}

TEST_F(WallTest, OnlyAnExplosionStrongerThanTheMinimumAndCloseEnoughDestroysTheWall)
{
    // The reach is 200 / 4 = 50 and the minimum power is the default 50. Power 50 is not above it
    // but 51 is; distance 49 is within reach and 51 is not, even at power 100.
    const struct {
        core::vector3df wall;
        float distance; // of the explosion from the box centre; reach 200 / 4
        int power;
        bool destroyed;
    } cases[] = {
        {{-200, 50, -200}, 0, 50, false},
        {{0, 50, -200}, 0, 51, true},
        {{200, 50, -200}, 49, 100, true},
        {{-200, 50, 200}, 51, 100, false},
    };
    std::vector<object::DestructibleWall*> walls;
    for (const auto& c : cases) {
        // The walls stand at least 200 apart, so a blast meant for one cannot reach another.
        walls.push_back(makeDestructible(c.wall));
        scene->explosion_createExplosion(c.wall + core::vector3df(c.distance, 0, 0), c.power, 200,
                                         ORANGE, false);
    }
    // Drawn only after all the explosions exist, so each wall has also been exposed to the blasts
    // of its neighbours.
    for (object::DestructibleWall* w : walls)
        w->draw();
    for (std::size_t i = 0; i < walls.size(); ++i) {
        const auto& c = cases[i];
        object::DestructibleWall* w = walls[i];
        EXPECT_EQ(w->getKilled(), c.destroyed) << i;
        EXPECT_EQ(w->getNode()->isVisible(), !c.destroyed) << i;
        EXPECT_EQ(w->getExplosion() != nullptr, c.destroyed) << "a weak blast is forgotten " << i;
        // Destruction has to take the wall out of both selectors; otherwise the hero or the camera
        // would bump into something no longer drawn.
        EXPECT_EQ(blocks(scene->getSelector(), c.wall), !c.destroyed) << i;
        EXPECT_EQ(blocks(scene->getCameraSelector(), c.wall), !c.destroyed) << i;
    }
}

TEST_F(WallTest, AnInactiveOrDestroyedWallIgnoresExplosions)
{
    auto* inactive = makeDestructible(core::vector3df(-200, 50, 0));
    inactive->setActive(false);
    auto* killed = makeDestructible(core::vector3df(200, 50, 0));
    killed->kill();
    for (auto* w : {inactive, killed}) {
        // At the centre with power 500, this would destroy a live wall.
        scene->explosion_createExplosion(w->getNode()->getPosition(), 500, 200, ORANGE, false);
        w->draw();
        EXPECT_EQ(w->getExplosion(), nullptr);
        // kill() by itself neither hides the node nor removes its collision; that happens when a
        // blast destroys the wall.
        EXPECT_TRUE(w->getNode()->isVisible());
        EXPECT_TRUE(blocks(scene->getCameraSelector(), w->getNode()->getPosition()));
    }
}

// --- the entity readers --------------------------------------------------

using WallReaderTest = testing_support::EntityReaderTest;

TEST_F(WallReaderTest, ReadsTheWallsWithTheirBoxesNamesAndMinimumPower)
{
    const std::string file =
        brushEntity("func_destructible_wall", "\"name\" \"weak\"\n\"minpower\" \"20\"\n") +
        brushEntity("func_destructible_wall", "") +
        brushEntity("func_invisible_wall", "\"name\" \"glass\"\n") +
        "{\n\"classname\" \"func_invisible_wall\"\n}\n";
    const auto d = load<object::DestructibleWall>(file);
    ASSERT_EQ(d.size(), 2u);
    EXPECT_STREQ(d[0]->getName(), "weak");
    EXPECT_EQ(d[0]->getMinPower(), 20);
    // The node sits at the centre of the brush, half of (20, 30, 40), and its scale is the full
    // size.
    EXPECT_EQ(d[0]->getNode()->getPosition(), core::vector3df(10, 15, 20));
    EXPECT_EQ(d[0]->getNode()->getScale(), core::vector3df(20, 30, 40));
    EXPECT_STREQ(d[1]->getName(), "base1");
    EXPECT_EQ(d[1]->getMinPower(), 50);

    // The same text is read again, this time keeping only the invisible walls.
    const auto i = load<object::InvisibleWall>(file);
    ASSERT_EQ(i.size(), 1u) << "an invisible wall without a brush has no box";
    EXPECT_STREQ(i[0]->getName(), "glass");
    EXPECT_EQ(i[0]->getNode()->getScale(), core::vector3df(20, 30, 40));
}

TEST_F(WallReaderTest, ADestroyedWallStaysDestroyedUnlessItMayComeBack)
{
    // The default is the reverse of the trigger's: a destroyed wall stays gone unless "respawn" is
    // set, while a trigger comes back unless "norespawn" is.
    const std::string file = brushEntity("func_destructible_wall", "\"name\" \"kept\"\n") +
                             brushEntity("func_destructible_wall",
                                        "\"name\" \"back\"\n\"respawn\" \"1\"\n");
    auto w = load<object::DestructibleWall>(file);
    ASSERT_EQ(w.size(), 2u);
    w[0]->kill();
    w[1]->kill();
    // Registers the kills, so it must run before the second load.
    app->getGame()->getProgressManager()->checkReg();

    w = load<object::DestructibleWall>(file);
    ASSERT_EQ(w.size(), 2u);
    EXPECT_TRUE(w[0]->getKilled());
    EXPECT_FALSE(w[0]->getActive());
    // A wall built dead starts out hidden, with no explosion and no draw() needed.
    EXPECT_FALSE(w[0]->getNode()->isVisible());
    EXPECT_FALSE(w[1]->getKilled());
    EXPECT_TRUE(w[1]->getNode()->isVisible());
}
