// The range's grenade yard drawn with OpenGL, as the player sees it from
// the hint's spot: the grenade thrown over the pen's low wall shows in the
// frames of its flight, and its blast inside the pen lights the picture over
// the wall ("yard_blast.png" in the test's folder, or in ZARVEL_SHOTS_DIR).
// Each look draws the scene twice, with and without what is looked for, and
// counts the pixels it changes.
#include "training_e2e_player.h"

#include <cstdlib>
#include <vector>

using namespace irr;

namespace {

class GrenadeYardGL : public TrainingPlayer {
  protected:
    GrenadeYardGL() : TrainingPlayer(video::EDT_OPENGL, false) {}

    core::position2di onScreen(const core::vector3df& at)
    {
        scene::ISceneManager* smgr = app->getDevice()->getSceneManager();
        return smgr->getSceneCollisionManager()->getScreenCoordinatesFrom3DPosition(
            at, smgr->getActiveCamera());
    }

    video::IImage* drawScene()
    {
        video::IVideoDriver* driver = app->getDevice()->getVideoDriver();
        driver->beginScene(true, true, video::SColor(255, 0, 0, 0));
        app->getDevice()->getSceneManager()->drawAll();
        driver->endScene();
        return driver->createScreenShot();
    }

    // The pixels of `area` that `nodes` change by more than a faint shade,
    // the scene drawn with and without them.
    int changedPixels(const std::vector<scene::ISceneNode*>& nodes, core::recti area,
                      const char* keep = nullptr, int by = 60)
    {
        video::IImage* with = drawScene();
        for (scene::ISceneNode* n : nodes)
            n->setVisible(false);
        video::IImage* without = drawScene();
        for (scene::ISceneNode* n : nodes)
            n->setVisible(true);
        if (!with || !without) {
            ADD_FAILURE() << "no screenshot";
            return 0;
        }
        if (keep) {
            const char* dir = std::getenv("ZARVEL_SHOTS_DIR");
            const std::string file = std::string(dir ? dir : ".") + "/" + keep;
            app->getDevice()->getVideoDriver()->writeImageToFile(with, file.c_str());
        }
        const int changed = differingPixels(with, without, area);
        with->drop();
        without->drop();
        return changed;
    }

    // The pixels of `area` that differ by more than a faint shade between
    // two pictures.
    static int differingPixels(video::IImage* a, video::IImage* b, core::recti area)
    {
        area.clipAgainst(core::recti(0, 0, 1024, 768));
        int changed = 0;
        for (s32 y = area.UpperLeftCorner.Y; y < area.LowerRightCorner.Y; ++y)
            for (s32 x = area.UpperLeftCorner.X; x < area.LowerRightCorner.X; ++x) {
                const video::SColor p = a->getPixel(x, y);
                const video::SColor q = b->getPixel(x, y);
                const int d = std::abs(static_cast<int>(p.getRed()) - static_cast<int>(q.getRed())) +
                              std::abs(static_cast<int>(p.getGreen()) - static_cast<int>(q.getGreen())) +
                              std::abs(static_cast<int>(p.getBlue()) - static_cast<int>(q.getBlue()));
                if (d > 60)
                    ++changed;
            }
        return changed;
    }

    // The blast's nodes: its lights and fireball, the dust under it; or
    // only those of the type `only`.
    std::vector<scene::ISceneNode*> blastNodes(const core::vector3df& at,
                                               scene::ESCENE_NODE_TYPE only = scene::ESNT_UNKNOWN)
    {
        std::vector<scene::ISceneNode*> nodes;
        scene::ISceneManager* smgr = app->getDevice()->getSceneManager();
        for (scene::ISceneNode* node : smgr->getRootSceneNode()->getChildren())
            if ((node->getType() == scene::ESNT_VOLUME_LIGHT ||
                 node->getType() == scene::ESNT_BILLBOARD) &&
                (only == scene::ESNT_UNKNOWN || node->getType() == only) &&
                node->isVisible() && node->getAbsolutePosition().getDistanceFrom(at) < 200)
                nodes.push_back(node);
        return nodes;
    }
};

} // namespace

TEST_F(GrenadeYardGL, TheGrenadeShowsInFlightAndItsBlastOverTheLowWall)
{
    ASSERT_NO_FATAL_FAILURE(reachTheGrenadeYard());
    auto* map = static_cast<S_Map*>(game()->getSceneHandler()->getScene());
    const std::vector<object::Grenade*> pool = grenadePool();
    ASSERT_EQ(pool.size(), 3u);
    ASSERT_NO_FATAL_FAILURE(aimAGrenadeOverTheWall());
    press(AKC_USE_POWER);

    // The grenade on its way, in the frames it is in the picture with no
    // wall before it.
    scene::ISceneCollisionManager* collisions =
        app->getDevice()->getSceneManager()->getSceneCollisionManager();
    object::Grenade* thrown = nullptr;
    int clearFrames = 0;
    int seenFrames = 0;
    for (int i = 0; i < 150 && !(thrown && !thrown->getActive()); ++i) {
        run->frame();
        for (object::Grenade* g : pool)
            if (g->getActive())
                thrown = g;
        if (!thrown || !thrown->getActive())
            continue;
        const core::vector3df at = thrown->getNode()->getAbsolutePosition();
        const core::position2di p = onScreen(at);
        scene::ICameraSceneNode* camera = app->getDevice()->getSceneManager()->getActiveCamera();
        if (p.X < 16 || p.Y < 16 || p.X >= 1008 || p.Y >= 752 ||
            lineHits(collisions, map->getCameraSelector(),
                     core::line3df(camera->getAbsolutePosition(), at)))
            continue;
        ++clearFrames;
        // A dot of 5 x 5 pixels at least.
        if (changedPixels({thrown->getNode()},
                          core::recti(p.X - 24, p.Y - 24, p.X + 24, p.Y + 24)) >= 25)
            ++seenFrames;
    }
    ASSERT_NE(thrown, nullptr) << "no grenade left the hand";
    ASSERT_FALSE(thrown->getActive()) << "it never went off";
    EXPECT_GE(clearFrames, 5);
    EXPECT_GE(seenFrames, clearFrames - 1) << "seen in " << seenFrames << " of " << clearFrames
                                           << " frames of its flight";

    // Its blast in the pen, over the low wall's top as the hero sees it.
    const core::vector3df blastAt = map->getExplosionPosition();
    ASSERT_GT(blastAt.Z, 256) << "the blast stayed in the pen";
    const int wallTop = onScreen(core::vector3df(320, 88, 248)).Y;
    int most = 0;
    for (int i = 0; i < 12; ++i) {
        run->frame();
        const std::vector<scene::ISceneNode*> nodes = blastNodes(blastAt);
        if (nodes.empty())
            break;
        most = std::max(most, changedPixels(nodes, core::recti(0, 0, 1024, wallTop),
                                            i == 4 ? "yard_blast.png" : nullptr));
    }
    rightButton(false);
    EXPECT_GE(most, 4000) << "pixels the blast lights over the wall (its top at " << wallTop
                          << ")";
}

// From the hint's spot, the picture over the low wall before the throw and
// while the blast goes off: the blast brightens it, and its fireball, risen
// over the wall, is what the hero sees of it there (the hero himself left
// out of both pictures, as he moves his arm between them).
TEST_F(GrenadeYardGL, TheBlastsFireballShowsOverTheWallFromTheHintsSpot)
{
    ASSERT_NO_FATAL_FAILURE(reachTheGrenadeYard());
    auto* map = static_cast<S_Map*>(game()->getSceneHandler()->getScene());
    ASSERT_NO_FATAL_FAILURE(aimAGrenadeOverTheWall());
    scene::ISceneNode* hero = game()->getPlayer()->getNode();
    const auto withoutTheHero = [this, hero] {
        hero->setVisible(false);
        video::IImage* picture = drawScene();
        hero->setVisible(true);
        return picture;
    };
    const int wallTop = onScreen(core::vector3df(320, 88, 248)).Y;
    ASSERT_GT(wallTop, 0) << "the wall's top is out of the picture";
    const core::recti overTheWall(0, 0, 1024, wallTop);
    video::IImage* before = withoutTheHero();
    ASSERT_NE(before, nullptr);
    press(AKC_USE_POWER);

    for (int i = 0; i < 200 && map->getExplosionPosition().Y < -1000; ++i)
        run->frame();
    const core::vector3df blastAt = map->getExplosionPosition();
    ASSERT_GT(blastAt.Y, -1000) << "the grenade never went off";
    ASSERT_GT(blastAt.Z, 256) << "the blast stayed in the pen";
    EXPECT_EQ(onScreen(core::vector3df(320, 88, 248)).Y, wallTop) << "the view moved";
    int brightened = 0;
    int byTheFireball = 0;
    for (int i = 0; i < 12; ++i) {
        run->frame();
        const std::vector<scene::ISceneNode*> fireball =
            blastNodes(blastAt, scene::ESNT_BILLBOARD);
        if (blastNodes(blastAt).empty())
            break;
        video::IImage* during = withoutTheHero();
        ASSERT_NE(during, nullptr);
        brightened = std::max(brightened, differingPixels(before, during, overTheWall));
        during->drop();
        hero->setVisible(false);
        byTheFireball = std::max(byTheFireball, changedPixels(fireball, overTheWall));
        hero->setVisible(true);
    }
    before->drop();
    rightButton(false);
    EXPECT_GE(brightened, 4000) << "pixels over the wall (its top at " << wallTop
                                << ") that the blast changes";
    EXPECT_GE(byTheFireball, 800) << "pixels over the wall that the fireball lights";
}
