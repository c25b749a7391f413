// What the sound layer keeps for a run: one OpenAL buffer per sound file,
// shared by every CSound that loads it, and a pool of OpenAL sources lent to
// the CSounds while they play. A level full of characters loads hundreds of
// sounds, far more than the sources OpenAL has (256 on OpenAL Soft), but
// only a few of them sound at once.
//
// The application object makes the pool once ALUT's context exists and
// frees it before alutExit; every CSound reaches it through the
// application object.
#pragma once

#include <AL/al.h>

#include <string>
#include <unordered_map>
#include <vector>

class CSound;

class SoundPool {
public:
    // Enough for every sound a crowded scene makes heard at once, and well
    // under what the device gives, for the music and the interface.
    static const int DEFAULT_SOURCE_LIMIT = 128;

    explicit SoundPool(int sourceLimit = DEFAULT_SOURCE_LIMIT);
    ~SoundPool();

    SoundPool(const SoundPool&) = delete;
    SoundPool& operator=(const SoundPool&) = delete;

    // The buffer of "sounds/" + `file`, read by its first user; 0 when ALUT
    // cannot read it (its error is left for CSound::checkError).
    ALuint takeBuffer(const std::string& file);
    // One user of the file's buffer fewer; the last one deletes it. False
    // when OpenAL still knows the buffer after its deletion.
    bool giveBuffer(const std::string& file);

    // Lends `sound` a source with its buffer attached and OpenAL's default
    // settings. When every source is lent, the ones whose sound has ended
    // come back first; then the oldest one-shot still playing is cut. A
    // loop or a repeat (`held`) is never cut while it plays. False when no
    // source can be had.
    bool lend(CSound& sound, bool held);
    // The sound's source was started now, as a loop or repeat or not.
    void started(const CSound& sound, bool held);
    // Takes the sound's source back, stopped and empty.
    void giveBack(CSound& sound);
    // Takes back every source whose sound has ended; how many came back.
    int reclaimEnded();

    int sourceLimit() const { return _limit; }
    int sourcesMade() const { return static_cast<int>(_slots.size()); }
    int sourcesLent() const { return _lent; }
    int peakLent() const { return _peak; }
    // Lent sources that OpenAL reports playing.
    int sourcesPlaying() const;
    // One-shots cut for another sound, and sounds that got no source.
    int cuts() const { return _cuts; }
    int refusals() const { return _refusals; }
    int bufferCount() const { return static_cast<int>(_buffers.size()); }
    // How many CSounds hold the file's buffer (0 when it is not loaded).
    int bufferUsers(const std::string& file) const;

private:
    struct Slot {
        ALuint source;
        CSound* sound; // null while the source is free
        bool held;
        unsigned long stamp; // when it was last lent or started
    };
    struct Buffer {
        ALuint name;
        int users;
    };

    int freeSlot();
    int makeSource();
    int cutOldestOneShot();
    void takeFrom(Slot& slot);

    int _limit;
    std::vector<Slot> _slots;
    std::vector<int> _free;
    std::unordered_map<std::string, Buffer> _buffers;
    unsigned long _clock = 0;
    int _lent = 0;
    int _peak = 0;
    int _cuts = 0;
    int _refusals = 0;
};
