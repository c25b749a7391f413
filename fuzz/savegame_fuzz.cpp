// The save record reader on arbitrary bytes. Inputs shorter than a record
// must be refused; longer images are made by laying the input into a
// zeroed record at an offset its first four bytes choose, so that every
// field gets garbage. A read record keeps its texts to their fields and
// writes back an image that reads as itself; one that the load check
// accepts holds only what a game can apply, and the load's one-pass read
// says what the check says and reads what a fresh record reads.
#include "core/savedgame.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

void checkTexts(const SavedGame& r)
{
    check(r.sceneId.size() <= 49 && r.outfit.size() <= 49);
    for (const std::string& s : r.equipedWeapon)
        check(s.size() <= 49);
    for (int i = 0; i < SAVED_LIST_COUNT; ++i) {
        check(r.ammo[i].weapon.size() <= 49 && r.accessory[i].weapon.size() <= 49);
        check(r.item[i].id.size() <= 49 && r.item[i].icon.size() <= 49 && r.item[i].name.size() <= 49);
        check(r.boughtWeapon[i].size() <= 49 && r.boughtOutfit[i].size() <= 49);
    }
    for (int i = 0; i < SAVED_REG_COUNT; ++i)
        check(r.dReg[i].name.size() <= 49 && r.blackList[i].sceneId.size() <= 49);
    for (int i = 0; i < SAVED_QUEST_COUNT; ++i)
        check(r.quest[i].name.size() <= 49 && r.quest[i].objective.size() <= 399);
}

void checkAccepted(const SavedGame& r)
{
    check(r.sceneId == "test_box");
    check(r.hp >= 1 && r.lives >= 0 && r.score >= 0 && r.account >= 0);
    for (int i = 0; i < SAVED_SLOT_COUNT; ++i)
        check(r.equipment[i] >= 0 && r.equipment[i] < SAVED_EQUIPMENT_KINDS && r.power[i] >= 0 &&
              r.power[i] < SAVED_POWER_KINDS && r.clip[i] >= 0);
    for (int i = 0; i < SAVED_LIST_COUNT; ++i)
        for (const char c : r.item[i].id)
            check(static_cast<unsigned char>(c) >= 0x20);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static auto record = std::make_unique<SavedGame>();
    static auto again = std::make_unique<SavedGame>();
    static auto fresh = std::make_unique<SavedGame>();
    static std::vector<unsigned char> image(SAVED_GAME_SIZE);

    record->score = 12345;
    if (size < SAVED_GAME_SIZE) {
        check(!decodeSavedGame(data, size, *record));
        check(record->score == 12345);
    }

    std::memset(image.data(), 0, image.size());
    if (size >= 4) {
        uint32_t at = 0;
        std::memcpy(&at, data, 4);
        at %= SAVED_GAME_SIZE;
        const size_t n = size - 4 < SAVED_GAME_SIZE - at ? size - 4 : SAVED_GAME_SIZE - at;
        std::memcpy(image.data() + at, data + 4, n);
    }
    // The one-pass read and check, over the record the last input left,
    // finds what the check of the record finds.
    const auto known = [](const std::string& id) { return id == "test_box"; };
    const std::string fault = readSavedGame(image.data(), *again, known);
    check(decodeSavedGame(image.data(), image.size(), *record));
    // And reads as a fresh record reads it: no text kept from before.
    fresh->clear();
    check(decodeSavedGame(image.data(), image.size(), *fresh));
    check(encodeSavedGame(*again) == encodeSavedGame(*fresh));
    checkTexts(*record);
    const std::string checked = checkSavedGame(*record, known);
    check(fault == checked);
    if (checked.empty())
        checkAccepted(*record);

    const std::vector<unsigned char> written = encodeSavedGame(*record);
    check(written.size() == SAVED_GAME_SIZE);
    check(decodeSavedGame(written.data(), written.size(), *again));
    check(encodeSavedGame(*again) == written);
    return 0;
}
