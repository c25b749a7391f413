/*
 * Turns the text of a map file into plain values: quoted numbers and words, points, brushes,
 * classes, junctions and conditions. The line readers mostly run on Scan, a cursor that stops at
 * its first failed step, so they can chain steps and look at the outcome once. Functions that take
 * a file move its read position forward, except lineAt, which puts it back. Conditions go through
 * two stages: parseCondition makes a record of the line, and evaluateCondition decides it by
 * asking ConditionFacts about the running game.
 */
#include "scene/mapfile.h"

#include "core/quest.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace mapfile {

namespace {

// The cast is needed because isspace is undefined for negative values, which a plain char can hold
// for bytes above 127.
bool isBlank(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// A cursor over one line that reads it the way sscanf reads a format: a
// blank in the format skips any blanks, a literal must be the next
// character, a conversion skips leading blanks. Once a step fails the later
// steps do nothing, and no failed step writes its output.
class Scan {
public:
    // Keeps a pointer into the line's own buffer, so the string must outlive the scan and stay
    // unchanged. Its terminating zero is neither blank nor a literal in use here, which stops the
    // steps at the end.
    explicit Scan(const std::string& line) : _text(line.c_str()) {}

    bool ok() const { return _ok; }
    std::size_t position() const { return _pos; }

    Scan& blanks()
    {
        while (_ok && isBlank(_text[_pos]))
            ++_pos;
        return *this;
    }

    Scan& literal(char c)
    {
        if (_ok && _text[_pos] == c)
            ++_pos;
        else
            _ok = false;
        return *this;
    }

    // %s: a run of non-blank characters, kept up to 49 of them.
    Scan& word(std::string* out)
    {
        blanks();
        if (!_ok || _text[_pos] == '\0') {
            _ok = false;
            return *this;
        }
        const std::size_t start = _pos;
        while (_text[_pos] != '\0' && !isBlank(_text[_pos]))
            ++_pos;
        // Just the copy is cut to the limit. The cursor has passed the whole run, so the next step
        // starts at the following word and not in the middle of this one.
        if (out)
            out->assign(_text + start, std::min<std::size_t>(_pos - start, TOKEN_LENGTH));
        return *this;
    }

    // %d, held to the range of an int.
    Scan& integer(int* out)
    {
        if (!_ok)
            return *this;
        const char* start = _text + _pos;
        char* end = nullptr;
        errno = 0;
        const long value = std::strtol(start, &end, 10);
        // No digits were found; the output is left as it was.
        if (end == start) {
            _ok = false;
            return *this;
        }
        _pos += static_cast<std::size_t>(end - start);
        // strtol holds the value to the range of a long, and these tests hold it to an int where a
        // long is wider: 3000000000 becomes 2147483647 either way.
        if (value > std::numeric_limits<int>::max())
            *out = std::numeric_limits<int>::max();
        else if (value < std::numeric_limits<int>::min())
            *out = std::numeric_limits<int>::min();
        else
            *out = static_cast<int>(value);
        return *this;
    }

    // %f.
    Scan& number(float* out)
    {
        if (!_ok)
            return *this;
        const char* start = _text + _pos;
        char* end = nullptr;
        // strtof also takes "inf" and "nan", so a successful step can give a number that is not
        // finite; callers that mind must test for it.
        const float value = std::strtof(start, &end);
        if (end == start) {
            _ok = false;
            return *this;
        }
        _pos += static_cast<std::size_t>(end - start);
        *out = value;
        return *this;
    }

private:
    const char* _text;
    std::size_t _pos = 0;
    bool _ok = true;
};

// The common opening of the quoted value forms: the key token, then the
// value's opening quote.
Scan openValue(const std::string& line)
{
    // For the line "angle" "90" with its quotes, the cursor ends on the 9. The key must be a
    // single word without blanks, or the quote is not found and the later steps do nothing.
    Scan scan(line);
    scan.word(nullptr).blanks().literal('"');
    return scan;
}

template <typename T, typename Read>
int scanList(const std::string& line, T* values, int count, Read read)
{
    Scan scan = openValue(line);
    int scanned = 0;
    for (; scanned < count; ++scanned) {
        // Read into a local first, so entries from the first failure on keep what the caller put
        // there. Callers rely on this for their defaults: "1 2" with a count of 3 sets two entries
        // and returns 2.
        T value{};
        read(scan.blanks(), &value);
        if (!scan.ok())
            break;
        values[scanned] = value;
    }
    return scanned;
}

} // namespace

// The line keeps its newline. One longer than the buffer comes in pieces, the rest being returned
// by the next calls, so a key word can be split between two of them.
bool readLine(std::FILE* file, std::string& line)
{
    char buffer[LINE_LENGTH + 1];
    if (!file || !std::fgets(buffer, sizeof buffer, file)) {
        line.clear();
        return false;
    }
    line.assign(buffer);
    return true;
}

bool contains(const std::string& line, const char* word)
{
    return line.find(word) != std::string::npos;
}

void removeQuotes(char* text)
{
    if (!text)
        return;
    // The write position never gets ahead of the read position, so the text can be shortened in
    // place.
    char* out = text;
    for (const char* in = text; *in; ++in) {
        if (*in != '"')
            *out++ = *in;
    }
    *out = '\0';
}

std::string removeQuotes(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c != '"')
            out += c;
    }
    return out;
}

// Words are counted from 0, split at blanks whether or not they stand in quotes, and keep their
// quote marks. Too few words give an empty string, not the last word found.
std::string token(const std::string& line, int index)
{
    Scan scan(line);
    std::string out;
    for (int i = 0; i <= index; ++i)
        scan.word(&out);
    return scan.ok() ? out : std::string();
}

bool scanInt(const std::string& line, int& value)
{
    return scanInts(line, &value, 1) == 1;
}

bool scanFloat(const std::string& line, float& value)
{
    return scanFloats(line, &value, 1) == 1;
}

int scanInts(const std::string& line, int* values, int count)
{
    return scanList(line, values, count, [](Scan& s, int* v) { s.integer(v); });
}

int scanFloats(const std::string& line, float* values, int count)
{
    return scanList(line, values, count, [](Scan& s, float* v) { s.number(v); });
}

void scanColor(const std::string& line, int& red, int& green, int& blue)
{
    // Channels that cannot be read come out as 0; the caller's values are overwritten in every
    // case.
    int channel[3] = {0, 0, 0};
    scanInts(line, channel, 3);
    red = channel[0];
    green = channel[1];
    blue = channel[2];
}

// Takes just the second blank-separated word: a value of "red door" gives red. An empty pair of
// quotes counts as a word and gives an empty string, while a line with a key alone returns false
// and leaves the output unchanged.
bool scanWord(const std::string& line, std::string& word)
{
    Scan scan(line);
    std::string value;
    scan.word(nullptr).word(&value);
    if (!scan.ok())
        return false;
    word = removeQuotes(value);
    return true;
}

// Returns how many parts were read. A value of "speed 2.5" gives speed, 2.5 and 2; "speed" alone
// sets the word, leaves the number as it was and returns 1.
int scanWordAndFloat(const std::string& line, std::string& word, float& value)
{
    Scan scan(line);
    std::string name;
    scan.word(nullptr).word(&name);
    if (!scan.ok())
        return 0;
    word = removeQuotes(name);
    scan.number(&value);
    return scan.ok() ? 2 : 1;
}

void scanPosition(const std::string& line, irr::core::vector3df& position)
{
    // The file's x, y, z are the engine's x, z, y.
    float file[3] = {position.X, position.Z, position.Y};
    scanFloats(line, file, 3);
    // The swap undoes the one above, so a component the line lacks returns to its own axis. "1 2
    // 3" gives X 1, Y 3, Z 2.
    position = toEngineAxes(file[0], file[1], file[2]);
}

// Everything after the key, blanks inside included, without quotes or the trailing newline. It
// serves the refusal messages, which show the value as it was written.
std::string valueText(const std::string& line)
{
    Scan scan(line);
    scan.word(nullptr).blanks();
    std::string value;
    if (scan.ok())
        value = removeQuotes(line.substr(scan.position()));
    while (!value.empty() && isBlank(value.back()))
        value.pop_back();
    return value;
}

bool withinLimit(const float* values, int count, float limit)
{
    for (int i = 0; i < count; ++i)
        if (!(std::fabs(values[i]) <= limit))
            return false;
    return true;
}

std::string scanCheckedPosition(const std::string& line, irr::core::vector3df& position)
{
    // Works on a copy so that a refused point leaves the caller's position untouched.
    irr::core::vector3df read = position;
    scanPosition(line, read);
    const float v[3] = {read.X, read.Y, read.Z};
    if (!withinLimit(v, 3, COORDINATE_LIMIT))
        return "\"" + valueText(line) + "\" refused: a point of the level is finite and within " +
               std::to_string(static_cast<long>(COORDINATE_LIMIT)) + " units of the origin";
    position = read;
    return std::string();
}

int lineAt(Place& place, long offset)
{
    std::FILE* file = place.stream;
    if (!file)
        return 0;
    // The line's own end does not count.
    const long target = std::max(0L, offset - 1);
    const long keep = std::ftell(file);
    const long from = std::min(target, place.countedOffset);
    const long to = std::max(target, place.countedOffset);
    // Nothing has been counted yet, so the stored count stays valid. describe leaves out a line
    // number of 0.
    if (keep < 0 || std::fseek(file, from, SEEK_SET) != 0)
        return 0;
    int ends = 0;
    long at = from;
    for (; at < to; ++at) {
        const int c = std::fgetc(file);
        if (c == EOF)
            break;
        if (c == '\n')
            ++ends;
    }
    // The caller is in the middle of reading this stream and must find it where it was.
    std::fseek(file, keep, SEEK_SET);
    if (target >= place.countedOffset) {
        place.countedLine += ends;
        // Stores where counting stopped, which is short of the target if the file ended first, so
        // that offset and line still belong together.
        place.countedOffset = at;
    } else {
        place.countedLine -= ends;
        place.countedOffset = target;
    }
    return place.countedLine;
}

std::string describe(const Place& place, int line)
{
    std::string out = place.file;
    auto part = [&out](const std::string& text) {
        if (!out.empty())
            out += " : ";
        out += text;
    };
    if (line > 0)
        part("line " + std::to_string(line));
    if (place.entity >= 0)
        part("entity " + std::to_string(place.entity) +
             (place.className.empty() ? std::string() : " (" + place.className + ")"));
    return out;
}

irr::core::vector3df toEngineAxes(float x, float y, float z)
{
    return irr::core::vector3df(x, z, y);
}

// Turns the heading and reverses its direction: 0 gives 90, 90 gives 0, 180 gives 270. At most one
// full turn is taken off, so the result lies in 0 to 359 for angles from -269 to 450 and outside
// it beyond them. The sum is done in long long because 450 minus a large negative int would
// overflow.
int convertAngle(int angle)
{
    long long a = 450LL - angle;
    if (a > 359)
        a -= 360;
    if (a > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    return static_cast<int>(a);
}

// Names stay distinct as long as the callers share one counter that is not set back.
std::string defaultName(int& counter)
{
    return "base" + std::to_string(counter++);
}

// Reads just the first point of a plane line. The bracket must be the first character, as no
// blanks are skipped before it. A coordinate that cannot be read, and those after it, keep the
// caller's values.
void scanPlanePoint(const std::string& line, float point[3])
{
    Scan scan(line);
    scan.literal('(');
    for (int i = 0; i < 3; ++i) {
        scan.blanks().number(&point[i]);
        if (!scan.ok())
            return;
    }
}

// Takes one coordinate from each plane, so it depends on the order of the six planes and describes
// an axis-aligned box. The third number of a point goes to the engine's Y. Corners (64, 32, 16)
// and (0, 0, 0) give that size and the centre (32, 16, 8); if the first corner is the smaller one,
// the size is negative.
Box boxFromPlanes(const float planes[6][3])
{
    const irr::core::vector3df a(planes[2][0], planes[0][2], planes[1][1]);
    const irr::core::vector3df b(planes[5][0], planes[3][2], planes[4][1]);
    Box box;
    box.size = a - b;
    box.centre = b + box.size * 0.5f;
    return box;
}

// Takes seven lines: one that is skipped unread and six planes. The closing line of the brush
// stays in the file for the caller's loop. On a file that ends early the box is not written.
bool readBrush(std::FILE* file, Box& box)
{
    std::string line;
    if (!readLine(file, line))
        return false;
    float planes[6][3] = {};
    for (auto& plane : planes) {
        if (!readLine(file, line))
            return false;
        scanPlanePoint(line, plane);
    }
    box = boxFromPlanes(planes);
    return true;
}

// Indexed by the MC_ values, so the order here must follow that enumeration. The words carry their
// quotes because findClass compares them with a token that still has its own.
const MapClass MAP_CLASSES[MC_COUNT] = {
    {"\"worldspawn\"", false, false},
    {"\"light\"", false, false},
    {"\"func_billboard\"", true, false},
    {"\"func_clip\"", false, true},
    {"\"func_door\"", true, true},
    {"\"func_destructible_wall\"", true, true},
    {"\"func_fake_wall\"", false, true},
    {"\"func_invisible_wall\"", true, true},
    {"\"func_particleemitter\"", true, true},
    {"\"func_sound\"", true, false},
    {"\"func_light_nl\"", false, false},
    {"\"func_target\"", true, false},
    {"\"func_teleporttarget\"", true, false},
    {"\"func_transferdoor\"", true, true},
    {"\"func_trigger\"", true, true},
    {"\"func_volumelight\"", false, false},
    {"\"func_water\"", false, true},
    {"\"pickup_1up\"", true, false},
    {"\"pickup_accessory\"", true, false},
    {"\"pickup_ammo\"", true, false},
    {"\"pickup_equipment\"", true, false},
    {"\"pickup_health\"", true, false},
    {"\"pickup_item\"", true, false},
    {"\"pickup_power\"", true, false},
    {"\"pickup_weapon\"", true, false},
    {"\"pickup_points\"", true, false},
    {"\"model\"", true, false},
    {"\"npc_aracnea\"", true, false},
    {"\"npc_bird\"", true, false},
    {"\"npc_blob\"", true, false},
    {"\"npc_bug\"", true, false},
    {"\"npc_butterfly\"", true, false},
    {"\"npc_flowr\"", true, false},
    {"\"npc_flowra\"", true, false},
    {"\"npc_human\"", true, false},
    {"\"npc_iargatrice\"", true, false},
    {"\"npc_iargn\"", true, false},
    {"\"npc_iargn_p\"", true, false},
    {"\"npc_nifoui\"", true, false},
    {"\"npc_pacnea\"", true, false},
    {"\"npc_phulra\"", true, false},
    {"\"npc_ramouth\"", true, false},
    {"\"npc_soul\"", true, false},
    {"\"npc_spawner\"", true, false},
    {"\"npc_spirit\"", true, false},
    {"\"npc_stalker\"", true, false},
    {"\"npc_trai\"", true, false},
    {"\"npc_wraith\"", true, false},
    {"\"junction\"", false, false},
};

int findClass(const std::string& line)
{
    const std::string value = token(line, 1);
    for (int i = 0; i < MC_COUNT; ++i) {
        // The whole word is compared, quotes included, so "light" is not found inside
        // "func_light_nl".
        if (value == MAP_CLASSES[i].word)
            return i;
    }
    return -1;
}

// Reads past an entity without using it and returns false if the file ends first. An index outside
// the table is accepted and is skipped up to the first line with "}".
bool skipEntity(std::FILE* file, int mapClass)
{
    const bool worldspawn = mapClass == MC_WORLDSPAWN;
    const bool brush = mapClass >= 0 && mapClass < MC_COUNT && MAP_CLASSES[mapClass].brush;
    std::string line;
    while (readLine(file, line)) {
        if (worldspawn) {
            // A "}" does not stop worldspawn; the line that announces the next entity does, and it
            // is used up here.
            if (contains(line, "entity"))
                return true;
        } else if (brush && contains(line, "brush")) {
            Box box;
            // The brush has to be read as a unit. Its own "}" is then the next end line and
            // finishes the skip, as it does when the entity is read for use.
            if (!readBrush(file, box))
                return false;
        } else if (contains(line, "}")) {
            return true;
        }
    }
    return false;
}

bool junctionTypeFromWord(const std::string& word, JUNCTION_TYPE& type)
{
    static const struct {
        const char* word;
        JUNCTION_TYPE type;
    } TYPES[] = {
        {"normal", JT_NORMAL}, {"hide", JT_HIDE},     {"wait", JT_WAIT},
        {"exit", JT_EXIT},     {"search", JT_SEARCH}, {"oneway", JT_ONEWAY},
    };
    for (const auto& t : TYPES) {
        if (word == t.word) {
            type = t.type;
            return true;
        }
    }
    return false;
}

// Returns true just for the end line, so the caller can loop until then. Keys are found anywhere
// in the line and the first hit decides, which makes the order of the tests matter.
bool readJunctionLine(const std::string& line, JunctionEntity& junction, std::string* refused)
{
    static const char* const LINKS[JUNCTION_LINK_COUNT] = {"link0", "link1", "link2", "link3"};

    if (contains(line, "origin")) {
        const std::string why = scanCheckedPosition(line, junction.position);
        // Without a place for the message the refusal goes unreported, but the position is kept
        // all the same.
        if (!why.empty() && refused)
            *refused = "key \"origin\" : " + why;
        return false;
    }
    for (int i = 0; i < JUNCTION_LINK_COUNT; ++i) {
        if (contains(line, LINKS[i])) {
            scanInt(line, junction.link[i]);
            return false;
        }
    }
    // Must come before the "id" test: the type word "hide" contains "id", and its line would
    // otherwise be read as an id.
    if (contains(line, "type")) {
        std::string word;
        // An unknown type word leaves the junction's type as it was.
        if (scanWord(line, word))
            junctionTypeFromWord(word, junction.type);
        return false;
    }
    if (contains(line, "id")) {
        scanInt(line, junction.id);
        return false;
    }
    if (contains(line, "new")) {
        scanInt(line, junction.isNew);
        return false;
    }
    if (contains(line, "parameter")) {
        JunctionParameter parameter;
        scanWordAndFloat(line, parameter.name, parameter.value);
        // Parameters beyond the limit are counted, not stored, so that the caller can tell that
        // some were dropped.
        if (static_cast<int>(junction.parameter.size()) < JUNCTION_PARAMETER_COUNT)
            junction.parameter.push_back(parameter);
        else
            ++junction.refusedParameters;
        return false;
    }
    return contains(line, "}");
}

Condition parseCondition(const std::string& line)
{
    // Searched in this order: a word inside another word comes after it.
    static const char* const WORDS[CW_NONE] = {
        "mainQuest", "masterRandom", "quest",     "lrandom",      "hrandom",
        "notitem",   "item",         "playtime",  "lastScene",    "notcinematic",
        "cinematic", "isAlive",      "isDead",    "noalarm",      "alarm",
    };

    Condition c;
    for (int i = 0; i < CW_NONE; ++i) {
        if (contains(line, WORDS[i])) {
            // The position in WORDS is used as the CW_ value, so the list and the enumeration must
            // keep the same order.
            c.word = i;
            break;
        }
    }

    // Every quoted form: the key, the value's opening quote, the word.
    auto openWord = [&line]() {
        Scan scan = openValue(line);
        scan.word(nullptr);
        return scan;
    };
    auto numbers = [&c](Scan& scan, int count) {
        for (int i = 0; i < count; ++i) {
            // Stops at the first number that cannot be read; the entries after it keep what they
            // held before.
            scan.blanks().integer(&c.number[i]);
            if (!scan.ok())
                return;
        }
    };

    switch (c.word) {
    case CW_MAINQUEST: {
        Scan scan = openWord();
        numbers(scan, CONDITION_NUMBER_COUNT);
        break;
    }
    case CW_MASTERRANDOM: {
        // Marks the entries that the line does not give, so that they cannot match a drawn value
        // of 0 or more.
        for (int& n : c.number)
            n = -1;
        Scan scan = openWord();
        numbers(scan, CONDITION_NUMBER_COUNT);
        static const char* const INDEX[3] = {"Random0", "Random1", "Random2"};
        for (int k = 0; k < 3; ++k) {
            if (contains(line, INDEX[k])) {
                c.masterIndex = k;
                break;
            }
        }
        break;
    }
    case CW_QUEST: {
        Scan scan = openWord();
        // For "quest 3 var0 e 1" this gives quest 3, field var0, operator e and number 1. A failed
        // step stops the rest, which then keep their defaults.
        scan.blanks().integer(&c.questId);
        scan.word(&c.field).word(&c.op).blanks().integer(&c.number[0]);
        break;
    }
    case CW_LRANDOM:
    case CW_HRANDOM: {
        Scan scan = openWord();
        numbers(scan, 1);
        break;
    }
    case CW_NOTITEM:
    case CW_ITEM:
    case CW_ISALIVE:
    case CW_ISDEAD:
        // The third word of the line, after the key and the condition word: "item key1" gives key1
        // once the closing quote is removed. A missing name becomes an empty string.
        c.name = removeQuotes(token(line, 2));
        break;
    case CW_PLAYTIME: {
        Scan scan = openWord();
        numbers(scan, 2);
        break;
    }
    case CW_LASTSCENE: {
        // A line without an operator keeps this one, which evaluateCondition does not know, so the
        // condition fails.
        c.op = "em";
        std::string id = "null";
        Scan scan = openWord();
        scan.word(&c.op).word(&id);
        c.name = removeQuotes(id);
        break;
    }
    default:
        break;
    }
    return c;
}

namespace {

// Here "s" means greater and "i" means less. An unknown operator makes the comparison false.
bool compare(const std::string& op, int value, int number)
{
    if (op == "e")
        return value == number;
    if (op == "s")
        return value > number;
    if (op == "i")
        return value < number;
    if (op == "ne")
        return value != number;
    return false;
}

// A field that is neither the status nor a variable holds without a comparison. A variable name
// outside var0 to var7 is compared as 0.
bool questHolds(const Condition& c, ConditionFacts& facts)
{
    int value = 0;
    if (c.field == "status") {
        value = facts.questStatus(c.questId);
    } else if (!contains(c.field, "var")) {
        return true;
    } else {
        for (int i = 0; i < 8; ++i) {
            if (c.field == "var" + std::to_string(i)) {
                value = facts.questVar(c.questId, i);
                break;
            }
        }
    }
    return compare(c.op, value, c.number[0]);
}

bool oneOf(int value, const int (&numbers)[CONDITION_NUMBER_COUNT])
{
    for (int n : numbers) {
        if (n == value)
            return true;
    }
    return false;
}

int randomLimit(int n)
{
    // n - 1 without overflow, raised to 2.
    return n < 3 ? 2 : n - 1;
}

} // namespace

// Call it once for each decision: the random words ask for a new number on each call, and the
// master random case writes to standard output.
bool evaluateCondition(const Condition& c, ConditionFacts& facts)
{
    switch (c.word) {
    case CW_MAINQUEST:
        // The last digit of the campaign's status plus one is looked up in the list: status 23
        // matches an entry of 4.
        return oneOf(facts.questStatus(QUEST_CAMPAIGN) % 10 + 1, c.number);
    case CW_MASTERRANDOM: {
        // Without an index the value is -1, the same number that fills missing entries, so the
        // condition then holds if an entry is missing.
        const int value = c.masterIndex >= 0 ? facts.masterRandom(c.masterIndex) : -1;
        std::printf("%d\n", -1);
        std::printf("rValue : %d\n", value);
        std::printf("Entries : ");
        for (int n : c.number)
            std::printf("%d, ", n);
        std::printf("\n");
        return oneOf(value, c.number);
    }
    case CW_QUEST:
        return questHolds(c, facts);
    case CW_LRANDOM:
        // "lrandom 10" holds when random(0, 9) gives 0, and hrandom holds on any other result.
        // Numbers below 3 all use the upper bound 2.
        return facts.random(0, randomLimit(c.number[0])) == 0;
    case CW_HRANDOM:
        return facts.random(0, randomLimit(c.number[0])) != 0;
    case CW_NOTITEM:
        return !facts.hasItem(c.name);
    case CW_ITEM:
        return facts.hasItem(c.name);
    case CW_PLAYTIME: {
        const float minutes = facts.playTime() / 60000.0f;
        // Both ends are included: a play time of 90000 is 1.5 here and holds for "1 2".
        return static_cast<float>(c.number[0]) <= minutes && minutes <= static_cast<float>(c.number[1]);
    }
    case CW_LASTSCENE:
        if (c.op == "e")
            return facts.lastSceneId() == c.name;
        if (c.op == "ne")
            return facts.lastSceneId() != c.name;
        return false;
    case CW_NOTCINEMATIC:
        return !facts.cinematicMode();
    case CW_CINEMATIC:
        return facts.cinematicMode();
    case CW_ISALIVE:
        return facts.isAlive(c.name);
    case CW_ISDEAD:
        return !facts.isAlive(c.name);
    case CW_NOALARM:
        return facts.alarm() <= 0.0f;
    case CW_ALARM:
        // Only a running alarm: the value below 0 means the scene has none.
        return facts.alarm() > 0.0f;
    // A line with no known condition word does not hold anything back.
    default:
        return true;
    }
}

} // namespace mapfile
