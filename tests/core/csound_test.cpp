/*
 * Plays real sound files through OpenAL and reads gain, pitch, position, distances and state back
 * from the source, to check what a CSound makes of its own settings, the game's and the hero's. A
 * test loads a sound, sets it up, plays it and only then looks at the source, because playing is
 * what passes the values on. Sources are lent to sounds and can be lent again after a stop, so a
 * source's name belongs to a sound only for a time. One fixture starts the program with a few
 * sound files, and the other loads the whole game, because the listener is placed by the hero.
 */
#include "core/csound.h"
#include "core/game.h"
#include "core/zarvel.h"
#include "player/player.h"
#include "support/harness.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <filesystem>

namespace fs = std::filesystem;
using namespace irr;
using testing_support::gameDir;
using testing_support::logLines;
using testing_support::TempDirTest;
using testing_support::TestApp;

namespace {

// OpenAL leaves the variable alone when a query fails, so a failure shows as -1, which no gain,
// pitch or distance can be.
float sourceFloat(const CSound& s, ALenum what)
{
    ALfloat v = -1.0f;
    alGetSourcef(s.getSource(), what, &v);
    return v;
}

ALint sourceState(const CSound& s)
{
    return s.getState();
}

// Moves a playing source half a second in; a restart puts it back near 0.
void seekIn(const CSound& s)
{
    alSourcef(s.getSource(), AL_SEC_OFFSET, 0.5f);
}

// The limit lies between the 0 of a restart and the 0.5 set by seekIn. A source that simply plays
// on only moves further from it, and a restarted one has 0.4 seconds in which to be read.
bool restarted(const CSound& s)
{
    return sourceFloat(s, AL_SEC_OFFSET) < 0.4f;
}

} // namespace

class Sound : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        fs::create_symlink(fs::path(gameDir()) / "data.bin", "data.bin");
        fs::create_directory("sounds");
        const fs::path sounds = fs::path(gameDir()) / "sounds";
        for (const char* name : {"test_tone.wav", "main_theme.wav"})
            fs::copy_file(sounds / name, fs::path("sounds") / name);
        // The maze sound is the test tone under another name, so a difference in how the two
        // behave comes from the name and not from the samples.
        fs::copy_file(sounds / "test_tone.wav", "sounds/mazeSound.wav");
        ASSERT_EQ(app.startUp(), -1);
        app->setState(-5); // frames draw nothing; only the frame time moves
        app.pass(20);
    }

    TestApp app;
};

TEST_F(Sound, VolumeIsClampedToZeroToOne)
{
    CSound s(&app.zarvel());
    s.setVolume(1.5f);
    EXPECT_FLOAT_EQ(s.getVolume(), 1.0f);
    s.setVolume(-0.2f);
    EXPECT_FLOAT_EQ(s.getVolume(), 0.0f);
    s.setVolume(0.3f);
    EXPECT_FLOAT_EQ(s.getVolume(), 0.3f);
}

TEST_F(Sound, AnUnloadedSoundIgnoresEverything)
{
    // Nothing is loaded, so no source is ever taken: the name stays 0, which OpenAL gives to no
    // source.
    CSound s(&app.zarvel());
    s.play(false, 0.0f);
    s.play(true, CSOUND_LOOP);
    s.playOnce();
    s.stop();
    EXPECT_FALSE(s.isLoaded());
    EXPECT_EQ(s.getSource(), 0u);
    EXPECT_TRUE(app->getRun());
}

TEST_F(Sound, GainAndPitchFollowVolumesAndGameSpeed)
{
    app->getConfig()->globalVolume = 0.8f;
    app->getGame()->setSpeed(0.5f);

    CSound s(&app.zarvel());
    s.load("test_tone.wav");
    ASSERT_TRUE(s.isLoaded());
    s.setVolume(0.5f);
    s.setPitch(1.2f);

    // The gain is the settings' volume times the sound's own, 0.8 x 0.5 = 0.4, and the pitch is
    // the sound's times the game speed, 1.2 x 0.5 = 0.6.
    s.play(false, 0.0f);
    EXPECT_FLOAT_EQ(sourceFloat(s, AL_GAIN), 0.4f);
    EXPECT_FLOAT_EQ(sourceFloat(s, AL_PITCH), 0.6f);

    s.setCustomGV(0.5f); // its own master volume, whatever the settings say
    s.play(false, 0.0f);
    // The custom master replaces the 0.8 of the settings: 0.5 x 0.5 = 0.25.
    EXPECT_FLOAT_EQ(sourceFloat(s, AL_GAIN), 0.25f);

    // Zero is a master volume like the others and mutes the sound; it does not mean a return to
    // the settings.
    s.setCustomGV(0.0f);
    s.play(false, 0.0f);
    EXPECT_FLOAT_EQ(sourceFloat(s, AL_GAIN), 0.0f);

    s.stop();
    s.playOnce(); // ignores the custom master volume
    EXPECT_FLOAT_EQ(sourceFloat(s, AL_GAIN), 0.4f);
    EXPECT_TRUE(app->getRun());
}

TEST_F(Sound, TheMazeSoundKeepsItsPitchInSlowMotionOnlyThroughPlay)
{
    app->getGame()->setSpeed(0.5f);
    CSound s(&app.zarvel());
    s.load("mazeSound.wav");
    s.play(false, 0.0f);
    EXPECT_FLOAT_EQ(sourceFloat(s, AL_PITCH), 1.0f);
    s.playOnce();
    // The same sound now follows the game speed, 1.0 x 0.5, because the exception for this name
    // holds in play and not in playOnce.
    EXPECT_FLOAT_EQ(sourceFloat(s, AL_PITCH), 0.5f);
}

TEST_F(Sound, PositionedSoundsFadeLinearlyOverTheirPower)
{
    CSound s(&app.zarvel());
    s.load("test_tone.wav");
    // With this set, the sound stays at the position it is given; without it, as for the second
    // sound below, it goes with the hero.
    s.setRelative(true);
    s.setPower(500.0f);
    s.setPosition(irr::core::vector3df(10.0f, 20.0f, 30.0f));
    s.play(false, 0.0f);
    // The reference distance is a tenth of the power, 500 / 10 = 50, and the maximum distance is
    // the power itself.
    EXPECT_FLOAT_EQ(sourceFloat(s, AL_REFERENCE_DISTANCE), 50.0f);
    EXPECT_FLOAT_EQ(sourceFloat(s, AL_MAX_DISTANCE), 500.0f);
    ALfloat p[3] = {0, 0, 0};
    alGetSourcefv(s.getSource(), AL_POSITION, p);
    EXPECT_FLOAT_EQ(p[0], 10.0f);
    EXPECT_FLOAT_EQ(p[1], 20.0f);
    EXPECT_FLOAT_EQ(p[2], -30.0f) << "OpenAL's Z is the engine's negated";

    CSound hero(&app.zarvel()); // follows the hero: full volume everywhere
    hero.load("test_tone.wav");
    hero.play(false, 0.0f);
    EXPECT_FLOAT_EQ(sourceFloat(hero, AL_REFERENCE_DISTANCE), 2048.0f);
}

TEST_F(Sound, ALoopStartsOnlyWhenStopped)
{
    CSound s(&app.zarvel());
    s.load("main_theme.wav");
    s.play(true, CSOUND_LOOP);
    ASSERT_EQ(sourceState(s), AL_PLAYING);

    seekIn(s);
    s.play(true, CSOUND_LOOP);
    EXPECT_FALSE(restarted(s)) << "never restarted while playing";

    // Stopped through OpenAL and not through the sound, much as if it had run out by itself, so
    // play has to learn it from the source.
    alSourceStop(s.getSource());
    s.play(true, CSOUND_LOOP);
    EXPECT_EQ(sourceState(s), AL_PLAYING) << "started again once it has ended";

    seekIn(s);
    s.play(false, 0.0f);
    EXPECT_TRUE(restarted(s)) << "a one-shot play restarts a playing sound";
}

TEST_F(Sound, ARepeatPlaysAtOnceThenEveryDelayOfGameTime)
{
    CSound s(&app.zarvel());
    s.load("main_theme.wav");
    app.pass(100); // frames of 100 ms

    s.play(true, 500.0f);
    ASSERT_EQ(sourceState(s), AL_PLAYING) << "the first call plays at once";

    std::vector<int> startedAt;
    // No frame passes inside this loop: each call counts the last frame's 100 ms again. Five calls
    // make the 500 ms of the delay, which gives restarts at calls 5 and 10. The seek before each
    // call is what makes a restart visible.
    for (int call = 1; call <= 10; ++call) {
        seekIn(s);
        s.play(true, 500.0f);
        if (restarted(s))
            startedAt.push_back(call);
    }
    EXPECT_EQ(startedAt, (std::vector<int>{5, 10})) << "restarted every 500 ms, still audible";
}

TEST_F(Sound, PlayOnceOncePerLoadOrStop)
{
    CSound s(&app.zarvel());
    s.load("main_theme.wav");
    s.playOnce();
    ASSERT_EQ(sourceState(s), AL_PLAYING);
    seekIn(s);
    s.playOnce();
    EXPECT_FALSE(restarted(s));
    s.stop();
    EXPECT_EQ(sourceState(s), AL_STOPPED);
    s.playOnce();
    EXPECT_EQ(sourceState(s), AL_PLAYING);
}

TEST_F(Sound, ReloadingFreesTheFirstBufferAndSource)
{
    CSound s(&app.zarvel());
    s.load("test_tone.wav");
    const ALuint firstBuffer = s.getBuffer();
    ASSERT_TRUE(alIsBuffer(firstBuffer));
    s.load("main_theme.wav");
    EXPECT_TRUE(alIsBuffer(s.getBuffer()));
    // OpenAL may give a freed name to the next buffer. If it did, the old name is valid again and
    // says nothing about the release.
    if (s.getBuffer() != firstBuffer)
        EXPECT_FALSE(alIsBuffer(firstBuffer));
    s.clear();
    EXPECT_FALSE(s.isLoaded());
    EXPECT_TRUE(app->getRun()) << "a clean clear is no error";
}

TEST_F(Sound, AMissingFileEndsTheRunAfterLoggingTheAlutError)
{
    {
        // The inner block destroys the sound before the log is read, so the count of terminations
        // below covers its destructor too.
        CSound s(&app.zarvel());
        s.load("no-such-sound.wav");
        EXPECT_FALSE(app->getRun());
        EXPECT_FALSE(s.isLoaded()) << "a failed load leaves nothing to play";
        s.play(false, 0.0f); // the frame still completes without a crash
    }
    const auto lines = logLines();
    const auto at = std::find(lines.begin(), lines.end(), "ERROR : ALUT error.");
    ASSERT_NE(at, lines.end());
    // The message must have a line after it before that line is read, so this check has to end the
    // test when it fails.
    ASSERT_NE(at + 1, lines.end());
    EXPECT_FALSE((at + 1)->empty()) << "ALUT's text of the error";
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "ERROR : PROGRAM TERMINATED"), 1)
        << "one failed load ends the run once";
}

TEST_F(Sound, ALentSourceComesWithOpenALsDefaults)
{
    app->getGame()->setSpeed(0.5f);
    CSound near(&app.zarvel());
    near.load("test_tone.wav");
    near.setRelative(true);
    near.setPower(500.0f);
    near.setPitch(2.0f);
    near.play(false, 0.0f);
    // The name is noted before the stop, which frees the source for the next sound.
    const ALuint source = near.getSource();
    near.stop();

    // The maze sound keeps the pitch it is given, and follows the hero.
    CSound maze(&app.zarvel());
    maze.load("mazeSound.wav");
    maze.play(false, 0.0f);
    ASSERT_EQ(maze.getSource(), source) << "the same source, lent again";
    ALfloat v = 0.0f;
    alGetSourcef(source, AL_PITCH, &v);
    EXPECT_FLOAT_EQ(v, 1.0f);
    alGetSourcef(source, AL_MAX_DISTANCE, &v);
    // OpenAL's own default: the 500 set by the first sound has not stayed on the source.
    EXPECT_FLOAT_EQ(v, FLT_MAX);
    alGetSourcef(source, AL_REFERENCE_DISTANCE, &v);
    EXPECT_FLOAT_EQ(v, 2048.0f);
    EXPECT_TRUE(app->getRun());
}

// The listener is the hero's ear once the game has him.
class HeroEar : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        installGameData();
        ASSERT_EQ(app.startUp(), -1);
        app->setState(-5);
        app->getConfig()->shaders = 0;
        // The listener tests need a hero with a node and cameras, so the whole game is loaded
        // here.
        app->getGame()->load();
        player = app->getGame()->getPlayer();
        ASSERT_NE(player, nullptr);
        ASSERT_NE(player->getNode(), nullptr);
        app.pass(20);
    }

    // OpenAL writes three floats for a position and six for an orientation, and the caller's array
    // must have room for them.
    static void listener(ALenum what, ALfloat* v) { alGetListenerfv(what, v); }

    TestApp app;
    Player* player = nullptr;
};

TEST_F(HeroEar, TheListenerStandsAtTheHeroAndFacesTheCameraRigOrHisAim)
{
    scene::ISceneManager* smgr = app->getDevice()->getSceneManager();
    player->getNode()->setPosition(core::vector3df(10, 20, 30));
    // The hero's yaw and the rig's differ on purpose, 180 against 90, so that the direction heard
    // tells which of them was used.
    player->getNode()->setRotation(core::vector3df(0, 180, 0));
    smgr->setActiveCamera(player->getCameraNode());
    player->getCameraCenterNode()->setRotation(core::vector3df(0, 90, 0));

    CSound s(&app.zarvel());
    s.load("test_tone.wav");
    s.play(false, 0.0f);
    ALfloat p[3] = {0, 0, 0};
    listener(AL_POSITION, p);
    EXPECT_FLOAT_EQ(p[0], 10.0f);
    EXPECT_FLOAT_EQ(p[1], 20.0f);
    EXPECT_FLOAT_EQ(p[2], -30.0f);
    ALfloat o[6] = {0, 0, 0, 0, 0, 0};
    // The first three floats are the direction faced and the last three the upward one, so o[4] is
    // the height part of "up".
    listener(AL_ORIENTATION, o);
    EXPECT_NEAR(o[0], 1.0f, 1e-5f) << "the rig's yaw 90: (sin a, 0, -cos a)";
    EXPECT_NEAR(o[2], 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(o[4], 1.0f);

    player->setState(STA_AIM, true, true);
    // Played again because the listener is brought up to date by play; no frame runs in between.
    // For yaw 180 the same formula gives (0, 0, 1).
    s.play(false, 0.0f);
    listener(AL_ORIENTATION, o);
    EXPECT_NEAR(o[0], 0.0f, 1e-5f) << "aiming: the hero's own yaw 180";
    EXPECT_NEAR(o[2], 1.0f, 1e-5f);
}

TEST_F(HeroEar, ASoundThatFollowsTheHeroSitsAtTheEndOfHisSight)
{
    CSound s(&app.zarvel());
    s.load("test_tone.wav");
    s.play(false, 0.0f);
    // No frame passes between the play and this call, so the sight still ends where the sound was
    // put.
    const core::vector3df end = player->getSight(true).end;
    ALfloat p[3] = {0, 0, 0};
    alGetSourcefv(s.getSource(), AL_POSITION, p);
    EXPECT_FLOAT_EQ(p[0], end.X);
    EXPECT_FLOAT_EQ(p[1], end.Y);
    EXPECT_FLOAT_EQ(p[2], -end.Z);
}
