// The readers of the doors, the walls and the teleport targets. Doors and
// walls take their box from the entity's first brush; an entity without a
// brush has no box and builds nothing.
#include "scene/s_map.h"

#include "ai/aimanager.h"
#include "core/progressmanager.h"
#include "objects/object_destructiblewall.h"
#include "objects/object_door.h"
#include "objects/object_invisiblewall.h"
#include "objects/object_teleporttarget.h"
#include "scene/entitykeys.h"
#include "scene/mapfile.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace entitykeys;

struct DoorWord {
    const char* word;
    int type;
};

// Any other word, or none, gives a door sliding up.
int doorTypeFromString(const std::string& word)
{
    static const DoorWord types[] = {
        {"rotate_x", object::DT_ROTATE_X}, {"rotate_z", object::DT_ROTATE_Z},
        {"slide_x", object::DT_SLIDE_X},   {"slide_y", object::DT_SLIDE_Y},
        {"slide_z", object::DT_SLIDE_Z},
    };
    // Compared as a whole and with its case, so "Rotate_X" matches no row and gives the default.
    for (const DoorWord& t : types)
        if (word == t.word)
            return t.type;
    return object::DT_SLIDE_Y;
}

} // namespace

// Reads the door's keys into local variables, then builds the door from its brush and lists it.
// The AI manager gets the door last, when it is loaded and its lock and trigger rules are set.
void S_Map::addDoorFF(FILE* mapfile)
{
    std::string name = mapfile::defaultName(_objId);
    std::string texture;
    std::string type;
    int offset = 96;
    float speed = 0.5f;
    int locked = 0;
    std::string keyid = "null";
    int playercanttrigger = 0;
    int npccanttrigger = 0;
    int definitive = 0;
    std::string osound = "null";
    std::string csound = "null";
    // Owns the array made for the brush, whose release has to be a delete[], on every way out of
    // the method. Element 0 is the centre and element 1 the size; it stays null while no brush has
    // been read.
    std::unique_ptr<irr::core::vector3df[]> box;
    Entity entity;

    // The keys hold references to the variables above, and the brush key also takes the file,
    // since a brush spans further lines that it has to read itself.
    const std::vector<Key> keys = {
        brushKey(*this, mapfile, box, entity),
        wordKey("name", name),
        wordKey("texture", texture),
        wordKey("type", type),
        intKey("offset", offset),
        floatKey("speed", speed),
        intKey("locked", locked),
        wordKey("keyid", keyid),
        intKey("playercanttrigger", playercanttrigger),
        intKey("npccanttrigger", npccanttrigger),
        intKey("definitive", definitive),
        wordKey("osound", osound),
        wordKey("csound", csound),
    };
    readKeys(*this, mapfile, keys, CR_BEFORE_END, entity);
    // hasBox() comes last because it writes an error line when the box is missing: an entity that
    // is cut short or not wanted now gets no such complaint.
    if (!entity.complete || !entity.spawn || !hasBox(box, entity))
        return;

    auto* door = new object::Door(_zarvel);
    door->setName(name.c_str());
    door->load(box[0], texture.c_str(), 1, box[1], doorTypeFromString(type), offset, speed,
               osound, csound);
    door->setLocked(locked != 0, keyid.c_str());
    // The file states what is forbidden and the door stores what is allowed, so the values are
    // inverted: "playercanttrigger" 1 gives false, and the default 0 lets the player open it. The
    // next line does the same for the other characters.
    door->setPlayerCanTrigger(playercanttrigger == 0);
    door->setNPCCanTrigger(npccanttrigger == 0);
    door->setDefinitive(definitive != 0);
    _object.push_back(door);
    if (_aimgr)
        _aimgr->addDoor(door);
}

// Builds a wall from its brush and settles its state from earlier visits, which takes a fixed
// order: load, list, register, then look at whether it is already destroyed.
void S_Map::addDestructibleWallFF(FILE* mapfile)
{
    std::string name = mapfile::defaultName(_objId);
    int minpower = 50;
    std::string texture;
    int respawn = 0;
    int blacklist = 0;
    std::unique_ptr<irr::core::vector3df[]> box;
    Entity entity;

    const std::vector<Key> keys = {
        brushKey(*this, mapfile, box, entity), wordKey("name", name),
        intKey("minpower", minpower),          wordKey("texture", texture),
        intKey("respawn", respawn),            intKey("blacklist", blacklist),
    };
    readKeys(*this, mapfile, keys, CR_BEFORE_END, entity);
    if (!entity.complete || !entity.spawn || !hasBox(box, entity))
        return;

    auto* wall = new object::DestructibleWall(_zarvel);
    wall->setName(name.c_str());
    wall->load(box[0], box[1], texture.c_str(), minpower);
    _object.push_back(wall);
    // Has to follow the push_back() directly, as the registry names its entry after the last
    // object of the list, and to precede the getKilled() test below, which relies on what the
    // registry knows. With a nonzero respawn the wall is not registered.
    if (respawn == 0 && _pmgr)
        _pmgr->saveToReg(wall, blacklist != 0);
    // Destroyed on an earlier visit: it blocks nothing now either.
    if (wall->getKilled())
        wall->collapse();
}

void S_Map::addInvisibleWallFF(FILE* mapfile)
{
    std::string name = mapfile::defaultName(_objId);
    std::unique_ptr<irr::core::vector3df[]> box;
    Entity entity;

    // No respawn or blacklist key here: this wall is never registered and depends on its
    // conditions alone.
    const std::vector<Key> keys = {brushKey(*this, mapfile, box, entity), wordKey("name", name)};
    readKeys(*this, mapfile, keys, CR_BEFORE_END, entity);
    if (!entity.complete || !entity.spawn || !hasBox(box, entity))
        return;

    auto* wall = new object::InvisibleWall(_zarvel);
    wall->setName(name.c_str());
    wall->load(box[0], box[1]);
    _object.push_back(wall);
}

void S_Map::addTeleportTargetFF(FILE* mapfile)
{
    std::string name = mapfile::defaultName(_objId);
    irr::core::vector3df origin(0, 0, 0);
    float mindist = 128;
    float maxdist = 1024;
    irr::core::vector3df tposition(0, -10000, 0);
    Entity entity;

    // This entity's lines go through two chains of keys: a line that holds
    // one of the first four is also tested for "tposition", "condition" and
    // the end character. A line of no first-chain key gets the same second
    // chain from the table's last key and the condition rule.
    const Key arrival = positionKey("tposition", tposition);
    // At most one branch runs per line, in this order. A line such as "name" "condition_a" sets
    // the name and, because it contains "condition", is also tested as a spawn condition.
    const auto secondChain = [&](const std::string& line) {
        if (mapfile::contains(line, arrival.word)) {
            // The refusal is reported here because the chained key returns only its own first
            // refusal to the reader; this one would be lost.
            const std::string refused = arrival.apply(line);
            if (!refused.empty())
                entityError(std::string("key \"") + arrival.word + "\" : " + refused);
        } else if (mapfile::contains(line, "condition")) {
            // Conditions add up with "and": once one has failed, the later ones are not evaluated
            // and cannot turn the entity on again.
            if (entity.spawn)
                entity.spawn = spawnCondition(line.c_str());
        } else if (mapfile::contains(line, "}")) {
            // Stops the line loop; the entity is whole.
            entity.ended = true;
        }
    };
    // Wraps a key so that its line also runs through the second chain. The key is captured by
    // copy, as the parameter ends with this call, but the second chain by reference, so the
    // wrapped keys must not outlive this method.
    const auto chained = [&secondChain](Key key) {
        return Key{key.word, [key, &secondChain](const std::string& line) {
                       // The key's own value is stored before the second chain sees the line, and
                       // its refusal is kept for the reader to report.
                       const std::string refused = key.apply(line);
                       secondChain(line);
                       return refused;
                   }};
    };
    const std::vector<Key> keys = {
        chained(positionKey("origin", origin)), chained(wordKey("name", name)),
        chained(floatKey("mindist", mindist)),  chained(floatKey("maxdist", maxdist)),
        arrival,
    };
    // Both chains write to the same entity record, so a condition or an end character found by the
    // second chain counts in the test below.
    readKeys(*this, mapfile, keys, CR_BEFORE_END, entity);
    if (!entity.complete || !entity.spawn)
        return;

    auto* target = new object::TeleportTarget(_zarvel);
    target->setName(name.c_str());
    target->load(origin, mindist, maxdist, tposition);
    _object.push_back(target);
}
