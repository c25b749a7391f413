/*
 * Counts the users of each decoded sound file and lends OpenAL sources to sounds through numbered
 * slots. When a sound needs a source, lend tries a free slot, a new source, the sources of ended
 * sounds and the oldest one-shot, in that order. A lent slot and its sound refer to each other:
 * lend makes that link and takeFrom breaks it, keeping the lent count in step. Slots stay in the
 * vector until the pool goes, so their indexes remain valid.
 */
#include "core/soundpool.h"

#include "core/csound.h"
#include "core/libs.h"

#include <AL/alut.h>

#include <cfloat>

SoundPool::SoundPool(int sourceLimit) : _limit(sourceLimit > 0 ? sourceLimit : 1)
{
}

SoundPool::~SoundPool()
{
    // Every sound should be gone by now; one that is not loses its source
    // and its buffer here, while the context still exists.
    int lent = 0;
    for (Slot& slot : _slots) {
        if (slot.sound) {
            ++lent;
            takeFrom(slot);
        }
        alSourceStop(slot.source);
        // OpenAL refuses to delete a buffer that a source still has attached, so the sources are
        // emptied before the buffers go.
        alSourcei(slot.source, AL_BUFFER, 0);
        alDeleteSources(1, &slot.source);
    }
    int users = 0;
    for (auto& entry : _buffers) {
        users += entry.second.users;
        alDeleteBuffers(1, &entry.second.name);
    }
    alGetError();
    if (lent > 0 || users > 0)
        log("SoundPool : " + std::to_string(lent) + " sources and " + std::to_string(users) +
            " buffer users left at shutdown");
}

ALuint SoundPool::takeBuffer(const std::string& file)
{
    auto found = _buffers.find(file);
    if (found != _buffers.end()) {
        ++found->second.users;
        return found->second.name;
    }
    const std::string path = "sounds/" + file;
    const ALuint name = alutCreateBufferFromFile(path.c_str());
    // Nothing is recorded for a failed read, so the next call tries the file again.
    if (name == AL_NONE)
        return 0;
    _buffers[file] = Buffer{name, 1};
    return name;
}

bool SoundPool::giveBuffer(const std::string& file)
{
    auto found = _buffers.find(file);
    if (found == _buffers.end())
        return true;
    if (--found->second.users > 0)
        return true;
    ALuint name = found->second.name;
    _buffers.erase(found);
    alDeleteBuffers(1, &name);
    // The deletion fails while a source still has the buffer attached. The entry is gone either
    // way, and the next takeBuffer reads the file anew.
    return !alIsBuffer(name);
}

int SoundPool::bufferUsers(const std::string& file) const
{
    auto found = _buffers.find(file);
    return found == _buffers.end() ? 0 : found->second.users;
}

// The sound must hold no source yet: its slot number is overwritten here, and an earlier slot
// would stay lent.
bool SoundPool::lend(CSound& sound, bool held)
{
    int index = freeSlot();
    if (index < 0)
        index = makeSource();
    if (index < 0 && reclaimEnded() > 0)
        index = freeSlot();
    if (index < 0)
        index = cutOldestOneShot();
    if (index < 0) {
        ++_refusals;
        return false;
    }

    // The reference is taken only now, because makeSource may grow the vector and move the slots.
    Slot& slot = _slots[static_cast<std::size_t>(index)];
    slot.sound = &sound;
    slot.held = held;
    slot.stamp = ++_clock;
    // A source comes as OpenAL makes a new one, whoever had it before.
    const ALuint s = slot.source;
    // Rewinding comes first, since OpenAL does not let the buffer of a playing or paused source be
    // changed.
    alSourceRewind(s);
    alSourcei(s, AL_BUFFER, static_cast<ALint>(sound._buffer));
    alSourcef(s, AL_GAIN, 1.0f);
    alSourcef(s, AL_PITCH, 1.0f);
    alSource3f(s, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(s, AL_REFERENCE_DISTANCE, 1.0f);
    alSourcef(s, AL_ROLLOFF_FACTOR, 1.0f);
    alSourcef(s, AL_MAX_DISTANCE, FLT_MAX);
    sound._source = s;
    sound._slot = index;
    if (++_lent > _peak)
        _peak = _lent;
    return true;
}

void SoundPool::started(const CSound& sound, bool held)
{
    if (sound._slot < 0)
        return;
    Slot& slot = _slots[static_cast<std::size_t>(sound._slot)];
    slot.held = held;
    // A sound started again counts as the newest, so other one-shots are cut before it.
    slot.stamp = ++_clock;
}

void SoundPool::giveBack(CSound& sound)
{
    // Copied first, because takeFrom resets the sound's slot to -1 and the free list needs the
    // number.
    const int index = sound._slot;
    if (index < 0)
        return;
    Slot& slot = _slots[static_cast<std::size_t>(index)];
    takeFrom(slot);
    alSourceStop(slot.source);
    alSourcei(slot.source, AL_BUFFER, 0);
    _free.push_back(index);
}

int SoundPool::reclaimEnded()
{
    int back = 0;
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        Slot& slot = _slots[i];
        if (!slot.sound)
            continue;
        ALint state = AL_STOPPED;
        alGetSourcei(slot.source, AL_SOURCE_STATE, &state);
        // A source lent but not yet started is in neither state and is taken back too, as is a
        // held one that has ended.
        if (state == AL_PLAYING || state == AL_PAUSED)
            continue;
        CSound& sound = *slot.sound;
        giveBack(sound);
        ++back;
    }
    return back;
}

int SoundPool::sourcesPlaying() const
{
    int playing = 0;
    for (const Slot& slot : _slots) {
        if (!slot.sound)
            continue;
        ALint state = AL_STOPPED;
        alGetSourcei(slot.source, AL_SOURCE_STATE, &state);
        playing += state == AL_PLAYING;
    }
    return playing;
}

int SoundPool::freeSlot()
{
    if (_free.empty())
        return -1;
    const int index = _free.back();
    _free.pop_back();
    return index;
}

int SoundPool::makeSource()
{
    if (sourcesMade() >= _limit)
        return -1;
    ALuint source = 0;
    alGenSources(1, &source);
    if (source == 0 || !alIsSource(source)) {
        // The device gives no more: the pool stays at what it has, and the
        // refusal is no error of the run.
        alGetError();
        // If the 101st source is refused, the limit becomes 100 and later calls return above
        // without asking the device again.
        _limit = sourcesMade();
        return -1;
    }
    // The new slot skips the free list: its index goes straight to the caller, who fills it.
    _slots.push_back(Slot{source, nullptr, false, 0});
    return sourcesMade() - 1;
}

int SoundPool::cutOldestOneShot()
{
    int oldest = -1;
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        const Slot& slot = _slots[i];
        if (!slot.sound || slot.held)
            continue;
        // With stamps 7, 3 and 9, where 3 is held, the slot stamped 7 is chosen.
        if (oldest < 0 || slot.stamp < _slots[static_cast<std::size_t>(oldest)].stamp)
            oldest = static_cast<int>(i);
    }
    if (oldest < 0)
        return -1;
    giveBack(*_slots[static_cast<std::size_t>(oldest)].sound);
    ++_cuts;
    return freeSlot();
}

// The slot must have a sound. Stopping the source and putting the slot on the free list are left
// to the caller.
void SoundPool::takeFrom(Slot& slot)
{
    slot.sound->_source = 0;
    slot.sound->_slot = -1;
    slot.sound = nullptr;
    slot.held = false;
    --_lent;
}
