// The reader of the creatures' entities: one table of keys for every kind,
// each kind reading the keys its row lists, in that order.
#include "scene/s_map.h"

#include "ai/aimanager.h"
#include "ai/object_npc.h"
#include "core/libs.h"
#include "core/progressmanager.h"
#include "creatures/creaturetable.h"
#include "scene/entitykeys.h"
#include "scene/mapfile.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace entitykeys;

// Beyond these a creature would be out of any level's proportions: its
// size scales its body and hit points, the distances are in level units.
const int SIZE_LIMIT = 256;
const int DISTANCE_LIMIT = 100000;
const float SPEED_LIMIT = 1000.0f;
const int CADENCE_LIMIT = 100000;

// Why a line's value is refused ("" when it is taken): the reader's error
// line names the file, the line, the entity and the key.
using Check = std::function<std::string(const std::string&)>;

Check intWithin(int& value, int lowest, int highest)
{
    return [&value, lowest, highest](const std::string& line) {
        int read = value;
        if (!mapfile::scanInt(line, read))
            return std::string();
        if (read < lowest || read > highest)
            return std::to_string(read) + " refused: it lies within " + std::to_string(lowest) +
                   " to " + std::to_string(highest);
        value = read;
        return std::string();
    };
}

Check floatWithin(float& value, float lowest, float highest)
{
    return [&value, lowest, highest](const std::string& line) {
        float read = value;
        if (!mapfile::scanFloat(line, read))
            return std::string();
        if (!std::isfinite(read) || read < lowest || read > highest)
            return std::string("\"") + mapfile::valueText(line) +
                   "\" refused: a number within " + std::to_string(static_cast<int>(lowest)) +
                   " to " + std::to_string(static_cast<int>(highest));
        value = read;
        return std::string();
    };
}

// The key of the table's CREATURE_KEY, into the entity's field.
Key creatureKey(const CreatureKind& kind, CREATURE_KEY key, CreatureEntity& e)
{
    // Sizes scale the body: 0 stands for a random size only where that is
    // the kind's default.
    const int smallest = kind.defaultSize == 0 ? 0 : 1;
    switch (key) {
    case CK_ORIGIN: return positionKey("origin", e.position);
    case CK_NAME: return wordKey("name", e.name);
    case CK_ANGLE: return angleKey(e.angle, false);
    case CK_SIZE: return Key("size", intWithin(e.size, smallest, SIZE_LIMIT));
    case CK_STARTJUNCTION: return intKey("startjunction", e.startJunction);
    case CK_INACTIVE: return intKey("inactive", e.inactive);
    case CK_RESPAWN: return intKey("respawn", e.respawn);
    case CK_NORESPAWN: return intKey("norespawn", e.norespawn);
    case CK_BLACKLIST: return intKey("blacklist", e.blacklist);
    case CK_MODEL: return wordKey("model", e.model);
    case CK_TEXTURE: return wordKey("texture", e.texture);
    case CK_LIMIT:
        return Key("limit", intWithin(e.limit, 0, DISTANCE_LIMIT));
    case CK_SPEED:
        return Key("speed", floatWithin(e.speed, 0, SPEED_LIMIT));
    case CK_ATTACKRANGE:
        return Key("attackrange", intWithin(e.attackRange, 0, DISTANCE_LIMIT));
    case CK_ONGROUND: return intKey("onground", e.onGround);
    case CK_ALWAYSFLY: return intKey("alwaysfly", e.alwaysFly);
    case CK_DONTMOVE: return intKey("dontmove", e.dontMove);
    case CK_IMMORTAL: return intKey("immortal", e.immortal);
    case CK_CADENCE:
        return Key("cadence", intWithin(e.cadence, 0, CADENCE_LIMIT));
    default: break;
    }
    return {"", [](const std::string&) {}};
}

bool registered(const CreatureKind& kind, const CreatureEntity& e)
{
    switch (kind.registry) {
    case RR_UNLESS_RESPAWN: return e.respawn == 0;
    case RR_WHEN_NORESPAWN: return e.norespawn != 0;
    case RR_ALWAYS_BLACK: return true;
    default: return false;
    }
}

} // namespace

void S_Map::addCreatureFF(FILE* mapfile, const CreatureKind& kind)
{
    CreatureEntity e;
    e.name = mapfile::defaultName(_objId);
    e.size = kind.defaultSize;
    Entity entity;
    std::vector<Key> keys;
    for (CREATURE_KEY key : kind.keys)
        keys.push_back(creatureKey(kind, key, e));
    readKeys(*this, mapfile, keys, CR_BEFORE_END, entity);
    if (!entity.complete || !entity.spawn)
        return;
    if (!kind.build) {
        // Creatures come with their own classes; until then their entities
        // are read past.
        log(std::string("S_Map::loadFromFile() -> no creature class for \"") + kind.classname +
            "\", entity skipped");
        return;
    }

    object::NPC* creature = kind.build(_zarvel, kind, e);
    _object.push_back(creature);
    ++_characters;
    if (kind.texture && creature->getNode())
        creature->getNode()->setMaterialTexture(0, _driver->getTexture(kind.texture));
    if (kind.routine >= 0 && _aimgr)
        _aimgr->addRoutine(creature, static_cast<ROUTINE_TYPE>(kind.routine),
                           kind.start == RS_JUNCTION_0 ? 0 : e.startJunction);
    // The registry names its entry after the last object of the list: no
    // other object comes in between.
    if (registered(kind, e) && _pmgr)
        _pmgr->saveToReg(creature, kind.registry == RR_ALWAYS_BLACK || e.blacklist != 0);
}
