// The line-level rules of the entity files "scripts/maps/<id>.map" that
// every entity reader shares: bounded line reading, key search, the value
// forms, the axis swap, the heading rule, default names, box brushes, the
// class table, the junction entity and the spawn condition lines. These take
// lines (or an open file) and return plain values; the map level's readers
// turn the values into scene content.
//
// Values are scanned as the editor-era readers did with sscanf: "key"
// followed by a quoted value, numbers separated by blanks, a number that does
// not scan leaving its field as it was. Every token is cut to 49 characters.
#pragma once

#include "scene/path.h"

#include <irrlicht.h>

#include <cstdio>
#include <string>
#include <vector>

namespace mapfile {

// One line, line end included, is at most this many characters; a longer
// line is read in pieces and each piece counts as a line.
const int LINE_LENGTH = 149;
// A key, a value token or a file name is at most this many characters.
const int TOKEN_LENGTH = 49;

// Reads the next line or piece. False at the end of the file.
bool readLine(std::FILE* file, std::string& line);
// Keys and words are searched for anywhere in a line, case included.
bool contains(const std::string& line, const char* word);

// Removes every double quote in place.
void removeQuotes(char* text);
std::string removeQuotes(const std::string& text);

// Blank-separated token number `index` (0 the first), cut to 49
// characters; empty when the line has fewer tokens.
std::string token(const std::string& line, int index);

// Value forms. The first token is the quoted key; fields whose numbers do
// not scan are left as they were. The counting forms return how many
// numbers scanned.
bool scanInt(const std::string& line, int& value);                 // "key" "i"
bool scanFloat(const std::string& line, float& value);             // "key" "f"
int scanInts(const std::string& line, int* values, int count);     // "key" "i i ..."
int scanFloats(const std::string& line, float* values, int count); // "key" "f f ..."
// "key" "r g b": the channels are 0 before the scan, so a missing one
// counts as 0.
void scanColor(const std::string& line, int& red, int& green, int& blue);
// "key" word: the second token without its quotes. False (word unchanged)
// when the line has no second token.
bool scanWord(const std::string& line, std::string& word);
// "key" "word f": a word and a number inside one pair of quotes, the word's
// quotes removed. Returns how many of the two scanned.
int scanWordAndFloat(const std::string& line, std::string& word, float& value);
// "key" "x y z" in the file's axes (z up) into a position kept in engine
// axes (y up); components that do not scan keep their value.
void scanPosition(const std::string& line, irr::core::vector3df& position);

// --- the values' checks ----------------------------------------------------
// A point of a level lies within this many units of the origin on every
// axis (the levels are a few thousand units across); farther, distances
// and headings computed from it leave the range of the game's arithmetic.
const float COORDINATE_LIMIT = 1000000.0f;
// An editor heading lies within this many degrees either way.
const int ANGLE_LIMIT = 3600;

// The value of a key's line as written: what follows the key, without its
// quotes and line end; for the error lines.
std::string valueText(const std::string& line);
// Every one of the numbers is finite and within -limit to limit.
bool withinLimit(const float* values, int count, float limit);
// "origin" as scanPosition reads it, refused unless every component is
// within COORDINATE_LIMIT: the position keeps its value and the return
// says why ("" when the value was taken).
std::string scanCheckedPosition(const std::string& line, irr::core::vector3df& position);

// Where the entity reader stands in its file, for the error lines.
struct Place {
    std::string file;
    std::FILE* stream = nullptr;
    // The entities are counted from 0 (the worldspawn) by their classname
    // lines; -1 before the first.
    int entity = -1;
    // The class word without quotes.
    std::string className;
    // Where the entity's classname line ends in the file.
    long entityOffset = -1;
    // The line counts are taken from the last one made: the line ends
    // before this offset make `countedLine` - 1.
    long countedOffset = 0;
    int countedLine = 1;
};
// The number, from 1, of the line of `place.stream` that ends at byte
// `offset` (the line a reader has just read when `offset` is its
// position); 0 without a file. The file's position is kept, and the count
// goes on from the last one, so that the error lines of a whole file cost
// one pass over it.
int lineAt(Place& place, long offset);
// "<file> : line <n> : entity <e> (<class>)", leaving out what is not
// known; `line` 0 for none.
std::string describe(const Place& place, int line);

// File axes (x, y, z) to engine axes (x, z, y).
irr::core::vector3df toEngineAxes(float x, float y, float z);
// The editor's heading in degrees to the engine's rotation about the up
// axis: 450 - a, less 360 when above 359.
int convertAngle(int angle);
// Without an "angle" key an entity faces this way (no conversion).
const int DEFAULT_ANGLE = 90;
// "base<counter>", then the counter moves on.
std::string defaultName(int& counter);

// A box brush in engine axes.
struct Box {
    irr::core::vector3df centre;
    irr::core::vector3df size;
};
// The first point "( x y z )" of a plane line, which must begin with the
// parenthesis; numbers that do not scan stay as they were.
void scanPlanePoint(const std::string& line, float point[3]);
// The box of the first points of the six plane lines: corner A from the
// third number of plane 1, the second of plane 2 and the first of plane 3,
// corner B likewise from planes 4 to 6; size A - B, centre B + size / 2.
Box boxFromPlanes(const float planes[6][3]);
// Reads a brush after its "brush" line: the "{" line and the six plane
// lines. False when the file ends before the sixth.
bool readBrush(std::FILE* file, Box& box);

// The entity classes of the file, in the order their words are compared.
enum MAP_CLASS {
    MC_WORLDSPAWN = 0,
    MC_LIGHT,
    MC_BILLBOARD,
    MC_CLIP,
    MC_DOOR,
    MC_DESTRUCTIBLE_WALL,
    MC_FAKE_WALL,
    MC_INVISIBLE_WALL,
    MC_PARTICLE_EMITTER,
    MC_SOUND,
    MC_LIGHT_NL,
    MC_TARGET,
    MC_TELEPORT_TARGET,
    MC_TRANSFER_DOOR,
    MC_TRIGGER,
    MC_VOLUME_LIGHT,
    MC_WATER,
    MC_PICKUP_1UP,
    MC_PICKUP_ACCESSORY,
    MC_PICKUP_AMMO,
    MC_PICKUP_EQUIPMENT,
    MC_PICKUP_HEALTH,
    MC_PICKUP_ITEM,
    MC_PICKUP_POWER,
    MC_PICKUP_WEAPON,
    MC_PICKUP_POINTS,
    MC_MODEL,
    MC_ARACNEA,
    MC_BIRD,
    MC_BLOB,
    MC_BUG,
    MC_BUTTERFLY,
    MC_FLOWR,
    MC_FLOWRA,
    MC_HUMAN,
    MC_IARGATRICE,
    MC_IARGN,
    MC_IARGN_P,
    MC_NIFOUI,
    MC_PACNEA,
    MC_PHULRA,
    MC_RAMOUTH,
    MC_SOUL,
    MC_SPAWNER,
    MC_SPIRIT,
    MC_STALKER,
    MC_TRAI,
    MC_WRAITH,
    MC_JUNCTION,
    MC_COUNT
};

struct MapClass {
    // Compared with the classname line's value token, quotes included.
    const char* word;
    // The reader gives a default name "base%d".
    bool named;
    // The reader takes its box from the entity's first brush.
    bool brush;
};
extern const MapClass MAP_CLASSES[MC_COUNT];

// The class of a classname line (its second token compared exactly), or
// -1 when the word is none of the table's.
int findClass(const std::string& line);
// Consumes the rest of an entity that builds nothing: the worldspawn up to
// the line holding "entity", any other entity up to its end line (a brush
// entity's first brush is read as a brush, whose "}" ends it). False when
// the file ended first.
bool skipEntity(std::FILE* file, int mapClass);

// A "junction" entity as its lines give it.
const int JUNCTION_PARAMETER_COUNT = 8;
struct JunctionParameter {
    std::string name;
    float value = 0.0f;
};
struct JunctionEntity {
    irr::core::vector3df position = irr::core::vector3df(0, 0, 0);
    int link[JUNCTION_LINK_COUNT] = {255, 255, 255, 255};
    JUNCTION_TYPE type = JT_NORMAL;
    int id = 0;
    int isNew = 0;
    std::vector<JunctionParameter> parameter;
    // "parameter" lines beyond the eighth, not kept.
    int refusedParameters = 0;
};
// The type word of a junction ("normal", "hide", "wait", "exit", "search",
// "oneway"); false for another word.
bool junctionTypeFromWord(const std::string& word, JUNCTION_TYPE& type);
// Applies one line of a junction entity. True when the line ends it. A
// value refused (an origin out of the level) leaves its field as it was
// and, with `refused`, is described there as "key \"origin\" : why".
bool readJunctionLine(const std::string& line, JunctionEntity& junction,
                      std::string* refused = nullptr);

// Spawn conditions: the first of these words found in the line decides.
enum CONDITION_WORD {
    CW_MAINQUEST = 0,
    CW_MASTERRANDOM,
    CW_QUEST,
    CW_LRANDOM,
    CW_HRANDOM,
    CW_NOTITEM,
    CW_ITEM,
    CW_PLAYTIME,
    CW_LASTSCENE,
    CW_NOTCINEMATIC,
    CW_CINEMATIC,
    CW_ISALIVE,
    CW_ISDEAD,
    CW_NOALARM,
    CW_ALARM,
    CW_NONE
};
const int CONDITION_NUMBER_COUNT = 10;

struct Condition {
    int word = CW_NONE;
    // mainQuest, masterRandom (up to ten), lrandom, hrandom, playtime.
    int number[CONDITION_NUMBER_COUNT] = {};
    // masterRandom: which master value (0 to 2), -1 for none.
    int masterIndex = -1;
    // quest: id, field word and operator; the number is number[0].
    int questId = 0;
    std::string field;
    // quest and lastScene.
    std::string op;
    // notitem, item: the item id; isAlive, isDead: the object name;
    // lastScene: the scene id.
    std::string name;
};
Condition parseCondition(const std::string& line);

// What the conditions read of the campaign and the game.
class ConditionFacts {
public:
    virtual ~ConditionFacts() = default;
    virtual int questStatus(int id) = 0;
    // Variable 0 to 7 of the quest.
    virtual int questVar(int id, int index) = 0;
    virtual int masterRandom(int index) = 0;
    // Milliseconds.
    virtual float playTime() = 0;
    virtual std::string lastSceneId() = 0;
    virtual bool hasItem(const std::string& id) = 0;
    virtual bool cinematicMode() = 0;
    virtual bool isAlive(const std::string& name) = 0;
    // Milliseconds left; above 0 while an alarm runs.
    virtual float alarm() = 0;
    virtual int random(int min, int max) = 0;
};
// Whether the condition holds; "masterRandom" writes its values to
// standard output.
bool evaluateCondition(const Condition& condition, ConditionFacts& facts);

} // namespace mapfile
