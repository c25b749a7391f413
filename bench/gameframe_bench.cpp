// One game frame (Game::draw through the main-loop pass) on the null driver,
// in a demo level with the hero walking, at a fixed 16 ms a frame.
// Run it from the game folder (data.bin, sounds/, scripts/), like the game.
#include "core/game.h"
#include "core/zarvel.h"
#include "player/player.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

const char* const LEVEL = "sur_sghouse_day";
const unsigned FRAME_MS = 16;
// Units per second.
const int WALK_SPEED = 100;

// The game reports every frame's phases on standard output; while the
// frames are timed that goes to /dev/null, so that the figures stay
// readable (the writes themselves are still paid for).
class QuietStdout {
public:
    QuietStdout()
    {
        std::fflush(stdout);
        _saved = dup(STDOUT_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            close(null);
        }
    }
    ~QuietStdout()
    {
        std::fflush(stdout);
        if (_saved >= 0) {
            dup2(_saved, STDOUT_FILENO);
            close(_saved);
        }
    }

private:
    int _saved = -1;
};

} // namespace

static void BM_GameFrame(benchmark::State& state)
{
    QuietStdout quiet;
    Zarvel::Seams seams;
    seams.driverType = irr::video::EDT_NULL;
    seams.sleep = [](unsigned) {};
    Zarvel zarvel(seams);
    if (zarvel.startUp() >= 0) {
        state.SkipWithError("start-up failed: run from the game folder");
        return;
    }
    irr::ITimer* timer = zarvel.getDevice()->getTimer();
    timer->stop();
    unsigned now = 0;
    auto frame = [&]() {
        now += FRAME_MS;
        timer->setTime(now);
        zarvel.pass();
    };

    Game* game = zarvel.getGame();
    game->load();
    zarvel.setState(ZS_GAME);
    frame();
    game->setDestination(LEVEL, "start", 0);
    for (int i = 0; i < 10 && std::strcmp(game->getSceneId(), "null") != 0; ++i)
        frame();
    if (std::strcmp(game->getSceneId(), "null") != 0) {
        state.SkipWithError("the level did not load");
        return;
    }
    // He walks a wide circle, one step and one degree a frame, against the
    // level's collision; his state machine would make the same call.
    Player* hero = game->getPlayer();
    irr::scene::ISceneNode* node = hero->getNode();
    float walked = 0.0f;

    for (auto _ : state) {
        const irr::core::vector3df before = node->getAbsolutePosition();
        node->setRotation(node->getRotation() + irr::core::vector3df(0, 1, 0));
        hero->move(0, WALK_SPEED, false, true);
        frame();
        walked += node->getAbsolutePosition().getDistanceFrom(before);
    }
    state.SetItemsProcessed(state.iterations());
    // Units per frame: shows that the frames moved him.
    state.counters["walked"] =
        benchmark::Counter(walked, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond);
