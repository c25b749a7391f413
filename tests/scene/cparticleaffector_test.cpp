// The particle affectors: particles near the hero's chest that hurt him,
// particles that reach the level and leave decals, the subsampling of both,
// and the floor splashes of the scene's wall-hit particles.
#include "scene/cparticleaffector.h"

#include "core/gameconfig.h"
#include "objects/blast_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace irr;
using testing_support::BlastTest;
using testing_support::expectNear;

namespace {

// Makes a motionless particle with an endTime of 100000, far past the time 0 that affect() passes
// in, so a changed endTime can only come from the affector under test.
scene::SParticle particleAt(core::vector3df position)
{
    scene::SParticle p;
    p.pos = position;
    p.vector = core::vector3df(0, 0, 0);
    p.startTime = 0;
    p.endTime = 100000;
    p.color = p.startColor = video::SColor(0xFFFFFFFF);
    p.startVector = core::vector3df(0, 0, 0);
    p.size = p.startSize = core::dimension2df(3, 5);
    return p;
}

// An affector ends a particle by setting its endTime to 1. A particle left alone keeps the 100000
// that particleAt() gave it.
bool ended(const scene::SParticle& p)
{
    return p.endTime == 1;
}

// A bare level around the test box. The using lines make two members of Scene public, so that a
// test can set _decals before load() and count the affectors of _wallShot after it.
class SplashScene : public Scene {
public:
    explicit SplashScene(Zarvel* zarvel) : Scene(zarvel) {}
    void load() override
    {
        _mapName = "test_box.bsp";
        load_base();
    }
    void draw() override { draw_base(); }
    using Scene::_decals;
    using Scene::_wallShot;
};

} // namespace

// Each test builds one affector with hit() or splash(), runs it through affect() over particles it
// placed itself, then looks at the particles, the hero's health or the nodes of the scene graph.
class AffectorTest : public BlastTest {
protected:
    scene::ISceneManager* smgr() { return app->getDevice()->getSceneManager(); }
    video::ITexture* texture() { return app->getDevice()->getVideoDriver()->getTexture("shadow.png"); }

    // Runs the affector once over the particles, then drops it.
    void affect(scene::IParticleAffector* affector, std::vector<scene::SParticle>& particles)
    {
        // The affector writes into the vector's own storage, so the caller sees the changes. The
        // drop() gives up the reference from new in hit() or splash(), so an affector must not be
        // used again after this call.
        affector->affect(0, particles.data(), static_cast<u32>(particles.size()));
        affector->drop();
    }

    scene::IParticleAffector* hit(int damage, int length, int div)
    {
        return new scene::CParticleHitAffector(&app.zarvel(), damage, length, div);
    }

    scene::IParticleAffector* splash(bool facing, bool eternal, int div = 1)
    {
        return new scene::CParticleSplashAffector(texture(), facing, scene->getSelector(),
                                                  app->getDevice(), eternal, div);
    }

    // Searches the whole scene graph, so nodes of the level count as well. Tests on billboards
    // therefore compare with a count taken earlier instead of expecting a fixed number.
    std::vector<scene::ISceneNode*> nodesOfType(scene::ESCENE_NODE_TYPE type)
    {
        core::array<scene::ISceneNode*> nodes;
        smgr()->getSceneNodesFromType(type, nodes);
        std::vector<scene::ISceneNode*> found;
        for (u32 i = 0; i < nodes.size(); ++i)
            found.push_back(nodes[i]);
        return found;
    }

    // Tells decals from the level's other mesh nodes by their mesh: the scene manager caches
    // meshes by name, so the same file gives the same pointer. If the mesh cannot be loaded, the
    // list is empty.
    std::vector<scene::ISceneNode*> decals()
    {
        scene::IMesh* plane = smgr()->getMesh("plane_decal.b3d");
        std::vector<scene::ISceneNode*> found;
        for (scene::ISceneNode* n : nodesOfType(scene::ESNT_MESH))
            if (plane && static_cast<scene::IMeshSceneNode*>(n)->getMesh() == plane)
                found.push_back(n);
        return found;
    }

    // The hero stands at the origin; his chest is 48 above.
    const core::vector3df chest = core::vector3df(0, 48, 0);
};

// The reach is exclusive: at a reach of 16, the particle 15.9 from the chest ends and costs 4
// health, while the one at exactly 16 goes on and costs nothing.
TEST_F(AffectorTest, AParticleStrictlyWithinReachOfTheChestEndsAndHurts)
{
    placeHero(core::vector3df(0, 0, 0));
    const int full = player->getHp();
    std::vector<scene::SParticle> particles = {particleAt(chest + core::vector3df(15.9f, 0, 0)),
                                               particleAt(chest + core::vector3df(0, 16, 0))};
    affect(hit(4, 16, 1), particles);
    EXPECT_TRUE(ended(particles[0]));
    EXPECT_FALSE(ended(particles[1]));
    EXPECT_EQ(player->getHp(), full - 4);
}

// The divisor is a stride through the particle array: 15 examines indices 0, 15 and 30 of the
// forty, so the hero loses 3. A divisor of 0 or -3 examines all forty, and he loses 40.
TEST_F(AffectorTest, EveryExaminedParticleInReachHurtsOnItsOwn)
{
    struct Case {
        int div;
        std::vector<std::size_t> examined;
    };
    // Forty particles, all inside the reach.
    for (const Case& c : {Case{15, {0, 15, 30}}, Case{0, {}}, Case{-3, {}}}) {
        SCOPED_TRACE(c.div);
        placeHero(core::vector3df(0, 0, 0));
        // The cases share one hero, so his health is refilled before each; the last two take 40
        // points apiece.
        player->setHp(player->getMaxHp());
        const int full = player->getHp();
        std::vector<scene::SParticle> particles(40, particleAt(chest));
        affect(hit(1, 16, c.div), particles);
        int hits = 0;
        for (std::size_t i = 0; i < particles.size(); ++i) {
            // An empty list in the table stands for every particle, not for none.
            const bool examined =
                c.examined.empty() ||
                std::find(c.examined.begin(), c.examined.end(), i) != c.examined.end();
            EXPECT_EQ(ended(particles[i]), examined) << i;
            hits += examined ? 1 : 0;
        }
        EXPECT_EQ(player->getHp(), full - hits);
    }
}

// Both particles are placed where an enabled affector would end them, one at the chest's centre
// and one half a unit below the floor, so it is the disabled state that spares them.
TEST_F(AffectorTest, DisabledAffectorsLeaveParticlesAlone)
{
    placeHero(core::vector3df(0, 0, 0));
    std::vector<scene::SParticle> particles = {particleAt(chest),
                                               particleAt(core::vector3df(0, -0.5f, 0))};
    for (scene::IParticleAffector* affector : {hit(1, 16, 1), splash(false, false)}) {
        affector->setEnabled(false);
        affect(affector, particles);
    }
    EXPECT_FALSE(ended(particles[0]));
    EXPECT_FALSE(ended(particles[1]));
    EXPECT_TRUE(decals().empty());
}

// The expected numbers show a probe that moves one unit along each axis. From (10, -0.5, 20) it
// meets the floor halfway at (10.5, 0, 20.5), and the decal is lifted 0.1 along the surface's
// normal to a height of 0.1. At the ceiling the normal points down, so 256 becomes 255.9.
TEST_F(AffectorTest, ASurfaceDecalLiesOnTheSurfaceTheParticleReached)
{
    struct Case {
        const char* surface;
        core::vector3df particle;
        core::vector3df position;   // the hit a tenth of a unit off the surface
        core::vector3df rotation;
    };
    // Each particle lies half a unit short of where its probe meets the
    // surface, which the probe reaches halfway.
    const Case cases[] = {
        {"floor", core::vector3df(10, -0.5f, 20), core::vector3df(10.5f, 0.1f, 20.5f),
         core::vector3df(0, 0, 0)},
        {"wall facing +X", core::vector3df(-256.5f, 100, 0),
         core::vector3df(-255.9f, 100.5f, 0.5f),
         core::vector3df(0, 0, -90)},
        {"ceiling", core::vector3df(10, 255.5f, 20), core::vector3df(10.5f, 255.9f, 20.5f),
         core::vector3df(180, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.surface);
        // These decals last ten seconds, so the one from the case before is still there and would
        // spoil the count of one below.
        for (scene::ISceneNode* old : decals())
            old->remove();
        std::vector<scene::SParticle> particles = {particleAt(c.particle)};
        affect(splash(false, false), particles);
        EXPECT_TRUE(ended(particles[0]));
        ASSERT_EQ(decals().size(), 1u);
        scene::ISceneNode* decal = decals()[0];
        expectNear(decal->getRotation(), c.rotation);
        expectNear(decal->getPosition(), c.position);
        // The scale is held only to a range, not to an exact value.
        const float s = decal->getScale().X;
        EXPECT_GE(s, 0.01f);
        EXPECT_LE(s, 10.0f);
        EXPECT_EQ(decal->getMaterial(0).MaterialType, video::EMT_TRANSPARENT_ALPHA_CHANNEL);
        EXPECT_EQ(decal->getMaterial(0).getTexture(0), texture());
        EXPECT_EQ(decal->getMaterial(0).EmissiveColor, video::SColor(0x00101010));
        EXPECT_EQ(decal->getAnimators().size(), 1u) << "it goes after 10000 ms";
    }
}

// At a height of 100 in the middle of the box the short probe reaches no surface, so the particle
// keeps its lifetime and may still hit something later.
TEST_F(AffectorTest, AParticleThatMeetsNothingGoesOn)
{
    std::vector<scene::SParticle> particles = {particleAt(core::vector3df(0, 100, 0))};
    affect(splash(false, false), particles);
    EXPECT_FALSE(ended(particles[0]));
    EXPECT_TRUE(decals().empty());
}

// The eternal splash is made as a mesh decal and the temporary one as a billboard, so the node's
// type tells which of the two has gone.
TEST_F(AffectorTest, EternalDecalsStayAndTheOthersGoAfterTenSeconds)
{
    std::vector<scene::SParticle> particles = {particleAt(core::vector3df(10, -0.5f, 20))};
    affect(splash(false, true), particles);
    particles = {particleAt(core::vector3df(-10, -0.5f, -20))};
    affect(splash(true, false), particles);
    std::vector<scene::ISceneNode*> billboards = nodesOfType(scene::ESNT_BILLBOARD);
    ASSERT_EQ(decals().size(), 1u);
    scene::ISceneNode* eternal = decals()[0];
    EXPECT_TRUE(eternal->getAnimators().empty());

    // The scene graph's clock removes the temporary one.
    const u32 start = app.now();
    // The two times lie on either side of the 10000 ms lifetime: at 9999 the billboard must still
    // be there.
    smgr()->getRootSceneNode()->OnAnimate(start + 9999);
    EXPECT_EQ(nodesOfType(scene::ESNT_BILLBOARD).size(), billboards.size());
    smgr()->getRootSceneNode()->OnAnimate(start + 10001);
    // The delete animator only puts its node in the scene manager's deletion queue. drawAll()
    // empties that queue, so without this call the count would not fall.
    smgr()->drawAll();
    EXPECT_EQ(nodesOfType(scene::ESNT_BILLBOARD).size(), billboards.size() - 1);
    EXPECT_EQ(decals().size(), 1u);
}

// On a wall the facing splash still ends the particle, though it adds no billboard.
TEST_F(AffectorTest, AFacingSplashMakesABillboardOnFloorsOnly)
{
    const std::size_t before = nodesOfType(scene::ESNT_BILLBOARD).size();
    std::vector<scene::SParticle> particles = {particleAt(core::vector3df(-256.5f, 100, 0))};
    affect(splash(true, true), particles);
    EXPECT_TRUE(ended(particles[0]));
    EXPECT_EQ(nodesOfType(scene::ESNT_BILLBOARD).size(), before) << "none on a wall";

    particles = {particleAt(core::vector3df(10, -0.5f, 20))};
    affect(splash(true, true), particles);
    EXPECT_TRUE(ended(particles[0]));
    std::vector<scene::ISceneNode*> after = nodesOfType(scene::ESNT_BILLBOARD);
    ASSERT_EQ(after.size(), before + 1);
    // The new billboard is taken from the end of the list, as the scene graph keeps children in
    // the order they were added.
    auto* billboard = static_cast<scene::IBillboardSceneNode*>(after.back());
    // X and Z are the particle's own, not the 10.5 and 20.5 of the probe's hit, and the height is
    // 2 above the particle's -0.5. The size is the particle's 3 by 5.
    expectNear(billboard->getPosition(), core::vector3df(10, 1.5f, 20));
    EXPECT_EQ(billboard->getSize(), core::dimension2df(3, 5));
    EXPECT_TRUE(decals().empty());
}

// Setting 0 turns splashes off even where the level allows them, 1 follows the level's own flag,
// and 2 and 3 turn them on even where the level forbids them.
TEST_F(AffectorTest, TheSceneSplashesItsWallParticlesWhereDecalsAreAllowed)
{
    struct Case {
        int setting;
        bool levelAllows;
        bool splashes;
    };
    for (const Case c : {Case{0, true, false}, Case{1, true, true}, Case{1, false, false},
                         Case{2, false, true}, Case{3, false, true}}) {
        SCOPED_TRACE(testing::Message() << c.setting << " " << c.levelAllows);
        // The setting and the level's flag are both in place before load(), after which the
        // affectors of the wall particles are counted.
        app->getConfig()->decals = c.setting;
        SplashScene level(&app.zarvel());
        level._decals = c.levelAllows;
        level.load();
        // The gravity pull, and the splash when decals are allowed.
        EXPECT_EQ(level._wallShot->getAffectors().size(), c.splashes ? 2u : 1u);
    }
}
