// What stands in the hero's way in the generated room "test_box", through
// the real program loop with the configured keys and the mouse: a model
// and a clip box he bumps into, a wall that an explosion brought down and
// that is gone when he comes back, and a talking box he stands in while
// he reads its dialog. Each test writes the room's entity file with its
// own additions.
#include "core/game.h"
#include "core/zarvel.h"
#include "hud/hudmanager.h"
#include "objects/object_destructiblewall.h"
#include "player/player.h"
#include "scene/scene.h"
#include "scene/scenehandler.h"
#include "support/harness.h"
#include "support/opening_run.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace irr;
using testing_support::OpeningRun;
using testing_support::readFile;
using testing_support::sourceDir;
using testing_support::writeFile;

namespace {

// A box brush from (x0, y0, z0) to (x1, y1, z1) in the entity file's axes
// (x east, y north, z up).
std::string brush(int x0, int y0, int z0, int x1, int y1, int z1)
{
    const auto p = [](int x, int y, int z) {
        return "( " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z) + " )";
    };
    return "// brush 0\n{\n" + p(0, 0, z1) + " ( 1 0 0 ) ( 0 1 0 ) t 0 0 0 1 1\n" +
           p(0, y1, 0) + " ( 1 0 0 ) ( 0 0 1 ) t 0 0 0 1 1\n" + p(x1, 0, 0) +
           " ( 0 1 0 ) ( 0 0 1 ) t 0 0 0 1 1\n" + p(0, 0, z0) + " ( 0 1 0 ) ( 1 0 0 ) t 0 0 0 1 1\n" +
           p(0, y0, 0) + " ( 0 0 1 ) ( 1 0 0 ) t 0 0 0 1 1\n" + p(x0, 0, 0) +
           " ( 0 0 1 ) ( 0 1 0 ) t 0 0 0 1 1\n}\n";
}

// Across the room north of the hero's start (y -128), file y 0 to 16.
const std::string ACROSS = brush(-256, 0, 0, 256, 16, 128);

class RoomE2E : public testing_support::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        installGameDataWithOwnScripts();
        writeFile("zarvel.cfg", "resolution = 1024x768\n");
    }

    // The room with `entities` after its own; the game started in it, the
    // hero landed at the start facing north.
    void enterRoomWith(const std::string& entities, const std::string& dialogs = "")
    {
        writeFile("scripts/maps/test_box.map",
                  readFile(sourceDir() + "/data/scripts/maps/test_box.map") + entities);
        // The game's first scene, played before the room is entered.
        writeFile("scripts/maps/arc_intro.map", testing_support::WORLDSPAWN_ENTITY);
        if (!dialogs.empty())
            writeFile("scripts/dialogs/en/test_box.dlg",
                      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<dialogs>\n" + dialogs +
                          "</dialogs>\n");
        ASSERT_EQ(app.startUp(), -1);
        app->getGame()->load();
        app->setState(ZS_GAME);
        app->getGame()->setState(GS_PLAY);
        run = std::make_unique<OpeningRun>(app);
        enterAgain();
    }

    void enterAgain()
    {
        app->getGame()->setDestination("test_box", "start", 0);
        run->frame();
        ASSERT_NO_FATAL_FAILURE(run->arriveIn("test_box"));
    }

    Scene* scene() { return app->getGame()->getSceneHandler()->getScene(); }
    Player* hero() { return app->getGame()->getPlayer(); }

    // Holds the forward key for `ms`; the northmost point he reached.
    float walkNorth(unsigned ms)
    {
        run->key(AKC_MOVE_FORWARD, true);
        float north = run->hero().Z;
        for (unsigned t = 0; t < ms; t += run->frameMs()) {
            run->frame();
            north = std::max(north, run->hero().Z);
        }
        run->key(AKC_MOVE_FORWARD, false);
        run->frames(3);
        return north;
    }

    // Whether the camera's collision meets something on the line along
    // the room's north-south axis at the hero's eye height.
    bool cameraBlockedAcross()
    {
        core::vector3df point;
        core::triangle3df triangle;
        scene::ISceneNode* hit = nullptr;
        const core::line3df line(core::vector3df(0, 40, -100), core::vector3df(0, 40, 100));
        return app->getDevice()->getSceneManager()->getSceneCollisionManager()->getCollisionPoint(
            line, scene()->getCameraSelector(), point, triangle, hit);
    }

    // The triangles of the room itself, without anything the entity file
    // added to the collision.
    s32 roomTriangles() { return scene()->getNode()->getTriangleSelector()->getTriangleCount(); }

    testing_support::TestApp app;
    std::unique_ptr<OpeningRun> run;
};

// What stands across his way north, one kind a run.
struct Obstacle {
    const char* what;
    std::string entity;
};

void PrintTo(const Obstacle& o, std::ostream* out)
{
    *out << o.what;
}

class RoomObstacleE2E : public RoomE2E, public ::testing::WithParamInterface<Obstacle> {};

TEST_P(RoomObstacleE2E, TheHeroBumpsIntoIt)
{
    ASSERT_NO_FATAL_FAILURE(enterRoomWith(GetParam().entity));
    const float start = run->hero().Z;
    ASSERT_LT(start, -100.0f);
    const float reached = walkNorth(3000);
    EXPECT_GT(reached, start + 50) << "he walked";
    EXPECT_LT(reached, 0.0f) << "stopped south of it";
}

INSTANTIATE_TEST_SUITE_P(
    Room, RoomObstacleE2E,
    ::testing::Values(
        Obstacle{"ModelWithCollision",
                 "{\n\"classname\" \"model\"\n\"name\" \"crate\"\n\"origin\" \"0 16 0\"\n"
                 "\"model\" \"health.b3d\"\n\"texture\" \"lamp.jpg\"\n\"scale\" \"64 64 64\"\n"
                 "\"collision\" \"1\"\n}\n"},
        Obstacle{"ClipBoxWithoutGravity", "{\n\"classname\" \"func_clip\"\n" + ACROSS + "}\n"}),
    [](const ::testing::TestParamInfo<Obstacle>& info) { return std::string(info.param.what); });

TEST_F(RoomE2E, AWallDestroyedEarlierIsGoneForTheHeroAndTheCameraOnTheNextVisit)
{
    ASSERT_NO_FATAL_FAILURE(enterRoomWith(
        "{\n\"classname\" \"func_destructible_wall\"\n\"name\" \"rubble\"\n\"texture\" "
        "\"lamp.jpg\"\n" +
        ACROSS + "}\n"));
    ASSERT_TRUE(cameraBlockedAcross());
    EXPECT_LT(walkNorth(2000), 0.0f) << "the wall stands";

    // A blast against it, then out and back in.
    auto* wall = dynamic_cast<object::DestructibleWall*>(scene()->object("rubble", true));
    ASSERT_NE(wall, nullptr);
    scene()->explosion_createExplosion(wall->getNode()->getPosition(), 100, 400,
                                       video::SColor(255, 255, 128, 0), false);
    for (int i = 0; i < 10 && !wall->getKilled(); ++i)
        run->frame();
    ASSERT_TRUE(wall->getKilled());
    run->frames(100);
    ASSERT_NO_FATAL_FAILURE(enterAgain());

    wall = dynamic_cast<object::DestructibleWall*>(scene()->object("rubble", true));
    ASSERT_NE(wall, nullptr);
    EXPECT_TRUE(wall->getKilled());
    EXPECT_FALSE(wall->getNode()->isVisible());
    // Nothing of it is left in the hero's or the camera's collision, where
    // it stood or anywhere else.
    EXPECT_EQ(scene()->getSelector()->getTriangleCount(), roomTriangles());
    EXPECT_EQ(scene()->getCameraSelector()->getTriangleCount(), roomTriangles());
    EXPECT_FALSE(cameraBlockedAcross());
    EXPECT_GT(walkNorth(3000), 100.0f) << "through where it stood";
}

TEST_F(RoomE2E, StandingInARepeatableTalkingBoxHeReadsItsDialogPageByPage)
{
    ASSERT_NO_FATAL_FAILURE(enterRoomWith(
        "{\n\"classname\" \"func_trigger\"\n\"name\" \"talk\"\n\"retriggerable\" \"1\"\n" +
            brush(-256, -80, 0, 256, 256, 128) + "}\n",
        "  <object name=\"talk\">\n    <dialog>\n      <page text=\"First page.\"/>\n"
        "      <page text=\"Second page.\"/>\n      <page text=\"Last page.\" end=\"1\"/>\n"
        "    </dialog>\n  </object>\n"));
    HUDManager* hud = app->getGame()->getHUD();
    run->key(AKC_MOVE_FORWARD, true);
    for (int i = 0; i < 200 && !hud->getInDialog(); ++i)
        run->frame();
    run->key(AKC_MOVE_FORWARD, false);
    ASSERT_TRUE(hud->getInDialog());
    run->frames(5);
    EXPECT_NE(run->visibleText(L"First page."), nullptr);

    run->click(core::position2di(512, 700));
    run->frames(20);
    EXPECT_NE(run->visibleText(L"Second page."), nullptr) << "not back at the first page";
    EXPECT_EQ(run->visibleText(L"First page."), nullptr);
    run->click(core::position2di(512, 700));
    run->frames(5);
    EXPECT_NE(run->visibleText(L"Last page."), nullptr);
    run->click(core::position2di(512, 700));
    run->frames(20);
    EXPECT_FALSE(hud->getInDialog()) << "read, and not opened again while he stays";
}

} // namespace
