// The readers of the trigger and transfer-door entities, which take their box
// from the entity's first brush and are remembered by the registry only when
// the file asks for it ("norespawn"), and of the placed sounds.
#include "scene/s_map.h"

#include "core/progressmanager.h"
#include "core/quest.h"
#include "objects/object_soundemitter.h"
#include "objects/object_transferdoor.h"
#include "objects/object_trigger.h"
#include "scene/mapfile.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// One key of an entity and what its line does.
struct Key {
    const char* word;
    std::function<void(const std::string&)> apply;
};

// What every brush entity shares: the box of its first brush (an entity
// without one stands at the origin with no extent) and its conditions.
struct BrushEntity {
    irr::core::vector3df position = irr::core::vector3df(0, 0, 0);
    irr::core::vector3df scale = irr::core::vector3df(0, 0, 0);
    bool spawn = true;
    bool complete = true;   // false when the file ended inside the brush
};

// Reads the entity's lines up to its end line, the keys tested in table
// order, the first found deciding the line; "brush" and "condition" are the
// last keys. False when the file ended inside the brush.
bool readEntity(S_Map& map, FILE* mapfile, const std::vector<Key>& keys, BrushEntity& entity)
{
    std::string line;
    while (mapfile::readLine(mapfile, line)) {
        const Key* hit = nullptr;
        for (const Key& k : keys) {
            if (mapfile::contains(line, k.word)) {
                hit = &k;
                break;
            }
        }
        if (hit) {
            hit->apply(line);
        } else if (mapfile::contains(line, "condition")) {
            // Once a condition failed, the later ones are not evaluated.
            if (entity.spawn)
                entity.spawn = map.spawnCondition(line.c_str());
        } else if (mapfile::contains(line, "}")) {
            break;
        }
    }
    return entity.complete;
}

// The "brush" key: reads the box; the brush's own "}" then ends the entity.
Key brushKey(S_Map& map, FILE* mapfile, BrushEntity& entity)
{
    return {"brush", [&map, mapfile, &entity](const std::string&) {
                std::unique_ptr<irr::core::vector3df[]> info(map.getBrushInfo(mapfile));
                if (!info) {
                    entity.complete = false;
                    return;
                }
                entity.position = info[0];
                entity.scale = info[1];
            }};
}

Key intKey(const char* word, int& value)
{
    return {word, [&value](const std::string& line) { mapfile::scanInt(line, value); }};
}

Key wordKey(const char* word, std::string& value)
{
    return {word, [&value](const std::string& line) { mapfile::scanWord(line, value); }};
}

Key floatKey(const char* word, float& value)
{
    return {word, [&value](const std::string& line) { mapfile::scanFloat(line, value); }};
}

} // namespace

void S_Map::addTransferDoorFF(FILE* mapfile)
{
    std::string name = mapfile::defaultName(_objId);
    int locked = 0;
    int needaction = 0;
    std::string nextmap = "null";
    std::string target = "null";
    std::string keyid = "null";
    int norespawn = 0;
    int blacklist = 0;
    BrushEntity entity;

    const std::vector<Key> keys = {
        brushKey(*this, mapfile, entity), wordKey("name", name),
        intKey("locked", locked),         intKey("needaction", needaction),
        wordKey("nextmap", nextmap),      wordKey("target", target),
        wordKey("keyid", keyid),          intKey("norespawn", norespawn),
        intKey("blacklist", blacklist),
    };
    if (!readEntity(*this, mapfile, keys, entity) || !entity.spawn)
        return;

    auto* door = new object::TransferDoor(_zarvel);
    door->setName(name.c_str());
    door->load(entity.position, nextmap.c_str(), 1, entity.scale);
    door->setLocked(locked != 0, keyid.c_str());
    door->setActionNeeded(needaction != 0);
    if (target != "null")
        door->setTarget(target.c_str());
    _object.push_back(door);
    if (norespawn != 0 && _pmgr)
        _pmgr->saveToReg(door, blacklist != 0);
}

void S_Map::addTriggerFF(FILE* mapfile)
{
    std::string name = mapfile::defaultName(_objId);
    int retriggerable = 0;
    int needaction = 0;
    int visible = 0;
    int offset = 0;
    int norespawn = 0;
    int blacklist = 0;
    int quests[mapfile::CONDITION_NUMBER_COUNT] = {};
    BrushEntity entity;

    const std::vector<Key> keys = {
        brushKey(*this, mapfile, entity),
        wordKey("name", name),
        intKey("retriggerable", retriggerable),
        intKey("needaction", needaction),
        intKey("visible", visible),
        intKey("offset", offset),
        intKey("norespawn", norespawn),
        intKey("blacklist", blacklist),
        {"quests",
         [&quests](const std::string& line) {
             mapfile::scanInts(line, quests, mapfile::CONDITION_NUMBER_COUNT);
         }},
    };
    if (!readEntity(*this, mapfile, keys, entity) || !entity.spawn)
        return;

    // The main-quest gate: the campaign's step, counted from 1, must be one
    // of the listed values.
    if (quests[0] != 0) {
        Quest* campaign = _pmgr ? _pmgr->getQuest(QUEST_CAMPAIGN, false) : nullptr;
        const int step = campaign ? campaign->status % 10 + 1 : 0;
        bool listed = false;
        for (int q : quests)
            listed = listed || q == step;
        if (!listed)
            return;
    }

    auto* trigger = new object::Trigger(_zarvel);
    trigger->setName(name.c_str());
    trigger->load(entity.position, 1, entity.scale, retriggerable != 0, offset, visible != 0);
    trigger->setActionNeeded(needaction != 0);
    if (offset != 0)
        trigger->setOffset(offset);
    loadDialog(trigger);
    _object.push_back(trigger);
    if (norespawn != 0 && _pmgr)
        _pmgr->saveToReg(trigger, blacklist != 0);
}

void S_Map::addSoundEmitterFF(FILE* mapfile)
{
    std::string name = mapfile::defaultName(_objId);
    irr::core::vector3df origin(0, 0, 0);
    std::string path = "null";
    float volume = 1.0f;
    float power = 1.0f;
    int mute = 0;
    int relative = 0;
    int repeat = 0;
    float delay = CSOUND_LOOP;
    BrushEntity entity;

    const std::vector<Key> keys = {
        {"origin", [&origin](const std::string& line) { mapfile::scanPosition(line, origin); }},
        wordKey("name", name),
        wordKey("path", path),
        floatKey("volume", volume),
        floatKey("power", power),
        intKey("mute", mute),
        intKey("relative", relative),
        intKey("repeat", repeat),
        floatKey("delay", delay),
    };
    if (!readEntity(*this, mapfile, keys, entity) || !entity.spawn)
        return;

    auto* emitter = new object::SoundEmitter(_zarvel);
    emitter->setName(name.c_str());
    emitter->load(path, relative != 0, origin);
    emitter->repeat(repeat != 0, delay);
    emitter->setVolume(volume);
    emitter->setPower(power);
    if (mute != 0)
        emitter->stop();
    else
        emitter->play();
    _object.push_back(emitter);
}
