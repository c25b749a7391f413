/*
 * Keeps the material ids by kind and owns the sounds by key; a sound pointer handed out is good
 * only until its key is made again or the sounds are cleared.
 */
#include "creatures/creatureshared.h"

#include "core/csound.h"

CreatureShared::CreatureShared(Zarvel* zarvel) : _zarvel(zarvel) {}

CreatureShared::~CreatureShared()
{
    clearSounds();
}

irr::s32& CreatureShared::material(const std::string& kind)
{
    // A new kind is stored as -1; the reference outlives later insertions, since map entries do
    // not move.
    return _materials.try_emplace(kind, -1).first->second;
}

CSound* CreatureShared::sound(const std::string& key) const
{
    for (const auto& entry : _sounds)
        if (entry.first == key)
            return entry.second.get();
    return nullptr;
}

CSound* CreatureShared::addSound(const std::string& key, const std::string& file)
{
    auto made = std::make_unique<CSound>(_zarvel);
    made->load(file);
    CSound* sound = made.get();
    for (auto& entry : _sounds) {
        if (entry.first == key) {
            entry.second = std::move(made);
            return sound;
        }
    }
    _sounds.emplace_back(key, std::move(made));
    return sound;
}

void CreatureShared::clearSounds()
{
    for (auto& entry : _sounds)
        entry.second.reset();
    _sounds.clear();
}
