// A human's death throes in the generated room "test_box": the body that a
// blast throws back at the blast's own speed whatever slowed him in life,
// the throws that end even where the ground never comes, and a body
// removed in the middle of a scene that leaves the other humans of its
// model their skin and mesh.
#include "human_fixture.h"

#include "scene/scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

using namespace irr;
using testing_support::HumanTest;
using testing_support::TestHuman;

namespace {

const video::SColor ORANGE(255, 255, 128, 0);

class HumanDeath : public HumanTest {
protected:
    void SetUp() override
    {
        HumanTest::SetUp();
        placeHero(core::vector3df(-200, 0, -200));
        now = app->getDevice()->getTimer()->getTime();
    }

    // One frame of `ms`: the body animates (its collision with it), then
    // the human's frame runs.
    void frame(TestHuman* h, unsigned ms = 16)
    {
        tick(ms);
        now += ms;
        animateFor(h->getNode(), now);
        h->draw();
    }

    static float across(const core::vector3df& a, const core::vector3df& b)
    {
        return core::vector2df(a.X - b.X, a.Z - b.Z).getLength();
    }

    unsigned now = 0;
};

} // namespace

TEST_F(HumanDeath, ABodyThrownByABlastFliesAt850WhateverSlowedOrHeldHimInLife)
{
    const struct {
        const char* what;
        std::function<void(TestHuman*)> before;
    } cases[] = {
        {"unhurt", [](TestHuman*) {}},
        {"hurt", [](TestHuman* h) { h->setHp(10); }},
        {"a wounded leg", [](TestHuman* h) { h->_wound[NBT_LEFTLEG] = true; }},
        {"his routine blocked", [this](TestHuman* h) { routine(h).blocked = true; }},
    };
    float x = -150;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestHuman* h = makeHuman(core::vector3df(x, 0, 0));
        x += 100;
        c.before(h);
        scene->explosion_createExplosion(h->getNode()->getPosition() + core::vector3df(0, 0, -20),
                                         100, 200, ORANGE, false);
        frame(h);
        ASSERT_EQ(h->getHp(), 0);
        // While he rises, ten frames of 16 ms.
        const core::vector3df from = h->getNode()->getPosition();
        for (int i = 0; i < 10; ++i)
            frame(h);
        EXPECT_NEAR(across(h->getNode()->getPosition(), from), 850 * 0.16f, 1.0f);
        h->setActive(false);
    }
}

// A body that a shotgun throws where no floor catches it (out of the room)
// keeps falling for its collision: a second after the throw's last frame
// it lies where it is all the same.
TEST_F(HumanDeath, AShotgunThrowEndsEvenWhereItsCollisionNeverFindsTheGround)
{
    TestHuman* h = makeHuman(core::vector3df(3000, 0, 3000));
    h->setHp(NPC_HP_SHOTGUN_KILL);
    int frames = 0;
    for (; frames < 500 && !h->getKilled(); ++frames)
        frame(h);
    EXPECT_TRUE(h->getKilled());
    EXPECT_LT(frames * 16, 2500) << "the throw's half second, then a second of waiting";
}

TEST_F(HumanDeath, ABodyRemovedMidSceneLeavesTheOthersOfItsModelTheirSkinAndMesh)
{
    TestHuman* gone = makeHuman(core::vector3df(-100, 0, 0), 0, BH_HOSTILE, RT_STAND, W_LOCK91,
                                "soldier", "gone");
    TestHuman* stays = makeHuman(core::vector3df(100, 0, 0), 0, BH_HOSTILE, RT_STAND, W_LOCK91,
                                 "soldier", "stays");
    video::IVideoDriver* driver = app->getDevice()->getVideoDriver();
    video::ITexture* skin = stays->getNode()->getMaterial(0).getTexture(0);
    ASSERT_NE(skin, nullptr);
    ASSERT_EQ(gone->getNode()->getMaterial(0).getTexture(0), skin) << "one skin for the model";
    scene::IAnimatedMesh* mesh = stays->getNode()->getMesh();
    scene::IMeshCache* cache = app->getDevice()->getSceneManager()->getMeshCache();

    std::vector<Object*>& objects = *scene->getObject();
    objects.erase(std::find(objects.begin(), objects.end(), gone));
    routine(gone).npc = nullptr;
    delete gone;

    bool kept = false;
    for (u32 i = 0; i < driver->getTextureCount(); ++i)
        kept = kept || driver->getTextureByIndex(i) == skin;
    EXPECT_TRUE(kept) << "the skin is still the driver's";
    EXPECT_NE(cache->getMeshIndex(mesh), -1) << "the mesh is still cached";
    frame(stays);
}
