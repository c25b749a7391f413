// One pass of the main loop on the null driver, in the splash state: the
// fixed cost every frame of the game pays.
#include "core/zarvel.h"

#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <filesystem>

static void BM_MainLoopPass(benchmark::State& state)
{
    // Run from the game folder (data.bin, sounds/) like the game does.
    Zarvel zarvel(bench_support::nullSeams());
    if (!bench_support::startUp(zarvel, state))
        return;
    for (auto _ : state)
        zarvel.pass();
}
BENCHMARK(BM_MainLoopPass);
