// One game frame (Game::draw through the main-loop pass) on the null driver,
// in a demo level with the hero walking, at a fixed 16 ms a frame.
// Run it from the game folder (data.bin, sounds/, scripts/), like the game.
#include "core/game.h"
#include "core/zarvel.h"
#include "player/player.h"

#include "bench_support.h"

#include <benchmark/benchmark.h>


namespace {

const char* const LEVEL = "sur_sghouse_day";
const unsigned FRAME_MS = 16;
// Units per second.
const int WALK_SPEED = 100;

} // namespace

static void BM_GameFrame(benchmark::State& state)
{
    bench_support::QuietStdout quiet;
    Zarvel zarvel(bench_support::nullSeams());
    if (!bench_support::startUp(zarvel, state))
        return;
    bench_support::Frames frames(zarvel, FRAME_MS);
    if (!frames.enterLevel(LEVEL)) {
        state.SkipWithError("the level did not load");
        return;
    }
    Game* game = zarvel.getGame();
    // He walks a wide circle, one step and one degree a frame, against the
    // level's collision; his state machine would make the same call.
    Player* hero = game->getPlayer();
    irr::scene::ISceneNode* node = hero->getNode();
    float walked = 0.0f;

    for (auto _ : state) {
        const irr::core::vector3df before = node->getAbsolutePosition();
        node->setRotation(node->getRotation() + irr::core::vector3df(0, 1, 0));
        hero->move(0, WALK_SPEED, false, true);
        frames.pass();
        walked += node->getAbsolutePosition().getDistanceFrom(before);
    }
    state.SetItemsProcessed(state.iterations());
    // Units per frame: shows that the frames moved him.
    state.counters["walked"] =
        benchmark::Counter(walked, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond);
