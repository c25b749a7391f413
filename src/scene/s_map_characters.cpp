// The readers of the characters: guards and civilians, and the spawners
// that keep squads of guards in reserve.
#include "scene/s_map.h"

#include "ai/aimanager.h"
#include "ai/object_human.h"
#include "core/libs.h"
#include "core/progressmanager.h"
#include "objects/object_spawner.h"
#include "scene/entitykeys.h"
#include "scene/mapfile.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace entitykeys;

struct Word {
    const char* word;
    int id;
};

const Word BEHAVIORS[] = {
    {"scared_onview", BH_SCARED_ONVIEW}, {"neutral", BH_NEUTRAL}, {"nice", BH_NICE},
    {"suspicious", BH_SUSPICIOUS},       {"hostile", BH_HOSTILE},
};

const Word ROUTINE_TYPES[] = {
    {"stand", RT_STAND},
    {"followpath", RT_FOLLOWPATH},
    {"camp", RT_CAMP},
    {"camp_crouch", RT_CAMP_CROUCH},
    {"camp_lying_down", RT_CAMP_LYING_DOWN},
    {"asleep", RT_ASLEEP},
    {"elite", RT_ELITE},
    {"scout", RT_SCOUT},
};

// The word's id, or `current` for a word of no entry.
template <std::size_t N>
int wordId(const Word (&table)[N], const std::string& word, int current)
{
    // The whole word has to match, case included: "camp" finds RT_CAMP and not RT_CAMP_CROUCH,
    // though both words begin with it.
    for (const Word& w : table)
        if (word == w.word)
            return w.id;
    return current;
}

// "start end speed repeat" in one value; numbers missing at the end keep
// what they held.
Key startAnimKey(int (&values)[4])
{
    // The key writes straight into the caller's array, which must outlive it. From addHumanFF()'s
    // defaults {-1, -1, 0, 1}, a value of "12 40" gives {12, 40, 0, 1}: frames 12 to 40, speed 0,
    // repeating.
    return {"startanim", [&values](const std::string& line) {
                mapfile::scanInts(line, values, 4);
            }};
}

// The weapon word turned into its id at once.
Key weaponKey(int& weapon, bool& given)
{
    // The flag is needed beside the id because an unknown word also yields a valid id, that of the
    // first entry. A line without a readable word changes neither.
    return {"weapon", [&weapon, &given](const std::string& line) {
                std::string word;
                if (!mapfile::scanWord(line, word))
                    return;
                weapon = S_Map::getWeaponIdFromString(word.c_str());
                given = true;
            }};
}

// A spawner's reserve: the whole of it is built as the level loads, so it
// must fit in what the level can still hold.
Key reserveKey(int& max, int room)
{
    // The room is copied when the key is made, while max is written through the reference. A
    // returned text is a refusal to report; an empty one means there is nothing to report, which
    // includes a line without a number.
    return {"max", [&max, room](const std::string& line) {
                int read = max;
                if (!mapfile::scanInt(line, read))
                    return std::string();
                // With 250 characters counted the room is 6: "max" 6 is taken, while 10 is refused
                // and the earlier value stays.
                if (read < 0 || read > room)
                    return std::to_string(read) + " refused: a level holds " +
                           std::to_string(MAP_MAX_CHARACTERS) + " characters at most, " +
                           std::to_string(room) + " more here; " + std::to_string(max) + " kept";
                max = read;
                return std::string();
            }};
}

} // namespace

// The keys only fill local variables, and the guard is created after the whole entity has been
// read. An entity cut short by the end of the file, or one whose conditions fail, therefore leaves
// no object, routine or registry entry behind.
void S_Map::addHumanFF(FILE* mapfile)
{
    irr::core::vector3df position(0, 0, 0);
    std::string name = mapfile::defaultName(_objId);
    std::string model = "null";
    std::string texture = "null";
    int weapon = 0;
    bool armed = false;
    int inactive = 0;
    int respawn = 0;
    int blacklist = 0;
    int angle = mapfile::DEFAULT_ANGLE;
    // The word is kept beside its id because "none" and "dead" have no row in BEHAVIORS: they
    // leave the id at BH_NEUTRAL and are recognised by their text further down.
    std::string behaviorWord = "null";
    int behavior = BH_NEUTRAL;
    std::string aitype = "null";
    int routineType = RT_STAND;
    int startJunction = 0;
    // Start, end, speed and repeat; a start of -1 means that no start animation was asked for.
    int startAnim[4] = {-1, -1, 0, 1};
    Entity entity;

    const std::vector<Key> keys = {
        positionKey("origin", position),
        wordKey("name", name),
        wordKey("model", model),
        wordKey("texture", texture),
        weaponKey(weapon, armed),
        intKey("inactive", inactive),
        intKey("respawn", respawn),
        intKey("blacklist", blacklist),
        angleKey(angle, false),
        {"behavior",
         [&behaviorWord, &behavior](const std::string& line) {
             if (mapfile::scanWord(line, behaviorWord))
                 behavior = wordId(BEHAVIORS, behaviorWord, behavior);
         }},
        {"aitype",
         [&aitype, &routineType](const std::string& line) {
             if (mapfile::scanWord(line, aitype))
                 routineType = wordId(ROUTINE_TYPES, aitype, routineType);
         }},
        intKey("startjunction", startJunction),
        startAnimKey(startAnim),
    };
    readKeys(*this, mapfile, keys, CR_BEFORE_END, entity);
    if (!entity.complete || !entity.spawn)
        return;

    auto* human = new object::Human(_zarvel);
    human->setActive(inactive == 0);
    human->setName(name.c_str());
    // The word "null" counts as not given, for the model as for the texture, and then the setter
    // is not called at all.
    if (model != "null")
        human->setModel(model);
    if (texture != "null")
        human->setTexture(texture);
    if (armed)
        human->setWeapon(weapon);
    human->load(position, angle);
    loadDialog(human);
    if (startAnim[0] != -1)
        human->setStartAnimation(startAnim[0], startAnim[1], startAnim[2], startAnim[3] != 0);
    _object.push_back(human);
    // Counted at once, so that a spawner read later in the file finds less room for its reserve.
    ++_characters;
    const bool noRoutine = behaviorWord == "none" || behaviorWord == "dead";
    if (!noRoutine && _aimgr) {
        // addRoutine() takes no behaviour, so the manager is told it separately, just before the
        // routine it belongs to.
        _aimgr->setBehavior(static_cast<BEHAVIOR>(behavior));
        _aimgr->addRoutine(human, static_cast<ROUTINE_TYPE>(routineType), startJunction);
    }
    // A guard placed as a corpse: he got no routine above, and here he loses his hit points and
    // both collisions and takes the killed status.
    if (behaviorWord == "dead") {
        human->setHp(NPC_HP_INSTANT_KILL);
        human->removePlayerCollision();
        human->removeSceneCollision();
        human->setStatus(OS_KILLED);
    }
    // The registry names its entry after the last object of the list, so nothing may be added to
    // _object between the push_back() above and this call. A nonzero respawn keeps the guard out
    // of the registry.
    if (respawn == 0 && _pmgr)
        _pmgr->saveToReg(human, blacklist != 0);
}

void S_Map::addSpawnerFF(FILE* mapfile)
{
    irr::core::vector3df position(0, 0, 0);
    std::string name = mapfile::defaultName(_objId);
    int amount = 1;
    int max = 5;
    int frequency = 5000;
    int delay = 0;
    std::string activatedBy = "active";
    std::string model = "null";
    std::string texture = "null";
    // Without a weapon key the -1 goes to setHuman() as it is; the armed flag is there only
    // because weaponKey() needs one to write to.
    int weapon = -1;
    bool armed = false;
    // This variable and the word below take the values of keys that a spawner accepts without
    // using them: respawn, blacklist, startanim, behavior and aitype.
    int unused = 0;
    std::string unusedWord;
    int angle = mapfile::DEFAULT_ANGLE;
    int startJunction = 0;
    Entity entity;

    const std::vector<Key> keys = {
        positionKey("origin", position),
        wordKey("name", name),
        intKey("amount", amount),
        reserveKey(max, std::max(0, MAP_MAX_CHARACTERS - _characters)),
        intKey("frequency", frequency),
        intKey("delay", delay),
        wordKey("activated_by", activatedBy),
        wordKey("model", model),
        wordKey("texture", texture),
        weaponKey(weapon, armed),
        intKey("respawn", unused),
        intKey("blacklist", unused),
        angleKey(angle, false),
        wordKey("behavior", unusedWord),
        wordKey("aitype", unusedWord),
        intKey("startjunction", startJunction),
        intKey("startanim", unused),
    };
    readKeys(*this, mapfile, keys, CR_BEFORE_END, entity);
    if (!entity.complete || !entity.spawn)
        return;

    // reserveKey() checks only a value that the file gives, so the default needs this limit too:
    // with 253 characters counted, the default of 5 becomes 3. A full level gives 0, never a
    // negative reserve.
    max = std::min(max, std::max(0, MAP_MAX_CHARACTERS - _characters));
    // The whole reserve is counted now, not as its guards appear, so the next spawner's room
    // already excludes it.
    _characters += max;
    auto* spawner = new object::Spawner(_zarvel);
    spawner->setName(name.c_str());
    spawner->setHuman(model, weapon, startJunction, texture == "null" ? std::string() : texture);
    // "active" means running from the start. Any other word is passed on as the activator's name,
    // and the spawner begins inactive.
    if (activatedBy != "active") {
        spawner->setActive(false);
        spawner->activatedBy(activatedBy.c_str());
    }
    spawner->load(position, angle, amount, max, static_cast<float>(frequency),
                  static_cast<float>(delay));
    _object.push_back(spawner);
}
