#include "scene/entitykeys.h"

#include "core/libs.h"
#include "scene/mapfile.h"
#include "scene/s_map.h"

#include <cstdio>

using namespace irr;

namespace entitykeys {

const Key* findKey(const std::string& line, const std::vector<Key>& keys)
{
    for (const Key& k : keys)
        if (mapfile::contains(line, k.word))
            return &k;
    return nullptr;
}

// Reads the entity's lines up to its end line; the keys are tested in table
// order and the first found decides the line. A file that ends first leaves
// the entity incomplete.
void readKeys(S_Map& map, FILE* mapfile, const std::vector<Key>& keys, CONDITION_RULE rule,
              Entity& entity, bool echo)
{
    std::string line;
    while (mapfile::readLine(mapfile, line)) {
        if (echo)
            std::printf("%s\n", line.c_str());
        if (const Key* hit = findKey(line, keys)) {
            hit->apply(line);
            if (!entity.complete)
                return;
            continue;
        }
        const bool condition = rule != CR_NONE && mapfile::contains(line, "condition");
        const bool end = mapfile::contains(line, "}");
        if (condition && (rule == CR_BEFORE_END || !end)) {
            // Once a condition failed, the later ones are not evaluated.
            if (entity.spawn)
                entity.spawn = map.spawnCondition(line.c_str());
        } else if (end) {
            return;
        }
    }
    entity.complete = false;
}

Key intKey(const char* word, int& value)
{
    return {word, [&value](const std::string& line) { mapfile::scanInt(line, value); }};
}

Key floatKey(const char* word, float& value)
{
    return {word, [&value](const std::string& line) { mapfile::scanFloat(line, value); }};
}

Key wordKey(const char* word, std::string& value)
{
    return {word, [&value](const std::string& line) { mapfile::scanWord(line, value); }};
}

Key positionKey(const char* word, core::vector3df& value)
{
    return {word, [&value](const std::string& line) { mapfile::scanPosition(line, value); }};
}

Key vectorKey(const char* word, core::vector3df& value)
{
    return {word, [&value](const std::string& line) {
                float v[3] = {value.X, value.Y, value.Z};
                mapfile::scanFloats(line, v, 3);
                value.set(v[0], v[1], v[2]);
            }};
}

Key sizeKey(const char* word, core::dimension2df& value)
{
    return {word, [&value](const std::string& line) {
                float v[2] = {value.Width, value.Height};
                mapfile::scanFloats(line, v, 2);
                value = core::dimension2df(v[0], v[1]);
            }};
}

Key colorKey(const char* word, video::SColor& value)
{
    return {word, [&value](const std::string& line) {
                int r = 0, g = 0, b = 0;
                mapfile::scanColor(line, r, g, b);
                value.set(value.getAlpha(), r & 0xFF, g & 0xFF, b & 0xFF);
            }};
}

Key angleKey(int& heading, bool randomValue)
{
    return {"angle", [&heading, randomValue](const std::string& line) {
                int a = 0;
                if (!mapfile::scanInt(line, a))
                    return;
                heading = randomValue && a == 123 ? random(0, 359) : mapfile::convertAngle(a);
            }};
}

Key brushKey(S_Map& map, FILE* mapfile, std::unique_ptr<core::vector3df[]>& box, Entity& entity)
{
    return {"brush", [&map, mapfile, &box, &entity](const std::string&) {
                box.reset(map.getBrushInfo(mapfile));
                if (!box)
                    entity.complete = false;
            }};
}

Key materialKey(S_Map& map, int& material, std::string& word)
{
    return {"materialtype", [&map, &material, &word](const std::string& line) {
                if (mapfile::scanWord(line, word))
                    material = map.getMaterialIdFromString(word.c_str());
            }};
}

} // namespace entitykeys
