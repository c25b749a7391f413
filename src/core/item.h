// One quest item the hero carries (a key, a pass, a sample), copied by value
// between pickups, the inventory, the HUD and the save record.
#pragma once

#include <string>

// The save record keeps each text in 50 characters with its terminator.
const std::string::size_type ITEM_TEXT_LENGTH = 49;

struct Item {
    Item() = default;
    // Each text is cut at ITEM_TEXT_LENGTH characters; null reads as empty.
    Item(const char* newId, const wchar_t* newName, const char* newIcon)
        : id(cut(newId)), name(newName ? newName : L""), icon(cut(newIcon))
    {
        if (name.size() > ITEM_TEXT_LENGTH)
            name.resize(ITEM_TEXT_LENGTH);
    }

    // As the entity file, dialog scripts and level scripts name it.
    std::string id;
    // Display name, from the inventory's table by language.
    std::wstring name;
    // Texture of its picture in the HUD's inventory grid.
    std::string icon;

    static std::string cut(const char* text)
    {
        std::string s(text ? text : "");
        if (s.size() > ITEM_TEXT_LENGTH)
            s.resize(ITEM_TEXT_LENGTH);
        return s;
    }
};
