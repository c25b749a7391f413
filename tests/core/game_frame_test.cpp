// The game frame and the scene-change sequencer, driven from a new game
// ("start") at a fixed 16 ms per frame on the null driver.
#include "core/ceventreceiver.h"
#include "core/csound.h"
#include "core/game.h"
#include "core/progressmanager.h"
#include "core/soundpool.h"
#include "core/zarvel.h"
#include "hud/hudmanager.h"
#include "objects/object.h"
#include "player/player.h"
#include "scene/scene.h"
#include "scene/scenehandler.h"
#include "support/harness.h"
#include "support/heap.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace irr;
using testing_support::TempDirTest;
using testing_support::TestApp;

namespace {

const unsigned FRAME_MS = 16;

std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

bool has(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The lines of `expected` appear in `lines` in this order; the first one
// missing is named in `missing`.
bool inOrder(const std::vector<std::string>& lines, const std::vector<std::string>& expected,
             std::string* missing = nullptr)
{
    auto it = lines.begin();
    for (const std::string& e : expected) {
        it = std::find(it, lines.end(), e);
        if (it == lines.end()) {
            if (missing)
                *missing = e;
            return false;
        }
        ++it;
    }
    return true;
}

ALint sourceState(const CSound& s)
{
    const ALint v = s.getState();
    return v;
}

bool sameColour(video::SColor a, video::SColor b)
{
    return a.getRed() == b.getRed() && a.getGreen() == b.getGreen() &&
           a.getBlue() == b.getBlue();
}

const video::SColor BLACK(255, 0, 0, 0);
const video::SColor WHITE(255, 255, 255, 255);

// An entity the registry can hold; it does nothing in its frame.
class Marker : public Object {
public:
    explicit Marker(Zarvel* zarvel) : Object(zarvel) {}
    void draw() override {}
};

} // namespace

class GameFrameTest : public testing_support::LoadedGameTest {
protected:
    void SetUp() override
    {
        LoadedGameTest::SetUp();
    }

    // One game frame; what it wrote on standard output, by line.
    std::vector<std::string> frame(unsigned ms = FRAME_MS)
    {
        testing::internal::CaptureStdout();
        app.pass(ms);
        return splitLines(testing::internal::GetCapturedStdout());
    }

    Player* player() { return game->getPlayer(); }
    HUDManager* hud() { return game->getHUD(); }
    Scene* scene() { return game->getSceneHandler()->getScene(); }
    video::SColor faderColour() { return hud()->getFader()->getColor(); }

    // Frames until the one that carries out the change; its output, and
    // the game time from the request to the end of that frame.
    struct Change {
        std::vector<std::string> lines;
        unsigned elapsed = 0;
        bool happened = false;
    };
    Change runUntilChange(int maxFrames)
    {
        Change change;
        for (int i = 0; i < maxFrames; ++i) {
            change.lines = frame();
            change.elapsed += FRAME_MS;
            if (has(change.lines, "Loading scene...")) {
                change.happened = true;
                return change;
            }
        }
        return change;
    }

    // The driver names a texture of the archive by its file name.
    video::ITexture* textureOf(const std::string& file)
    {
        video::IVideoDriver* driver = app->getDevice()->getVideoDriver();
        for (u32 i = 0; i < driver->getTextureCount(); ++i) {
            const std::string name = driver->getTextureByIndex(i)->getName().getPath().c_str();
            if (name.size() >= file.size() &&
                name.compare(name.size() - file.size(), file.size(), file) == 0)
                return driver->getTextureByIndex(i);
        }
        return nullptr;
    }
    void changeTo(const char* level)
    {
        game->setDestination(level, "start", 0);
        ASSERT_TRUE(runUntilChange(10).happened) << level;
    }
};

TEST_F(GameFrameTest, TheFirstFrameInstallsTheInGameReceiverAndLaterFramesLeaveItAlone)
{
    IrrlichtDevice* device = app->getDevice();
    EXPECT_EQ(dynamic_cast<CEventReceiver*>(device->getEventReceiver()), nullptr);
    frame();
    IEventReceiver* installed = device->getEventReceiver();
    EXPECT_NE(dynamic_cast<CEventReceiver*>(installed), nullptr);

    // Whatever takes the input afterwards keeps it.
    struct Other : IEventReceiver {
        bool OnEvent(const SEvent&) override { return false; }
    } other;
    device->setEventReceiver(&other);
    frame();
    frame();
    EXPECT_EQ(device->getEventReceiver(), &other);
    device->setEventReceiver(installed);
}

TEST_F(GameFrameTest, EachGameStateDrawsItsOwnFrame)
{
    frame();
    const std::vector<std::string> play = {"Handle powers", "Draw player", "Draw SH",
                                           "Draw SMGR", "Draw AIMgr", "Draw HUD", "Draw GUI"};
    const struct {
        int state;
        bool playFrame;
    } cases[] = {
        {GS_PLAY, true},     {GS_INACTIVE, false}, {GS_MENU, false},
        {GS_QMENU, false},   {GS_GAMEOVER, false}, {GS_LOADING, false},
    };
    for (const auto& c : cases) {
        game->setState(c.state);
        const auto lines = frame();
        EXPECT_TRUE(has(lines, "Draw GUI")) << c.state;
        if (c.playFrame) {
            EXPECT_TRUE(inOrder(lines, play)) << c.state;
        } else {
            EXPECT_FALSE(has(lines, "Draw player")) << c.state;
            EXPECT_FALSE(has(lines, "Draw SH")) << c.state;
        }
        // Every frame reports the engine's caches first.
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[0].rfind("TextureCount : ", 0), 0u) << lines[0];
        EXPECT_EQ(lines[1].rfind("MeshCount : ", 0), 0u) << lines[1];
    }
}

TEST_F(GameFrameTest, AMenuSilencesTheAmbientSoundUntilPlayResumes)
{
    game->setAmbientSound("test_tone.wav", 1.0f);
    game->setMusic("main_theme.wav", 1.0f);
    frame();
    CSound* ambient = game->getAmbientSound();
    CSound* music = game->getMusic();
    EXPECT_EQ(sourceState(*ambient), AL_PLAYING);
    EXPECT_EQ(sourceState(*music), AL_PLAYING);

    game->setMenu("pause");
    frame();
    EXPECT_NE(sourceState(*ambient), AL_PLAYING);
    EXPECT_EQ(sourceState(*music), AL_PLAYING);
    frame();
    EXPECT_NE(sourceState(*ambient), AL_PLAYING);

    game->setState(GS_PLAY);
    frame();
    EXPECT_EQ(sourceState(*ambient), AL_PLAYING);
}

// Each style's fade-out, the change in its order, and the arrival: the
// hero placed in the next frame, attached the frame after, then the fade-in.
TEST_F(GameFrameTest, EveryFaderStyleCarriesOutTheChangeInItsOrder)
{
    const struct {
        int style;
        const char* scene;
        unsigned minMs;   // game time from the request to the change frame
        unsigned maxMs;
        bool fadeIn;
        video::SColor colour;
    } cases[] = {
        // At once: the fader has nothing running.
        {0, "test_box", 16, 16, false, BLACK},
        // The first frame after the 250 ms fade-out.
        {1, "sur_sghouse_day", 250, 250 + 2 * FRAME_MS, true, BLACK},
        // Held white until 2000 ms.
        {3, "test_box", 2000, 2000 + 2 * FRAME_MS, true, WHITE},
        // The transporter: white at 7000 ms over 1000 ms.
        {2, "arc_intro", 8000, 8000 + 3 * FRAME_MS, true, WHITE},
    };
    frame();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        game->setDestination(c.scene, "start", c.style);
        const Change change = runUntilChange(1000);
        ASSERT_TRUE(change.happened);
        EXPECT_GE(change.elapsed, c.minMs);
        EXPECT_LE(change.elapsed, c.maxMs);

        std::string missing;
        EXPECT_TRUE(inOrder(change.lines,
                            {"Deleting scene", "Clearing Player...", "Clearing SMGR...",
                             "Clearing unused meshes...", "Removing the level's textures...",
                             "Clearing static sounds...", "Loading scene...",
                             "Game::loadScene()", "SceneHandler::setScene()", "Player::load()",
                             std::string("SceneID : ") + c.scene, "Game::loadScene() -> Done.",
                             "Done."},
                            &missing))
            << "missing or out of order: " << missing;
        EXPECT_STREQ(game->getSceneId(), "lp1");
        EXPECT_STREQ(game->getSceneHandler()->getSceneId(), c.scene);
        ASSERT_NE(player()->getNode(), nullptr);
        EXPECT_EQ(player()->getNode()->getPosition(), core::vector3df(0, -10000, 0));
        EXPECT_TRUE(player()->getCollisionObjects()->empty());

        // The next frame places the hero; neither frame runs him or the scene.
        const core::vector3df start(12, 34, 56);
        scene()->setStartPosition(start, core::vector3df(0, 90, 0));
        auto lines = frame();
        EXPECT_FALSE(has(lines, "Draw player"));
        EXPECT_FALSE(has(lines, "Draw SH"));
        EXPECT_TRUE(has(lines, "Draw SMGR"));
        EXPECT_STREQ(game->getSceneId(), "lp2");
        EXPECT_EQ(player()->getNode()->getPosition(), start);
        EXPECT_TRUE(player()->getCollisionObjects()->empty());

        // The frame after attaches him to the scene and starts the fade-in.
        lines = frame();
        EXPECT_FALSE(has(lines, "Draw player"));
        EXPECT_STREQ(game->getSceneId(), "null");
        EXPECT_NE(player()->getSceneCollisionAnimator(), nullptr);
        EXPECT_FALSE(player()->getCollisionObjects()->empty());
        EXPECT_EQ(hud()->isFaderReady(), !c.fadeIn);
        if (c.fadeIn) {
            EXPECT_TRUE(sameColour(faderColour(), c.colour));
        }

        lines = frame();
        EXPECT_TRUE(has(lines, "Draw player"));
        EXPECT_TRUE(has(lines, "Draw SH"));
        // Let the fade-in end before the next change.
        for (int i = 0; i < 200; ++i)
            frame();
    }
}

TEST_F(GameFrameTest, TheFadeInsOfTheArrivalLastTheirStylesTime)
{
    frame();
    const struct {
        int style;
        unsigned fadeInMs;
    } cases[] = {{1, 250}, {3, 2000}, {2, 3000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        game->setDestination("test_box", "start", c.style);
        ASSERT_TRUE(runUntilChange(1000).happened);
        frame();
        frame(); // the fade-in starts at the end of this frame
        unsigned t = 0;
        while (!hud()->isFaderReady() && t < 10000) {
            frame();
            t += FRAME_MS;
        }
        EXPECT_GE(t + FRAME_MS, c.fadeInMs);
        EXPECT_LE(t, c.fadeInMs + FRAME_MS);
    }
}

TEST_F(GameFrameTest, TheTransporterKeepsItsTimetable)
{
    game->setMusic("main_theme.wav", 1.0f);
    game->setAmbientSound("test_tone.wav", 1.0f);
    frame();
    ASSERT_EQ(sourceState(*game->getMusic()), AL_PLAYING);

    game->setDestination("test_box", "start", 2);
    // The fader after each frame, by game time since the request.
    struct Sample {
        unsigned t;
        bool ready;
        video::SColor colour;
    };
    std::vector<Sample> samples;
    unsigned t = 0;
    bool changed = false;
    while (!changed && t < 10000) {
        const auto lines = frame();
        t += FRAME_MS;
        changed = has(lines, "Loading scene...");
        if (!changed)
            samples.push_back({t, hud()->isFaderReady(), faderColour()});
        if (t == FRAME_MS) {
            // The sound starts; music and ambient stop.
            EXPECT_NE(sourceState(*game->getMusic()), AL_PLAYING);
            EXPECT_NE(sourceState(*game->getAmbientSound()), AL_PLAYING);
            EXPECT_TRUE(sameColour(faderColour(), WHITE));
            EXPECT_FALSE(hud()->isFaderReady());
        }
    }
    ASSERT_TRUE(changed);
    EXPECT_GT(t, 8000u);
    EXPECT_LE(t, 8000u + 3 * FRAME_MS);

    auto at = [&samples](unsigned when) {
        for (const Sample& s : samples)
            if (s.t >= when)
                return s;
        return samples.back();
    };
    // The first flash has faded by 266 ms; the next three come at 2000,
    // 3000 and 3500 ms, then the fade to white at 3750 ms.
    for (unsigned quiet : {600u, 1500u, 1990u, 2600u, 3300u})
        EXPECT_TRUE(at(quiet).ready) << quiet;
    for (unsigned flash : {2020u, 3020u, 3520u, 3770u})
        EXPECT_FALSE(at(flash).ready) << flash;
    for (unsigned white : {2020u, 3020u, 3520u, 3770u})
        EXPECT_TRUE(sameColour(at(white).colour, WHITE)) << white;

    // Ten colour flashes of 100 ms, every 200 ms from 4000 ms.
    int coloured = 0;
    for (unsigned k = 0; k < 10; ++k) {
        const unsigned start = 4000 + 200 * k;
        EXPECT_FALSE(at(start + 20).ready) << start;
        EXPECT_TRUE(at(start + 130).ready) << start;
        if (!sameColour(at(start + 20).colour, WHITE))
            ++coloured;
    }
    EXPECT_GT(coloured, 0);
    // Quiet until the last fade to white, from 7000 ms over 1000 ms.
    EXPECT_TRUE(at(6500).ready);
    EXPECT_FALSE(at(7020).ready);
    EXPECT_TRUE(sameColour(at(7020).colour, WHITE));
    EXPECT_FALSE(at(7950).ready);

    // Music and ambient stay off after the arrival.
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_STREQ(game->getSceneId(), "null");
    EXPECT_NE(sourceState(*game->getMusic()), AL_PLAYING);
    EXPECT_NE(sourceState(*game->getAmbientSound()), AL_PLAYING);
}

// Changes that restore a checkpoint or a save, or restart a mission, leave
// the registry as it is; every other change records the leaving scene.
TEST_F(GameFrameTest, TheRegistryIsUpdatedExceptForRestoringChanges)
{
    frame();
    const struct {
        const char* target;
        bool recorded;
    } cases[] = {
        {"start", true}, {"fromCheckPoint", false}, {"fromSave", false},
        {"mstart", false}, {"elsewhere", true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        const std::string name = "marker" + std::to_string(n++);
        Marker* marker = new Marker(&app.zarvel());
        marker->setName(name.c_str());
        scene()->getObject()->push_back(marker);
        ProgressManager* pmgr = game->getProgressManager();
        pmgr->saveToReg(marker, nullptr, false);
        ASSERT_FALSE(pmgr->getRegVector()->empty());
        ASSERT_EQ(pmgr->getRegVector()->back().name, name);
        marker->kill();

        game->setDestination("test_box", c.target, 0);
        ASSERT_TRUE(runUntilChange(10).happened);
        const auto entry = std::find_if(pmgr->getRegVector()->begin(),
                                        pmgr->getRegVector()->end(),
                                        [&name](const RegEntry& e) { return e.name == name; });
        ASSERT_NE(entry, pmgr->getRegVector()->end());
        EXPECT_EQ(entry->dead, c.recorded);
        frame();
        frame();
    }
}

TEST_F(GameFrameTest, AChangeAskedForDuringTheArrivalWaitsForItToEnd)
{
    frame();
    game->setDestination("test_box", "start", 0);
    ASSERT_TRUE(runUntilChange(10).happened);
    ASSERT_STREQ(game->getSceneId(), "lp1");

    // Asked for in both arrival frames: the later request is the one kept.
    game->setDestination("arc_intro", "start", 1);
    EXPECT_STREQ(game->getSceneId(), "lp1");
    const core::vector3df start(5, 6, 7);
    scene()->setStartPosition(start, core::vector3df(0, 0, 0));
    frame();
    EXPECT_STREQ(game->getSceneId(), "lp2");
    EXPECT_EQ(player()->getNode()->getPosition(), start);
    game->setDestination("sur_sghouse_day", "start", 1);
    EXPECT_STREQ(game->getSceneId(), "lp2");
    frame();
    // The arrival is complete, and the waiting change is now pending.
    EXPECT_NE(player()->getSceneCollisionAnimator(), nullptr);
    EXPECT_STREQ(game->getSceneId(), "sur_sghouse_day");
    EXPECT_STREQ(game->getTarget(), "start");

    const Change change = runUntilChange(100);
    ASSERT_TRUE(change.happened);
    EXPECT_TRUE(has(change.lines, "SceneID : sur_sghouse_day"));
    EXPECT_GE(change.elapsed, 250u);
    frame();
    frame();
    EXPECT_STREQ(game->getSceneId(), "null");
    EXPECT_STREQ(game->getSceneHandler()->getSceneId(), "sur_sghouse_day");
}

TEST_F(GameFrameTest, ARequestDuringTheFadeOutIsTheOneLoaded)
{
    frame();
    game->setDestination("arc_intro", "start", 1);
    frame();
    game->setDestination("test_box", "start", 1);
    const Change change = runUntilChange(100);
    ASSERT_TRUE(change.happened);
    EXPECT_TRUE(has(change.lines, "SceneID : test_box"));
}

TEST_F(GameFrameTest, AnUnknownFaderStyleLeavesTheChangePending)
{
    frame();
    game->setDestination("test_box", "start", 7);
    EXPECT_FALSE(runUntilChange(200).happened);
    EXPECT_STREQ(game->getSceneId(), "test_box");
    EXPECT_STREQ(game->getSceneHandler()->getSceneId(), "start");
}

TEST_F(GameFrameTest, TheChangeClearsTheSceneGraphUnusedMeshesAndTextures)
{
    frame();
    scene::ISceneManager* smgr = app->getDevice()->getSceneManager();
    video::IVideoDriver* driver = app->getDevice()->getVideoDriver();
    scene::ISceneNode* node = smgr->addEmptySceneNode(nullptr, 4242);
    ASSERT_NE(node, nullptr);
    scene::IAnimatedMesh* mesh = smgr->getMesh("models/knife.b3d");
    ASSERT_NE(mesh, nullptr);
    // Held by nothing but the cache.
    scene::IAnimatedMesh* unused = smgr->addHillPlaneMesh("unused-hill", core::dimension2df(1, 1),
                                                          core::dimension2du(1, 1));
    ASSERT_NE(unused, nullptr);
    ASSERT_NE(driver->addTexture(core::dimension2du(4, 4), "marker-texture"), nullptr);

    game->setDestination("test_box", "start", 0);
    ASSERT_TRUE(runUntilChange(10).happened);
    EXPECT_EQ(smgr->getSceneNodeFromId(4242), nullptr);
    EXPECT_EQ(smgr->getMeshCache()->getMeshByName("unused-hill"), nullptr);
    EXPECT_EQ(driver->findTexture("marker-texture"), nullptr);
}

TEST_F(GameFrameTest, TheWallsTwoLevelsShareStayLoadedAcrossTheChange)
{
    frame();
    auto find = [this](const std::string& file) { return textureOf(file); };
    changeTo("test_box");
    changeTo("arc_center");
    // Both maps wear these tiles; only the hub's map wears its own light map.
    video::ITexture* shared = find("lvl_tiles.png");
    ASSERT_NE(shared, nullptr);
    ASSERT_NE(find("arc_center.bsp.lightmap.0"), nullptr);
    shared->grab();
    const s32 held = shared->getReferenceCount();

    changeTo("test_box");
    EXPECT_EQ(find("lvl_tiles.png"), shared) << "not decoded again";
    EXPECT_EQ(shared->getReferenceCount(), held) << "still the driver's";
    EXPECT_EQ(find("arc_center.bsp.lightmap.0"), nullptr);
    shared->drop();

    // Nor kept for good: a level that does not wear them lets them go.
    changeTo("arc_trans");
    EXPECT_EQ(find("lvl_tiles.png"), nullptr) << "arc_trans wears no tiles";
    EXPECT_NE(find("lvl_door.png"), nullptr);
}

TEST_F(GameFrameTest, WhatTheGamesCodeNamesStaysOverAChangeAndTheLevelsOwnGoes)
{
    frame();
    changeTo("arc_center");
    // The characters' sparks and the grenades' glow are named by the game,
    // the hero's model is his: none is the level's.
    video::ITexture* sparks = textureOf("sparks.png");
    video::ITexture* glow = textureOf("flash.bmp");
    ASSERT_NE(sparks, nullptr);
    ASSERT_NE(glow, nullptr);
    ASSERT_NE(player()->getNode(), nullptr);
    scene::IAnimatedMesh* hero = player()->getNode()->getMesh();
    scene::IMeshCache* cache = app->getDevice()->getSceneManager()->getMeshCache();
    const u32 meshes = cache->getMeshCount();

    changeTo("test_box");
    changeTo("arc_center");
    EXPECT_EQ(textureOf("sparks.png"), sparks) << "not decoded again";
    EXPECT_EQ(textureOf("flash.bmp"), glow);
    EXPECT_EQ(player()->getNode()->getMesh(), hero) << "not read again";
    EXPECT_EQ(cache->getMeshCount(), meshes) << "nothing piles up";
    // The characters' cries stay decoded over a change to their own level,
    // and go with a level that has no one to cry them.
    SoundPool* pool = app.zarvel().getSoundPool();
    ASSERT_NE(pool, nullptr);
    EXPECT_GT(pool->bufferUsers("pain0.wav"), 0);
    changeTo("test_box");
    EXPECT_EQ(textureOf("arc_center.bsp.lightmap.0"), nullptr);
    EXPECT_EQ(pool->bufferUsers("pain0.wav"), 0);
}

TEST_F(GameFrameTest, AChangeReloadsOnlyTheLevelsTexturesAndTheirCountStaysFlat)
{
    frame();
    video::IVideoDriver* driver = app->getDevice()->getVideoDriver();
    auto texture = [this](const std::string& file) { return textureOf(file); };
    changeTo("arc_center");
    video::ITexture* scope = texture("scope.png");
    ASSERT_NE(scope, nullptr);
    ASSERT_NE(player()->getNode(), nullptr);
    video::ITexture* outfit = player()->getNode()->getMaterial(0).getTexture(0);
    ASSERT_NE(outfit, nullptr);
    // Made while the level plays: the level's.
    ASSERT_NE(driver->addTexture(core::dimension2du(4, 4), "level-marker"), nullptr);

    std::vector<u32> counts;
    for (int i = 0; i < 10; ++i) {
        changeTo(i % 2 ? "arc_center" : "test_box");
        counts.push_back(driver->getTextureCount());
    }
    // The HUD's and the hero's textures were never loaded again.
    EXPECT_EQ(texture("scope.png"), scope);
    EXPECT_EQ(player()->getNode()->getMaterial(0).getTexture(0), outfit);
    EXPECT_EQ(driver->findTexture("level-marker"), nullptr);
    // Each level comes back with as many textures as the time before.
    for (std::size_t i = 2; i < counts.size(); ++i)
        EXPECT_EQ(counts[i], counts[i - 2]) << "change " << i;
}

TEST_F(GameFrameTest, ManyChangesLeaveTheHeapAndTheResidentMemoryWhereTheyWere)
{
    frame();
    // The first changes fill what every later one finds again (the kept
    // textures and models, the sound buffers, the log's file).
    for (int i = 0; i < 10; ++i)
        changeTo(i % 2 ? "test_box" : "arc_center");
    const std::size_t heap = testing_support::heapInUse();
    const std::size_t resident = testing_support::residentBytes();
    for (int i = 0; i < 30; ++i)
        changeTo(i % 2 ? "test_box" : "arc_center");
    const double MB = 1024.0 * 1024.0;
    // Nothing the game holds piles up; the hero's rare look, drawn once in
    // a thousand loads, stays loaded once drawn (some 0.7 MB).
    EXPECT_LT(static_cast<double>(testing_support::heapInUse()) - static_cast<double>(heap), MB);
    if (!testing_support::sanitizedHeap())
        EXPECT_LT(static_cast<double>(testing_support::residentBytes()) -
                      static_cast<double>(resident),
                  MB);
}

TEST_F(GameFrameTest, AChangeHandsTheMemoryFreedBeforeItBackToTheSystem)
{
    if (testing_support::sanitizedHeap())
        GTEST_SKIP() << "the sanitizers' allocator keeps what is freed in quarantine";
    frame();
    changeTo("test_box");
    // 16 MB freed in runs between blocks still held, as a level's images
    // and models lie between what stays: the C library keeps their pages.
    const std::size_t BLOCK = 64 * 1024;
    std::vector<std::unique_ptr<char[]>> blocks;
    for (int i = 0; i < 256; ++i) {
        blocks.emplace_back(new char[BLOCK]);
        std::memset(blocks.back().get(), 1, BLOCK);
    }
    const std::size_t MB = 1024 * 1024;
    const std::size_t before = testing_support::residentBytes();
    for (std::size_t i = 0; i < blocks.size(); ++i)
        if (i % 16 != 15)
            blocks[i].reset();
    ASSERT_GT(testing_support::residentBytes() + 4 * MB, before) << "already given back";

    changeTo("test_box");
    EXPECT_LT(testing_support::residentBytes() + 8 * MB, before);
}
