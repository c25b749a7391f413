// Whole OpenGL frames of the game against the bare engine drawing the same
// things, side by side in one run on one device: each round is one frame of
// the game's main loop (its logic, AI, shaders, HUD and GUI) and one frame
// of the bare engine mirroring what the game's scene graph shows (see
// bare_engine.h). Each frame is timed until the rasteriser has finished it.
// Reported: the medians of both, in ms, and their ratio; also the medians
// of what the main thread itself spent on each (game_cpu_ms, bare_cpu_ms),
// apart from the rasteriser's threads, and of what the whole process spent
// on each, the rasteriser's threads included (game_all_cpu_ms,
// bare_all_cpu_ms, and their ratio all_cpu_ratio): on a loaded machine the
// CPU time moves less with the other programs than the wall clock does.
//
// BM_LevelFrame: the opening house, the camp with its guards in view, the
// academy's centre with its people in view; the hero stands facing them.
// BM_CrowdFrame: 10 to 200 armed guards standing in the hero's view in the
// room "test_box", with their AI.
// BM_PartCost: what one part of the game's picture costs in those levels,
// in the game's own frames: on alternate frames the part is drawn with the
// engine's material instead of the game's shader (the level, the hero, the
// other characters, the static models) or not at all (the HUD); reported:
// the medians with and without the game's own drawing of it, and their
// difference. Where the frame's gap to the bare engine lies.
//
// Run it from the game folder under a display, e.g.
//   cd build/game && xvfb-run -a -s "-screen 0 1024x768x24" ../bench/frame_gl_bench
#include "ai/aimanager.h"
#include "ai/object_human.h"
#include "core/game.h"
#include "core/zarvel.h"
#include "player/player.h"
#include "player/weapon.h"
#include "scene/scene.h"
#include "scene/scenehandler.h"

#include "bare_engine.h"
#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const unsigned FRAME_MS = 16;
// Frames played before the timing, so that the arrival is over and every
// texture and program is on the device.
const int WARM_UP_FRAMES = 60;

struct Level {
    const char* id;
    const char* what;
};
const Level LEVELS[] = {
    {"sur_sghouse_day", "house"},
    {"sur_a_camp", "camp"},
    {"arc_center", "centre"},
};

// The CPU time of the whole process so far, every thread's, in ms.
double processMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1.0e6;
}

// Turns the hero to face the characters of the scene (their middle), so
// that his following camera has them in view.
void faceCharacters(Scene* scene, Player* hero)
{
    irr::core::vector3df middle;
    int n = 0;
    for (Object* o : *scene->getObject())
        if (auto* h = dynamic_cast<object::Human*>(o))
            if (h->getNode()) {
                middle += h->getNode()->getAbsolutePosition();
                ++n;
            }
    if (n == 0)
        return;
    middle /= static_cast<float>(n);
    if (std::getenv("BENCH_DEBUG"))
        std::fprintf(stderr, "%d characters around %f %f %f, hero at %f %f %f\n", n, middle.X,
                     middle.Y, middle.Z, hero->getNode()->getAbsolutePosition().X,
                     hero->getNode()->getAbsolutePosition().Y,
                     hero->getNode()->getAbsolutePosition().Z);
    irr::scene::ISceneNode* node = hero->getNode();
    irr::core::vector3df to = middle - node->getAbsolutePosition();
    to.Y = 0;
    const float yaw = to.getHorizontalAngle().Y;
    node->setRotation(irr::core::vector3df(0, yaw, 0));
    // The following camera turns about its pivot.
    if (irr::scene::ISceneNode* pivot = hero->getCameraCenterNode())
        pivot->setRotation(irr::core::vector3df(pivot->getRotation().X, yaw, 0));
}

// Plays `state`'s rounds: a game frame, then a bare frame, each timed to
// the finished picture; `before` runs ahead of each game frame, untimed.
template <class Before>
void playRounds(benchmark::State& state, const std::string& label, Zarvel& zarvel,
                bench_support::Frames& frames, Before before)
{
    Game* game = zarvel.getGame();
    for (int i = 0; i < WARM_UP_FRAMES; ++i) {
        before();
        frames.pass();
    }
    if (std::getenv("BENCH_DEBUG")) {
        irr::video::SColor c;
        irr::video::E_FOG_TYPE t;
        irr::f32 a, b, d;
        bool p, r;
        zarvel.getDevice()->getVideoDriver()->getFog(c, t, a, b, d, p, r);
        const irr::video::SColorf amb = zarvel.getDevice()->getSceneManager()->getAmbientLight();
        std::fprintf(stderr, "fog %08x type %d density %f ambient %f %f %f cinematic %d\n",
                     c.color, t, d, amb.r, amb.g, amb.b, game->getPlayer()->getCinematicMode());
    }
    bench_support::BareEngine bare(zarvel.getDevice());
    bare.mirror(zarvel.getDevice()->getSceneManager());
    bench_support::finishPicture();
    bench_support::keepPicture(zarvel.getDevice()->getVideoDriver(), "bench_game_" + label);
    bare.frame();
    bench_support::finishPicture();
    bench_support::keepPicture(zarvel.getDevice()->getVideoDriver(), "bench_bare_" + label);

    std::vector<double> gameMs, bareMs, gameCpu, bareCpu, gameAll, bareAll;
    for (auto _ : state) {
        before();
        bench_support::finishPicture();
        auto start = std::chrono::steady_clock::now();
        double cpu = bench_support::threadMs();
        double all = processMs();
        frames.pass();
        bench_support::finishPicture();
        gameMs.push_back(bench_support::msSince(start));
        gameCpu.push_back(bench_support::threadMs() - cpu);
        gameAll.push_back(processMs() - all);

        start = std::chrono::steady_clock::now();
        cpu = bench_support::threadMs();
        all = processMs();
        bare.frame();
        bench_support::finishPicture();
        bareMs.push_back(bench_support::msSince(start));
        bareCpu.push_back(bench_support::threadMs() - cpu);
        bareAll.push_back(processMs() - all);
        state.SetIterationTime(gameMs.back() / 1000.0);
    }
    const double g = bench_support::median(gameMs);
    const double b = bench_support::median(bareMs);
    state.counters["game_ms"] = g;
    state.counters["bare_ms"] = b;
    state.counters["ratio"] = b > 0 ? g / b : 0;
    state.counters["game_cpu_ms"] = bench_support::median(gameCpu);
    state.counters["bare_cpu_ms"] = bench_support::median(bareCpu);
    const double ga = bench_support::median(gameAll);
    const double ba = bench_support::median(bareAll);
    state.counters["game_all_cpu_ms"] = ga;
    state.counters["bare_all_cpu_ms"] = ba;
    state.counters["all_cpu_ratio"] = ba > 0 ? ga / ba : 0;
    state.counters["models"] = bare.modelCount();
    if (std::strcmp(game->getSceneId(), "null") != 0)
        state.SkipWithError("the game left the level");
}

// The parts BM_PartCost swaps.
enum Part { PART_LEVEL, PART_HERO, PART_CHARACTERS, PART_MODELS, PART_HUD, PART_COUNT };
const char* const PART_NAMES[PART_COUNT] = {"level", "hero", "characters", "models", "hud"};

// A material of the part and the engine's material that stands in for it,
// as the bare engine draws it.
struct Swap {
    irr::video::SMaterial* material;
    irr::video::SMaterial game;
    irr::video::SMaterial engine;
};

bool ofPart(irr::scene::ISceneNode* node, const Player* hero, Part part)
{
    switch (node->getType()) {
    case irr::scene::ESNT_OCTREE:
        return part == PART_LEVEL;
    case irr::scene::ESNT_ANIMATED_MESH:
        return part == (node == hero->getNode() ? PART_HERO : PART_CHARACTERS);
    case irr::scene::ESNT_MESH:
        return part == PART_MODELS;
    default:
        return false;
    }
}

void collectSwaps(irr::scene::ISceneNode* node, const Player* hero, Part part,
                  std::vector<Swap>& swaps)
{
    if (ofPart(node, hero, part))
        for (irr::u32 i = 0; i < node->getMaterialCount(); ++i) {
            irr::video::SMaterial& m = node->getMaterial(i);
            if (m.MaterialType <= irr::video::EMT_ONETEXTURE_BLEND)
                continue;
            Swap s{&m, m, m};
            bench_support::BareEngine::engineMaterial(s.engine,
                                                      node->getType() ==
                                                          irr::scene::ESNT_OCTREE);
            swaps.push_back(s);
        }
    for (irr::scene::ISceneNode* child : node->getChildren())
        collectSwaps(child, hero, part, swaps);
}

} // namespace

static void BM_PartCost(benchmark::State& state)
{
    const Level& level = LEVELS[state.range(0)];
    const Part part = static_cast<Part>(state.range(1));
    state.SetLabel(std::string(level.what) + " " + PART_NAMES[part]);
    bench_support::QuietStdout quiet;
    Zarvel zarvel(bench_support::glSeams());
    if (!bench_support::startUp(zarvel, state))
        return;
    bench_support::Frames frames(zarvel, FRAME_MS);
    if (!frames.enterLevel(level.id)) {
        state.SkipWithError("the level did not load");
        return;
    }
    Game* game = zarvel.getGame();
    Scene* scene = game->getSceneHandler()->getScene();
    Player* hero = game->getPlayer();
    for (int i = 0; i < WARM_UP_FRAMES; ++i) {
        faceCharacters(scene, hero);
        frames.pass();
    }
    std::vector<Swap> swaps;
    collectSwaps(zarvel.getDevice()->getSceneManager()->getRootSceneNode(), hero, part, swaps);
    // Both looks once, so that every program variant is made before the timing.
    for (int look = 0; look < 2; ++look) {
        for (Swap& s : swaps)
            *s.material = look ? s.engine : s.game;
        frames.pass();
    }

    std::vector<double> with, without;
    for (auto _ : state) {
        for (int look = 0; look < 2; ++look) {
            // Which goes first changes every round.
            const bool own = (look + state.iterations()) % 2 == 0;
            for (Swap& s : swaps)
                *s.material = own ? s.game : s.engine;
            game->drawHud(own || part != PART_HUD);
            faceCharacters(scene, hero);
            hero->setHp(hero->getMaxHp());
            bench_support::finishPicture();
            const auto start = std::chrono::steady_clock::now();
            frames.pass();
            bench_support::finishPicture();
            (own ? with : without).push_back(bench_support::msSince(start));
        }
        state.SetIterationTime(with.back() / 1000.0);
    }
    for (Swap& s : swaps)
        *s.material = s.game;
    game->drawHud(true);
    const double w = bench_support::median(with);
    const double wo = bench_support::median(without);
    state.counters["with_ms"] = w;
    state.counters["without_ms"] = wo;
    state.counters["cost_ms"] = w - wo;
    state.counters["materials"] = static_cast<double>(swaps.size());
}
BENCHMARK(BM_PartCost)
    ->ArgNames({"level", "part"})
    ->ArgsProduct({{0, 1, 2}, {PART_LEVEL, PART_HERO, PART_CHARACTERS, PART_MODELS, PART_HUD}})
    ->Iterations(200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

static void BM_LevelFrame(benchmark::State& state)
{
    const Level& level = LEVELS[state.range(0)];
    state.SetLabel(level.what);
    bench_support::QuietStdout quiet;
    Zarvel zarvel(bench_support::glSeams());
    if (!bench_support::startUp(zarvel, state))
        return;
    if (std::getenv("BENCH_NOSHADERS"))
        zarvel.getConfig()->shaders = 0;
    bench_support::Frames frames(zarvel, FRAME_MS);
    if (!frames.enterLevel(level.id)) {
        state.SkipWithError("the level did not load");
        return;
    }
    Game* game = zarvel.getGame();
    Scene* scene = game->getSceneHandler()->getScene();
    Player* hero = game->getPlayer();
    playRounds(state, level.what, zarvel, frames, [&] {
        faceCharacters(scene, hero);
        hero->setHp(hero->getMaxHp());
    });
}
BENCHMARK(BM_LevelFrame)
    ->ArgName("level")
    ->DenseRange(0, 2)
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

static void BM_CrowdFrame(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    bench_support::QuietStdout quiet;
    Zarvel zarvel(bench_support::glSeams());
    if (!bench_support::startUp(zarvel, state))
        return;
    bench_support::Frames frames(zarvel, FRAME_MS);
    if (!frames.enterLevel("test_box")) {
        state.SkipWithError("the level did not load");
        return;
    }
    Game* game = zarvel.getGame();
    Scene* scene = game->getSceneHandler()->getScene();
    Player* hero = game->getPlayer();
    AIManager* ai = game->getAIManager();

    // The hero near the back of the room looking down it; the guards in
    // rows of 20 before him, facing him, calm.
    const irr::core::vector3df heroAt(0, 0, -120);
    ai->setBehavior(BH_NEUTRAL);
    for (int i = 0; i < count; ++i) {
        auto* h = new object::Human(&zarvel);
        h->setName("guard");
        h->setModel("soldier");
        h->setWeapon(W_LOCK91);
        const irr::core::vector3df at(-190.0f + 20.0f * static_cast<float>(i % 20), 0,
                                      -20.0f + 25.0f * static_cast<float>(i / 20 % 10));
        h->load(at, 180);
        scene->getObject()->push_back(h);
        ai->addRoutine(h, RT_STAND, -1);
    }
    playRounds(state, "crowd" + std::to_string(count), zarvel, frames, [&] {
        irr::scene::ISceneNode* node = hero->getNode();
        node->setPosition(heroAt);
        node->setRotation(irr::core::vector3df(0, 0, 0));
        if (irr::scene::ISceneNode* pivot = hero->getCameraCenterNode())
            pivot->setRotation(irr::core::vector3df(pivot->getRotation().X, 0, 0));
        hero->setHp(hero->getMaxHp());
    });
    state.counters["guards"] = count;
}
BENCHMARK(BM_CrowdFrame)
    ->ArgName("guards")
    ->Arg(10)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Iterations(150)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
