// The two cut-scenes that open the game, driven through the game's own
// frames on the null driver: "start" handing the hero to the opening house,
// and "intro", the legend with its shots, texts, fades and music.
#include "cinematics/s_intro0.h"
#include "cinematics/s_start.h"
#include "core/csound.h"
#include "core/game.h"
#include "core/gameconfig.h"
#include "core/zarvel.h"
#include "hud/hudmanager.h"
#include "player/inventory.h"
#include "player/player.h"
#include "scene/scenehandler.h"
#include "support/harness.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

using namespace irr;
using testing_support::TempDirTest;
using testing_support::TestApp;

namespace {

const float PI_F = 3.1415927f;

ALint sourceState(const CSound& s)
{
    const ALint v = s.getState();
    return v;
}

// The legend's text windows, (step, text, from, to), both bounds strict.
struct Window {
    int step;
    unsigned text;
    float from;
    float to;
};
const Window LEGEND[] = {
    {0, 0, 2000, 5000},   {0, 1, 7000, 12000},  {1, 2, 2000, 7000},   {1, 3, 9000, 14000},
    {2, 4, 2000, 10000},  {3, 5, 2000, 7000},   {3, 6, 9000, 17000},  {4, 7, 2000, 9000},
    {4, 8, 11000, 16000}, {5, 9, 2000, 10000},  {5, 10, 12000, 20000}, {5, 11, 22000, 27000},
};
// The camera shown in each step.
const int SHOT[] = {4, 1, 1, 2, 3, 4};

} // namespace

class OpeningTest : public testing_support::LoadedGameTest {
protected:
    void SetUp() override
    {
        LoadedGameTest::SetUp();
    }

    Scene* scene() { return game->getSceneHandler()->getScene(); }
    bool pending() { return std::strcmp(game->getSceneId(), "null") != 0; }

    // Frames until the scene handler holds the scene `key` and the arrival
    // is over (the pending id back to "null").
    bool enter(const char* key, unsigned ms)
    {
        game->setDestination(key, "null", 1);
        for (int i = 0; i < 500; ++i) {
            app.pass(ms);
            if (std::strcmp(game->getSceneHandler()->getSceneId(), key) == 0 && !pending())
                return true;
        }
        return false;
    }

    int activeCamera(const S_Cinematic* c)
    {
        scene::ICameraSceneNode* active = app->getDevice()->getSceneManager()->getActiveCamera();
        const auto& cams = c->getCameras();
        for (std::size_t i = 0; i < cams.size(); ++i)
            if (cams[i] == active)
                return static_cast<int>(i);
        return -1;
    }

    std::set<unsigned> visibleTexts(const S_Cinematic* c)
    {
        std::set<unsigned> shown;
        for (unsigned i = 0; i < c->getTextCount(); ++i)
            if (c->getText(i)->isVisible())
                shown.insert(i);
        return shown;
    }

};

TEST_F(OpeningTest, StartSendsTheHeroToTheOpeningHouseOnceItsSecondIsOver)
{
    S_Start* start = dynamic_cast<S_Start*>(scene());
    ASSERT_NE(start, nullptr);
    ASSERT_EQ(start->getCameras().size(), 1u);
    EXPECT_EQ(start->getCameras()[0]->getPosition(), core::vector3df(-512, 0, 0));
    EXPECT_EQ(start->getCameras()[0]->getTarget(), core::vector3df(-1024, 0, 0));
    EXPECT_EQ(activeCamera(start), 0);
    Player* player = game->getPlayer();
    EXPECT_TRUE(player->getCinematicMode());
    EXPECT_FALSE(game->getDrawHud());

    int requests = 0;
    bool changed = false;
    for (int i = 0; i < 200 && !changed; ++i) {
        const bool before = pending();
        const float timer = start->getTimer();
        const int step = start->getStep();
        app.pass(16);
        changed = std::strcmp(game->getSceneHandler()->getSceneId(), "sur_sghouse_day") == 0;
        if (changed)
            break;
        if (!before && pending()) {
            ++requests;
            // The first frame in which the timer passes one second.
            EXPECT_LE(timer, 1000.0f);
            EXPECT_GT(timer + 16, 1000.0f);
            EXPECT_EQ(step, 0);
            EXPECT_EQ(start->getStep(), 1);
            EXPECT_STREQ(game->getSceneId(), "sur_sghouse_day");
            EXPECT_STREQ(game->getTarget(), "start");
        }
    }
    EXPECT_EQ(requests, 1);
    ASSERT_TRUE(changed);
    EXPECT_STREQ(game->getTarget(), "start");
    EXPECT_EQ(dynamic_cast<S_Start*>(scene()), nullptr);
    // The house is a map level: the hero is back at play.
    EXPECT_FALSE(player->getCinematicMode());
    EXPECT_TRUE(game->getDrawHud());
}

TEST_F(OpeningTest, StartLeavesAPendingChangeAloneAndLooksAgainASecondLater)
{
    S_Start* start = dynamic_cast<S_Start*>(scene());
    ASSERT_NE(start, nullptr);
    // Let the arrival end; from then on the frame time is 100 ms.
    for (int i = 0; i < 5; ++i)
        app.pass(100);
    ASSERT_FALSE(pending());
    ASSERT_EQ(start->getStep(), 0);

    // A loaded game's own request, which the sequencer has not carried out
    // yet: the cut-scene's frames are run by hand so that it stays pending.
    game->setDestination("sur_a_camp", "fromSave", 1);
    while (start->getStep() < 2)
        start->draw();
    EXPECT_STREQ(game->getSceneId(), "sur_a_camp");
    EXPECT_STREQ(game->getTarget(), "fromSave");

    // With nothing pending the next second's end asks for the house.
    game->setDestination("null", "null", 0);
    while (start->getStep() < 3) {
        EXPECT_FALSE(pending());
        start->draw();
    }
    EXPECT_STREQ(game->getSceneId(), "sur_sghouse_day");
    EXPECT_STREQ(game->getTarget(), "start");
}

TEST_F(OpeningTest, IntroSetsUpItsShotsTextsAndMusicInCinematicMode)
{
    ASSERT_TRUE(enter("intro", 16));
    S_Intro0* intro = dynamic_cast<S_Intro0*>(scene());
    ASSERT_NE(intro, nullptr);
    Player* player = game->getPlayer();
    EXPECT_TRUE(player->getCinematicMode());
    ASSERT_NE(player->getNode(), nullptr);
    EXPECT_FALSE(player->getNode()->isVisible());
    EXPECT_EQ(player->getSurajaGuy(), 0);
    EXPECT_EQ(game->getInventory()->getOutfit(), OF_ORDER);
    ASSERT_NE(game->getMusic(), nullptr);
    EXPECT_TRUE(game->getMusic()->isLoaded());
    EXPECT_EQ(sourceState(*game->getMusic()), AL_PLAYING);

    const struct {
        core::vector3df position;
        core::vector3df target;
    } cams[] = {
        {{736, 168, 224}, {0, 0, -512}},     {{560, 200, -2144}, {384, 32, -1904}},
        {{464, 256, 2072}, {464, 0, 2072}},  {{1272, 96, 8}, {1344, 32, 176}},
        {{-384, 0, 0}, {-448, 0, 0}},
    };
    ASSERT_EQ(intro->getCameras().size(), 5u);
    for (unsigned i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(intro->getCameras()[i]->getTarget(), cams[i].target);
        // Camera 2 circles its place by one unit.
        EXPECT_LE(intro->getCameras()[i]->getPosition().getDistanceFrom(cams[i].position), 1.01f);
    }
    EXPECT_NEAR(intro->getCameras()[1]->getFOV(), PI_F / 3.5f, 1e-5f);
    EXPECT_EQ(activeCamera(intro), 4);

    ASSERT_EQ(intro->getTextCount(), static_cast<std::size_t>(INTRO_LINE_COUNT));
    const core::dimension2d<u32> size = app->getDevice()->getVideoDriver()->getScreenSize();
    const int w = static_cast<int>(size.Width), h = static_cast<int>(size.Height);
    EXPECT_EQ(intro->getText(0)->getRelativePosition(),
              core::rect<s32>(w / 2 - 200, h / 2 - 40, w / 2 + 200, h / 2 + 40));
}

TEST_F(OpeningTest, IntroTellsTheLegendInTheConfiguredLanguage)
{
    const struct {
        int language;
        bool french;
    } cases[] = {{LN_FRENCH, true}, {LN_ENGLISH, false}, {LN_NONE, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        app->getConfig()->language = c.language;
        S_Intro0 intro(&app.zarvel());
        intro.load();
        ASSERT_EQ(intro.getTextCount(), static_cast<std::size_t>(INTRO_LINE_COUNT));
        for (unsigned i = 0; i < INTRO_LINE_COUNT; ++i)
            EXPECT_STREQ(intro.getText(i)->getText(), INTRO_LINES[i].get(c.french)) << i;
    }
}

// 100 ms frames at game speed 1: each step lasts its threshold plus one
// frame, the texts keep their windows, the shots follow the steps and the
// fade-outs start once, then "intro1" is requested.
TEST_F(OpeningTest, IntroPlaysItsStepsTextsShotsAndFadesThenAsksForTheClassroom)
{
    ASSERT_TRUE(enter("intro", 100));
    S_Intro0* intro = dynamic_cast<S_Intro0*>(scene());
    ASSERT_NE(intro, nullptr);
    HUDManager* hud = game->getHUD();

    float gameTime = 0;
    float fadeOutStart[6] = {-1, -1, -1, -1, -1, -1};
    float fovAtEndOfStep1 = 0;
    while (!pending() && gameTime < 130000) {
        const int step = intro->getStep();
        const bool faderWasReady = hud->isFaderReady();
        app.pass(100);
        gameTime += 100;
        const float t = intro->getTimer();
        const std::set<unsigned> shown = visibleTexts(intro);
        if (intro->getStep() != step) {
            // The frame that ends a step shows no text.
            EXPECT_TRUE(shown.empty()) << "end of step " << step;
            EXPECT_EQ(t, 0.0f);
            if (step == 1)
                fovAtEndOfStep1 = intro->getCameras()[1]->getFOV();
            continue;
        }
        std::set<unsigned> expected;
        for (const Window& win : LEGEND)
            if (win.step == step && t > win.from && t < win.to)
                expected.insert(win.text);
        EXPECT_EQ(shown, expected) << "step " << step << " at " << t;
        if (step < 6)
            EXPECT_EQ(activeCamera(intro), SHOT[step]) << "step " << step << " at " << t;
        // The fader is black whatever runs (its alpha follows the fade).
        const video::SColor fader = hud->getFader()->getColor();
        EXPECT_EQ(fader.getRed() + fader.getGreen() + fader.getBlue(), 0u);
        if (faderWasReady && !hud->isFaderReady() && fadeOutStart[step] < 0 && t > 10000)
            fadeOutStart[step] = t;
    }
    ASSERT_TRUE(pending());
    EXPECT_STREQ(game->getSceneId(), "intro1");
    EXPECT_STREQ(game->getTarget(), "null");
    EXPECT_EQ(intro->getStep(), 6);
    // 14 + 17.99 + 12 + 21 + 20 + 29 s, each step and one frame.
    EXPECT_NEAR(gameTime, 114000.0f, 700.0f);

    // One fade-out each, just past its start time.
    EXPECT_EQ(fadeOutStart[1], 16100.0f);
    EXPECT_EQ(fadeOutStart[3], 19100.0f);
    EXPECT_EQ(fadeOutStart[4], 18100.0f);
    // Step 1 widens the view from PI / 3.5 but only to about PI / 2.15.
    ASSERT_GT(fovAtEndOfStep1, 0.0f);
    EXPECT_NEAR(PI_F / fovAtEndOfStep1, 3.5f - 0.075f * 18.0f, 0.05f);
}
