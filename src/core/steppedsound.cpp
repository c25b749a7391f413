/*
 * Drives an OpenAL loopback device, which plays nothing by itself: sources move on only as advance
 * asks for samples. open must succeed first, otherwise advance does nothing.
 */
#include "core/steppedsound.h"

#include <AL/alext.h>

namespace {

const ALCint RATE = 44100;
// Mixed at most this many frames at a time.
const ALCsizei CHUNK = 4096;

} // namespace

SteppedSound::~SteppedSound()
{
    if (_context) {
        // A context must not be current when it is destroyed.
        if (alcGetCurrentContext() == _context)
            alcMakeContextCurrent(nullptr);
        alcDestroyContext(_context);
    }
    if (_device)
        alcCloseDevice(_device);
}

bool SteppedSound::open()
{
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    if (!openLoopback)
        return false;
    _device = openLoopback(nullptr);
    if (!_device)
        return false;
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT, ALC_FREQUENCY, RATE, 0};
    _context = alcCreateContext(_device, attributes);
    if (!_context || !alcMakeContextCurrent(_context)) {
        if (_context)
            alcDestroyContext(_context);
        alcCloseDevice(_device);
        // Cleared so that the destructor does not free them again.
        _context = nullptr;
        _device = nullptr;
        return false;
    }
    // Two floats a frame, to match the stereo float format asked for above.
    _mix.resize(static_cast<std::size_t>(CHUNK) * 2);
    return true;
}

void SteppedSound::advance(unsigned ms)
{
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(_device, "alcRenderSamplesSOFT"));
    if (!_device || !render)
        return;
    // Rounded down to whole frames: 16 ms gives 705, and 100 ms gives 4410, mixed as 4096 and then
    // 314.
    long frames = static_cast<long>(ms) * RATE / 1000;
    while (frames > 0) {
        const ALCsizei n = frames > CHUNK ? CHUNK : static_cast<ALCsizei>(frames);
        // The samples are not used; each round overwrites the last.
        render(_device, _mix.data(), n);
        frames -= n;
    }
}
