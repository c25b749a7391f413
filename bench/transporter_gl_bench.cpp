// One game frame drawn with OpenGL in the hub's transporter hall, the hero
// arrived and looking at the transporter: with the pillar of light that a
// chosen mission lights (1) and with the idle sprite (0), so that the
// pillar's share of a frame shows. It needs a display: run it from the game
// folder under a virtual one, for example
//   xvfb-run -a -s "-screen 0 1024x768x24" ../bench/transporter_gl_bench
#include "core/game.h"
#include "core/progressmanager.h"
#include "core/quest.h"
#include "core/zarvel.h"

#include "bench_support.h"

#include <benchmark/benchmark.h>

namespace {

const unsigned FRAME_MS = 16;
// A mission of the first realm, chosen at the mission giver's desk.
const int CHOSEN_MISSION = 10;

} // namespace

static void BM_TransporterHallFrameGL(benchmark::State& state)
{
    const bool pillar = state.range(0) != 0;
    bench_support::QuietStdout quiet;
    Zarvel zarvel(bench_support::glSeams());
    if (!bench_support::startUp(zarvel, state))
        return;
    bench_support::Frames frames(zarvel, FRAME_MS);
    const bool entered = frames.enterLevel("arc_trans", [pillar](Game* game) {
        game->getProgressManager()->getQuest(QUEST_CAMPAIGN, false)->status =
            pillar ? CHOSEN_MISSION : 0;
    });
    if (!entered) {
        state.SkipWithError("the hall did not load");
        return;
    }
    // Past the arrival's fade.
    for (int i = 0; i < 100; ++i)
        frames.pass();
    for (auto _ : state)
        frames.pass();
    // Frames a second, on the wall clock: the driver draws in threads of
    // its own.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TransporterHallFrameGL)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
