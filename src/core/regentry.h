// One entry of the object registry: a persistent level object (a pickup, a
// destructible wall, a trigger, a transfer door, a character) known by its
// name and the scene it was registered in, and whether it is gone for good.
#pragma once

#include <cstddef>
#include <string>

struct RegEntry {
    // The save record keeps each text in 50 characters with its terminator.
    static constexpr std::size_t TEXT_LENGTH = 49;

    RegEntry() = default;
    RegEntry(const char* newName, const char* newSceneId, bool newDead)
        : name(cut(newName)), sceneId(cut(newSceneId)), dead(newDead)
    {
    }

    std::string name;
    std::string sceneId;
    bool dead = false;

    static std::string cut(const char* text)
    {
        std::string s(text ? text : "");
        if (s.size() > TEXT_LENGTH)
            s.resize(TEXT_LENGTH);
        return s;
    }
};
