/*
 * Reads the lines of one map entity against a table of keys supplied by the caller. The factory
 * functions build keys whose actions hold references to the caller's variables, so a table must
 * not be used after those variables are gone. readKeys takes lines from the open file, lets the
 * first matching key act on each and passes a returned refusal on to the map as an error line.
 * What became of the entity goes back through the Entity record, which an action may change too.
 */
#include "scene/entitykeys.h"

#include "core/libs.h"
#include "scene/mapfile.h"
#include "scene/s_map.h"

#include <cmath>
#include <cstdio>
#include <limits>

using namespace irr;

namespace entitykeys {

// The search covers the whole line, value included, so a word that occurs inside another must
// stand later in the table: with "id" ahead of "width", a width line would go to "id". The result
// points into the table and is good only while the table is unchanged.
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
            const std::string refused = hit->apply(line);
            if (!refused.empty())
                map.entityError(std::string("key \"") + hit->word + "\" : " + refused);
            // The action may have changed the entity through its own reference, so both flags are
            // looked at after each hit.
            if (entity.ended)
                return;
            // Leaves by the same way as the end of the file, so that the cut is reported once,
            // below.
            if (!entity.complete)
                break;
            continue;
        }
        const bool condition = rule != CR_NONE && mapfile::contains(line, "condition");
        const bool end = mapfile::contains(line, "}");
        // A line that holds both "condition" and "}" counts as a condition under CR_BEFORE_END and
        // ends the entity under CR_AFTER_END.
        if (condition && (rule == CR_BEFORE_END || !end)) {
            // Once a condition failed, the later ones are not evaluated.
            if (entity.spawn)
                entity.spawn = map.spawnCondition(line.c_str());
        } else if (end) {
            return;
        }
    }
    entity.complete = false;
    map.entityCut();
}

namespace {

std::string range(int lowest, int highest)
{
    return std::to_string(lowest) + " to " + std::to_string(highest);
}

// The refusal of a value that holds a number that is not finite.
std::string notFinite(const std::string& line)
{
    return "\"" + mapfile::valueText(line) + "\" refused: not a finite number";
}

} // namespace

// A line without a readable number leaves the value alone and is not reported, as the action
// returns nothing.
Key intKey(const char* word, int& value)
{
    return {word, [&value](const std::string& line) { mapfile::scanInt(line, value); }};
}

Key floatKey(const char* word, float& value)
{
    return {word, [&value](const std::string& line) {
                // Starts from the current value, so a line without a number stores a finite value
                // back unchanged. The scan accepts "inf" and "nan", hence the test before storing.
                float read = value;
                mapfile::scanFloat(line, read);
                if (!std::isfinite(read))
                    return notFinite(line);
                value = read;
                return std::string();
            }};
}

Key wordKey(const char* word, std::string& value)
{
    return {word, [&value](const std::string& line) { mapfile::scanWord(line, value); }};
}

Key positionKey(const char* word, core::vector3df& value)
{
    return {word, [&value](const std::string& line) {
                return mapfile::scanCheckedPosition(line, value);
            }};
}

Key vectorKey(const char* word, core::vector3df& value)
{
    return {word, [&value](const std::string& line) {
                // Components missing from the line keep their values: "5 6" read over (1, 2, 3)
                // gives (5, 6, 3).
                float v[3] = {value.X, value.Y, value.Z};
                mapfile::scanFloats(line, v, 3);
                // With the largest float as the limit, this refuses just infinities and NaN.
                if (!mapfile::withinLimit(v, 3, std::numeric_limits<float>::max()))
                    return notFinite(line);
                value.set(v[0], v[1], v[2]);
                return std::string();
            }};
}

Key sizeKey(const char* word, core::dimension2df& value)
{
    return {word, [&value](const std::string& line) {
                float v[2] = {value.Width, value.Height};
                mapfile::scanFloats(line, v, 2);
                if (!mapfile::withinLimit(v, 2, std::numeric_limits<float>::max()))
                    return notFinite(line);
                value = core::dimension2df(v[0], v[1]);
                return std::string();
            }};
}

Key colorKey(const char* word, video::SColor& value)
{
    return {word, [&value](const std::string& line) {
                // Channels missing from the line become 0 here instead of keeping their value:
                // "255 300" gives red 255, green 44 (300 & 0xFF) and blue 0.
                int r = 0, g = 0, b = 0;
                mapfile::scanColor(line, r, g, b);
                value.set(value.getAlpha(), r & 0xFF, g & 0xFF, b & 0xFF);
            }};
}

Key angleKey(int& heading, bool randomValue)
{
    return {"angle", [&heading, randomValue](const std::string& line) {
                int a = 0;
                // No number means no change and no refusal.
                if (!mapfile::scanInt(line, a))
                    return std::string();
                if (a < -mapfile::ANGLE_LIMIT || a > mapfile::ANGLE_LIMIT)
                    return std::to_string(a) + " refused: a heading lies within " +
                           range(-mapfile::ANGLE_LIMIT, mapfile::ANGLE_LIMIT);
                heading = randomValue && a == 123 ? random(0, 359) : mapfile::convertAngle(a);
                return std::string();
            }};
}

Key brushKey(S_Map& map, FILE* mapfile, std::unique_ptr<core::vector3df[]>& box, Entity& entity)
{
    return {"brush", [&map, mapfile, &box, &entity](const std::string&) {
                // The map reads the brush from the same stream, so the loop in readKeys goes on
                // after the lines taken here. The box owns the returned array: centre first, then
                // size.
                box.reset(map.getBrushInfo(mapfile));
                if (!box) {
                    entity.complete = false;
                    return std::string();
                }
                const float centre[3] = {box[0].X, box[0].Y, box[0].Z};
                const float size[3] = {box[1].X, box[1].Y, box[1].Z};
                // The size may be twice the limit because a box can reach from one edge of the
                // level to the other.
                if (mapfile::withinLimit(centre, 3, mapfile::COORDINATE_LIMIT) &&
                    mapfile::withinLimit(size, 3, 2 * mapfile::COORDINATE_LIMIT))
                    return std::string();
                box.reset();
                entity.boxRefused = true;
                return std::string("refused: the brush's points must be finite and within ") +
                       std::to_string(static_cast<long>(mapfile::COORDINATE_LIMIT)) +
                       " units of the origin";
            }};
}

Key materialKey(S_Map& map, int& material, std::string& word)
{
    // The word and the material change together, and just when the line holds a value word.
    return {"materialtype", [&map, &material, &word](const std::string& line) {
                if (mapfile::scanWord(line, word))
                    material = map.getMaterialIdFromString(word.c_str());
            }};
}

} // namespace entitykeys
