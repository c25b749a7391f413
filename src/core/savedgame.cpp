#include "core/savedgame.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <cwchar>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    template <std::size_t N>
    void i32s(std::size_t at, const std::array<int, N>& values) const
    {
        for (std::size_t k = 0; k < N; ++k)
            i32(at + 4 * k, values[k]);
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

// A unit of a wide text that reads as the character of the same number
// and is printable, which needs no closer look either: plain ASCII, line
// breaks and tabs, and the characters from U+00A0 to U+7FFE (accents
// among them; no surrogate, no non-character).
inline bool plainUnit(uint32_t u)
{
    return plainAscii(u) || u == L'\n' || u == L'\t' || u - 0xA0 < 0x7FFF - 0xA0;
}

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#define SAVE_WORDS 1
#if defined(__SSE2__) && WCHAR_MAX > 0xFFFF
#define SAVE_WIDE_LANES 1
#endif
#endif

// What a read seldom needs stays out of the path of the texts found again,
// which is made in place at each field.
#if defined(__GNUC__)
#define SAVE_SELDOM __attribute__((noinline, cold))
#define SAVE_IN_PLACE __attribute__((always_inline)) inline
#else
#define SAVE_SELDOM
#define SAVE_IN_PLACE inline
#endif

#ifdef SAVE_WORDS
const uint64_t BYTE_HIGHS = 0x8080808080808080ull;

// The high bit of each byte of a word of characters that is not plain
// ASCII: one from 0x80 up, or below 0x20 (adding 0x60 leaves its high bit
// clear), or 0x7F (adding 1 sets it). Neither sum carries out of a byte
// below 0x80, so a byte can only be misjudged above one that is flagged.
inline uint64_t unprintableBytes(uint64_t word)
{
    const uint64_t ones = 0x0101010101010101ull;
    return (word | ~(word + 0x60 * ones) | (word + ones)) & BYTE_HIGHS;
}

inline uint64_t word(const void* at)
{
    uint64_t w = 0;
    std::memcpy(&w, at, 8);
    return w;
}
#endif

// Whether the `most`-character field `s` holds the `text` of a record read
// before, all plain ASCII, and its terminator (unless it fills the field).
SAVE_IN_PLACE bool sameChars(const unsigned char* s, std::size_t most, const std::string& text)
{
    const std::size_t had = text.size();
    if (had > most)
        return false;
    const unsigned char* was = reinterpret_cast<const unsigned char*>(text.data());
#ifdef SAVE_WORDS
    if (most >= 8) {
        // A short text and its terminator in one word: the field holds 50
        // bytes, the string's own buffer at least 16.
        if (had < 8) {
            const uint64_t got = word(s);
            const uint64_t mask = ~0ull >> (8 * (7 - had));
            return (((got ^ word(was)) & mask) | (unprintableBytes(got) & (mask >> 8))) == 0;
        }
        // Eight characters at a time, then the word that ends the text,
        // and its terminator when there is one.
        uint64_t bad = 0;
        std::size_t k = 0;
        for (; k + 8 <= had; k += 8) {
            const uint64_t got = word(s + k);
            bad |= (got ^ word(was + k)) | unprintableBytes(got);
        }
        if (k < had) {
            const uint64_t got = word(s + had - 8);
            bad |= (got ^ word(was + had - 8)) | unprintableBytes(got);
        }
        return (bad | (had < most ? s[had] : 0)) == 0;
    }
#endif
    unsigned differ = had < most ? s[had] : 0;
    unsigned odd = 0;
    for (std::size_t k = 0; k < had; ++k) {
        differ |= s[k] ^ was[k];
        odd |= plainAscii(s[k]) ? 0 : 1;
    }
    return (differ | odd) == 0;
}

inline uint32_t unitAt(const unsigned char* s, std::size_t index)
{
#ifdef SAVE_WORDS
    uint16_t u = 0;
    std::memcpy(&u, s + 2 * index, 2);
    return u;
#else
    return s[2 * index] | (static_cast<uint32_t>(s[2 * index + 1]) << 8);
#endif
}

#ifdef SAVE_WIDE_LANES
// Four or eight units of the file, a 16-bit lane each, against as many
// characters of a text packed to 16 bits with signed saturation: one above
// 0x7FFF becomes 0x7FFF, a unit the lanes' own check refuses, as it does
// every unit that is not a plain character (all from 0x8000 up among
// them). The movemask bits, two a lane, of those that differ and of those
// that are not plain.
struct Lanes {
    int differ;
    int odd;
};

inline Lanes lanes(__m128i got, __m128i is)
{
    const __m128i controls =
        _mm_andnot_si128(_mm_or_si128(_mm_cmpeq_epi16(got, _mm_set1_epi16(L'\n')),
                                      _mm_cmpeq_epi16(got, _mm_set1_epi16(L'\t'))),
                         _mm_cmplt_epi16(got, _mm_set1_epi16(0x20)));
    const __m128i c1 = _mm_and_si128(_mm_cmpgt_epi16(got, _mm_set1_epi16(0x7E)),
                                     _mm_cmplt_epi16(got, _mm_set1_epi16(0xA0)));
    const __m128i odd =
        _mm_or_si128(_mm_or_si128(controls, c1), _mm_cmpeq_epi16(got, _mm_set1_epi16(0x7FFF)));
    return {~_mm_movemask_epi8(_mm_cmpeq_epi16(got, is)) & 0xFFFF, _mm_movemask_epi8(odd)};
}

inline Lanes lanes8(const unsigned char* s, const wchar_t* was)
{
    return lanes(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s)),
                 _mm_packs_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(was)),
                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(was + 4))));
}

inline Lanes lanes4(const unsigned char* s, const wchar_t* was)
{
    const Lanes l =
        lanes(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s)),
              _mm_packs_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(was)), _mm_setzero_si128()));
    return {l.differ & 0xFF, l.odd & 0xFF};
}
#endif

#ifdef SAVE_WIDE_LANES
// sameWide for four to seven characters and a terminator, in one pass of
// eight lanes: the first four, and the four that end with the terminator
// (zero in the text as in the file, and no plain unit).
SAVE_IN_PLACE bool sameShortWide(const unsigned char* s, std::size_t had, const wchar_t* was)
{
    const __m128i got = _mm_unpacklo_epi64(
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s)),
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + 2 * (had - 3))));
    const __m128i is =
        _mm_packs_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(was)),
                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(was + had - 3)));
    const Lanes l = lanes(got, is);
    return (l.differ | (l.odd & 0x3FFF)) == 0;
}

// sameWide for four characters or more: eight units, then four, at a
// time, then the four that end the text, and its terminator when there is
// one.
bool sameLongWide(const unsigned char* s, std::size_t most, std::size_t had, const wchar_t* was)
{
    int bad = 0;
    std::size_t k = 0;
    for (; k + 8 <= had; k += 8) {
        const Lanes l = lanes8(s + 2 * k, was + k);
        bad |= l.differ | l.odd;
    }
    if (k + 4 <= had) {
        const Lanes l = lanes4(s + 2 * k, was + k);
        bad |= l.differ | l.odd;
        k += 4;
    }
    if (k < had) {
        const Lanes l = lanes4(s + 2 * (had - 4), was + had - 4);
        bad |= l.differ | l.odd;
    }
    return (bad | (had < most ? unitAt(s, had) : 0)) == 0;
}
#endif

// Whether the `most`-unit field `s` holds the `text` of a record read
// before, all plain units, and its terminator (unless it fills the field).
SAVE_IN_PLACE bool sameWide(const unsigned char* s, std::size_t most, const std::wstring& text)
{
    const std::size_t had = text.size();
    if (had > most)
        return false;
    const wchar_t* was = text.data();
#ifdef SAVE_WIDE_LANES
    if (had >= 4)
        return had < 8 && had < most ? sameShortWide(s, had, was) : sameLongWide(s, most, had, was);
#endif
    uint32_t differ = had < most ? unitAt(s, had) : 0;
    uint32_t odd = 0;
    for (std::size_t k = 0; k < had; ++k) {
        const uint32_t u = unitAt(s, k);
        differ |= u ^ static_cast<uint32_t>(was[k]);
        odd |= plainUnit(u) ? 0 : 1;
    }
    return (differ | odd) == 0;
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
#ifdef SAVE_WORDS
        std::memcpy(&v, _in + at, 4);
#else
        for (int b = 0; b < 4; ++b)
            v |= static_cast<uint32_t>(_in[at + b]) << (8 * b);
#endif
        value = static_cast<int>(v);
    }
    // Numbers that follow one another in the file and in the record.
    template <std::size_t N>
    void i32s(std::size_t at, std::array<int, N>& values) const
    {
#ifdef SAVE_WORDS
        static_assert(sizeof(int) == 4, "32-bit numbers");
        std::memcpy(values.data(), _in + at, 4 * N);
#else
        for (std::size_t k = 0; k < N; ++k)
            i32(at + 4 * k, values[k]);
#endif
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
    // they are. Anything else is looked at character by character.
    SAVE_IN_PLACE void chars(std::size_t at, std::size_t field, std::string& text)
    {
        if (!sameChars(_in + at, field - 1, text))
            decodeChars(_in + at, field - 1, text);
    }
    SAVE_IN_PLACE void wide(std::size_t at, std::size_t units, std::wstring& text)
    {
        if (!sameWide(_in + at, units - 1, text))
            decodeWide(_in + at, units - 1, text);
    }

private:
    SAVE_SELDOM void decodeChars(const unsigned char* s, std::size_t most, std::string& text)
    {
        std::size_t length = 0;
        bool bad = false;
        while (length < most && s[length] != 0)
            bad |= unprintableChar(s[length++]);
        _unprintable |= bad;
        if (text.size() != length || std::memcmp(text.data(), s, length) != 0)
            text.assign(reinterpret_cast<const char*>(s), length);
    }
    SAVE_SELDOM void decodeWide(const unsigned char* s, std::size_t most, std::wstring& text)
    {
        std::size_t length = 0;
        bool bad = false;
        bool pairs = false;
        for (uint32_t u; length < most && (u = unitAt(s, length)) != 0; ++length) {
            bad |= unprintableUnit(u);
            pairs |= surrogate(u);
        }
        _unprintable |= bad;
        if (!pairs) {
            // A unit a character (accents, line breaks): the text there is
            // kept when it is the same, else written over in its room.
            bool same = text.size() == length;
            for (std::size_t k = 0; k < length && same; ++k)
                same = unitAt(s, k) == static_cast<uint32_t>(text[k]);
            if (same)
                return;
            text.resize(length);
            for (std::size_t k = 0; k < length; ++k)
                text[k] = static_cast<wchar_t>(unitAt(s, k));
            return;
        }
        // One allocation at most for the text, not one per doubling.
        text.clear();
        text.reserve(length);
        for (std::size_t u = 0; u < length; ++u) {
            const uint32_t c = unitAt(s, u);
            if (c >= 0xD800 && c < 0xDC00 && u + 1 < length) {
                const uint32_t low = unitAt(s, u + 1);
                if (low >= 0xDC00 && low < 0xE000) {
                    text += static_cast<wchar_t>(0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00));
                    ++u;
                    continue;
                }
            }
            text += static_cast<wchar_t>(surrogate(c) ? 0xFFFD : c);
        }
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
        io.i32s(at + QUEST_VAR, q.var);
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
    // The field's name goes by value: nothing is made of it for a record
    // whose texts the reader found printable.
    void text(Field field, const std::string& value)
    {
        if (!_texts)
            return;
        for (const char c : value)
            if (unprintableChar(static_cast<unsigned char>(c))) {
                fail(field.name() + " holds an unprintable character");
                return;
            }
    }
    void wide(Field field, const std::wstring& value)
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
            below(field, value, least);
    }
    // An index into a list of `count` kinds, or -1 for none when `noneAllowed`.
    void kind(const Field& field, int value, int count, bool noneAllowed)
    {
        if ((value < 0 || value >= count) && !(noneAllowed && value == -1))
            notAKind(field, value, count);
    }

private:
    // The faults, spelt out apart from the checks a sound record passes.
    void below(const Field& field, int value, int least)
    {
        fail(field.name() + " is " + std::to_string(value) + ", below " + std::to_string(least));
    }
    void notAKind(const Field& field, int value, int count)
    {
        fail(field.name() + " is " + std::to_string(value) + ", not a kind from 0 to " +
             std::to_string(count - 1));
    }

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
