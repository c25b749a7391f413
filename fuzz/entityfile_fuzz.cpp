// The entity file reader's line rules on arbitrary bytes, read the way the
// map level reads its file: the class table, the junction entity, the
// skipped entities with their brushes, the value forms and the spawn
// conditions. Every line must stay within 149 characters, every token within
// 49, a junction within 8 parameters, and the reading must end at the end of
// the bytes.
#include "scene/mapfile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// A fixed world for the conditions.
struct Facts : mapfile::ConditionFacts {
    int questStatus(int id) override { return id % 13; }
    int questVar(int id, int index) override { return id + index; }
    int masterRandom(int index) override { return index >= 0 && index < 3 ? index * 3 : -1; }
    float playTime() override { return 90000.0f; }
    std::string lastSceneId() override { return "arc_intro"; }
    bool hasItem(const std::string& id) override { return id.size() % 2 == 0; }
    bool cinematicMode() override { return false; }
    bool isAlive(const std::string& name) override { return !name.empty(); }
    float alarm() override { return 0.0f; }
    int random(int min, int max) override
    {
        if (min > max)
            std::abort();
        return min;
    }
};

void require(bool condition)
{
    if (!condition)
        std::abort();
}

// The value forms every reader applies to the lines of its entity.
void scanValues(const std::string& line)
{
    int i = 0;
    float f[3] = {0, 0, 0};
    int c[3];
    std::string word;
    mapfile::scanInt(line, i);
    mapfile::convertAngle(i);
    mapfile::scanFloats(line, f, 3);
    mapfile::scanColor(line, c[0], c[1], c[2]);
    if (mapfile::scanWord(line, word))
        require(word.size() <= static_cast<std::size_t>(mapfile::TOKEN_LENGTH));
    mapfile::scanWordAndFloat(line, word, f[0]);
    irr::core::vector3df position(0, 0, 0);
    mapfile::scanPosition(line, position);
    mapfile::scanPlanePoint(line, f);
    for (int t = 0; t < 3; ++t)
        require(mapfile::token(line, t).size() <= static_cast<std::size_t>(mapfile::TOKEN_LENGTH));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    std::string text(reinterpret_cast<const char*>(data), size);
    std::FILE* file = fmemopen(&text[0], text.size(), "r");
    if (!file)
        return 0;

    Facts facts;
    std::string line;
    while (mapfile::readLine(file, line)) {
        require(line.size() <= static_cast<std::size_t>(mapfile::LINE_LENGTH));
        scanValues(line);
        if (mapfile::contains(line, "condition"))
            mapfile::evaluateCondition(mapfile::parseCondition(line), facts);
        if (!mapfile::contains(line, "classname"))
            continue;

        const int mapClass = mapfile::findClass(line);
        if (mapClass == mapfile::MC_JUNCTION) {
            mapfile::JunctionEntity junction;
            while (mapfile::readLine(file, line)) {
                require(line.size() <= static_cast<std::size_t>(mapfile::LINE_LENGTH));
                if (mapfile::readJunctionLine(line, junction))
                    break;
            }
            require(junction.parameter.size() <=
                    static_cast<std::size_t>(mapfile::JUNCTION_PARAMETER_COUNT));
        } else if (mapClass >= 0) {
            mapfile::skipEntity(file, mapClass);
        } else if (mapfile::contains(line, "brush")) {
            mapfile::Box box;
            mapfile::readBrush(file, box);
        }
    }
    std::fclose(file);
    return 0;
}
