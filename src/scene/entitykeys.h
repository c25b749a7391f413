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
#include <type_traits>
#include <vector>

class S_Map;

namespace entitykeys {

// One key of an entity and what its line does. `apply` returns why the
// line's value was refused ("" when it was taken); a refused value leaves
// its field as it was, and the reader says so in an error line that names
// the file, the line, the entity and the key. An action that refuses
// nothing may return nothing.
struct Key {
    using Apply = std::function<std::string(const std::string&)>;

    template <class F>
    Key(const char* keyWord, F action) : word(keyWord), apply(refusing(std::move(action)))
    {
    }

    const char* word;
    Apply apply;

private:
    template <class F>
    static Apply refusing(F action)
    {
        if constexpr (std::is_void_v<std::invoke_result_t<F&, const std::string&>>)
            return [action](const std::string& line) mutable {
                action(line);
                return std::string();
            };
        else
            return Apply(std::move(action));
    }
};

// Where a reader tests its "condition" key: not at all, after its keys
// (before the end character), or only once the end character was not found.
enum CONDITION_RULE { CR_NONE, CR_BEFORE_END, CR_AFTER_END };

struct Entity {
    bool spawn = true;
    // False when the file ended before the entity's end line, or inside
    // its brush; the reader has said so.
    bool complete = true;
    // Set by a key whose line ends the entity as its end line would.
    bool ended = false;
    // The first brush was read but its box refused.
    bool boxRefused = false;
};

// The first key of the table that the line holds, or null.
const Key* findKey(const std::string& line, const std::vector<Key>& keys);

// Reads the entity's lines up to its end line ("}"). With `echo` every
// line read is written to standard output. A refused value and a file
// that ends inside the entity are reported by the map's error lines.
void readKeys(S_Map& map, FILE* mapfile, const std::vector<Key>& keys, CONDITION_RULE rule,
              Entity& entity, bool echo = false);

Key intKey(const char* word, int& value);
// A finite number.
Key floatKey(const char* word, float& value);
Key wordKey(const char* word, std::string& value);
// A point of the editor, brought to the engine's axes; every component
// finite and within mapfile::COORDINATE_LIMIT.
Key positionKey(const char* word, irr::core::vector3df& value);
// A triple used as read, without the axis swap; finite numbers.
Key vectorKey(const char* word, irr::core::vector3df& value);
Key sizeKey(const char* word, irr::core::dimension2df& value);
// "r g b": the channels replace the colour's, each taking its low 8 bits;
// the alpha stays.
Key colorKey(const char* word, irr::video::SColor& value);
// The editor's heading, within mapfile::ANGLE_LIMIT; `randomValue` lets
// 123 stand for a random one.
Key angleKey(int& heading, bool randomValue);
// The box of the entity's first brush (centre and size); the brush's own
// "}" then ends the entity. A file that ends inside it leaves the entity
// incomplete; a box out of the level is refused (no box).
Key brushKey(S_Map& map, FILE* mapfile, std::unique_ptr<irr::core::vector3df[]>& box,
             Entity& entity);
// A material word, turned into the engine's material type as it is read.
Key materialKey(S_Map& map, int& material, std::string& word);

} // namespace entitykeys
