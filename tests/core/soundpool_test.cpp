// The sound layer's shared buffers and lent sources: a scene may load many
// more sounds than OpenAL has sources, and the ones that play get them.
#include "core/csound.h"
#include "core/game.h"
#include "core/soundpool.h"
#include "core/zarvel.h"
#include "objects/object.h"
#include "player/player.h"
#include "scene/scene.h"
#include "scene/scenehandler.h"
#include "support/harness.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using testing_support::logLines;
using testing_support::TempDirTest;
using testing_support::TestApp;

namespace {

// Lines that tell of a sound that found no source.
long skippedLines(const std::string& file)
{
    // The whole line has to match, so a change to the wording in CSound::play() must be made here
    // as well.
    const auto lines = logLines();
    const std::string line = "CSound::play() -> no free sound source, " + file + " skipped";
    return std::count(lines.begin(), lines.end(), line);
}

} // namespace

// Starts the application on game data in a temporary folder. The sounds are locals of each test,
// so they are destroyed before the fixture's application and the pool it hands out.
class SoundPoolTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        installGameData();
        ASSERT_EQ(app.startUp(), -1);
        app->setState(-5); // frames draw nothing; only the frame time moves
        app.pass(20);
        pool = app->getSoundPool();
        ASSERT_NE(pool, nullptr);
        // The limit is asked of the pool, not fixed, so the tests below count in terms of it.
        limit = pool->sourceLimit();
    }

    // `n` sounds of `file`, loaded and not played.
    std::vector<std::unique_ptr<CSound>> sounds(int n, const char* file)
    {
        // Each sound sits on the heap, so it keeps its address while the vector grows, and
        // shrinking or clearing the vector destroys sounds, which is how the tests end their use
        // of a buffer or source.
        std::vector<std::unique_ptr<CSound>> v;
        for (int i = 0; i < n; ++i) {
            v.push_back(std::make_unique<CSound>(&app.zarvel()));
            v.back()->load(file);
        }
        return v;
    }

    TestApp app;
    SoundPool* pool = nullptr;
    int limit = 0;
};

TEST_F(SoundPoolTest, EverySoundOfAFileSharesOneBufferFreedWithItsLastUser)
{
    // Taken before the crowd loads, because the application may hold buffers of its own; the test
    // looks for one more, not for a total of one.
    const int buffers = pool->bufferCount();
    auto crowd = sounds(300, "test_tone.wav");
    const ALuint buffer = crowd[0]->getBuffer();
    ASSERT_TRUE(alIsBuffer(buffer));
    for (const auto& s : crowd) {
        EXPECT_TRUE(s->isLoaded());
        EXPECT_EQ(s->getBuffer(), buffer);
        EXPECT_EQ(s->getSource(), 0u) << "no source before it plays";
    }
    EXPECT_EQ(pool->bufferCount(), buffers + 1);
    EXPECT_EQ(pool->bufferUsers("test_tone.wav"), 300);
    EXPECT_EQ(pool->sourcesLent(), 0);

    // Destroys 299 of the 300 sounds, so the shared buffer is down to its last user and must still
    // exist.
    crowd.resize(1);
    EXPECT_TRUE(alIsBuffer(buffer)) << "one user is left";
    crowd[0]->load("main_theme.wav"); // a reload lets the old file go
    EXPECT_FALSE(alIsBuffer(buffer));
    EXPECT_EQ(pool->bufferUsers("test_tone.wav"), 0);
    EXPECT_TRUE(app->getRun());
}

TEST_F(SoundPoolTest, ASoundLoadedAgainFromItsOwnFileKeepsItsOneBuffer)
{
    auto one = sounds(1, "test_tone.wav");
    const ALuint buffer = one[0]->getBuffer();
    // The sound is already the buffer's only user. The reload has to end with a count of 1: 2
    // would keep the buffer alive after the sound, 0 would free it under the sound.
    one[0]->load("test_tone.wav");
    EXPECT_TRUE(one[0]->isLoaded());
    EXPECT_EQ(one[0]->getBuffer(), buffer);
    EXPECT_TRUE(alIsBuffer(buffer));
    EXPECT_EQ(pool->bufferUsers("test_tone.wav"), 1) << "no use held back";
    one.clear();
    EXPECT_FALSE(alIsBuffer(buffer)) << "freed with its last user";
}

TEST_F(SoundPoolTest, SourcesAreLentWhilePlayingAndTheOldestOneShotGivesWay)
{
    auto crowd = sounds(300, "main_theme.wav"); // long enough to play throughout
    // The first plays fill the pool up to the limit; after that each new one-shot cuts the oldest.
    // With a limit of 32, for example, sounds 33 to 300 make 268 cuts, and no play is refused.
    for (auto& s : crowd) {
        s->play(false, 0.0f);
        EXPECT_LE(pool->sourcesLent(), limit);
        EXPECT_LE(pool->sourcesMade(), limit);
        EXPECT_EQ(s->getState(), AL_PLAYING);
    }
    EXPECT_EQ(pool->sourcesLent(), limit);
    EXPECT_EQ(pool->sourcesPlaying(), limit);
    EXPECT_EQ(pool->cuts(), 300 - limit);
    EXPECT_EQ(pool->refusals(), 0);
    EXPECT_EQ(crowd.front()->getSource(), 0u) << "the oldest was cut";
    // A sound that has lost its source still answers for its state, and reads as stopped.
    EXPECT_EQ(crowd.front()->getState(), AL_STOPPED);
    EXPECT_NE(crowd.back()->getSource(), 0u);

    crowd.back()->stop();
    EXPECT_EQ(crowd.back()->getSource(), 0u) << "a stopped sound gives its source back";
    EXPECT_EQ(crowd.back()->getState(), AL_STOPPED);
    EXPECT_EQ(pool->sourcesLent(), limit - 1);

    crowd.clear();
    EXPECT_EQ(pool->sourcesLent(), 0) << "every source comes back with its sound";
    EXPECT_EQ(skippedLines("main_theme.wav"), 0);
    EXPECT_TRUE(app->getRun());
}

TEST_F(SoundPoolTest, LoopsKeepTheirSourcesAndASoundWithoutOneIsSkippedWithOneLinePerShortage)
{
    // As many loops as there are sources, so the pool is full and holds no one-shot that could
    // give way.
    auto loops = sounds(limit, "main_theme.wav");
    for (auto& s : loops)
        s->play(true, CSOUND_LOOP);
    ASSERT_EQ(pool->sourcesPlaying(), limit);

    CSound shot(&app.zarvel());
    shot.load("test_tone.wav");
    // Each of the ten frames refuses the shot once, so refusals reach 10 while the log gets a
    // single line. The loops are played again every frame too, which must neither cost them their
    // source nor count as a refusal.
    for (int frame = 0; frame < 10; ++frame) {
        app.pass(16);
        shot.play(false, 0.0f);
        for (auto& s : loops)
            s->play(true, CSOUND_LOOP);
    }
    EXPECT_EQ(shot.getSource(), 0u);
    EXPECT_EQ(skippedLines("test_tone.wav"), 1) << "one line for the whole shortage";
    EXPECT_EQ(pool->sourcesPlaying(), limit) << "no loop was cut";
    EXPECT_EQ(pool->refusals(), 10);

    // Frees one source. The shot that now succeeds ends the shortage, so a later refusal is logged
    // afresh and the line count goes from 1 to 2.
    loops.back()->stop();
    shot.play(false, 0.0f);
    EXPECT_EQ(shot.getState(), AL_PLAYING) << "it sounds once a source is free";

    // A new loop cuts the one-shot; the next shortage is told again.
    loops.back()->play(true, CSOUND_LOOP);
    EXPECT_EQ(loops.back()->getState(), AL_PLAYING);
    EXPECT_EQ(shot.getSource(), 0u);
    shot.play(false, 0.0f);
    EXPECT_EQ(skippedLines("test_tone.wav"), 2);
    EXPECT_TRUE(app->getRun());
    for (const std::string& line : logLines())
        EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
}

TEST_F(SoundPoolTest, EndedSoundsGiveTheirSourcesBackWhenThePoolRunsDry)
{
    auto shots = sounds(limit, "main_theme.wav");
    for (auto& s : shots)
        s->play(false, 0.0f);
    // Stopped through OpenAL and not through CSound::stop(), so the pool is not told and still
    // counts every source as lent.
    for (auto& s : shots)
        alSourceStop(s->getSource()); // as when they have played out
    ASSERT_EQ(pool->sourcesLent(), limit);

    CSound music(&app.zarvel());
    music.load("main_theme.wav");
    // With no source free, the pool first collects the ended ones: the lent count drops from the
    // limit to 0, then the music takes one. Nothing that still plays is cut, so cuts stay at 0.
    music.play(true, CSOUND_LOOP);
    EXPECT_EQ(music.getState(), AL_PLAYING);
    EXPECT_EQ(pool->sourcesLent(), 1) << "every ended sound gave its source back";
    EXPECT_EQ(pool->cuts(), 0);
    EXPECT_EQ(shots[0]->getSource(), 0u);
    EXPECT_EQ(shots[0]->getState(), AL_STOPPED);

    shots[0]->play(true, CSOUND_LOOP);
    EXPECT_EQ(shots[0]->getState(), AL_PLAYING) << "a loop starts again on a new source";
    EXPECT_TRUE(app->getRun());
}

// A level of 200 armed guards around the hero, played through the game's own
// frames: every guard loads his weapon's sounds, the ones that fire take
// sources, and the scene change and the shutdown give every source back.
class CrowdSoundTest : public TempDirTest {
protected:
    static constexpr int GUARDS = 200;

    void SetUp() override
    {
        TempDirTest::SetUp();
        // The maps written below go on top of these data, and all of it has to be in place before
        // the application starts.
        installGameDataWithOwnScripts();
        const std::string maps = testing_support::sourceDir() + "/data/scripts/maps/";
        // The game's first scene, and the quiet room the hero goes to.
        for (const char* level : {"arc_intro", "test_fall"})
            testing_support::writeFile(std::string("scripts/maps/") + level + ".map",
                                       testing_support::readFile(maps + level + ".map"));
        testing_support::writeFile("scripts/maps/test_box.map",
                                   testing_support::crowdedTestBox(GUARDS));

        ASSERT_EQ(app.startUp(), -1);
        app->getConfig()->shaders = 0;
        game = app->getGame();
        game->load();
        app->setState(ZS_GAME);
        app.pass(16);
        pool = app->getSoundPool();
        ASSERT_NE(pool, nullptr);
    }

    void enter(const char* level)
    {
        // The change happens over the following frames. The game's scene id reads "null" again
        // once it is done, and the cap of 20 frames turns a change that never finishes into a
        // failure instead of a hang.
        game->setDestination(level, "start", 0);
        for (int i = 0; i < 20 && std::string(game->getSceneId()) != "null"; ++i)
            frame();
        ASSERT_EQ(std::string(game->getSceneId()), "null") << level;
        ASSERT_EQ(std::string(game->getSceneHandler()->getSceneId()), level);
    }

    void frame()
    {
        // Captures what the frame prints and throws it away, to keep 300 frames out of the test's
        // output. The two calls must stay paired, as only one capture of stdout can be open at a
        // time.
        testing::internal::CaptureStdout();
        app.pass(16);
        testing::internal::GetCapturedStdout();
    }

    // Lent sources once the ended ones are back: the ones still sounding.
    int sounding()
    {
        // An ended sound holds its source until it is collected, so without this call the lent
        // count could include silent ones.
        pool->reclaimEnded();
        EXPECT_EQ(pool->sourcesLent(), pool->sourcesPlaying());
        return pool->sourcesLent();
    }

    TestApp app;
    Game* game = nullptr;
    SoundPool* pool = nullptr;
};

TEST_F(CrowdSoundTest, TwoHundredGuardsPlayThreeHundredFramesWithEverySourceAccountedFor)
{
    ASSERT_NO_FATAL_FAILURE(enter("test_fall"));
    // The sources that sound in the quiet room before any guard exists; the count after the return
    // is held against it.
    const int quiet = sounding();

    ASSERT_NO_FATAL_FAILURE(enter("test_box"));
    int humans = 0;
    for (Object* o : *game->getSceneHandler()->getScene()->getObject())
        humans += o->getType() == OT_HUMAN;
    ASSERT_EQ(humans, GUARDS);
    // Buffers go by file, not by guard: one buffer for each of the 200 guards would already break
    // this bound.
    EXPECT_LT(pool->bufferCount(), 100) << "the guards share their weapons' buffers";

    Player* hero = game->getPlayer();
    int mostLent = 0;
    for (int i = 0; i < 300; ++i) {
        // Refilled before every frame, so that the guards' fire does not wear him down over the
        // 300 frames.
        hero->setHp(hero->getMaxHp()); // he stands his ground throughout
        frame();
        ASSERT_TRUE(app->getRun()) << "frame " << i;
        EXPECT_LE(pool->sourcesMade(), pool->sourceLimit());
        EXPECT_LE(pool->sourcesLent(), pool->sourceLimit());
        // The peak is kept because the sources in use change from frame to frame, and the last
        // frame alone might be a silent one.
        mostLent = std::max(mostLent, pool->sourcesLent());
    }
    EXPECT_GT(mostLent, quiet) << "the guards were heard";

    ASSERT_NO_FATAL_FAILURE(enter("test_fall"));
    EXPECT_EQ(sounding(), quiet) << "the guards' sources came back with the scene change";

    // Shut down by hand, as the log has its closing lines only after this; the pool's counts are
    // all read before it.
    app.shutDown();
    const auto lines = logLines();
    EXPECT_TRUE(testing_support::inOrder(lines, {"Deleting game...", "alutExit done.",
                                                 "Exited without errors."}));
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
        // Searching backwards from position 0 matches only at the start, so this rejects lines
        // that begin with the pool's prefix.
        EXPECT_EQ(line.rfind("SoundPool :", 0), std::string::npos) << line;
    }
}
