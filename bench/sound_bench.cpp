// One frame of a crowded scene's sound: N loaded sounds, 32 of them playing
// at once as positioned loops, one leaving and one joining the 32 each frame.
// Through CSound (shared buffers, sources lent by the pool) and through bare
// OpenAL calls doing the same on 32 sources of its own.
// Run it from the game folder with ALSOFT_DRIVERS=null, like the tests.
#include "core/csound.h"
#include "core/game.h"
#include "core/zarvel.h"

#include "bench_support.h"

#include <AL/al.h>
#include <AL/alut.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

const int PLAYING = 32;
const char* const FILES[] = {"main_theme.wav", "test_tone.wav", "lock91_shot.wav", "reload.wav"};
const int FILE_COUNT = 4;

irr::core::vector3df placeOf(int i)
{
    return irr::core::vector3df(static_cast<float>(i % 25) * 40.0f, 0.0f,
                                static_cast<float>(i / 25) * 40.0f);
}

} // namespace

static void BM_CSoundCrowd(benchmark::State& state)
{
    bench_support::QuietStdout quiet;
    Zarvel zarvel(bench_support::nullSeams());
    if (!bench_support::startUp(zarvel, state))
        return;
    zarvel.getGame()->load(); // the hero's ear
    const int n = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<CSound>> sounds;
    for (int i = 0; i < n; ++i) {
        sounds.push_back(std::make_unique<CSound>(&zarvel));
        sounds.back()->load(FILES[i % FILE_COUNT]);
        sounds.back()->setRelative(true);
        sounds.back()->setPower(1024.0f);
        sounds.back()->setPosition(placeOf(i));
    }

    const int playing = std::min(n, PLAYING);
    const bool rotate = n > PLAYING;
    int first = 0;
    for (auto _ : state) {
        if (rotate)
            sounds[static_cast<std::size_t>(first++ % n)]->stop();
        for (int k = 0; k < playing; ++k)
            sounds[static_cast<std::size_t>((first + k) % n)]->play(true, CSOUND_LOOP);
    }
    if (!zarvel.getRun())
        state.SkipWithError("a sound ended the run");
    state.SetItemsProcessed(state.iterations() * playing);
}
BENCHMARK(BM_CSoundCrowd)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

// The same frames by hand: one buffer per file, 32 sources, the calls a
// positioned loop needs each frame (listener, gain, pitch, placement).
static void BM_BareOpenALCrowd(benchmark::State& state)
{
    if (!alutInit(nullptr, nullptr)) {
        state.SkipWithError("no sound device: set ALSOFT_DRIVERS=null");
        return;
    }
    alDistanceModel(AL_LINEAR_DISTANCE);
    ALuint buffers[FILE_COUNT];
    for (int f = 0; f < FILE_COUNT; ++f)
        buffers[f] = alutCreateBufferFromFile((std::string("sounds/") + FILES[f]).c_str());
    ALuint sources[PLAYING];
    alGenSources(PLAYING, sources);
    if (alGetError() != AL_NO_ERROR || buffers[0] == AL_NONE) {
        state.SkipWithError("sounds not found: run from the game folder");
        alutExit();
        return;
    }
    const int n = static_cast<int>(state.range(0));
    const int playing = std::min(n, PLAYING);
    const bool rotate = n > PLAYING;
    // Sound i plays on source i % 32 while it is among the ones playing.
    auto bind = [&](int i) {
        const ALuint s = sources[i % PLAYING];
        alSourceStop(s);
        alSourcei(s, AL_BUFFER, static_cast<ALint>(buffers[(i % n) % FILE_COUNT]));
    };
    for (int k = 0; k < playing; ++k)
        bind(k);

    int first = 0;
    for (auto _ : state) {
        if (rotate)
            bind(first++ + PLAYING);
        for (int k = 0; k < playing; ++k) {
            const int i = first + k;
            const ALuint s = sources[i % PLAYING];
            ALint st = 0;
            alGetSourcei(s, AL_SOURCE_STATE, &st);
            alSourcef(s, AL_GAIN, 1.0f);
            alSourcef(s, AL_PITCH, 1.0f);
            alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
            const ALfloat orientation[6] = {0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f};
            alListenerfv(AL_ORIENTATION, orientation);
            const irr::core::vector3df p = placeOf(i % n);
            alSource3f(s, AL_POSITION, p.X, p.Y, -p.Z);
            alSourcef(s, AL_ROLLOFF_FACTOR, 1.0f);
            alSourcef(s, AL_REFERENCE_DISTANCE, 102.4f);
            alSourcef(s, AL_MAX_DISTANCE, 1024.0f);
            if (st != AL_PLAYING)
                alSourcePlay(s);
        }
    }
    alSourceStopv(PLAYING, sources);
    for (ALuint s : sources)
        alSourcei(s, AL_BUFFER, 0);
    alDeleteSources(PLAYING, sources);
    alDeleteBuffers(FILE_COUNT, buffers);
    alutExit();
    state.SetItemsProcessed(state.iterations() * playing);
}
BENCHMARK(BM_BareOpenALCrowd)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);
