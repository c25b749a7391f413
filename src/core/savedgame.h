// The campaign record that a checkpoint keeps in memory and a save file
// holds byte for byte: 1,120,424 bytes, little-endian, 16-bit wide text, no
// header. The byte image is written and read field by field at the file's
// own offsets, so the memory layout of these structures never matters.
#pragma once

#include "core/item.h"
#include "core/quest.h"
#include "core/regentry.h"

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

const std::size_t SAVED_GAME_SIZE = 1120424;

// Entries per list of the record.
const int SAVED_SLOT_COUNT = 3;
const int SAVED_LIST_COUNT = 100;       // ammo, accessories, items, acquired lists
const int SAVED_REG_COUNT = 500;        // registry and black list
const int SAVED_QUEST_COUNT = 1000;
const int SAVED_TRAINING_COUNT = 40;
const int SAVED_HIGHSCORE_PLACES = 5;
const int SAVED_MAIL_COUNT = 200;
// Weapon kinds, equipment kinds and powers with a meaning in the lists.
const int SAVED_WEAPON_KINDS = 20;
const int SAVED_EQUIPMENT_KINDS = 9;
const int SAVED_POWER_KINDS = 4;

// Spare clips of one weapon kind.
struct AmmoStr {
    std::string weapon;
    int amount = 0;
};

// Accessories owned for one weapon kind.
struct AccessoriesStr {
    std::string weapon;
    bool suppressor = false;
    bool laser = false;
    bool scope = false;
};

// Texts are kept to their field less the terminator (49 characters, 49 or
// 399 wide units); the codec cuts longer ones.
struct SavedGame {
    std::string sceneId;
    std::array<std::string, SAVED_SLOT_COUNT> equipedWeapon;
    // Per weapon slot: suppressor, laser, scope.
    std::array<std::array<bool, 3>, SAVED_SLOT_COUNT> equipedAccessory{};
    int hp = 0;
    std::array<int, SAVED_SLOT_COUNT> clip{};
    int activeEquipment = 0;
    int activePower = 0;
    std::array<int, SAVED_SLOT_COUNT> equipment{};
    std::array<int, SAVED_SLOT_COUNT> power{};
    std::array<AmmoStr, SAVED_LIST_COUNT> ammo;
    std::array<AccessoriesStr, SAVED_LIST_COUNT> accessory;
    std::array<Item, SAVED_LIST_COUNT> item;
    std::string outfit;
    int lives = 0;
    int score = 0;
    int account = 0;
    std::array<RegEntry, SAVED_REG_COUNT> dReg;
    std::array<RegEntry, SAVED_REG_COUNT> blackList;
    // Only name, objective, id, status, level, var and end are kept.
    std::array<Quest, SAVED_QUEST_COUNT> quest;
    std::array<std::array<int, SAVED_HIGHSCORE_PLACES>, SAVED_TRAINING_COUNT> highscore{};
    std::array<bool, SAVED_MAIL_COUNT> mailRead{};
    std::array<std::string, SAVED_LIST_COUNT> boughtWeapon;
    std::array<std::string, SAVED_LIST_COUNT> boughtOutfit;
    std::array<int, SAVED_LIST_COUNT> boughtEquipment{};
    std::array<int, SAVED_LIST_COUNT> boughtPower{};
    std::array<int, SAVED_LIST_COUNT> equipmentAmount{};

    // Back to what an all-zero byte image reads as.
    void clear();
};

// Writes the record's byte image into `out`, which holds SAVED_GAME_SIZE
// bytes; every byte that no field covers is zero.
void encodeSavedGame(const SavedGame& record, unsigned char* out);
std::vector<unsigned char> encodeSavedGame(const SavedGame& record);
// Reads one record from the first SAVED_GAME_SIZE bytes; false, leaving the
// record untouched, when fewer bytes are given.
bool decodeSavedGame(const unsigned char* data, std::size_t size, SavedGame& record);

// Whether a decoded record is one the game could have written, checked
// whole before any of it is applied: its scene is one `sceneKnown` accepts
// (asked only for a plain name of letters, digits, '_' and '-'), every
// count and id is in its range, and every text is printable. Returns what
// is wrong, naming the field, or "" for a sound record.
std::string checkSavedGame(const SavedGame& record,
                           const std::function<bool(const std::string&)>& sceneKnown);

// Reads one record from the SAVED_GAME_SIZE bytes of `data` and checks it
// in the same pass: the record decodeSavedGame reads, and what
// checkSavedGame says of it.
std::string readSavedGame(const unsigned char* data, SavedGame& record,
                          const std::function<bool(const std::string&)>& sceneKnown);
