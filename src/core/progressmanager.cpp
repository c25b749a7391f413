/*
 * Keeps the campaign's running totals, acquired ids and quest records, and remembers which level
 * objects are already gone. Quest data goes through one lookup that hands out a shared scratch
 * record on a miss, so the constructor builds that record first, then the real ones, then fills in
 * the mission data. A training run ends by merging its score with the one set aside in the
 * campaign record and ranking it. The object registry works as a cycle: saving an object as it is
 * created adds an entry or applies a dead one, and a later check of the current scene turns
 * entries dead.
 */
#include "core/progressmanager.h"

#include "ai/object_npc.h"
#include "core/game.h"
#include "core/zarvel.h"
#include "objects/object.h"
#include "objects/object_destructiblewall.h"
#include "objects/object_pickup.h"
#include "objects/object_transferdoor.h"
#include "objects/object_trigger.h"
#include "player/inventory.h"
#include "player/weapon.h"
#include "scene/scene.h"
#include "scene/scenehandler.h"

#include <algorithm>
#include <cstring>

namespace {

// One past the last id of each kind. An id the save record cannot name
// again is not recorded.
const int WEAPON_ID_END = W_COUNT;
const int OUTFIT_ID_END = OF_COUNT;
const int EQUIPMENT_ID_END = EQP_COUNT;
const int POWER_ID_END = PWR_COUNT;

void addId(std::vector<int>& list, int id, int end)
{
    if (id <= 0 || id >= end)
        return;
    if (std::find(list.begin(), list.end(), id) == list.end())
        list.push_back(id);
}

bool hasId(const std::vector<int>& list, int id)
{
    return std::find(list.begin(), list.end(), id) != list.end();
}

} // namespace

// The order matters: the scratch record must exist before the first lookup that can miss, and the
// records must be added before configureMissions() writes into them.
ProgressManager::ProgressManager(Zarvel* zarvel)
    : _zarvel(zarvel),
      _player(zarvel && zarvel->getGame() ? zarvel->getGame()->getPlayer() : nullptr),
      _score(5000), _account(10000), _lives(2)
{
    _bufferQuest = std::make_unique<Quest>();
    _bufferQuest->id = -1;

    addQuest(QUEST_STORY);
    addQuest(QUEST_CAMPAIGN);
    // Level 100 is the starting value for all of these; configureMissions() then lowers the level
    // of configured missions. Mission 10 ends at level 0, while 13, which has no entry there,
    // keeps 100 and stays closed until the campaign reaches that level.
    for (int id = 10; id <= 89; ++id) {
        addQuest(id);
        getQuest(id, false)->level = 100;
    }
    for (int id = QUEST_TRAINING_FIRST; id < QUEST_TRAINING_FIRST + QUEST_TRAINING_COUNT; ++id) {
        addQuest(id);
        getQuest(id, false)->level = 100;
    }

    configureMissions();
}

ProgressManager::~ProgressManager()
{
    _quest.clear();
    _bufferQuest.reset();
}

// The subtraction may pass below zero before the clamp: removing 300 from 200 gives -100, which
// becomes 0.
void ProgressManager::remPoints(int p)
{
    _score = saturatingSub(_score, p);
    if (_score < 0)
        _score = 0;
}

void ProgressManager::remPointsToAccount(int p)
{
    _account = saturatingSub(_account, p);
    if (_account < 0)
        _account = 0;
}

void ProgressManager::addWeapon(int id) { addId(_weapon, id, WEAPON_ID_END); }
bool ProgressManager::getWeapon(int id) const { return hasId(_weapon, id); }
void ProgressManager::addOutfit(int id) { addId(_outfit, id, OUTFIT_ID_END); }
bool ProgressManager::getOutfit(int id) const { return hasId(_outfit, id); }
void ProgressManager::addEquipment(int id) { addId(_equipment, id, EQUIPMENT_ID_END); }
bool ProgressManager::getEquipment(int id) const { return hasId(_equipment, id); }
void ProgressManager::addPower(int id) { addId(_power, id, POWER_ID_END); }
bool ProgressManager::getPower(int id) const { return hasId(_power, id); }

// Records are held by pointer, so an address returned here stays valid when addQuest() makes the
// list grow. The scratch record is a single object: a second miss changes what an earlier miss
// returned, so read what you need before the next lookup.
Quest* ProgressManager::getQuest(int id, bool exist)
{
    for (const std::unique_ptr<Quest>& q : _quest)
        if (q->id == id)
            return q.get();
    if (exist)
        return nullptr;

    // Texts, level and reward of the scratch record are left as they are:
    // only what scripts test is made to read as a fresh quest.
    Quest* scratch = _bufferQuest.get();
    scratch->end = false;
    scratch->status = 0;
    scratch->var.fill(0);
    scratch->id = id;
    return scratch;
}

void ProgressManager::addQuest(int id)
{
    // Asking with exist set returns null on a miss and leaves the scratch record untouched.
    if (id < 0 || getQuest(id, true))
        return;
    auto q = std::make_unique<Quest>();
    q->id = id;
    q->rewardLevel = 1;
    _quest.push_back(std::move(q));
}

// The scores sit in var[3] onwards, highest first, with the names in a parallel table. With 11660,
// 8895, 7345, 6875, 4940, a score of 8000 passes over the first two, enters at p = 2 and pushes
// 7345 and those below it down one place. Either way the campaign's var[2] receives the outcome.
void ProgressManager::rankScore(Quest* training, int score)
{
    // Strictly higher only: a tie ranks below the entry already there, and
    // 0 (an empty place) never enters.
    for (int p = 0; p < Quest::HIGHSCORE_PLACES; ++p) {
        if (training->var[3 + p] >= score)
            continue;
        // Runs from the bottom up so that each entry is copied before it is overwritten; the other
        // direction would repeat one entry down the table.
        for (int q = Quest::HIGHSCORE_PLACES - 1; q > p; --q) {
            training->var[3 + q] = training->var[3 + q - 1];
            std::memcpy(training->highscoreName[q], training->highscoreName[q - 1],
                        sizeof training->highscoreName[q]);
        }
        training->var[3 + p] = score;
        training->setHighscoreName(p, "REY");
        getQuest(QUEST_CAMPAIGN, false)->var[2] = TRAINING_HIGHSCORE;
        return;
    }
    getQuest(QUEST_CAMPAIGN, false)->var[2] = TRAINING_DONE;
}

void ProgressManager::addScoreToTab(int id, int score)
{
    if (!isTrainingQuest(id))
        return;
    rankScore(getQuest(id, false), score);
}

// The campaign's var[1] holds the score set aside and its status the training's id. Failure puts
// that score back and drops the run's points. Success adds them: 5000 set aside and 8000 earned
// give 13000, but only the 8000 is ranked.
void ProgressManager::endOfTraining(bool fail)
{
    Quest* campaign = getQuest(QUEST_CAMPAIGN, false);
    if (fail) {
        setScore(campaign->var[1]);
        campaign->var[1] = 0;
        campaign->var[2] = TRAINING_FAILED;
        return;
    }

    const int t = campaign->status;
    // Read before setScore() replaces the run's score with the merged total.
    const int s = getScore();
    campaign->var[1] += s;
    // Only a training has a completion count and a table; any other status
    // would write into a mission's or the story's variables.
    const bool training = isTrainingQuest(t);
    if (training)
        getQuest(t, false)->var[1] += 1;
    setScore(campaign->var[1]);
    campaign->var[1] = 0;
    if (training)
        rankScore(getQuest(t, false), s);
    campaign->status = 0;
}

Scene* ProgressManager::currentScene() const
{
    Game* game = _zarvel ? _zarvel->getGame() : nullptr;
    SceneHandler* handler = game ? game->getSceneHandler() : nullptr;
    return handler ? handler->getScene() : nullptr;
}

const char* ProgressManager::currentSceneId() const
{
    Game* game = _zarvel ? _zarvel->getGame() : nullptr;
    SceneHandler* handler = game ? game->getSceneHandler() : nullptr;
    // A text instead of a null pointer, since callers build strings from the result.
    return handler ? handler->getSceneId() : "null";
}

// Neither a trigger nor a transfer door has a node to hide: killing it is
// enough.
void ProgressManager::saveToReg(object::Trigger* object, bool blacklist)
{
    saveToReg(object, nullptr, blacklist);
}

void ProgressManager::saveToReg(object::TransferDoor* object, bool blacklist)
{
    saveToReg(object, nullptr, blacklist);
}

// A wall destroyed before is also hidden.
void ProgressManager::saveToReg(object::DestructibleWall* object, bool blacklist)
{
    saveToReg(object, object ? object->getNode() : nullptr, blacklist);
}

// A pickup taken before is also hidden.
void ProgressManager::saveToReg(object::PickUp* object, bool blacklist)
{
    saveToReg(object, object ? object->getNode() : nullptr, blacklist);
}

// A character killed before is also hidden.
void ProgressManager::saveToReg(object::NPC* object, bool blacklist)
{
    saveToReg(object, object ? object->getNode() : nullptr, blacklist);
}

// The first matching entry decides, and a living one also ends the search, so a name is not
// entered twice. Objects sharing a name within one scene therefore share one fate; on the black
// list this holds across scenes.
void ProgressManager::saveToReg(Object* object, irr::scene::ISceneNode* node, bool blacklist)
{
    if (!object || !currentScene())
        return;

    std::vector<RegEntry>& list = blacklist ? _blackList : _dReg;
    // Cut the same way as the lookups cut their ids, so that a long name still matches its entry.
    const std::string name = RegEntry::cut(object->getName());
    const std::string sceneId = RegEntry::cut(currentSceneId());
    for (const RegEntry& entry : list) {
        if (entry.name != name || (!blacklist && entry.sceneId != sceneId))
            continue;
        if (entry.dead) {
            if (node)
                node->setVisible(false);
            object->setActive(false);
            object->kill();
        }
        return;
    }
    // The readers register an object right after appending it, so its own
    // name is the one of the last entity of the scene.
    list.emplace_back(name.c_str(), sceneId.c_str(), false);
}

// Must run while the scene still holds its objects: one that is no longer found leaves its entry
// as it was.
void ProgressManager::checkReg()
{
    Scene* scene = currentScene();
    if (!scene)
        return;
    const std::string sceneId = currentSceneId();

    auto markKilled = [scene](RegEntry& entry) {
        Object* o = scene->object(entry.name.c_str(), true);
        if (o && o->getKilled())
            entry.dead = true;
    };
    // Entries of other scenes are skipped, because an object here may bear the same name as one
    // registered elsewhere.
    for (RegEntry& entry : _dReg)
        if (entry.sceneId == sceneId)
            markKilled(entry);
    for (RegEntry& entry : _blackList)
        markKilled(entry);
}

// A name that was never registered counts as alive, and the scene registry is not consulted.
bool ProgressManager::getIfAlive(const char* id) const
{
    const std::string name = RegEntry::cut(id);
    return std::none_of(_blackList.begin(), _blackList.end(), [&name](const RegEntry& entry) {
        return entry.dead && entry.name == name;
    });
}

bool ProgressManager::getIfInReg(const char* id, bool bl) const
{
    const std::string name = RegEntry::cut(id);
    if (bl)
        return std::any_of(_blackList.begin(), _blackList.end(),
                           [&name](const RegEntry& entry) { return entry.name == name; });
    const std::string sceneId = currentSceneId();
    return std::any_of(_dReg.begin(), _dReg.end(), [&](const RegEntry& entry) {
        return entry.sceneId == sceneId && entry.name == name;
    });
}
