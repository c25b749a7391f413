/*
 * Keeps the shared sounds in a list searched by key, and the names of their files in a second
 * list. addSound makes a new sound at each call, while placedSound first looks for one already
 * made. At a scene change holdBuffers must run before clear, which empties the file list it reads;
 * releaseBuffers then gives the held uses back.
 */
#include "core/sceneshared.h"

#include "core/csound.h"
#include "core/soundpool.h"
#include "core/zarvel.h"

#include <algorithm>

SceneShared::SceneShared(Zarvel* zarvel) : _zarvel(zarvel), _teleportTargetSelected(false) {}

SceneShared::~SceneShared()
{
    releaseBuffers();
    clear();
}

CSound* SceneShared::sound(const std::string& key) const
{
    for (const auto& [name, sound] : _sounds)
        if (name == key)
            return sound.get();
    return nullptr;
}

CSound* SceneShared::addSound(const std::string& key, const std::string& file)
{
    auto sound = std::make_unique<CSound>(_zarvel);
    sound->load(file);
    if (std::find(_files.begin(), _files.end(), file) == _files.end())
        _files.push_back(file);
    // Taken before the moves below, which leave `sound` empty.
    CSound* made = sound.get();
    for (auto& [name, kept] : _sounds) {
        if (name == key) {
            // The sound made before is deleted here, so a pointer to it kept from an earlier call
            // is no longer valid.
            kept = std::move(sound);
            return made;
        }
    }
    _sounds.emplace_back(key, std::move(sound));
    return made;
}

CSound* SceneShared::placedSound(const std::string& key, const std::string& file, float reach)
{
    if (CSound* existing = sound(key))
        return existing;
    CSound* made = addSound(key, file);
    made->setRelative(true);
    made->setPower(reach);
    return made;
}

void SceneShared::clear()
{
    for (auto& entry : _sounds)
        entry.second.reset();
    _sounds.clear();
    _files.clear();
    _teleportTargetSelected = false;
}

void SceneShared::holdBuffers()
{
    releaseBuffers();
    SoundPool* pool = _zarvel->getSoundPool();
    if (!pool)
        return;
    // takeBuffer would read a file without users from disk, so only files still loaded are held.
    for (const std::string& file : _files)
        if (pool->bufferUsers(file) > 0) {
            pool->takeBuffer(file);
            _held.push_back(file);
        }
}

void SceneShared::releaseBuffers()
{
    if (SoundPool* pool = _zarvel->getSoundPool())
        for (const std::string& file : _held)
            pool->giveBuffer(file);
    _held.clear();
}
