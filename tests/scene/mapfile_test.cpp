/*
 * Checks the readers of the map text format, from single lines and values up to brushes, junctions
 * and whole entities. Value tests pass literal lines straight to the scan functions and look at
 * both the result and what happens to a variable when nothing scans. Tests of readers that consume
 * a stream put their text in an in-memory file and afterwards collect the remaining lines, because
 * where a reader stops is part of its contract with the caller. Boxes are written from two corners
 * in engine axes, so expected centres and sizes can be worked out directly. No state passes from
 * one test to another.
 */
#include "scene/mapfile.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

using namespace mapfile;

namespace {

// An open stream over the text, closed with the object.
class Text {
public:
    // The text is copied into the member first because the stream reads from that buffer for as
    // long as it is open.
    explicit Text(const std::string& text) : _text(text)
    {
        _file = fmemopen(_text.data(), _text.size(), "r");
    }
    // The body runs before the members are destroyed, so the stream is closed while its buffer
    // still exists. The check covers an open that failed.
    ~Text()
    {
        if (_file)
            std::fclose(_file);
    }
    std::FILE* file() const { return _file; }

    // Consumes everything the reader under test has left, so a second call gives an empty list.
    // Lines keep their line ends.
    std::vector<std::string> rest()
    {
        std::vector<std::string> lines;
        std::string line;
        while (readLine(_file, line))
            lines.push_back(line);
        return lines;
    }

private:
    std::string _text;
    std::FILE* _file;
};

void expectVector(const irr::core::vector3df& v, float x, float y, float z)
{
    EXPECT_FLOAT_EQ(v.X, x);
    EXPECT_FLOAT_EQ(v.Y, y);
    EXPECT_FLOAT_EQ(v.Z, z);
}

// Planes whose first points give corner A = (ax, ay, az) and B = (bx, by,
// bz) in engine axes: plane 1 carries A's y as its third number, plane 2
// A's z as its second, plane 3 A's x as its first; planes 4 to 6 likewise B.
std::string brush(float ax, float ay, float az, float bx, float by, float bz)
{
    char text[512];
    // The values follow the order of the planes, not of the corner: for A = (64, 32, 16) the first
    // three planes get 32, 16 and 64.
    std::snprintf(text, sizeof text,
                  "{\n"
                  "( 0 0 %g ) ( 1 0 0 ) ( 0 1 0 ) top 0 0 0 1 1\n"
                  "( 0 %g 0 ) ( 1 0 0 ) ( 0 0 1 ) north 0 0 0 1 1\n"
                  "( %g 0 0 ) ( 0 1 0 ) ( 0 0 1 ) east 0 0 0 1 1\n"
                  "( 0 0 %g ) ( 0 1 0 ) ( 1 0 0 ) bottom 0 0 0 1 1\n"
                  "( 0 %g 0 ) ( 0 0 1 ) ( 1 0 0 ) south 0 0 0 1 1\n"
                  "( %g 0 0 ) ( 0 0 1 ) ( 0 1 0 ) west 0 0 0 1 1\n"
                  "}\n",
                  ay, az, ax, by, bz, bx);
    return text;
}

} // namespace

// A line of 300 characters comes back as 149, 149 and the last 2 with the line end. Only the final
// piece carries the line end, so a caller can get several pieces for one line of the file.
TEST(MapFileLines, ReadsLongLinesInPiecesOf149Characters)
{
    Text text(std::string(300, 'a') + "\nnext\n");
    const std::vector<std::string> lines = text.rest();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], std::string(149, 'a'));
    EXPECT_EQ(lines[1], std::string(149, 'a'));
    EXPECT_EQ(lines[2], "aa\n");
    EXPECT_EQ(lines[3], "next\n");
}

// The last line counts although nothing ends it, and asking again at the end keeps giving false.
TEST(MapFileLines, EndsAtTheEndOfTheFileWithoutALineEnd)
{
    Text text("{\n\"id\" \"3\"");
    std::string line;
    ASSERT_TRUE(readLine(text.file(), line));
    ASSERT_TRUE(readLine(text.file(), line));
    EXPECT_EQ(line, "\"id\" \"3\"");
    EXPECT_FALSE(readLine(text.file(), line));
    EXPECT_FALSE(readLine(text.file(), line));
}

TEST(MapFileValues, ScanTheQuotedFormsAndLeaveUnscannedFieldsAlone)
{
    // The starting value shows that a failed scan leaves the variable alone, which lets a caller
    // set its default beforehand.
    int i = 7;
    EXPECT_TRUE(scanInt("\"angle\" \"-90\"\n", i));
    EXPECT_EQ(i, -90);
    EXPECT_FALSE(scanInt("\"angle\" \"left\"\n", i));
    EXPECT_EQ(i, -90);
    EXPECT_FALSE(scanInt("\"angle\" 45\n", i)) << "the value's quote is part of the form";
    EXPECT_FALSE(scanInt("\"angle\"", i));
    EXPECT_TRUE(scanInt("\"angle\" \"99999999999\"", i)) << "held to the int range";
    EXPECT_EQ(i, INT_MAX);

    float f = 1.5f;
    EXPECT_TRUE(scanFloat("\"fogdensity\" \"0.25\"\n", f));
    EXPECT_FLOAT_EQ(f, 0.25f);

    // The result is the number of values scanned, and only those are written: with one number in
    // the line the second slot keeps its 3.
    float two[2] = {5, 5};
    EXPECT_EQ(scanFloats("\"size\" \"2 3\"\n", two, 2), 2);
    EXPECT_FLOAT_EQ(two[0], 2);
    EXPECT_FLOAT_EQ(two[1], 3);
    EXPECT_EQ(scanFloats("\"size\" \"8\"\n", two, 2), 1);
    EXPECT_FLOAT_EQ(two[0], 8);
    EXPECT_FLOAT_EQ(two[1], 3) << "a missing number keeps the earlier value";

    // Scanning stops at the first value that is no number. The 7 after the x is neither counted
    // nor moved up into the second slot.
    int links[4] = {1, 2, 3, 4};
    EXPECT_EQ(scanInts("\"links\" \"9 x 7\"", links, 4), 1);
    EXPECT_EQ(links[0], 9);
    EXPECT_EQ(links[1], 2);
}

// Unlike the other scans, this one overwrites all three channels. A line with two numbers loses
// its blue, and one without any number gives black, not the earlier colour.
TEST(MapFileValues, ColourChannelsMissingFromTheLineCountZero)
{
    int r = 255, g = 255, b = 255;
    scanColor("\"color\" \"10 20\"\n", r, g, b);
    EXPECT_EQ(r, 10);
    EXPECT_EQ(g, 20);
    EXPECT_EQ(b, 0);
    scanColor("\"color\" \"bright\"\n", r, g, b);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 0);
}

// A token ends at white space, so a quoted value of two words yields just the first. Without a
// second token the scan fails and the word keeps its value.
TEST(MapFileValues, WordsAreTheSecondTokenWithoutQuotesCutAt49)
{
    std::string word = "kept";
    EXPECT_TRUE(scanWord("\"model\" \"chair.b3d\"\n", word));
    EXPECT_EQ(word, "chair.b3d");
    EXPECT_TRUE(scanWord("\"texture\" \"two words\"\n", word));
    EXPECT_EQ(word, "two");
    EXPECT_FALSE(scanWord("\"texture\"\n", word));
    EXPECT_EQ(word, "two");

    // With its quotes the token has 62 characters. The cut at 49 keeps the opening quote and 48
    // letters and loses the closing quote.
    const std::string longName(60, 'n');
    EXPECT_TRUE(scanWord("\"model\" \"" + longName + "\"", word));
    // 49 characters kept, then the opening quote removed.
    EXPECT_EQ(word, std::string(48, 'n'));
}

// The key has 82 characters with its quotes. The part beyond the 49 kept has to be read past as
// well, or it would be taken for the value. A token number past the end gives an empty string.
TEST(MapFileValues, ALongKeyTokenIsCutButStillConsumedWhole)
{
    int i = 0;
    EXPECT_TRUE(scanInt("\"" + std::string(80, 'k') + "\" \"12\"", i));
    EXPECT_EQ(i, 12);
    EXPECT_EQ(token("\"" + std::string(80, 'k') + "\" value", 0).size(), 49u);
    EXPECT_EQ(token("\"" + std::string(80, 'k') + "\" value", 1), "value");
    EXPECT_EQ(token("one", 1), "");
}

// The quotes enclose the word and the number together, so the word must lose its opening quote and
// the number must stop before the closing one. With the word alone the result is 1 and value still
// holds the 10 from before.
TEST(MapFileValues, WordAndNumberShareOnePairOfQuotes)
{
    std::string name;
    float value = -1;
    EXPECT_EQ(scanWordAndFloat("\"parameter\" \"aStart 10\"\n", name, value), 2);
    EXPECT_EQ(name, "aStart");
    EXPECT_FLOAT_EQ(value, 10);
    EXPECT_EQ(scanWordAndFloat("\"music\" \"theme.wav\"\n", name, value), 1);
    EXPECT_EQ(name, "theme.wav");
    EXPECT_FLOAT_EQ(value, 10);
}

// Both forms are checked on the same cases: the one that changes a buffer and the one that returns
// a string. Quotes go wherever they stand, also in the middle.
TEST(MapFileValues, QuotesAreRemovedInPlace)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"\"abc\"", "abc"}, {"", ""}, {"a\"b\"\"c", "abc"}, {"\"\"", ""}, {"plain", "plain"}};
    for (const auto& c : cases) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%s", c.in);
        removeQuotes(buffer);
        EXPECT_STREQ(buffer, c.out) << c.in;
        EXPECT_EQ(removeQuotes(std::string(c.in)), c.out);
    }
}

// The file has its height third and the engine has it second, so 10 20 30 becomes (10, 30, 20).
// Numbers missing from the line leave their axes as they were: a lone 5 changes X only.
TEST(MapFileAxes, OriginsSwapTheFileAxesIntoTheEngines)
{
    irr::core::vector3df p(1, 2, 3);
    scanPosition("\"origin\" \"10 20 30\"\n", p);
    expectVector(p, 10, 30, 20);
    scanPosition("\"origin\" \"5\"\n", p);
    expectVector(p, 5, 30, 20);
    // Another key whose value holds the word is an origin line to the
    // readers; its numbers do not scan and the position stays.
    scanPosition("\"texture\" \"origin.png\"\n", p);
    expectVector(p, 5, 30, 20);
    expectVector(toEngineAxes(1, 2, 3), 1, 3, 2);
}

// The result is 450 minus the heading, less 360 once if that is 360 or more: 0 gives 450 and then
// 90, 91 gives 359 directly. Because 360 is taken off only once, -1000 gives 1450 and then 1090,
// which is not brought into a single turn.
TEST(MapFileAxes, HeadingsBecomeTheEnginesRotation)
{
    const struct {
        int in, out;
    } cases[] = {{0, 90},   {90, 0},   {180, 270}, {-90, 180}, {450, 0},
                 {360, 90}, {91, 359}, {89, 1},    {-1000, 1090}};
    for (const auto& c : cases)
        EXPECT_EQ(convertAngle(c.in), c.out) << c.in;
    // 450 - INT_MIN does not fit an int, so the result is held at the largest one. At the other
    // end the difference fits and stays negative.
    EXPECT_EQ(convertAngle(INT_MIN), INT_MAX) << "no overflow";
    EXPECT_EQ(convertAngle(INT_MAX), 450 - INT_MAX);
}

// The counter is passed by reference and moves on with each name, so sharing one counter keeps the
// names apart.
TEST(MapFileNames, DefaultNamesCountUpFromTheCounter)
{
    int counter = 0;
    EXPECT_EQ(defaultName(counter), "base0");
    EXPECT_EQ(defaultName(counter), "base1");
    EXPECT_EQ(counter, 2);
}

// The centre is half the sum of the corners and the size is A minus B: 64 and 0 give centre 32 and
// size 64 on X.
TEST(MapFileBrushes, TheSixPlanesGiveTheBoxCentreAndSize)
{
    Text text(brush(64, 32, 16, 0, 0, 0) + "after\n");
    Box box;
    ASSERT_TRUE(readBrush(text.file(), box));
    expectVector(box.centre, 32, 16, 8);
    expectVector(box.size, 64, 32, 16);
    // The brush's own "}" is left for the caller.
    const std::vector<std::string> rest = text.rest();
    ASSERT_EQ(rest.size(), 2u);
    EXPECT_EQ(rest[0], "}\n");
}

// The size is a plain difference, so a corner A below B makes it negative, here 0 - 10 = -10,
// while the centre still comes out right.
TEST(MapFileBrushes, NegativeSizesComeAsTheyAre)
{
    Text text(brush(0, 0, 0, 10, 20, 30));
    Box box;
    ASSERT_TRUE(readBrush(text.file(), box));
    expectVector(box.size, -10, -20, -30);
    expectVector(box.centre, 5, 10, 15);
}

// Numbers are stored up to the first that fails, so the 9 after the x is lost too. The zeros are
// the caller's own starting values, which is why points are cleared before the scan.
TEST(MapFileBrushes, PlaneLinesThatDoNotScanCountZero)
{
    float point[3] = {0, 0, 0};
    scanPlanePoint("( 1 2 3 ) ( 4 5 6 )", point);
    EXPECT_FLOAT_EQ(point[2], 3);
    float partial[3] = {0, 0, 0};
    scanPlanePoint("( 7 x 9 )", partial);
    EXPECT_FLOAT_EQ(partial[0], 7);
    EXPECT_FLOAT_EQ(partial[1], 0);
    EXPECT_FLOAT_EQ(partial[2], 0);
    float indented[3] = {0, 0, 0};
    scanPlanePoint("  ( 1 2 3 )", indented);
    EXPECT_FLOAT_EQ(indented[0], 0) << "the line must begin with the parenthesis";
}

// One plane of six is not enough for a box, and the false result tells the caller not to use it.
TEST(MapFileBrushes, AFileEndingInsideTheBrushGivesNoBox)
{
    Text text("{\n( 0 0 64 ) ( 1 0 0 ) ( 0 1 0 ) t 0 0 0 1 1\n");
    Box box;
    EXPECT_FALSE(readBrush(text.file(), box));
}

// The whole quoted word is compared, with its case. A match on the beginning alone would take
// "lights" for a light or npc_iargn_p for npc_iargn. Words not in the table and lines without one
// give -1.
TEST(MapFileClasses, ClassWordsMatchExactlyWithTheirQuotes)
{
    const struct {
        const char* line;
        int mapClass;
    } cases[] = {
        {"\"classname\" \"worldspawn\"\n", MC_WORLDSPAWN},
        {"\"classname\" \"light\"\n", MC_LIGHT},
        {"\"classname\" \"func_light_nl\"\n", MC_LIGHT_NL},
        {"\"classname\" \"Light\"\n", -1},
        {"\"classname\" light\n", -1},
        {"\"classname\" \"lights\"\n", -1},
        {"\"classname\" \"npc_iargn\"\n", MC_IARGN},
        {"\"classname\" \"npc_iargn_p\"\n", MC_IARGN_P},
        {"\"classname\" \"junction\"\n", MC_JUNCTION},
        {"\"classname\"\n", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(findClass(c.line), c.mapClass) << c.line;
}

TEST(MapFileClasses, TheTableMarksNamedAndBrushReaders)
{
    EXPECT_FALSE(MAP_CLASSES[MC_WORLDSPAWN].named);
    EXPECT_TRUE(MAP_CLASSES[MC_BILLBOARD].named);
    EXPECT_FALSE(MAP_CLASSES[MC_CLIP].named);
    EXPECT_TRUE(MAP_CLASSES[MC_TARGET].named);
    EXPECT_TRUE(MAP_CLASSES[MC_WRAITH].named);
    EXPECT_FALSE(MAP_CLASSES[MC_JUNCTION].named);
    for (int c : {MC_CLIP, MC_FAKE_WALL, MC_WATER, MC_PARTICLE_EMITTER, MC_DOOR,
                  MC_DESTRUCTIBLE_WALL, MC_INVISIBLE_WALL, MC_TRANSFER_DOOR, MC_TRIGGER})
        EXPECT_TRUE(MAP_CLASSES[c].brush) << MAP_CLASSES[c].word;
    // The loop above names nine brush classes; counting the marks over the whole table shows that
    // no other class carries one.
    int brushes = 0;
    for (const MapClass& c : MAP_CLASSES)
        brushes += c.brush ? 1 : 0;
    EXPECT_EQ(brushes, 9);
}

// Skipping has to stop where the reader of a brush class would: after the "}" of the first brush.
// The entity's own "}" and the comment of the second brush are still in the stream.
TEST(MapFileSkipping, ABrushEntityEndsAtItsFirstBrushesClosingLine)
{
    Text clip("\"gravity\" \"1\"\n// brush 0\n" + brush(64, 32, 16, 0, 0, 0) + "}\n// brush 1\n");
    EXPECT_TRUE(skipEntity(clip.file(), MC_CLIP));
    const std::vector<std::string> rest = clip.rest();
    ASSERT_EQ(rest.size(), 2u);
    EXPECT_EQ(rest[0], "}\n") << "the entity's own closing line is left to the file loop";
}

// A point entity is consumed with its closing line. The worldspawn also takes the comment line
// after it, so what follows begins at the next entity's "{".
TEST(MapFileSkipping, ThePointEntityAndTheWorldspawnEndWhereTheirReadersDo)
{
    Text point("\"origin\" \"0 0 0\"\n}\nnext\n");
    EXPECT_TRUE(skipEntity(point.file(), MC_PICKUP_HEALTH));
    EXPECT_EQ(point.rest().front(), "next\n");

    Text world("\"fogcolor\" \"1 2 3\"\n}\n// entity 1\n{\n");
    EXPECT_TRUE(skipEntity(world.file(), MC_WORLDSPAWN));
    EXPECT_EQ(world.rest().front(), "{\n");
}

// One class of each kind of ending is tried: worldspawn, brush and point entity. The text has no
// closing line for any of them, so each must stop at the end of the file and report it.
TEST(MapFileSkipping, AFileEndingInsideTheEntityStopsThere)
{
    for (int c : {MC_WORLDSPAWN, MC_DOOR, MC_MODEL}) {
        Text text("\"origin\" \"0 0 0\"\n// brush 0\n{\n( 0 0 1 )\n");
        EXPECT_FALSE(skipEntity(text.file(), c)) << MAP_CLASSES[c].word;
        EXPECT_TRUE(text.rest().empty());
    }
}

// The result is true only for the closing line, which is how a caller knows when to stop. Links
// the lines do not mention stay 255, and the origin is swapped into engine axes.
TEST(MapFileJunctions, LinesSetLinksTypeIdAndParametersInKeyOrder)
{
    JunctionEntity j;
    const std::vector<std::string> lines = {
        "\"origin\" \"10 20 30\"\n", "\"link0\" \"3\"\n", "\"link2\" \"7\"\n",
        "\"type\" \"hide\"\n",  // holds "id" too, but "type" is tested first
        "\"id\" \"12\"\n",       "\"new\" \"1\"\n",   "\"parameter\" \"aStart 10\"\n",
        "\"parameter\" \"aEnd 20\"\n",
    };
    for (const std::string& line : lines)
        EXPECT_FALSE(readJunctionLine(line, j)) << line;
    EXPECT_TRUE(readJunctionLine("}\n", j));

    expectVector(j.position, 10, 30, 20);
    EXPECT_EQ(j.link[0], 3);
    EXPECT_EQ(j.link[1], 255);
    EXPECT_EQ(j.link[2], 7);
    EXPECT_EQ(j.link[3], 255);
    EXPECT_EQ(j.type, JT_HIDE);
    EXPECT_EQ(j.id, 12);
    EXPECT_EQ(j.isNew, 1);
    ASSERT_EQ(j.parameter.size(), 2u);
    EXPECT_EQ(j.parameter[0].name, "aStart");
    EXPECT_FLOAT_EQ(j.parameter[0].value, 10);
    EXPECT_EQ(j.parameter[1].name, "aEnd");
}

TEST(MapFileJunctions, TypeWordsAreExactAndOthersLeaveTheType)
{
    const struct {
        const char* word;
        JUNCTION_TYPE type;
    } cases[] = {{"normal", JT_NORMAL}, {"hide", JT_HIDE},     {"wait", JT_WAIT},
                 {"exit", JT_EXIT},     {"search", JT_SEARCH}, {"oneway", JT_ONEWAY}};
    for (const auto& c : cases) {
        JunctionEntity j;
        // No word of the table stands for JT_COUNT, so a word that was not recognised would show,
        // even for the type a new junction starts with.
        j.type = JT_COUNT;
        readJunctionLine(std::string("\"type\" \"") + c.word + "\"\n", j);
        EXPECT_EQ(j.type, c.type) << c.word;
    }
    JunctionEntity j;
    j.type = JT_WAIT;
    readJunctionLine("\"type\" \"Hide\"\n", j);
    EXPECT_EQ(j.type, JT_WAIT);
}

TEST(MapFileJunctions, ParametersBeyondTheEighthAreRefused)
{
    JunctionEntity j;
    for (int i = 0; i < 11; ++i)
        readJunctionLine("\"parameter\" \"time " + std::to_string(i) + "\"\n", j);
    ASSERT_EQ(j.parameter.size(), 8u);
    EXPECT_FLOAT_EQ(j.parameter[7].value, 7);
    EXPECT_EQ(j.refusedParameters, 3);
}
