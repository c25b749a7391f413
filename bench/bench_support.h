// What the benchmark programs share: the application on the null driver
// without sleeps, and a quiet standard output while frames are timed.
#pragma once

#include "core/game.h"
#include "core/zarvel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace bench_support {

// Milliseconds since `start`.
inline double msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// The median of `values` (which it sorts).
inline double median(std::vector<double>& values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}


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
    QuietStdout(const QuietStdout&) = delete;
    QuietStdout& operator=(const QuietStdout&) = delete;

private:
    int _saved = -1;
};

// The null driver, and main-loop sleeps that sleep nothing.
inline Zarvel::Seams nullSeams()
{
    Zarvel::Seams seams;
    seams.driverType = irr::video::EDT_NULL;
    seams.sleep = [](unsigned) {};
    return seams;
}

// The OpenGL window of the game (under Xvfb), and sleeps that sleep
// nothing.
inline Zarvel::Seams glSeams()
{
    Zarvel::Seams seams;
    seams.sleep = [](unsigned) {};
    return seams;
}

// Starts the application; false, with the benchmark skipped, when it fails
// (the programs run from the game folder, as the game does).
inline bool startUp(Zarvel& zarvel, benchmark::State& state)
{
    if (zarvel.startUp() < 0)
        return true;
    state.SkipWithError("start-up failed: run from the game folder (with a display for "
                        "the OpenGL programs: xvfb-run -a -s \"-screen 0 1024x768x24\")");
    return false;
}

// Frames at a fixed length on the stopped engine timer.
class Frames {
public:
    Frames(Zarvel& zarvel, unsigned ms) : _zarvel(zarvel), _ms(ms)
    {
        _zarvel.getDevice()->getTimer()->stop();
    }
    // The timer moves one frame on, without a main-loop pass.
    void advance()
    {
        _now += _ms;
        _zarvel.getDevice()->getTimer()->setTime(_now);
    }
    // One frame of the main loop.
    void pass()
    {
        advance();
        _zarvel.pass();
    }
    // Loads a game and enters `level` as a scene change does, after
    // `prepare` has set the game up; false when the level did not load.
    template <class Prepare> bool enterLevel(const char* level, Prepare prepare)
    {
        Game* game = _zarvel.getGame();
        game->load();
        _zarvel.setState(ZS_GAME);
        pass();
        prepare(game);
        game->setDestination(level, "start", 0);
        for (int i = 0; i < 10 && std::strcmp(game->getSceneId(), "null") != 0; ++i)
            pass();
        return std::strcmp(game->getSceneId(), "null") == 0;
    }
    bool enterLevel(const char* level)
    {
        return enterLevel(level, [](Game*) {});
    }

private:
    Zarvel& _zarvel;
    unsigned _ms;
    unsigned _now = 0;
};

} // namespace bench_support
