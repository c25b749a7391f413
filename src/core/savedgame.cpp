#include "core/savedgame.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace {

// Where each field lies in the file.
const std::size_t TEXT_FIELD = 50;          // char[50] and wchar[50] fields
const std::size_t OBJECTIVE_FIELD = 400;    // wide units

const std::size_t OFS_SCENE_ID = 0;
const std::size_t OFS_EQUIPED_WEAPON = 50;
const std::size_t OFS_EQUIPED_ACCESSORY = 200;
const std::size_t OFS_HP = 212;
const std::size_t OFS_CLIP = 216;
const std::size_t OFS_ACTIVE_EQUIPMENT = 228;
const std::size_t OFS_ACTIVE_POWER = 232;
const std::size_t OFS_EQUIPMENT = 236;
const std::size_t OFS_POWER = 248;
const std::size_t OFS_AMMO = 260;
const std::size_t OFS_ACCESSORY = 5860;
const std::size_t OFS_ITEM = 11160;
const std::size_t OFS_OUTFIT = 31160;
const std::size_t OFS_LIVES = 31212;
const std::size_t OFS_SCORE = 31216;
const std::size_t OFS_ACCOUNT = 31220;
const std::size_t OFS_DREG = 31224;
const std::size_t OFS_BLACKLIST = 81724;
const std::size_t OFS_QUEST = 132224;
const std::size_t OFS_HIGHSCORE = 1108224;
const std::size_t OFS_MAIL_READ = 1109024;
const std::size_t OFS_BOUGHT_WEAPON = 1109224;
const std::size_t OFS_BOUGHT_OUTFIT = 1114224;
const std::size_t OFS_BOUGHT_EQUIPMENT = 1119224;
const std::size_t OFS_BOUGHT_POWER = 1119624;
const std::size_t OFS_EQUIPMENT_AMOUNT = 1120024;

// Sub-record sizes and the offsets inside them.
const std::size_t AMMO_SIZE = 56;
const std::size_t AMMO_AMOUNT = 52;
const std::size_t ACCESSORY_SIZE = 53;
const std::size_t ITEM_SIZE = 200;
const std::size_t ITEM_NAME = 50;
const std::size_t ITEM_ICON = 150;
const std::size_t REG_SIZE = 101;
const std::size_t REG_SCENE_ID = 50;
const std::size_t REG_DEAD = 100;
const std::size_t QUEST_SIZE = 976;
const std::size_t QUEST_OBJECTIVE = 100;
const std::size_t QUEST_ID = 900;
const std::size_t QUEST_STATUS = 904;
const std::size_t QUEST_LEVEL = 908;
const std::size_t QUEST_VAR = 912;
const std::size_t QUEST_END = 944;

static_assert(OFS_AMMO + SAVED_LIST_COUNT * AMMO_SIZE == OFS_ACCESSORY, "ammo table");
static_assert(OFS_ACCESSORY + SAVED_LIST_COUNT * ACCESSORY_SIZE == OFS_ITEM, "accessory table");
static_assert(OFS_ITEM + SAVED_LIST_COUNT * ITEM_SIZE == OFS_OUTFIT, "item table");
static_assert(OFS_DREG + SAVED_REG_COUNT * REG_SIZE == OFS_BLACKLIST, "registry");
static_assert(OFS_BLACKLIST + SAVED_REG_COUNT * REG_SIZE == OFS_QUEST, "black list");
static_assert(OFS_QUEST + SAVED_QUEST_COUNT * QUEST_SIZE == OFS_HIGHSCORE, "quests");
static_assert(OFS_EQUIPMENT_AMOUNT + SAVED_LIST_COUNT * 4 == SAVED_GAME_SIZE, "record size");

// Writes fields into a zero-filled image. Texts keep their terminator: at
// most field - 1 characters or units go in.
class Writer {
public:
    explicit Writer(unsigned char* out) : _out(out) { std::memset(out, 0, SAVED_GAME_SIZE); }

    void i32(std::size_t at, int value) const
    {
        const uint32_t v = static_cast<uint32_t>(value);
        for (int b = 0; b < 4; ++b)
            _out[at + b] = static_cast<unsigned char>(v >> (8 * b));
    }
    void flag(std::size_t at, bool value) const { _out[at] = value ? 1 : 0; }
    void unkept(const Quest&) const {}
    void chars(std::size_t at, std::size_t field, const std::string& text) const
    {
        const std::size_t n = text.size() < field ? text.size() : field - 1;
        std::memcpy(_out + at, text.data(), n);
    }
    void wide(std::size_t at, std::size_t units, const std::wstring& text) const
    {
        std::size_t u = 0;
        for (const wchar_t c : text) {
            const uint32_t cp = static_cast<uint32_t>(c);
            const bool pair = cp > 0xFFFF && cp <= 0x10FFFF;
            if (u + (pair ? 2 : 1) > units - 1)
                break;
            if (pair) {
                unit(at, u++, 0xD800 + ((cp - 0x10000) >> 10));
                unit(at, u++, 0xDC00 + ((cp - 0x10000) & 0x3FF));
            } else {
                unit(at, u++, cp > 0x10FFFF ? 0xFFFD : cp);
            }
        }
    }

private:
    void unit(std::size_t at, std::size_t index, uint32_t value) const
    {
        _out[at + 2 * index] = static_cast<unsigned char>(value);
        _out[at + 2 * index + 1] = static_cast<unsigned char>(value >> 8);
    }

    unsigned char* _out;
};

// Whether a character of a narrow text is a control character: names come
// from entity files and scripts, which may hold Latin-1 or UTF-8, so any
// other byte is printable.
inline bool unprintableChar(unsigned char c)
{
    return c < 0x20 || c == 0x7F;
}

// Whether a unit of a wide text is a control character (line breaks and
// tabs are kept, objectives hold them) or one of the two non-characters.
// Surrogates are not: a pair reads as one character, a lone one as U+FFFD.
inline bool unprintableUnit(uint32_t u)
{
    return (u < 0x20 && u != L'\n' && u != L'\t') || (u >= 0x7F && u < 0xA0) || u == 0xFFFE ||
           u == 0xFFFF;
}

// Printable ASCII, which needs no closer look.
inline bool plainAscii(uint32_t c)
{
    return c - 0x20 < 0x5F;
}

// Reads fields from a whole image. A text ends at its terminator or at the
// end of its field, and is kept to field - 1 characters or units. While it
// reads, it notes whether any text holds an unprintable character, so that
// the check of a sound record need not go over the texts again.
class Reader {
public:
    explicit Reader(const unsigned char* in) : _in(in) {}

    bool unprintable() const { return _unprintable; }

    void i32(std::size_t at, int& value) const
    {
        uint32_t v = 0;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        std::memcpy(&v, _in + at, 4);
#else
        for (int b = 0; b < 4; ++b)
            v |= static_cast<uint32_t>(_in[at + b]) << (8 * b);
#endif
        value = static_cast<int>(v);
    }
    void flag(std::size_t at, bool& value) const { value = _in[at] != 0; }
    // What the file does not keep of a quest reads as nothing.
    void unkept(Quest& q) const
    {
        q.reward = 0;
        q.rewardLevel = 0;
        std::memset(q.highscoreName, 0, sizeof q.highscoreName);
    }
    // A record read over an earlier one mostly finds its texts already
    // there (the unused entries' "null"s): those are compared in place, as
    // many characters as the text holds and its terminator, and left as
    // they are.
    void chars(std::size_t at, std::size_t field, std::string& text)
    {
        const unsigned char* s = _in + at;
        const std::size_t most = field - 1;
        const std::size_t had = text.size();
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        // A short text, the terminator with it, in one 8-byte word: the
        // field holds 50 bytes, the string's buffer at least 16.
        if (had < 8) {
            uint64_t got = 0, was = 0;
            std::memcpy(&got, s, 8);
            std::memcpy(&was, text.data(), 8);
            const uint64_t ones = 0x0101010101010101ull;
            const uint64_t highs = 0x8080808080808080ull;
            const uint64_t mask = had == 7 ? ~0ull : (1ull << (8 * (had + 1))) - 1;
            const uint64_t textBytes = mask >> 8;
            // Any byte below 0x20 (a terminator too early among them) or
            // from 0x7F up in the text: only plain ASCII is taken as it is.
            const uint64_t odd = ((got - 0x20 * ones) | got | (got + ones)) & highs & textBytes;
            if (((got ^ was) & mask) == 0 && odd == 0)
                return;
        }
#endif
        if (had <= most && had >= 8) {
            const unsigned char* was = reinterpret_cast<const unsigned char*>(text.data());
            unsigned differ = had < most ? s[had] : 0;
            unsigned odd = 0;
            for (std::size_t k = 0; k < had; ++k) {
                differ |= s[k] ^ was[k];
                odd |= plainAscii(s[k]) ? 0 : 1;
            }
            if ((differ | odd) == 0)
                return;
        }
        std::size_t length = 0;
        bool bad = false;
        while (length < most && s[length] != 0)
            bad |= unprintableChar(s[length++]);
        _unprintable |= bad;
        if (text.size() != length || std::memcmp(text.data(), s, length) != 0)
            text.assign(reinterpret_cast<const char*>(s), length);
    }
    void wide(std::size_t at, std::size_t units, std::wstring& text)
    {
        const std::size_t most = units - 1;
        const std::size_t had = text.size();
        if (had <= most) {
            const wchar_t* was = text.data();
            uint32_t differ = had < most ? unit(at, had) : 0;
            uint32_t odd = 0;
            std::size_t k = 0;
            for (; k < had; ++k) {
                const uint32_t u = unit(at, k);
                differ |= u ^ static_cast<uint32_t>(was[k]);
                odd |= plainAscii(u) ? 0 : 1;
            }
            if ((differ | odd) == 0)
                return;
        }
        // Anything else is looked at unit by unit and decoded again.
        std::size_t length = 0;
        bool bad = false;
        for (uint32_t u; length < most && (u = unit(at, length)) != 0; ++length)
            bad |= unprintableUnit(u);
        _unprintable |= bad;
        // One allocation at most for the text, not one per doubling.
        text.clear();
        text.reserve(length);
        for (std::size_t u = 0; u < length; ++u) {
            const uint32_t c = unit(at, u);
            if (c >= 0xD800 && c < 0xDC00 && u + 1 < length) {
                const uint32_t low = unit(at, u + 1);
                if (low >= 0xDC00 && low < 0xE000) {
                    text += static_cast<wchar_t>(0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00));
                    ++u;
                    continue;
                }
            }
            text += static_cast<wchar_t>(surrogate(c) ? 0xFFFD : c);
        }
    }

private:
    uint32_t unit(std::size_t at, std::size_t index) const
    {
        return _in[at + 2 * index] | (static_cast<uint32_t>(_in[at + 2 * index + 1]) << 8);
    }
    static bool surrogate(uint32_t unit) { return unit >= 0xD800 && unit < 0xE000; }

    const unsigned char* _in;
    bool _unprintable = false;
};

// The one description of the layout, run by the writer over a const record
// and by the reader over a record to fill.
template <class Io, class Record>
void layout(Io& io, Record& r)
{
    io.chars(OFS_SCENE_ID, TEXT_FIELD, r.sceneId);
    for (int i = 0; i < SAVED_SLOT_COUNT; ++i) {
        io.chars(OFS_EQUIPED_WEAPON + i * TEXT_FIELD, TEXT_FIELD, r.equipedWeapon[i]);
        for (int a = 0; a < 3; ++a)
            io.flag(OFS_EQUIPED_ACCESSORY + i * 3 + a, r.equipedAccessory[i][a]);
        io.i32(OFS_CLIP + i * 4, r.clip[i]);
        io.i32(OFS_EQUIPMENT + i * 4, r.equipment[i]);
        io.i32(OFS_POWER + i * 4, r.power[i]);
    }
    io.i32(OFS_HP, r.hp);
    io.i32(OFS_ACTIVE_EQUIPMENT, r.activeEquipment);
    io.i32(OFS_ACTIVE_POWER, r.activePower);

    for (int i = 0; i < SAVED_LIST_COUNT; ++i) {
        const std::size_t ammo = OFS_AMMO + i * AMMO_SIZE;
        io.chars(ammo, TEXT_FIELD, r.ammo[i].weapon);
        io.i32(ammo + AMMO_AMOUNT, r.ammo[i].amount);

        const std::size_t acc = OFS_ACCESSORY + i * ACCESSORY_SIZE;
        io.chars(acc, TEXT_FIELD, r.accessory[i].weapon);
        io.flag(acc + 50, r.accessory[i].suppressor);
        io.flag(acc + 51, r.accessory[i].laser);
        io.flag(acc + 52, r.accessory[i].scope);

        const std::size_t item = OFS_ITEM + i * ITEM_SIZE;
        io.chars(item, TEXT_FIELD, r.item[i].id);
        io.wide(item + ITEM_NAME, TEXT_FIELD, r.item[i].name);
        io.chars(item + ITEM_ICON, TEXT_FIELD, r.item[i].icon);
    }

    io.chars(OFS_OUTFIT, TEXT_FIELD, r.outfit);
    io.i32(OFS_LIVES, r.lives);
    io.i32(OFS_SCORE, r.score);
    io.i32(OFS_ACCOUNT, r.account);

    for (int i = 0; i < SAVED_REG_COUNT; ++i) {
        for (const std::size_t list : {OFS_DREG, OFS_BLACKLIST}) {
            auto& entry = list == OFS_DREG ? r.dReg[i] : r.blackList[i];
            const std::size_t at = list + i * REG_SIZE;
            io.chars(at, TEXT_FIELD, entry.name);
            io.chars(at + REG_SCENE_ID, TEXT_FIELD, entry.sceneId);
            io.flag(at + REG_DEAD, entry.dead);
        }
    }

    for (int i = 0; i < SAVED_QUEST_COUNT; ++i) {
        auto& q = r.quest[i];
        const std::size_t at = OFS_QUEST + i * QUEST_SIZE;
        io.wide(at, TEXT_FIELD, q.name);
        io.wide(at + QUEST_OBJECTIVE, OBJECTIVE_FIELD, q.objective);
        io.i32(at + QUEST_ID, q.id);
        io.i32(at + QUEST_STATUS, q.status);
        io.i32(at + QUEST_LEVEL, q.level);
        for (int v = 0; v < Quest::VAR_COUNT; ++v)
            io.i32(at + QUEST_VAR + v * 4, q.var[v]);
        io.flag(at + QUEST_END, q.end);
        io.unkept(q);
    }

    for (int t = 0; t < SAVED_TRAINING_COUNT; ++t)
        for (int p = 0; p < SAVED_HIGHSCORE_PLACES; ++p)
            io.i32(OFS_HIGHSCORE + (t * SAVED_HIGHSCORE_PLACES + p) * 4, r.highscore[t][p]);
    for (int i = 0; i < SAVED_MAIL_COUNT; ++i)
        io.flag(OFS_MAIL_READ + i, r.mailRead[i]);

    for (int i = 0; i < SAVED_LIST_COUNT; ++i) {
        io.chars(OFS_BOUGHT_WEAPON + i * TEXT_FIELD, TEXT_FIELD, r.boughtWeapon[i]);
        io.chars(OFS_BOUGHT_OUTFIT + i * TEXT_FIELD, TEXT_FIELD, r.boughtOutfit[i]);
        io.i32(OFS_BOUGHT_EQUIPMENT + i * 4, r.boughtEquipment[i]);
        io.i32(OFS_BOUGHT_POWER + i * 4, r.boughtPower[i]);
        io.i32(OFS_EQUIPMENT_AMOUNT + i * 4, r.equipmentAmount[i]);
    }
}

} // namespace

void SavedGame::clear()
{
    // Strings are emptied, not replaced: a record read again and again (the
    // save system's) keeps their room instead of allocating it anew.
    sceneId.clear();
    outfit.clear();
    for (int i = 0; i < SAVED_SLOT_COUNT; ++i)
        equipedWeapon[i].clear();
    equipedAccessory = {};
    hp = 0;
    clip = {};
    activeEquipment = 0;
    activePower = 0;
    equipment = {};
    power = {};
    for (int i = 0; i < SAVED_LIST_COUNT; ++i) {
        ammo[i].weapon.clear();
        ammo[i].amount = 0;
        AccessoriesStr& acc = accessory[i];
        acc.weapon.clear();
        acc.suppressor = acc.laser = acc.scope = false;
        item[i].id.clear();
        item[i].name.clear();
        item[i].icon.clear();
        boughtWeapon[i].clear();
        boughtOutfit[i].clear();
    }
    lives = 0;
    score = 0;
    account = 0;
    for (int i = 0; i < SAVED_REG_COUNT; ++i)
        for (RegEntry* entry : {&dReg[i], &blackList[i]}) {
            entry->name.clear();
            entry->sceneId.clear();
            entry->dead = false;
        }
    for (int i = 0; i < SAVED_QUEST_COUNT; ++i) {
        Quest& q = quest[i];
        q.name.clear();
        q.objective.clear();
        q.id = 0;
        q.status = 0;
        q.level = 0;
        q.var = {};
        q.end = false;
        q.reward = 0;
        q.rewardLevel = 0;
        std::memset(q.highscoreName, 0, sizeof q.highscoreName);
    }
    highscore = {};
    mailRead = {};
    boughtEquipment = {};
    boughtPower = {};
    equipmentAmount = {};
}

void encodeSavedGame(const SavedGame& record, unsigned char* out)
{
    Writer writer(out);
    layout(writer, record);
}

std::vector<unsigned char> encodeSavedGame(const SavedGame& record)
{
    std::vector<unsigned char> bytes(SAVED_GAME_SIZE);
    encodeSavedGame(record, bytes.data());
    return bytes;
}

namespace {

// Reads a whole image into `record`; whether a text holds an unprintable
// character.
bool decodeImage(const unsigned char* data, SavedGame& record)
{
    Reader reader(data);
    layout(reader, record);
    return reader.unprintable();
}

std::string checkRecord(const SavedGame& r,
                        const std::function<bool(const std::string&)>& sceneKnown, bool texts);

} // namespace

bool decodeSavedGame(const unsigned char* data, std::size_t size, SavedGame& record)
{
    if (!data || size < SAVED_GAME_SIZE)
        return false;
    decodeImage(data, record);
    return true;
}

std::string readSavedGame(const unsigned char* data, SavedGame& record,
                          const std::function<bool(const std::string&)>& sceneKnown)
{
    // The texts were looked at while they were read: only a record with an
    // unprintable character has them gone over again, to name the field.
    const bool unprintable = decodeImage(data, record);
    return checkRecord(record, sceneKnown, unprintable);
}

namespace {

// A checked field's name, "the spare clips 7", spelt out only for a fault:
// a sound record of some ten thousand fields builds no text.
class Field {
public:
    Field(const char* name) : _name(name) {}
    Field(const char* list, int index) : _name(list), _index(index) {}
    std::string name() const
    {
        return _index < 0 ? std::string(_name) : std::string(_name) + " " + std::to_string(_index);
    }

private:
    const char* _name;
    int _index = -1;
};

// Collects the first fault of a record; every later check is skipped.
class RecordCheck {
public:
    // Without `texts`, the texts are taken as printable, as the reader found.
    explicit RecordCheck(bool texts) : _texts(texts) {}

    bool ok() const { return _fault.empty(); }
    const std::string& fault() const { return _fault; }

    void fail(const std::string& what)
    {
        if (ok())
            _fault = what;
    }
    void text(const Field& field, const std::string& value)
    {
        if (!_texts)
            return;
        for (const char c : value)
            if (unprintableChar(static_cast<unsigned char>(c))) {
                fail(field.name() + " holds an unprintable character");
                return;
            }
    }
    void wide(const Field& field, const std::wstring& value)
    {
        if (!_texts)
            return;
        for (const wchar_t c : value)
            if (unprintableUnit(static_cast<uint32_t>(c))) {
                fail(field.name() + " holds an unprintable character");
                return;
            }
    }
    void atLeast(const Field& field, int value, int least)
    {
        if (value < least)
            fail(field.name() + " is " + std::to_string(value) + ", below " + std::to_string(least));
    }
    // An index into a list of `count` kinds, or -1 for none when `noneAllowed`.
    void kind(const Field& field, int value, int count, bool noneAllowed)
    {
        if ((value < 0 || value >= count) && !(noneAllowed && value == -1))
            fail(field.name() + " is " + std::to_string(value) + ", not a kind from 0 to " +
                 std::to_string(count - 1));
    }

private:
    bool _texts;
    std::string _fault;
};


bool plainName(const std::string& id)
{
    if (id.empty())
        return false;
    for (const char c : id) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && !(c >= '0' && c <= '9') && c != '_' && c != '-')
            return false;
    }
    return true;
}

std::string checkRecord(const SavedGame& r,
                        const std::function<bool(const std::string&)>& sceneKnown, bool texts)
{
    RecordCheck c(texts);
    // A name with a path, a dot or a space in it is no scene of the game,
    // whatever a file system would make of it; its bytes stay out of the log.
    if (!plainName(r.sceneId))
        c.fail("the scene id is not a scene name");
    else if (!sceneKnown(r.sceneId))
        c.fail("the scene \"" + r.sceneId + "\" is not a scene of the game");

    c.atLeast("the hit points", r.hp, 1);
    for (int i = 0; i < SAVED_SLOT_COUNT; ++i) {
        c.text(Field("the weapon of slot", i), r.equipedWeapon[i]);
        c.atLeast(Field("the loaded clip of slot", i), r.clip[i], 0);
        c.kind(Field("the equipment of slot", i), r.equipment[i], SAVED_EQUIPMENT_KINDS, false);
        c.kind(Field("the power of slot", i), r.power[i], SAVED_POWER_KINDS, false);
    }
    c.kind("the active equipment", r.activeEquipment, SAVED_EQUIPMENT_KINDS, false);
    c.kind("the active power", r.activePower, SAVED_POWER_KINDS, false);
    c.text("the outfit", r.outfit);

    for (int i = 0; i < SAVED_LIST_COUNT; ++i) {
        c.text(Field("the spare clips' weapon", i), r.ammo[i].weapon);
        c.atLeast(Field("the spare clips", i), r.ammo[i].amount, 0);
        c.text(Field("the accessories' weapon", i), r.accessory[i].weapon);
        c.text(Field("the id of item", i), r.item[i].id);
        c.wide(Field("the name of item", i), r.item[i].name);
        c.text(Field("the icon of item", i), r.item[i].icon);
        c.text(Field("the bought weapon", i), r.boughtWeapon[i]);
        c.text(Field("the bought outfit", i), r.boughtOutfit[i]);
        c.kind(Field("the bought equipment", i), r.boughtEquipment[i], SAVED_EQUIPMENT_KINDS, true);
        c.kind(Field("the bought power", i), r.boughtPower[i], SAVED_POWER_KINDS, true);
        c.atLeast(Field("the equipment amount", i), r.equipmentAmount[i], -1);
    }

    c.atLeast("the lives", r.lives, 0);
    c.atLeast("the score", r.score, 0);
    c.atLeast("the account", r.account, 0);

    for (int i = 0; i < SAVED_REG_COUNT; ++i) {
        c.text(Field("the registry entry", i), r.dReg[i].name);
        c.text(Field("the registry entry's scene", i), r.dReg[i].sceneId);
        c.text(Field("the black list entry", i), r.blackList[i].name);
        c.text(Field("the black list entry's scene", i), r.blackList[i].sceneId);
    }

    // The game keeps one quest per id; -1 marks an unused entry.
    std::array<int, SAVED_QUEST_COUNT> ids;
    std::size_t used = 0;
    for (int i = 0; i < SAVED_QUEST_COUNT && c.ok(); ++i) {
        const Quest& q = r.quest[i];
        c.wide(Field("the name of quest", i), q.name);
        c.wide(Field("the objective of quest", i), q.objective);
        if (q.id == -1)
            continue;
        c.atLeast(Field("the id of quest", i), q.id, 0);
        ids[used++] = q.id;
    }
    std::sort(ids.begin(), ids.begin() + used);
    const auto twice = std::adjacent_find(ids.begin(), ids.begin() + used);
    if (twice != ids.begin() + used)
        c.fail("the quest id " + std::to_string(*twice) + " is there twice");

    for (int t = 0; t < SAVED_TRAINING_COUNT; ++t)
        for (int p = 0; p < SAVED_HIGHSCORE_PLACES; ++p)
            c.atLeast(Field("the high score of training", t), r.highscore[t][p], 0);
    return c.fault();
}

} // namespace

std::string checkSavedGame(const SavedGame& record,
                           const std::function<bool(const std::string&)>& sceneKnown)
{
    return checkRecord(record, sceneKnown, true);
}
