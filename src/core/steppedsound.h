// Sound whose mixer runs only when told: an OpenAL loopback device. The
// tests play through it so that what sounds follows the game's clock, as
// the rest of a test run does, and not the wall clock of a busy machine.
#pragma once

#include <AL/alc.h>

#include <vector>

class SteppedSound {
public:
    SteppedSound() = default;
    SteppedSound(const SteppedSound&) = delete;
    SteppedSound& operator=(const SteppedSound&) = delete;
    ~SteppedSound();

    // Opens the device and makes its context the current one; false, with
    // nothing left open, when the library has no loopback device.
    bool open();
    // Mixes `ms` of sound: sources play on by that much.
    void advance(unsigned ms);

private:
    ALCdevice* _device = nullptr;
    ALCcontext* _context = nullptr;
    std::vector<float> _mix;
};
