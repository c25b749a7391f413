// The placed sound's play modes and the sun's glare, on a started game
// (null driver, OpenAL's null output: sources play in real time).
#include "objects/object_soundemitter.h"
#include "objects/object_suneffect.h"

#include "core/csound.h"
#include "core/game.h"
#include "core/zarvel.h"
#include "scene/scene.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <AL/al.h>

#include <memory>
#include <string>

using namespace irr;
using testing_support::contains;
using testing_support::logLines;
using testing_support::putHeroInLevel;
using testing_support::TempDirTest;
using testing_support::TestApp;

namespace {

// Asks for the state of the sound itself, not for the emitter's flags: getPlay() may be true while
// nothing sounds yet. Stopped, paused and never started all count as not playing.
bool playing(object::SoundEmitter& emitter)
{
    const ALint state = emitter.getSound()->getState();
    return state == AL_PLAYING;
}

} // namespace

// A started game whose main loop draws no module.
class StartedGame : public testing_support::LoadedGameTest {
protected:
    StartedGame() : LoadedGameTest(-5) {}

    void SetUp() override
    {
        LoadedGameTest::SetUp();
    }

};

class Emitter : public StartedGame {
protected:
    void SetUp() override
    {
        // The game must be running before the emitter is built on it.
        StartedGame::SetUp();
        emitter = std::make_unique<object::SoundEmitter>(&app.zarvel());
        emitter->load("test_tone.wav", true, core::vector3df(1, 2, 3));
    }

    std::unique_ptr<object::SoundEmitter> emitter;
};

TEST_F(Emitter, LoadsItsSoundWhereItStands)
{
    EXPECT_TRUE(emitter->getSound()->isLoaded());
    EXPECT_EQ(emitter->getPosition(), core::vector3df(1, 2, 3));
    EXPECT_TRUE(contains(logLines(), "SoundEmitter::load()"));
    // Loading leaves no play request and no repeat behind, so a loaded emitter stays silent until
    // play() is called.
    EXPECT_FALSE(emitter->getPlay());
    EXPECT_FALSE(emitter->getRepeat());
    EXPECT_FLOAT_EQ(emitter->getDelay(), CSOUND_LOOP);
}

TEST_F(Emitter, ASinglePlayStartsOnceAtTheNextDraw)
{
    // A draw without a request must not start anything.
    emitter->draw();
    EXPECT_FALSE(playing(*emitter));
    emitter->play();
    EXPECT_FALSE(playing(*emitter)) << "not before the draw";
    emitter->draw();
    EXPECT_TRUE(playing(*emitter));
    EXPECT_FALSE(emitter->getPlay()) << "the request is spent";
    // The request was used up by the draw that started the sound, so the next draw finds nothing
    // to do.
    emitter->getSound()->stop();
    emitter->draw();
    EXPECT_FALSE(playing(*emitter)) << "nothing restarts it";
}

TEST_F(Emitter, ALoopRestartsWheneverItStopsUntilStopped)
{
    // With CSOUND_LOOP as the delay the play request is not spent: getPlay() stays true, and each
    // draw that finds the sound stopped starts it again.
    emitter->repeat(true, CSOUND_LOOP);
    emitter->play();
    emitter->draw();
    EXPECT_TRUE(playing(*emitter));
    EXPECT_TRUE(emitter->getPlay());
    // Played out: the next draw starts it again.
    alSourceStop(emitter->getSound()->getSource());
    emitter->draw();
    EXPECT_TRUE(playing(*emitter));

    // Unlike a source that has merely run out, stop() also ends the request, so the following draw
    // stays silent. A new play() is enough to get the sound back.
    emitter->stop();
    EXPECT_FALSE(playing(*emitter)) << "stop is immediate";
    emitter->draw();
    EXPECT_FALSE(playing(*emitter));
    emitter->play();
    emitter->draw();
    EXPECT_TRUE(playing(*emitter));
}

TEST_F(Emitter, ARepeatSoundsAgainOnceItsDelayHasPassed)
{
    emitter->repeat(true, 500);
    emitter->play();
    app.pass(20);
    emitter->draw();
    EXPECT_TRUE(playing(*emitter)) << "the first time at once";
    alSourceStop(emitter->getSound()->getSource());
    // Five steps of 90 ms reach 450 ms, and the sixth, below, reaches 540 ms, the first one past
    // the delay of 500.
    for (int i = 0; i < 5; ++i) {
        app.pass(90);
        emitter->draw();
    }
    EXPECT_FALSE(playing(*emitter)) << "450 ms of 500";
    app.pass(90);
    emitter->draw();
    EXPECT_TRUE(playing(*emitter));
}

TEST_F(Emitter, AnInactiveOrKilledEmitterStaysSilent)
{
    emitter->repeat(true, CSOUND_LOOP);
    emitter->play();
    // The request is still pending, so only the inactive state keeps this draw silent.
    emitter->setActive(false);
    emitter->draw();
    EXPECT_FALSE(playing(*emitter));
    // Made active again before the kill, so that the second silence can only come from kill().
    emitter->setActive(true);
    emitter->kill();
    emitter->draw();
    EXPECT_FALSE(playing(*emitter));
}

TEST_F(Emitter, TheSceneFindsEmittersByName)
{
    Scene* scene = putHeroInLevel(app.zarvel(), "test_box");
    auto* named = new object::SoundEmitter(&app.zarvel());
    named->setName("siren");
    // The scene's list holds the emitter from here on, and the test does not delete it.
    scene->getObject()->push_back(named);
    EXPECT_EQ(scene->sound("siren", true), named);
    // With true as the second argument an unknown name gives null, and the game keeps running.
    EXPECT_EQ(scene->sound("horn", true), nullptr);
    EXPECT_TRUE(app->getRun());
}

TEST(SunEffect, TheGlareIsStrongestAtTheCentreAndGoneHalfAScreenWidthAway)
{
    // Half the screen width, 400 pixels, is the measure in both directions: 200 pixels off the
    // centre give 50 sideways as well as up or down, and 300 pixels up give 25. At x = 799 the
    // loss of 99.75 percent counts as 99, which leaves 1. The far corner lies beyond 400 pixels
    // and gives 0, not a negative value.
    const struct {
        int x, y;
        int strength;
    } cases[] = {
        {400, 300, 100}, {600, 300, 50}, {200, 300, 50}, {400, 500, 50}, {400, 100, 50},
        {799, 300, 1},   {0, 300, 0},    {400, 0, 25},   {799, 599, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(object::SunEffect::strength(core::position2di(c.x, c.y), 800, 600), c.strength)
            << c.x << ", " << c.y;
    // Half of a screen one pixel wide is 0 in whole pixels, so the strength must come out as 0
    // without a division by it.
    EXPECT_EQ(object::SunEffect::strength(core::position2di(0, 0), 1, 1), 0);
}

class Sun : public StartedGame {
protected:
    void SetUp() override
    {
        StartedGame::SetUp();
        scene = putHeroInLevel(app.zarvel(), "test_box");
        smgr = app->getDevice()->getSceneManager();
        // Inside the room, looking north along +Z.
        camera = smgr->addCameraSceneNode(nullptr, core::vector3df(0, 64, 0),
                                          core::vector3df(0, 64, 100));
        // No frame is drawn before the sun is tested. The position is updated first and render()
        // then builds the view from it, so that the sun is projected with this camera and not with
        // stale matrices.
        smgr->setActiveCamera(camera);
        camera->updateAbsolutePosition();
        camera->render();
        sun = std::make_unique<object::SunEffect>(&app.zarvel());
        const core::dimension2du screen = app->getDevice()->getVideoDriver()->getScreenSize();
        width = static_cast<int>(screen.Width);
        height = static_cast<int>(screen.Height);
    }

    // Whether a glare would be sent with the sun at `position`, and with
    // which strength.
    bool glare(core::vector3df position, int& factor)
    {
        // Loading again moves the same sun, so one test can try several places in turn.
        sun->load(position);
        // getGlare() also reports the screen point, which these tests do not look at.
        core::position2di point;
        return sun->getGlare(factor, point);
    }

    Scene* scene = nullptr;
    scene::ISceneManager* smgr = nullptr;
    scene::ICameraSceneNode* camera = nullptr;
    std::unique_ptr<object::SunEffect> sun;
    int width = 0;
    int height = 0;
};

TEST_F(Sun, ASunInClearViewAheadGivesFullGlare)
{
    // -1 is no possible strength, so it shows whether getGlare() wrote a value.
    int factor = -1;
    // Inside the room, straight ahead, so no wall hides it.
    ASSERT_TRUE(glare(core::vector3df(0, 64, 200), factor));
    // A sun straight ahead falls on the centre of the screen, where the strength is 100.
    EXPECT_EQ(factor, 100);
    EXPECT_TRUE(contains(logLines(), "SunEffect::load()"));
}

TEST_F(Sun, ASunBehindTheWallsOrOffTheScreenGivesNoGlare)
{
    int factor = -1;
    EXPECT_FALSE(glare(core::vector3df(0, 64, 10000), factor)) << "beyond the north wall";
    EXPECT_FALSE(glare(core::vector3df(0, 64, -200), factor)) << "behind the camera";
    EXPECT_FALSE(glare(core::vector3df(10000, 64, 1), factor)) << "far to the side";
    // All three refusals left the factor as it was, so a caller may use it only when getGlare()
    // returns true.
    EXPECT_EQ(factor, -1);
}

TEST_F(Sun, OnlyAnActiveSunSendsItsGlare)
{
    sun->load(core::vector3df(0, 64, 200));
    // The draw prints the factor it sends, and the captured output is how the test sees it. Only
    // one capture can be open at a time, so this one is read out before the next begins.
    testing::internal::CaptureStdout();
    sun->draw();
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("FACTOR : 100"), std::string::npos);
    // The sun keeps its place in clear view, so the missing line is due to the inactive state
    // alone.
    sun->setActive(false);
    testing::internal::CaptureStdout();
    sun->draw();
    EXPECT_EQ(testing::internal::GetCapturedStdout().find("FACTOR"), std::string::npos);
    EXPECT_TRUE(app->getRun());
}
