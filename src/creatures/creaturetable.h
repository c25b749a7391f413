// The creatures of the entity files, one row per classname: the keys its
// entity holds (in the order a line is tested against them), the routine
// and registration the map reader gives it, and how it is built. A kind
// whose class is not built yet has no builder: the reader reads its entity
// past with one log line.
#pragma once

#include <irrlicht.h>

#include <string>
#include <vector>

class Zarvel;

namespace object {
class NPC;
}

// The keys of the creature entities.
enum CREATURE_KEY {
    CK_ORIGIN = 0,
    CK_NAME,
    CK_ANGLE,
    CK_SIZE,
    CK_STARTJUNCTION,
    CK_INACTIVE,
    CK_RESPAWN,
    CK_NORESPAWN,
    CK_BLACKLIST,
    CK_MODEL,
    CK_TEXTURE,
    CK_LIMIT,
    CK_SPEED,
    CK_ATTACKRANGE,
    CK_ONGROUND,
    CK_ALWAYSFLY,
    CK_DONTMOVE,
    CK_IMMORTAL,
    CK_CADENCE,
    CK_COUNT
};

// What a creature entity says, each value with its default.
struct CreatureEntity {
    irr::core::vector3df position = irr::core::vector3df(0, 0, 0);
    std::string name;
    int angle = 90;
    int size = 0;
    int startJunction = 0;
    int inactive = 0;
    int respawn = 0;
    int norespawn = 0;
    int blacklist = 0;
    std::string model = "null";
    std::string texture = "null";
    int limit = 1024;
    float speed = 2.0f;
    int attackRange = 0;
    int onGround = 0;
    int alwaysFly = 0;
    int dontMove = 0;
    int immortal = 0;
    int cadence = 25;
};

// When the reader registers the creature with the registry.
enum REGISTRY_RULE {
    RR_NEVER = 0,
    RR_UNLESS_RESPAWN,   // unless "respawn" is not 0
    RR_WHEN_NORESPAWN,   // only when "norespawn" is not 0
    RR_ALWAYS_BLACK,     // always, on the black list
};

// The junction the creature's routine starts at.
enum ROUTINE_START { RS_START_JUNCTION = 0, RS_JUNCTION_0 };

struct CreatureKind;
// Builds the creature of the entity: made, set up and loaded, not yet in
// the scene.
using CreatureBuilder = object::NPC* (*)(Zarvel* zarvel, const CreatureKind& kind,
                                         const CreatureEntity& entity);

struct CreatureKind {
    int mapClass;
    const char* classname;
    std::vector<CREATURE_KEY> keys;
    int defaultSize;
    // A ROUTINE_TYPE, or -1 for none.
    int routine;
    ROUTINE_START start;
    REGISTRY_RULE registry;
    // Put on every material after the append; null for none.
    const char* texture;
    // Null while the class is not built.
    CreatureBuilder build;
};

// The row of a map class, or null when it is no creature.
const CreatureKind* creatureKind(int mapClass);
// Every row.
const std::vector<CreatureKind>& creatureKinds();

// The steps every builder takes before the creature's load: active unless
// "inactive" (for the kinds whose entity reads it), and the name.
void prepareCreature(object::NPC* creature, const CreatureKind& kind,
                     const CreatureEntity& entity);
// Whether the kind's entity holds the key.
bool hasKey(const CreatureKind& kind, CREATURE_KEY key);
