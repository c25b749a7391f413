/*
 * Finds the script for a scene id by scanning a fixed table; a caller must check both the returned
 * row and its run pointer for null before calling.
 */
#include "scripts/realmscripts.h"

#include <cstring>

// The realms with a script, each defined in its own file.
namespace realm {
struct Hub;
struct Island;
struct Haos;
struct Lesna;
struct Suraja;
struct Teira;
struct Training;
struct Xe8;
} // namespace realm
// These specialisations must be declared before the table takes their addresses, or the compiler
// would turn to the general template instead.
template <> void S_Map::realmScript<realm::Hub>();
template <> void S_Map::realmScript<realm::Island>();
template <> void S_Map::realmScript<realm::Haos>();
template <> void S_Map::realmScript<realm::Lesna>();
template <> void S_Map::realmScript<realm::Suraja>();
template <> void S_Map::realmScript<realm::Teira>();
template <> void S_Map::realmScript<realm::Training>();
template <> void S_Map::realmScript<realm::Xe8>();

namespace {

// In the order they are looked for.
const RealmScript REALM_SCRIPTS[] = {
    {"arc_", &S_Map::realmScript<realm::Hub>},
    {"dis_", &S_Map::realmScript<realm::Island>},
    {"hao_", &S_Map::realmScript<realm::Haos>},
    {"kan_", nullptr},
    {"les_", &S_Map::realmScript<realm::Lesna>},
    {"sur_", &S_Map::realmScript<realm::Suraja>},
    {"tei_", &S_Map::realmScript<realm::Teira>},
    {"tra_", &S_Map::realmScript<realm::Training>},
    {"xe8_", &S_Map::realmScript<realm::Xe8>},
};

} // namespace

const RealmScript* findRealmScript(const char* sceneId)
{
    if (!sceneId)
        return nullptr;
    // Table order settles an id that holds two prefixes: "tei_arc_1" would give the "arc_" row.
    // "arc_suraja" also gives that row, as it lacks the underscore "sur_" needs.
    for (const RealmScript& realm : REALM_SCRIPTS)
        if (std::strstr(sceneId, realm.prefix))
            return &realm;
    return nullptr;
}
