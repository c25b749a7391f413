// The readers of the trigger and transfer-door entities, which take their box
// from the entity's first brush and are remembered by the registry only when
// the file asks for it ("norespawn"), and of the placed sounds.
#include "scene/s_map.h"

#include "core/progressmanager.h"
#include "core/quest.h"
#include "objects/object_soundemitter.h"
#include "objects/object_transferdoor.h"
#include "objects/object_trigger.h"
#include "scene/entitykeys.h"
#include "scene/mapfile.h"

#include <memory>
#include <string>
#include <vector>

using namespace entitykeys;

// Builds a door to another map from a brush and a few keys. Nothing is allocated until the entity
// has proved complete, wanted and equipped with a box, so the early return has nothing to free.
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
    std::unique_ptr<irr::core::vector3df[]> box;
    Entity entity;

    const std::vector<Key> keys = {
        brushKey(*this, mapfile, box, entity), wordKey("name", name),
        intKey("locked", locked),         intKey("needaction", needaction),
        wordKey("nextmap", nextmap),      wordKey("target", target),
        wordKey("keyid", keyid),          intKey("norespawn", norespawn),
        intKey("blacklist", blacklist),
    };
    readKeys(*this, mapfile, keys, CR_BEFORE_END, entity);
    if (!entity.complete || !entity.spawn || !hasBox(box, entity))
        return;

    auto* door = new object::TransferDoor(_zarvel);
    door->setName(name.c_str());
    // The box gives the door its centre and its full size.
    door->load(box[0], nextmap.c_str(), 1, box[1]);
    door->setLocked(locked != 0, keyid.c_str());
    door->setActionNeeded(needaction != 0);
    // The word "null" means that no target was named, and the door's own default then stays.
    if (target != "null")
        door->setTarget(target.c_str());
    _object.push_back(door);
    // The "blacklist" value is passed along only here, so without "norespawn" it has no effect.
    if (norespawn != 0 && _pmgr)
        _pmgr->saveToReg(door, blacklist != 0);
}

// Builds a trigger from a brush, but may leave it out on purpose: the "quests" key ties it to
// steps of the campaign, judged once while the map loads. Progress made later does not bring it in
// until the map is read again.
void S_Map::addTriggerFF(FILE* mapfile)
{
    std::string name = mapfile::defaultName(_objId);
    int retriggerable = 0;
    int needaction = 0;
    int visible = 0;
    int offset = 0;
    int norespawn = 0;
    int blacklist = 0;
    // All zero at the start, so numbers that the line does not give stay 0.
    int quests[mapfile::CONDITION_NUMBER_COUNT] = {};
    std::unique_ptr<irr::core::vector3df[]> box;
    Entity entity;

    const std::vector<Key> keys = {
        brushKey(*this, mapfile, box, entity),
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
    readKeys(*this, mapfile, keys, CR_BEFORE_END, entity);
    if (!entity.complete || !entity.spawn || !hasBox(box, entity))
        return;

    // The main-quest gate: the campaign's step, counted from 1, must be one
    // of the listed values.
    if (quests[0] != 0) {
        Quest* campaign = _pmgr ? _pmgr->getQuest(QUEST_CAMPAIGN, false) : nullptr;
        // Only the last digit of the status counts: 23 gives 3 + 1 = step 4. Without a progress
        // manager or a campaign quest the step is 0.
        const int step = campaign ? campaign->status % 10 + 1 : 0;
        bool listed = false;
        for (int q : quests)
            listed = listed || q == step;
        if (!listed)
            return;
    }

    auto* trigger = new object::Trigger(_zarvel);
    trigger->setName(name.c_str());
    trigger->load(box[0], 1, box[1], retriggerable != 0, offset, visible != 0);
    trigger->setActionNeeded(needaction != 0);
    if (offset != 0)
        trigger->setOffset(offset);
    // The dialog is loaded once the trigger has its name and settings, and before it joins the
    // level's objects.
    loadDialog(trigger);
    _object.push_back(trigger);
    if (norespawn != 0 && _pmgr)
        _pmgr->saveToReg(trigger, blacklist != 0);
}

// Places a sound at a point; it needs an origin rather than a brush. Unless "mute" is set, it
// starts to play as soon as its entity has been read.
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
    // Stays in force when the file gives no "delay", and goes to repeat() together with the
    // "repeat" flag.
    float delay = CSOUND_LOOP;
    Entity entity;

    const std::vector<Key> keys = {
        positionKey("origin", origin),
        wordKey("name", name),
        wordKey("path", path),
        floatKey("volume", volume),
        floatKey("power", power),
        intKey("mute", mute),
        intKey("relative", relative),
        intKey("repeat", repeat),
        floatKey("delay", delay),
    };
    readKeys(*this, mapfile, keys, CR_BEFORE_END, entity);
    if (!entity.complete || !entity.spawn)
        return;

    auto* emitter = new object::SoundEmitter(_zarvel);
    emitter->setName(name.c_str());
    emitter->load(path, relative != 0, origin);
    emitter->repeat(repeat != 0, delay);
    emitter->setVolume(volume);
    emitter->setPower(power);
    // Comes after path, repetition, volume and power, so the sound starts with its final settings.
    if (mute != 0)
        emitter->stop();
    else
        emitter->play();
    _object.push_back(emitter);
}
