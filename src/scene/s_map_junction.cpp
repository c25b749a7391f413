// The reader of "junction" entities: one junction of the map's network.
#include "scene/s_map.h"

#include "core/libs.h"
#include "scene/mapfile.h"
#include "scene/path.h"

// Gathers the whole entity before touching _path, so a file that is cut short adds no partial
// junction.
void S_Map::addJunctionFF(FILE* mapfile)
{
    mapfile::JunctionEntity junction;
    std::string line;
    bool ended = false;
    int firstRefusedParameter = 0;
    while (!ended && mapfile::readLine(mapfile, line)) {
        std::printf("%s\n", line.c_str());
        std::string refused;
        // Comparing the count before and after the line catches the moment it leaves 0, so the
        // position kept is that of the first parameter too many, for the single message at the
        // end.
        const int refusedBefore = junction.refusedParameters;
        ended = mapfile::readJunctionLine(line, junction, &refused);
        if (!refused.empty())
            entityError(refused);
        if (refusedBefore == 0 && junction.refusedParameters > 0)
            firstRefusedParameter = readerLine(std::ftell(mapfile));
    }
    // A file that stops inside the entity leaves no complete junction.
    if (!ended) {
        entityCut();
        return;
    }
    // Tested only after reading, so the file moves past the entity even without a network.
    if (!_path)
        return;

    // The casts turn a negative link into a large unsigned number: -1 arrives as 4294967295.
    _path->addJunction(junction.id, junction.position, junction.type,
                       static_cast<unsigned>(junction.link[0]), static_cast<unsigned>(junction.link[1]),
                       static_cast<unsigned>(junction.link[2]), static_cast<unsigned>(junction.link[3]));
    std::printf("Id : %d, Lnk : %d %d %d %d\n", junction.id, junction.link[0], junction.link[1],
                junction.link[2], junction.link[3]);
    // These calls carry no junction id, so they directly follow the addJunction they belong to.
    for (const mapfile::JunctionParameter& p : junction.parameter)
        _path->setJunctionParameter(p.name.c_str(), p.value);
    if (junction.type == JT_HIDE)
        std::printf("HIDE TYPE\n");
    if (junction.refusedParameters > 0)
        entityErrorAt(firstRefusedParameter, "key \"parameter\" : junction " +
                                                  std::to_string(junction.id) +
                                                  " has more than 8 parameters; the others are ignored");
}
