// What the creatures share by kind: the shader material of each kind, made
// once per device by the first instance that needs it, and the sounds that
// the first instance of a kind makes for every instance of the scene. Game
// owns the set, clears the sounds at every scene change and frees
// everything when it goes.
#pragma once

#include <irrlicht.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

class CSound;
class Zarvel;

class CreatureShared {
public:
    explicit CreatureShared(Zarvel* zarvel);
    ~CreatureShared();

    CreatureShared(const CreatureShared&) = delete;
    CreatureShared& operator=(const CreatureShared&) = delete;

    // The material id of a kind, -1 until the kind stores what the driver
    // gave it.
    irr::s32& material(const std::string& kind);

    // The sound shared under `key`, or null when none was made since the
    // last clear.
    CSound* sound(const std::string& key) const;
    // Makes the sound shared under `key` from `file` under "sounds/"; the
    // kind sets it up.
    CSound* addSound(const std::string& key, const std::string& file);
    int soundCount() const { return static_cast<int>(_sounds.size()); }

    // Frees the shared sounds (a scene change); the materials stay, as
    // their device does.
    void clearSounds();

private:
    Zarvel* _zarvel;
    std::map<std::string, irr::s32> _materials;
    std::vector<std::pair<std::string, std::unique_ptr<CSound>>> _sounds;
};
