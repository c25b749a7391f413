// The key tables of the entity readers: each reader lists the keys of its
// entity with what a line holding the key does, and one loop reads the
// entity's lines against the table. A line is tested against the keys in
// table order and the first one found decides it.
#pragma once

#include <irrlicht.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class S_Map;

namespace entitykeys {

// One key of an entity and what its line does.
struct Key {
    const char* word;
    std::function<void(const std::string&)> apply;
};

// Where a reader tests its "condition" key: not at all, after its keys
// (before the end character), or only once the end character was not found.
enum CONDITION_RULE { CR_NONE, CR_BEFORE_END, CR_AFTER_END };

struct Entity {
    bool spawn = true;
    // False when the file ended before the entity's end line, or inside
    // its brush.
    bool complete = true;
};

// The first key of the table that the line holds, or null.
const Key* findKey(const std::string& line, const std::vector<Key>& keys);

// Reads the entity's lines up to its end line ("}"). With `echo` every
// line read is written to standard output.
void readKeys(S_Map& map, FILE* mapfile, const std::vector<Key>& keys, CONDITION_RULE rule,
              Entity& entity, bool echo = false);

Key intKey(const char* word, int& value);
Key floatKey(const char* word, float& value);
Key wordKey(const char* word, std::string& value);
// A point of the editor, brought to the engine's axes.
Key positionKey(const char* word, irr::core::vector3df& value);
// A triple used as read, without the axis swap.
Key vectorKey(const char* word, irr::core::vector3df& value);
Key sizeKey(const char* word, irr::core::dimension2df& value);
// "r g b": the channels replace the colour's, each taking its low 8 bits;
// the alpha stays.
Key colorKey(const char* word, irr::video::SColor& value);
// The editor's heading; `randomValue` lets 123 stand for a random one.
Key angleKey(int& heading, bool randomValue);
// The box of the entity's first brush (centre and size); the brush's own
// "}" then ends the entity. A file that ends inside it leaves the entity
// incomplete.
Key brushKey(S_Map& map, FILE* mapfile, std::unique_ptr<irr::core::vector3df[]>& box,
             Entity& entity);
// A material word, turned into the engine's material type as it is read.
Key materialKey(S_Map& map, int& material, std::string& word);

} // namespace entitykeys
