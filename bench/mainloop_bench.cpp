// One pass of the main loop on the null driver, in the splash state: the
// fixed cost every frame of the game pays.
#include "core/zarvel.h"

#include <benchmark/benchmark.h>

#include <filesystem>

static void BM_MainLoopPass(benchmark::State& state)
{
    // Run from the game folder (data.bin, sounds/) like the game does.
    Zarvel::Seams seams;
    seams.driverType = irr::video::EDT_NULL;
    seams.sleep = [](unsigned) {};
    Zarvel zarvel(seams);
    if (zarvel.startUp() >= 0) {
        state.SkipWithError("start-up failed: run from the game folder");
        return;
    }
    for (auto _ : state)
        zarvel.pass();
}
BENCHMARK(BM_MainLoopPass);
