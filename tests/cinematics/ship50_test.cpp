// The two ship cut-scenes of the camp, played through the game's own frames
// on the null driver: the ship crosses the camp along x while its engine
// swells (arrival) or fades (leaving), and each hands the hero on to the
// level it names.
#include "cinematics/s_50_arrival.h"
#include "cinematics/s_50_leaving.h"
#include "core/csound.h"
#include "core/game.h"
#include "core/zarvel.h"
#include "objects/object_soundemitter.h"
#include "player/player.h"
#include "scene/scenehandler.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace irr;
using testing_support::TempDirTest;
using testing_support::TestApp;

class Ship50Test : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        installGameData();
        ASSERT_EQ(app.startUp(), -1);
        game = app->getGame();
        game->load();
        app->setState(ZS_GAME);
    }

    Scene* scene() { return game->getSceneHandler()->getScene(); }
    bool pending() { return std::strcmp(game->getSceneId(), "null") != 0; }

    bool enter(const char* key)
    {
        game->setDestination(key, "null", 1);
        for (int i = 0; i < 500; ++i) {
            app.pass(16);
            if (std::strcmp(game->getSceneHandler()->getSceneId(), key) == 0 && !pending())
                return true;
        }
        return false;
    }

    // Plays the cut-scene frame by frame until it asks for a scene; checks
    // on the way that the ship moves one unit per ms along `direction` and
    // that the engine's volume follows `volume(t)`.
    template <class Volume>
    void playThrough(S_Cinematic* c, float direction, Volume volume)
    {
        scene::ISceneNode* ship = c->node("oc1");
        object::SoundEmitter* engine = c->sound("oc1Sound");
        ASSERT_NE(ship, nullptr);
        ASSERT_NE(engine, nullptr);
        const core::vector3df from = ship->getPosition();
        for (int i = 0; i < 400 && !pending(); ++i) {
            const float x = ship->getPosition().X;
            app.pass(16);
            const float dt = app->getDeltaTime();
            EXPECT_NEAR(ship->getPosition().X - x, direction * dt, 0.01f);
            if (!pending()) {
                EXPECT_NEAR(engine->getSound()->getVolume(), volume(c->getTimer()), 0.02f);
            }
        }
        ASSERT_TRUE(pending());
        // Only x changes, and by about the scene's four seconds.
        EXPECT_EQ(ship->getPosition().Y, from.Y);
        EXPECT_EQ(ship->getPosition().Z, from.Z);
        EXPECT_NEAR(std::fabs(ship->getPosition().X - from.X), 4000.0f, 40.0f);
    }

    void expectStillCamera(S_Cinematic* c)
    {
        ASSERT_EQ(c->getCameras().size(), 1u);
        scene::ICameraSceneNode* cam = c->getCameras()[0];
        EXPECT_EQ(cam->getPosition(), core::vector3df(640, 992, -64));
        EXPECT_EQ(cam->getTarget(), core::vector3df(0, 1120, 0));
        EXPECT_EQ(cam->getFarValue(), 4096.0f);
        EXPECT_EQ(app->getDevice()->getSceneManager()->getActiveCamera(), cam);
        EXPECT_TRUE(game->getPlayer()->getCinematicMode());
        EXPECT_FALSE(game->getDrawHud());
    }

    TestApp app;
    Game* game = nullptr;
};

TEST_F(Ship50Test, ArrivalFliesTheShipInAsItsEngineSwellsThenSetsTheHeroDownInTheCamp)
{
    ASSERT_TRUE(enter("50_arrival"));
    S_50_Arrival* arrival = dynamic_cast<S_50_Arrival*>(scene());
    ASSERT_NE(arrival, nullptr);
    expectStillCamera(arrival);

    playThrough(arrival, 1.0f, [](float t) { return t / 4000.0f > 1 ? 1.0f : t / 4000.0f; });
    EXPECT_STREQ(game->getSceneId(), "sur_a_camp");
    EXPECT_STREQ(game->getTarget(), "fromCn");

    // The camp is played from its landing point.
    for (int i = 0; i < 200 && pending(); ++i)
        app.pass(16);
    ASSERT_FALSE(pending());
    EXPECT_STREQ(game->getSceneHandler()->getSceneId(), "sur_a_camp");
    EXPECT_EQ(dynamic_cast<S_Cinematic*>(scene()), nullptr);
    EXPECT_FALSE(game->getPlayer()->getCinematicMode());
    EXPECT_EQ(scene()->getStartPosition(), core::vector3df(0, 40, -320));
}

TEST_F(Ship50Test, LeavingFliesTheShipAwayAsItsEngineFadesThenStopsItAndGoesBackToThePost)
{
    ASSERT_TRUE(enter("50_leaving"));
    S_50_Leaving* leaving = dynamic_cast<S_50_Leaving*>(scene());
    ASSERT_NE(leaving, nullptr);
    expectStillCamera(leaving);
    object::SoundEmitter* engine = leaving->sound("oc1Sound");
    ASSERT_NE(engine, nullptr);
    EXPECT_TRUE(engine->getPlay());

    playThrough(leaving, -1.0f, [](float t) { return 1 - t / 4000.0f < 0 ? 0.0f : 1 - t / 4000.0f; });
    EXPECT_STREQ(game->getSceneId(), "arc_suraja");
    EXPECT_STREQ(game->getTarget(), "fromCn");
    EXPECT_FALSE(engine->getPlay());

    for (int i = 0; i < 200 && pending(); ++i)
        app.pass(16);
    ASSERT_FALSE(pending());
    EXPECT_STREQ(game->getSceneHandler()->getSceneId(), "arc_suraja");
    EXPECT_FALSE(game->getPlayer()->getCinematicMode());
    // In front of the ship's door, not at the hall's default start.
    EXPECT_EQ(scene()->getStartPosition(), core::vector3df(0, 40, 96));
}
