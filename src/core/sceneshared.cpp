#include "core/sceneshared.h"

#include "core/csound.h"

SceneShared::SceneShared(Zarvel* zarvel) : _zarvel(zarvel), _teleportTargetSelected(false) {}

SceneShared::~SceneShared()
{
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
    CSound* made = sound.get();
    for (auto& [name, kept] : _sounds) {
        if (name == key) {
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
    _teleportTargetSelected = false;
}
