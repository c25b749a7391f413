/*
 * Turns the running game into a SavedGame record and back, and moves that record between memory
 * and the slot's two files. Saving goes from writeSavedGame into _checkPoint, then encoded into
 * _bytes and handed to replaceFile. Loading goes from the file into _bytes, is decoded and checked
 * into _incoming, and reaches the game only through restore. Both ways go through refresh, which
 * fetches the module pointers again and must succeed before they are used. A restored checkpoint
 * takes the same restore path as a loaded file, without touching the disk.
 */
#include "core/savesystem.h"

#include "core/filereplace.h"
#include "core/game.h"
#include "core/langtext.h"
#include "core/libs.h"
#include "core/progressmanager.h"
#include "core/zarvel.h"
#include "hud/hudmanager.h"
#include "menus/computermenu.h"
#include "player/inventory.h"
#include "player/player.h"
#include "player/weapon.h"
#include "scene/scenehandler.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <utility>
#include <vector>

const LangText SAVE_TEXT_MISSING = {L"There is no save to load.",
                                    L"Il n'y a pas de sauvegarde \u00e0 charger."};
const LangText SAVE_TEXT_DAMAGED = {
    L"This save is damaged and cannot be loaded.",
    L"Cette sauvegarde est endommag\u00e9e et ne peut pas \u00eatre charg\u00e9e."};

// Meant for a read that was refused: SR_MISSING picks the first text and whatever else is passed,
// SR_OK included, gets the damaged one.
const LangText& saveRefusalText(int read)
{
    return read == SR_MISSING ? SAVE_TEXT_MISSING : SAVE_TEXT_DAMAGED;
}

namespace {

const LangText NOT_SAVED = {L"Your progress could not be saved.",
                            L"La partie n'a pas pu \u00eatre sauvegard\u00e9e."};

// The record's header spells these counts as plain numbers, while the loops and range checks below
// use them as inventory ids. Adding a kind of equipment or a power without changing the record
// stops the build here.
static_assert(SAVED_EQUIPMENT_KINDS == EQP_COUNT, "equipment kinds of the record");
static_assert(SAVED_POWER_KINDS == PWR_COUNT, "powers of the record");

// What a save keeps of a quest, both ways. The texts are cut as
// Quest::setName and setObjective cut them, into the room they had.
void copySavedQuest(Quest& to, const Quest& from)
{
    // Assigning a range cuts a long text and reuses the room `to` already has. Fields not named in
    // this function keep what `to` held, so loadSavedGame resets the reward, rewardLevel and
    // highscoreName of a reused quest itself.
    to.name.assign(from.name, 0, Quest::NAME_LENGTH);
    to.objective.assign(from.objective, 0, Quest::OBJECTIVE_LENGTH);
    to.id = from.id;
    to.status = from.status;
    to.level = from.level;
    to.var = from.var;
    to.end = from.end;
}

// The first entries of `from` that the record's list holds, each as
// `convert` makes it; the rest of the list keeps what it held.
template <class To, std::size_t N, class From, class Convert>
void fillList(std::array<To, N>& to, const std::vector<From>& from, Convert convert)
{
    // Stops at the shorter of the two: 120 bought weapons against a list of 100 keep the first
    // 100, while 3 fill entries 0 to 2 and leave the other 97 as they were. The caller therefore
    // writes its "unused" marker over the whole list first.
    for (std::size_t i = 0; i < from.size() && i < N; ++i)
        to[i] = convert(from[i]);
}

// Puts `value` at `index` of `list`, which holds at least `index` entries,
// into the room of the entry there.
template <class T>
void keepAt(std::vector<T>& list, std::size_t index, const T& value)
{
    // Callers raise the index by one per call starting from 0, so it is either inside the list or
    // exactly its size, and push_back then lands on the asked index.
    if (index < list.size())
        list[index] = value;
    else
        list.push_back(value);
}

// The form for lists whose entries go into the record unchanged, with a convert that hands back
// its argument.
template <class T, std::size_t N>
void fillList(std::array<T, N>& to, const std::vector<T>& from)
{
    fillList(to, from, [](const T& value) { return value; });
}

// Marks an unused entry in the record's lists. isEmptyName spells out its letters and isEmpty
// relies on its length of 4, so the three must change together.
const char* const EMPTY_NAME = "null";
const wchar_t* const EMPTY_WIDE = L"null";
// Initials of the hero's entries in the training tables.
const char* const HERO_INITIALS = "REY";
const float SAVE_MESSAGE_TIME = 2000;
const LangText SAVED_MESSAGE = {L"Your progress has been saved.", L"Partie sauvegard\u00e9e."};

// One row of a table read both ways: idOf goes from name to id, nameOf from id to name.
struct Name {
    int id;
    const char* name;
};

// These spellings go into save files. Renaming one makes idOf answer W_NULL for the old name, so
// the weapon is lost from saves that hold it. The match is case-sensitive.
const Name WEAPON_NAMES[] = {
    {W_LOCK91, "lock91"}, {W_FALCON, "falcon"},     {W_MAMBA, "mamba"},     {W_AZE10, "aze10"},
    {W_NEBULA, "nebula"}, {W_SHOT21, "shot21"},     {W_CSG5, "csg5"},       {W_CSG16, "csg16"},
    {W_THEORDER, "theorder"}, {W_HURLEUR, "hurleur"}, {W_WPGUN, "wpgun"}, {W_HLS0, "hls0"},
};

// Stored by name like the weapons, but an outfit name that is not found reads as -1, since 0 is
// the base outfit.
const Name OUTFIT_NAMES[] = {
    {OF_BASE, "base"},         {OF_ORDER, "order"},       {OF_ORDER_NH, "order_nh"},
    {OF_BPVEST, "bpvest"},     {OF_BPVEST_MASK, "bpvest_mask"}, {OF_STEALTH, "stealth"},
    {OF_TRAINING, "training"}, {OF_WARM, "warm"},         {OF_SNOWMAN, "snowman"},
    {OF_INSECTOID, "insectoid"}, {OF_SMOKING, "smoking"}, {OF_PRISONER, "prisoner"},
};

// Whether a name of the record marks an unused entry ("null").
bool isEmptyName(const char* name)
{
    return name[0] == 'n' && name[1] == 'u' && name[2] == 'l' && name[3] == 'l' && name[4] == '\0';
}

// A null pointer, the "null" marker and a name missing from the table all give `unknown`, so the
// caller can't tell them apart.
template <std::size_t N>
int idOf(const Name (&table)[N], const char* name, int unknown)
{
    // The unused entries, most of the record's lists, are no name.
    if (!name || isEmptyName(name))
        return unknown;
    // The first two characters tell most names apart ("null" from
    // "nebula"); a name's second character is there when its first is.
    for (const Name& entry : table)
        if (name && entry.name[0] == name[0] && entry.name[1] == name[1] &&
            std::strcmp(entry.name, name) == 0)
            return entry.id;
    return unknown;
}

// Whether a text of the record marks an unused entry.
bool isEmpty(const std::string& text)
{
    // The size is compared first, so memcmp reads four bytes only from a text that has them. An
    // empty text is not an unused entry; only "null" is.
    return text.size() == 4 && std::memcmp(text.data(), EMPTY_NAME, 4) == 0;
}

template <std::size_t N>
const char* nameOf(const Name (&table)[N], int id)
{
    for (const Name& entry : table)
        if (entry.id == id)
            return entry.name;
    // An id without a row becomes the marker of an unused entry, so writeSavedGame can walk
    // through ids that have no name and the load will skip them.
    return EMPTY_NAME;
}

// The order must stay that of SavedGame::equipedAccessory (suppressor, laser, scope), because the
// save and the load use the same index k for both.
const char* const ACCESSORY_KEYS[3] = {"suppressor", "laser", "scope"};

} // namespace

// Both records are made at once and stay allocated, so _checkPoint is not null even before a
// checkpoint is taken. Only _hasCheckPoint tells whether it holds one.
SaveSystem::SaveSystem(Zarvel* zarvel)
    : _zarvel(zarvel), _game(nullptr), _pmgr(nullptr), _inv(nullptr), _slot(-1),
      _checkPoint(new SavedGame), _incoming(new SavedGame), _hasCheckPoint(false)
{
}

void SaveSystem::setSlot(int slot)
{
    // The slot starts at -1, and since negatives are ignored here it can't return to "no slot"
    // once one is set.
    if (slot >= 0)
        _slot = slot;
}

std::string SaveSystem::getFileName(bool arc) const
{
    if (_slot < 0)
        return "";
    // Slot 2 gives "save2", or "asave2" when arc. There is no folder in the name, so the file lies
    // in the working directory.
    return (arc ? "asave" : "save") + std::to_string(_slot);
}

int SaveSystem::getWeaponIdFromString(const char* name)
{
    return idOf(WEAPON_NAMES, name, W_NULL);
}

const char* SaveSystem::getStringFromWeaponId(int id)
{
    return nameOf(WEAPON_NAMES, id);
}

int SaveSystem::getOutfitIdFromString(const char* name)
{
    return idOf(OUTFIT_NAMES, name, -1);
}

const char* SaveSystem::getStringFromOutfitId(int id)
{
    return nameOf(OUTFIT_NAMES, id);
}

bool SaveSystem::refresh()
{
    // Fetched anew on each call, because the pointers kept from an earlier call may belong to a
    // game that has ended. Each step passes a null on, so without a game the three end up null.
    _game = _zarvel ? _zarvel->getGame() : nullptr;
    _pmgr = _game ? _game->getProgressManager() : nullptr;
    _inv = _game ? _game->getInventory() : nullptr;
    // The player, scene handler and HUD are used below without further checks once this holds. The
    // computer menu is not part of the test, so its users check it themselves.
    if (_pmgr && _inv && _game->getPlayer() && _game->getSceneHandler() && _game->getHUD())
        return true;
    log("SaveSystem -> no game running", true);
    return false;
}

int SaveSystem::writeSavedGame(SavedGame* toWrite)
{
    if (!toWrite || !refresh())
        return 1;
    SavedGame& r = *toWrite;
    // The record is reused from earlier saves and loads, and some fields below are written only
    // under a condition, such as the high scores and the read mails. Without the clear they would
    // keep the values of the previous record.
    r.clear();

    r.sceneId = RegEntry::cut(_game->getSceneHandler()->getSceneId());
    r.hp = _game->getPlayer()->getHp();
    for (int i = 0; i < SAVED_SLOT_COUNT; ++i) {
        const Weapon* w = _inv->getWeapon(i);
        // An empty slot is written as "NULL" in capitals, not as the lists' marker. It matches no
        // row of the weapon table, so the load reads it as W_NULL all the same.
        r.equipedWeapon[i] = w ? RegEntry::cut(w->getTag().c_str()) : "NULL";
        r.clip[i] = w ? w->getAttribute("clip") : 0;
        for (int k = 0; k < 3; ++k)
            r.equipedAccessory[i][k] = w && w->getAttribute(ACCESSORY_KEYS[k]) != 0;
        r.equipment[i] = _inv->getEquipment(i);
        r.power[i] = _inv->getPower(i);
    }
    r.activeEquipment = _inv->getActiveEquipment();
    r.activePower = _inv->getActivePower();
    r.outfit = getStringFromOutfitId(_inv->getOutfit());

    // A cleared entry has an empty text, which isEmpty does not take for unused: the load would
    // add a nameless item for each. So the lists are filled with the marker before the real
    // entries go in.
    for (int i = 0; i < SAVED_LIST_COUNT; ++i) {
        r.ammo[i] = {EMPTY_NAME, 0};
        r.accessory[i] = {EMPTY_NAME, false, false, false};
        r.item[i] = Item(EMPTY_NAME, EMPTY_WIDE, EMPTY_NAME);
    }
    // Here the list index is the weapon id. The load goes by the stored name instead, so an
    // entry's position carries no meaning there.
    for (int i = 0; i < SAVED_WEAPON_KINDS; ++i) {
        r.ammo[i] = {getStringFromWeaponId(i), _inv->getClipCount(i)};
        r.accessory[i].weapon = getStringFromWeaponId(i);
        r.accessory[i].suppressor = _inv->getAccessory(i, "suppressor");
        r.accessory[i].laser = _inv->getAccessory(i, "laser");
        r.accessory[i].scope = _inv->getAccessory(i, "scope");
    }
    const std::vector<Item>* items = _inv->getPointerToItemVector();
    for (std::size_t k = 0; k < items->size() && k < SAVED_LIST_COUNT; ++k)
        r.item[k] = (*items)[k];

    r.lives = _pmgr->getLives();
    r.score = _pmgr->getScore();
    r.account = _pmgr->getAccount();

    const RegEntry emptyEntry(EMPTY_NAME, EMPTY_NAME, false);
    // The same marker for the registry and the black list, where the load skips an entry by its
    // name. The real entries are laid over these further down.
    for (int i = 0; i < SAVED_REG_COUNT; ++i) {
        r.dReg[i] = emptyEntry;
        r.blackList[i] = emptyEntry;
    }
    for (int i = 0; i < SAVED_QUEST_COUNT; ++i) {
        r.quest[i].name = EMPTY_WIDE;
        r.quest[i].objective = EMPTY_WIDE;
        // The load tells an unused quest by id -1 alone. The 0 left by the clear would count as a
        // real id.
        r.quest[i].id = -1;
    }

    for (int t = 0; t < SAVED_TRAINING_COUNT; ++t) {
        const Quest* training = _pmgr->getQuest(QUEST_TRAINING_FIRST + t, true);
        // Only the hero's own places are recorded, the others staying 0. The score of place p lies
        // in var[3 + p], so place 0 is read from var[3] and place 4 from var[7]. A training quest
        // that isn't found leaves its whole row at 0.
        for (int p = 0; p < SAVED_HIGHSCORE_PLACES && training; ++p)
            if (std::strcmp(training->highscoreName[p], HERO_INITIALS) == 0)
                r.highscore[t][p] = training->var[3 + p];
    }

    const ComputerMenu* computer = _game->getComputerMenu();
    for (int i = 0; i < SAVED_MAIL_COUNT && computer; ++i)
        r.mailRead[i] = computer->getMailRead(i);

    fillList(r.dReg, *_pmgr->getRegVector());
    fillList(r.blackList, *_pmgr->getBlackListVector());

    const auto* quests = _pmgr->getQuestVector();
    // Quests past the first 1000 are not recorded.
    for (std::size_t i = 0; i < quests->size() && i < SAVED_QUEST_COUNT; ++i)
        copySavedQuest(r.quest[i], *(*quests)[i]);

    // In these lists -1 means no entry, since 0 is an id or an amount in its own right. Equipment
    // amounts are indexed by kind, so the places from SAVED_EQUIPMENT_KINDS on stay -1.
    for (int i = 0; i < SAVED_LIST_COUNT; ++i) {
        r.boughtWeapon[i] = EMPTY_NAME;
        r.boughtOutfit[i] = EMPTY_NAME;
        r.boughtEquipment[i] = -1;
        r.boughtPower[i] = -1;
        r.equipmentAmount[i] = i < SAVED_EQUIPMENT_KINDS ? _inv->getEquipmentAmount(i) : -1;
    }
    fillList(r.boughtWeapon, *_pmgr->getWeaponVector(), getStringFromWeaponId);
    fillList(r.boughtOutfit, *_pmgr->getOutfitVector(), getStringFromOutfitId);
    fillList(r.boughtEquipment, *_pmgr->getEquipmentVector());
    fillList(r.boughtPower, *_pmgr->getPowerVector());
    return 0;
}

// Applies the record in place and doesn't check it: the callers pass either a record that readInto
// accepted or one taken from the game. Nothing is undone on the way, so the one failure exit comes
// before the first change.
int SaveSystem::loadSavedGame(const SavedGame* toLoad)
{
    if (!toLoad || !refresh())
        return 1;
    const SavedGame& r = *toLoad;

    _game->getPlayer()->setHp(r.hp);
    for (int i = 0; i < SAVED_SLOT_COUNT; ++i) {
        // A slot without a weapon object is skipped, but its equipment and power are still set.
        if (Weapon* w = _inv->getWeapon(i)) {
            w->setWeapon(getWeaponIdFromString(r.equipedWeapon[i].c_str()));
            w->setAttribute("clip", r.clip[i]);
            for (int k = 0; k < 3; ++k)
                w->setAttribute(ACCESSORY_KEYS[k], r.equipedAccessory[i][k] ? 1 : 0);
        }
        _inv->setEquipment(i, r.equipment[i]);
        _inv->setPower(i, r.power[i]);
    }
    _inv->setActiveEquipment(r.activeEquipment);
    _inv->setActivePower(r.activePower);
    _inv->setOutfit(getOutfitIdFromString(r.outfit.c_str()));

    // Items are added one by one below, so those carried now must go first or the load would pile
    // the saved ones on top.
    _inv->getPointerToItemVector()->clear();
    for (int i = 0; i < SAVED_LIST_COUNT; ++i) {
        const int ammoId = getWeaponIdFromString(r.ammo[i].weapon.c_str());
        // Unused entries come back as W_NULL. Only ids 1 to 19 reach the inventory, and a kind the
        // record doesn't name keeps its present count.
        if (ammoId >= 1 && ammoId < SAVED_WEAPON_KINDS)
            _inv->setClipCount(ammoId, r.ammo[i].amount);
        const AccessoriesStr& acc = r.accessory[i];
        const int accId = getWeaponIdFromString(acc.weapon.c_str());
        if (accId >= 1 && accId < SAVED_WEAPON_KINDS) {
            _inv->setAccessory(accId, "suppressor", acc.suppressor);
            _inv->setAccessory(accId, "laser", acc.laser);
            _inv->setAccessory(accId, "scope", acc.scope);
        }
        if (!isEmpty(r.item[i].id))
            _inv->addItem(r.item[i]);
    }

    _pmgr->setLives(r.lives);
    _pmgr->setScore(r.score);
    _pmgr->setAccount(r.account);

    // The registry, the black list and the quest list get the record's
    // entries in the places and the room of those they held; what is left
    // over goes.
    std::vector<RegEntry>* reg = _pmgr->getRegVector();
    std::vector<RegEntry>* black = _pmgr->getBlackListVector();
    std::size_t regCount = 0, blackCount = 0;
    // Unused entries may lie between used ones. Each list has its own counter, raised only for an
    // entry kept, so the result is packed without gaps and in the record's order.
    for (int i = 0; i < SAVED_REG_COUNT; ++i) {
        if (!isEmpty(r.dReg[i].name))
            keepAt(*reg, regCount++, r.dReg[i]);
        if (!isEmpty(r.blackList[i].name))
            keepAt(*black, blackCount++, r.blackList[i]);
    }
    // Cuts off what the running game had beyond the record: with 5 entries held and 3 loaded,
    // places 0 to 2 were overwritten and the last two go here.
    reg->resize(regCount);
    black->resize(blackCount);

    // The ids of the quests loaded go out in one write.
    auto& quests = *_pmgr->getQuestVector();
    std::size_t questCount = 0;
    std::string ids;
    // "Quest ID :", at most eleven characters of the id, a line break.
    const std::size_t ID_LINE = 22;
    const auto used = std::count_if(r.quest.begin(), r.quest.end(),
                                    [](const Quest& q) { return q.id != -1; });
    ids.reserve(ID_LINE * static_cast<std::size_t>(used));
    for (int i = 0; i < SAVED_QUEST_COUNT; ++i) {
        const Quest& q = r.quest[i];
        if (q.id == -1)
            continue;
        // Quest objects already in the list are overwritten and new ones are made only when it
        // runs out, so a Quest pointer held elsewhere may show another quest after a load.
        if (questCount == quests.size())
            quests.push_back(std::make_unique<Quest>());
        Quest& quest = *quests[questCount++];
        copySavedQuest(quest, q);
        // The record doesn't hold these three, and a reused object would otherwise carry them over
        // from the quest that was in its place.
        quest.reward = 0;
        quest.rewardLevel = 1;
        std::memset(quest.highscoreName, 0, sizeof quest.highscoreName);
        char id[16];
        // to_chars writes no terminator, so the length is taken from the end it returns. The 16
        // bytes hold the longest int, "-2147483648" with 11 characters.
        char* end = std::to_chars(id, id + sizeof id, q.id).ptr;
        ids.append("Quest ID :").append(id, static_cast<std::size_t>(end - id)).push_back('\n');
    }
    quests.resize(questCount);
    std::cout << ids;

    if (ComputerMenu* computer = _game->getComputerMenu())
        for (int i = 0; i < SAVED_MAIL_COUNT; ++i)
            computer->setMailRead(i, r.mailRead[i]);

    // Follows the quest loop, which replaced the list and blanked the high score names. The hero's
    // scores are added after both, and a 0 means he held no such place.
    _pmgr->configureMissions();
    for (int t = 0; t < SAVED_TRAINING_COUNT; ++t)
        for (int p = 0; p < SAVED_HIGHSCORE_PLACES; ++p)
            if (r.highscore[t][p] != 0)
                _pmgr->addScoreToTab(QUEST_TRAINING_FIRST + t, r.highscore[t][p]);

    // Emptied because the loop below only adds; the bought things of the game being left would
    // otherwise stay.
    _pmgr->getWeaponVector()->clear();
    _pmgr->getOutfitVector()->clear();
    _pmgr->getEquipmentVector()->clear();
    _pmgr->getPowerVector()->clear();
    for (int i = 0; i < SAVED_LIST_COUNT; ++i) {
        _pmgr->addWeapon(getWeaponIdFromString(r.boughtWeapon[i].c_str()));
        // Straight into the list: the base outfit (id 0) is a bought outfit
        // like any other here, though adding it as a new purchase does nothing.
        const int outfit = getOutfitIdFromString(r.boughtOutfit[i].c_str());
        if (outfit != -1)
            _pmgr->getOutfitVector()->push_back(outfit);
        if (r.boughtEquipment[i] != -1 && r.boughtEquipment[i] < SAVED_EQUIPMENT_KINDS)
            _pmgr->addEquipment(r.boughtEquipment[i]);
        if (r.boughtPower[i] != -1 && r.boughtPower[i] < PWR_COUNT)
            _pmgr->addPower(r.boughtPower[i]);
        // -1 leaves the present amount alone, while 0 is a real amount and is set.
        if (i < SAVED_EQUIPMENT_KINDS && r.equipmentAmount[i] != -1)
            _inv->setEquipmentAmount(i, r.equipmentAmount[i]);
    }
    return 0;
}

int SaveSystem::saveCheckPoint()
{
    if (!refresh())
        return 1;
    // Must run before the record is filled, or the checkpoint would hold the registry as it was
    // before this update.
    _pmgr->checkReg();
    // The result can be ignored: the record is never null and refresh has just succeeded, the only
    // two grounds for failure.
    writeSavedGame(_checkPoint.get());
    _hasCheckPoint = true;
    _game->getHUD()->drawMessage(L"Checkpoint.", SAVE_MESSAGE_TIME);
    return 0;
}

void SaveSystem::tell(const LangText& text)
{
    // Stays silent when no game is known, so a caller may report a failure without testing for a
    // HUD.
    if (_game && _game->getHUD())
        _game->getHUD()->drawMessage(localText(_zarvel, text), SAVE_MESSAGE_TIME);
}

int SaveSystem::saveData(bool arc)
{
    if (_slot < 0)
        return 1;
    // The checkpoint is taken before the file is tried. If the write then fails, the checkpoint in
    // memory is already the new one and only the file stays old.
    if (saveCheckPoint() != 0)
        return 1;

    // The checkpoint just taken is the record of the running game. It goes
    // beside the old file and replaces it only once whole, so a full disk
    // or a failed write never costs the player the save he had.
    const std::string path = getFileName(arc);
    // One byte more than is written, to match the size readInto needs, so the buffer is not
    // resized between saves and loads.
    _bytes.resize(SAVED_GAME_SIZE + 1);
    encodeSavedGame(*_checkPoint, _bytes.data());
    const std::string fault = replaceFile(path, _bytes.data(), SAVED_GAME_SIZE);
    if (!fault.empty()) {
        log(path + " : " + fault + "; the game is not saved", true);
        tell(NOT_SAVED);
        return 1;
    }

    tell(SAVED_MESSAGE);
    std::cout << "Game saved." << std::endl;
    return 0;
}

void SaveSystem::restore(const SavedGame* record, const char* target)
{
    // The callers have called refresh with success, so _game is set for the calls below. The state
    // goes in before the trip is asked for.
    loadSavedGame(record);
    _game->getHUD()->setFilterLevel(0);
    _game->getSceneHandler()->clearNPCState();
    // A scene that stopped keeping the characters' state for its own run
    // (the stealth hall's fresh retries) is left behind by the load.
    _game->getSceneHandler()->setNPCStateActive(true);
    _game->setDestination(record->sceneId.c_str(), target, 1);
}

int SaveSystem::readInto(bool arc, SavedGame& record)
{
    // Kept apart from the open below, so that a missing slot gives SR_MISSING without an attempt
    // to open an empty path.
    if (_slot < 0)
        return SR_MISSING;
    const std::string path = getFileName(arc);
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        log(path + " : cannot be opened (" + std::strerror(errno) + ")", true);
        return SR_MISSING;
    }
    // One byte more than a record tells a longer file from a whole one.
    // Read over, not cleared first: only the bytes read are looked at.
    _bytes.resize(SAVED_GAME_SIZE + 1);
    const std::size_t got = std::fread(_bytes.data(), 1, SAVED_GAME_SIZE + 1, file);
    std::fclose(file);
    // The read asks for 1,120,425 bytes. Exactly 1,120,424 is a whole record, fewer a cut file,
    // and all 1,120,425 a longer one. The test comes before decoding, so bytes left in the buffer
    // from earlier use are never read as a record.
    if (got != SAVED_GAME_SIZE) {
        log(path + " : " + (got < SAVED_GAME_SIZE ? "holds " + std::to_string(got) : "holds more") +
                " bytes, a saved game is " + std::to_string(SAVED_GAME_SIZE),
            true);
        return SR_DAMAGED;
    }
    irr::io::IFileSystem* files = _zarvel->getDevice() ? _zarvel->getDevice()->getFileSystem() : nullptr;
    // Scene names are checked against the device's file system, so a record naming a scene this
    // installation doesn't have is refused here and not on the trip.
    const std::string fault = readSavedGame(
        _bytes.data(), record, [files](const std::string& id) { return SceneHandler::knows(files, id); });
    if (!fault.empty()) {
        log(path + " : " + fault, true);
        return SR_DAMAGED;
    }
    return SR_OK;
}

int SaveSystem::readData(bool arc, SavedGame& record)
{
    // Reads into _incoming first, since a refused file may leave a half-fit record behind. The
    // swap hands the caller the good one, and what he had is overwritten by the next read.
    const int read = readInto(arc, *_incoming);
    if (read == SR_OK)
        std::swap(record, *_incoming);
    return read;
}

int SaveSystem::loadRecord(SavedGame record)
{
    if (!refresh())
        return 1;
    // Comes before the move below, which takes the texts out of `record`.
    restore(&record, "fromSave");
    *_checkPoint = std::move(record);
    _hasCheckPoint = true;
    return 0;
}

int SaveSystem::loadData(bool arc)
{
    if (_slot < 0)
        return 1;
    // Tested before the file is read, because tell needs a HUD to show a refusal on and restore
    // needs the game.
    if (!refresh())
        return 1;
    // The whole record is read and checked before anything of the game
    // changes; a damaged file is left as it is. The record read becomes the
    // checkpoint, the old checkpoint the room the next read fills.
    const int read = readInto(arc, *_incoming);
    if (read != SR_OK) {
        tell(saveRefusalText(read));
        return 1;
    }
    restore(_incoming.get(), "fromSave");
    // Only the two pointers change places, so the large record isn't copied. It must follow
    // restore, which reads through _incoming.
    std::swap(_checkPoint, _incoming);
    _hasCheckPoint = true;
    return 0;
}

int SaveSystem::eraseSlot()
{
    int failed = 0;
    for (const bool arc : {false, true}) {
        const std::string path = getFileName(arc);
        // errno counts only after remove has failed, which the order of the tests ensures. No slot
        // or no such file is a success, and a failure on the first file doesn't keep the second
        // from being tried.
        if (path.empty() || std::remove(path.c_str()) == 0 || errno == ENOENT)
            continue;
        log(path + " : cannot be erased (" + std::strerror(errno) + ")", true);
        failed = 1;
    }
    return failed;
}

int SaveSystem::loadCheckPoint()
{
    // Asked before anything else, because _checkPoint points to a blank record until one is taken
    // or loaded, and restoring that would wipe the game's state.
    if (!_hasCheckPoint) {
        log("SaveSystem::loadCheckPoint() -> no checkpoint taken yet", true);
        return 1;
    }
    if (!refresh())
        return 1;
    restore(_checkPoint.get(), "fromCheckPoint");
    // Has to follow restore, which sets the hero's hp to the recorded value and would undo the
    // healing.
    _game->getPlayer()->addHp(999);
    return 0;
}
