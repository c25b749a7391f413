/*
 * Makes saved-game records for tests, as structures, byte strings or files. A filled record goes
 * through encodeSavedGame to become bytes, and then to disk; the last two functions work on raw
 * bytes, so they can give images the encoder did not produce.
 */
#include "support/saved_record.h"

#include "support/harness.h"

#include <cstring>

namespace testing_support {

std::unique_ptr<SavedGame> soundRecord(const char* sceneId)
{
    auto r = std::make_unique<SavedGame>();
    r->sceneId = sceneId;
    r->hp = 100;
    r->lives = 3;
    r->outfit = "null";
    // Upper case here, unlike the lower-case "null" in the lists below.
    for (std::string& w : r->equipedWeapon)
        w = "NULL";
    for (int i = 0; i < SAVED_LIST_COUNT; ++i) {
        r->ammo[i].weapon = "null";
        r->accessory[i].weapon = "null";
        r->item[i] = Item("null", L"null", "null");
        r->boughtWeapon[i] = "null";
        r->boughtOutfit[i] = "null";
        r->boughtEquipment[i] = -1;
        r->boughtPower[i] = -1;
        r->equipmentAmount[i] = -1;
    }
    for (int i = 0; i < SAVED_REG_COUNT; ++i) {
        r->dReg[i] = RegEntry("null", "null", false);
        r->blackList[i] = RegEntry("null", "null", false);
    }
    for (Quest& q : r->quest) {
        q.name = L"null";
        q.objective = L"null";
        q.id = -1;
    }
    return r;
}

std::string recordBytes(const SavedGame& record)
{
    const std::vector<unsigned char> bytes = encodeSavedGame(record);
    // Built from a range, so zero bytes inside the record do not end the string.
    return std::string(bytes.begin(), bytes.end());
}

void writeRecord(const std::string& path, const SavedGame& record)
{
    writeFile(path, recordBytes(record));
}

std::string withSceneId(std::string bytes, const char* sceneId)
{
    // Clears the whole 50-byte field first, or the tail of a longer id would stay: "hall" over
    // "classroom" would read "hallsroom". An id of 50 characters leaves no closing zero, and a
    // longer one overwrites what follows.
    bytes.replace(0, 50, std::string(50, '\0'));
    bytes.replace(0, std::strlen(sceneId), sceneId);
    return bytes;
}

std::string randomRecordBytes(unsigned seed)
{
    std::string bytes(SAVED_GAME_SIZE, '\0');
    for (char& c : bytes) {
        // Unsigned arithmetic wraps, so a seed gives the same bytes on each run with 32-bit
        // unsigned.
        seed = seed * 1103515245u + 12345u;
        // Takes bits 16 to 23, as the lowest bits of such a generator repeat quickly. Seed 1
        // becomes 1103527590, whose first byte is 0xC6.
        c = static_cast<char>(seed >> 16);
    }
    return bytes;
}

} // namespace testing_support
