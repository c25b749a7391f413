#include "support/saved_record.h"

#include "support/harness.h"

namespace testing_support {

std::unique_ptr<SavedGame> soundRecord(const char* sceneId)
{
    auto r = std::make_unique<SavedGame>();
    r->sceneId = sceneId;
    r->hp = 100;
    r->lives = 3;
    r->outfit = "null";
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
    return std::string(bytes.begin(), bytes.end());
}

void writeRecord(const std::string& path, const SavedGame& record)
{
    writeFile(path, recordBytes(record));
}

} // namespace testing_support
