/*
 * Tests of the settings reader, the validator and the writer. The first tests work in memory: they
 * start from the record that fillDefaultConfig fills, pass text to readConfigLine, and compare
 * single fields or the text that formatConfig makes of the record. The ConfigFile tests go through
 * a Zarvel object, which saves and loads named files. There loadDefaultConfig usually comes before
 * a load, because a load changes the record that is already held and does not start a new one.
 */
#include "core/gameconfig.h"
#include "core/zarvel.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <cstring>

#include <cmath>
#include <string>

using testing_support::readFile;
using testing_support::TempDirTest;
using testing_support::writeFile;

namespace {

GameConfig defaults()
{
    GameConfig c;
    fillDefaultConfig(c);
    return c;
}

// Feeds a whole text to the reader line by line, on one default record, so a later line can change
// what an earlier one set. The piece after the last newline counts as a line too, even when it is
// empty.
GameConfig readText(const std::string& text)
{
    GameConfig c = defaults();
    size_t start = 0;
    // The <= lets an empty text through, so readText("") still hands the reader one empty line.
    while (start <= text.size()) {
        const size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end == std::string::npos ? std::string::npos
                                                                             : end - start);
        readConfigLine(c, line);
        // Needed for the loop to end: npos + 1 wraps round to 0, and the text would be read from
        // its start again for ever.
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return c;
}

// Compares two records by their written form, so two floats are equal when the writer gives them
// the same text. The debug field is compared on its own because formatConfig never writes it.
bool sameConfig(const GameConfig& a, const GameConfig& b)
{
    return formatConfig(a) == formatConfig(b) && a.debug == b.debug;
}

} // namespace

TEST(ConfigReader, DefaultsAreThoseOfTheGame)
{
    const GameConfig c = defaults();
    EXPECT_EQ(c.width, 1024);
    EXPECT_EQ(c.height, 768);
    EXPECT_EQ(c.shaders, 1);
    EXPECT_EQ(c.language, LN_NONE);
    EXPECT_EQ(c.battledustLimit, 30);
    EXPECT_FLOAT_EQ(c.mousespeed, 1.0f);
    EXPECT_FLOAT_EQ(c.globalVolume, 1.0f);
    // Listed in the order of the action indices, the same order as ACTION_KEY_NAMES. An action
    // added without a number here leaves a 0 at the end of the array, which then fails against any
    // default other than 0.
    const int keys[AKC_COUNT] = {87, 83, 65, 68, 16, 17, 67, 32, 1, 70,
                                 71, 88, 2,  69, 82, 4,  81, 73, 9, 27};
    for (int i = 0; i < AKC_COUNT; ++i)
        EXPECT_EQ(c.keyCode[i], keys[i]) << ACTION_KEY_NAMES[i];
}

// One line of text, the field it should touch and the value expected there. The pointer to member
// lets a single table cover many different fields.
struct IntCase {
    const char* line;
    int GameConfig::*field;
    int expected;
};

// Shows the two ways a bad number ends. Fields with a range take the nearest limit: gamma = 9
// gives 5 and gamma = -2 gives 0. Switches and choices take one fixed value instead: shaders = 7
// gives 1 and aa = 3 gives 0. The value of invertyaxis is kept as it is read, 7 included.
TEST(ConfigReader, ReadsAndValidatesEachLine)
{
    const IntCase cases[] = {
        {"aa = 3", &GameConfig::aa, 0},
        {"aa = 4", &GameConfig::aa, 4},
        {"gamma = 9", &GameConfig::gamma, 5},
        {"gamma = -2", &GameConfig::gamma, 0},
        {"gamma = 3", &GameConfig::gamma, 3},
        {"battledustLimit = 99", &GameConfig::battledustLimit, 30},
        {"battledustLimit = -1", &GameConfig::battledustLimit, 0},
        {"battledust = 0", &GameConfig::battledust, 0},
        {"battledust = 2", &GameConfig::battledust, 1},
        {"language = 3", &GameConfig::language, LN_NONE},
        {"language = 2", &GameConfig::language, LN_FRENCH},
        {"shaders = 7", &GameConfig::shaders, 1},
        {"shaders = 0", &GameConfig::shaders, 0},
        {"fullscreen = 5", &GameConfig::fullscreen, 0},
        {"vsync = 1", &GameConfig::vsync, 1},
        {"decals = 4", &GameConfig::decals, 1},
        {"decals = 3", &GameConfig::decals, 3},
        {"hdt = 2", &GameConfig::hdt, 1},
        {"violence = 3", &GameConfig::violence, 1},
        {"playmusic = 9", &GameConfig::playMusic, 1},
        {"invertyaxis = 7", &GameConfig::invertYAxis, 7},
        {"debugmode = 1", &GameConfig::debug, 0},
        {"Fullscreen = 1", &GameConfig::fullscreen, 0},  // keys are case-sensitive
        {"fullscreen= 1", &GameConfig::fullscreen, 0},   // the key needs a space before "="
        {"fullscreen =1", &GameConfig::fullscreen, 1},
        {"  fullscreen   =   1", &GameConfig::fullscreen, 1},
        {"fullscreen = 0x1", &GameConfig::fullscreen, 1}, // %i reads hexadecimal
        {"gamma = 010", &GameConfig::gamma, 5},           // and octal (8, clamped)
    };
    for (const IntCase& k : cases) {
        // A new record for each case, so that no value set by one line can make the next case
        // pass.
        GameConfig c = defaults();
        readConfigLine(c, k.line);
        EXPECT_EQ(c.*k.field, k.expected) << k.line;
    }
}

TEST(ConfigReader, ReadsEveryKeyBinding)
{
    // The numbers 100 + i differ from each other and from all the defaults, which end at 88, so a
    // binding stored in the wrong slot shows up in the inner loop.
    for (int i = 0; i < AKC_COUNT; ++i) {
        GameConfig c = defaults();
        readConfigLine(c, std::string(ACTION_KEY_NAMES[i]) + " = " + std::to_string(100 + i));
        EXPECT_EQ(c.keyCode[i], 100 + i) << ACTION_KEY_NAMES[i];
        for (int j = 0; j < AKC_COUNT; ++j)
            if (j != i)
                EXPECT_EQ(c.keyCode[j], defaults().keyCode[j]);
    }
}

// The shorter key is the beginning of the longer one. A reader that compared only the first
// letters would store 12 as battledust, or 0 as the limit, so both are checked after each line.
TEST(ConfigReader, TellsBattledustFromBattledustLimit)
{
    GameConfig c = defaults();
    readConfigLine(c, "battledustLimit = 12");
    EXPECT_EQ(c.battledustLimit, 12);
    EXPECT_EQ(c.battledust, 1);
    readConfigLine(c, "battledust = 0");
    EXPECT_EQ(c.battledust, 0);
    EXPECT_EQ(c.battledustLimit, 12);
}

// The file holds whole tenths and the record holds floats: globalvolume = 5 becomes 0.5 and
// mousespeed = 25 becomes 2.5. Volume is held between 0 and 1, while a mouse speed of zero or less
// goes back to 1.0.
TEST(ConfigReader, ReadsTenthsForVolumeAndMouseSpeed)
{
    struct Case {
        const char* line;
        float GameConfig::*field;
        float expected;
    } const cases[] = {
        {"globalvolume = 15", &GameConfig::globalVolume, 1.0f},
        {"globalvolume = 5", &GameConfig::globalVolume, 0.5f},
        {"globalvolume = -3", &GameConfig::globalVolume, 0.0f},
        {"mousespeed = 0", &GameConfig::mousespeed, 1.0f},
        {"mousespeed = 25", &GameConfig::mousespeed, 2.5f},
        {"mousespeed = -4", &GameConfig::mousespeed, 1.0f},
    };
    for (const Case& k : cases) {
        GameConfig c = defaults();
        readConfigLine(c, k.line);
        EXPECT_FLOAT_EQ(c.*k.field, k.expected) << k.line;
    }
}

TEST(ConfigReader, ReadsTheResolution)
{
    GameConfig c = readText("resolution = 1280x1024");
    EXPECT_EQ(c.width, 1280);
    EXPECT_EQ(c.height, 1024);

    // With no second number the height stays at the default 768. The 1024 read above is gone,
    // since readText starts from a new record.
    c = readText("resolution = 1280");
    EXPECT_EQ(c.width, 1280);
    EXPECT_EQ(c.height, 768);

    // Any line holding the word is a resolution line.
    c = readText("myresolution = 800x600");
    EXPECT_EQ(c.width, 800);
    EXPECT_EQ(c.height, 600);
}

TEST(ConfigReader, ASectionHeaderAloneLeavesEveryDefault)
{
    EXPECT_TRUE(sameConfig(readText("[VIDEO]"), defaults()));
    EXPECT_TRUE(sameConfig(readText(""), defaults()));
}

// Whatever a line holds, the record it leaves must already be valid. The proof is that
// validateConfig, run on a copy, finds nothing to change.
TEST(ConfigReader, BadInputLeavesValidSettings)
{
    const std::string longKey(500, 'k');
    std::string garbage;
    // Since 97 is odd, the bytes 13, 110, 207, 48 and so on run through all 256 values before they
    // repeat, zero and newline among them.
    for (int i = 0; i < 400; ++i)
        garbage += static_cast<char>((i * 97 + 13) % 256);

    // The last entry gives its length, 14, because a string built from the bare literal would end
    // at the zero byte and hold only "gamma = 4".
    const std::string inputs[] = {
        longKey + " = 1",
        "fullscreen = " + std::string(500, '9'),
        "gamma = 99999999999999999999999",
        "aa = -99999999999999999999999",
        "globalvolume = 99999999999999999999",
        "mousespeed = -99999999999999999999",
        "fullscreen =",
        "fullscreen",
        "= 4",
        "resolution =",
        "resolution = x",
        garbage,
        std::string("gamma = 4\0 = 1", 14),
    };
    for (const std::string& line : inputs) {
        GameConfig c = defaults();
        readConfigLine(c, line);
        GameConfig v = c;
        validateConfig(v);
        EXPECT_TRUE(sameConfig(c, v)) << "invalid settings after: " << line.substr(0, 60);
    }

    // Numbers too big for an int must still count as too big: gamma stops at its upper limit 5
    // instead of wrapping to some value inside the range.
    GameConfig c = defaults();
    readConfigLine(c, "gamma = 99999999999999999999999");
    EXPECT_EQ(c.gamma, 5);
    readConfigLine(c, "fullscreen = " + std::string(500, '9'));
    EXPECT_EQ(c.fullscreen, 0);
}

TEST(ConfigWriter, WritesTheDefaultsAsTheGameDoes)
{
    const std::string text = formatConfig(defaults());
    // rfind with position 0 looks only at the start of the text, so this asks whether the text
    // begins with these lines.
    EXPECT_EQ(text.rfind("[VIDEO]\nresolution = 1024x768\nfullscreen = 0\n", 0), 0u);
    EXPECT_NE(text.find("\n\n[GAME]\nlanguage = 0\n"), std::string::npos);
    EXPECT_NE(text.find("\nmousespeed = 10\ninvertyaxis = 0\nkey_forward = 87\n"), std::string::npos);
    EXPECT_NE(text.find("\nkey_igmenu = 27\n\n[AUDIO]\nglobalvolume = 10\nplaymusic = 1"),
              std::string::npos);
    // The last line has no newline, and debug mode is never written.
    EXPECT_EQ(text.substr(text.size() - 13), "playmusic = 1");
    EXPECT_EQ(text.find("debug"), std::string::npos);
}

// Whatever the reader takes in, the writer writes so that the reader takes
// in the very same setting again, at the edges of the int range as well.
TEST(ConfigWriter, WritesEverySettingAsTheReaderReadsItBack)
{
    // The edges matter here. 16777217 is the first whole number a float cannot hold, and the
    // resolution line uses both ends of the int range.
    const char* const lines[] = {
        "mousespeed = 2147483647", "mousespeed = 1", "mousespeed = 3", "mousespeed = 7",
        "mousespeed = 25", "mousespeed = 123456789", "mousespeed = 16777217",
        "globalvolume = 3", "globalvolume = 7", "globalvolume = 9",
        "resolution = -2147483648x2147483647", "resolution = 0", "invertyaxis = -2147483648",
        "key_jump = 2147483647",
    };
    for (const char* line : lines) {
        const GameConfig once = readText(line);
        const std::string text = formatConfig(once);
        const GameConfig twice = readText(text);
        // Compares the raw bytes, which is stricter than sameConfig: a float that differs only in
        // its last bit fails here, though it might be written as the same text.
        EXPECT_EQ(std::memcmp(&once, &twice, sizeof once), 0) << line << "\n" << text;
        EXPECT_EQ(formatConfig(twice), text) << line;
    }
    // Floats near 214748364.7 are 16 apart, so the speed is held as 214748368. Ten times that is
    // 2147483680, beyond the largest int, and the writer must stop at 2147483647.
    EXPECT_NE(formatConfig(readText("mousespeed = 2147483647")).find("mousespeed = 2147483647\n"),
              std::string::npos)
        << "no overflow into a negative number";
}

class ConfigFile : public TempDirTest {};

TEST_F(ConfigFile, RoundTripsTheSettings)
{
    Zarvel z;
    GameConfig c = defaults();
    c.width = 1600;
    c.height = 900;
    c.aa = 8;
    c.gamma = 4;
    c.language = LN_FRENCH;
    c.decals = 3;
    c.mousespeed = 2.5f;
    c.keyCode[AKC_JUMP] = 75;
    z.saveConfigToFile(&c, "zarvel.cfg");
    // All eleven steps are tried because most tenths have no exact float, and a writer that cut
    // instead of rounding could turn a 7 into a 6.
    for (int tenths = 0; tenths <= 10; ++tenths) {
        c.globalVolume = static_cast<float>(tenths) * 0.1f;
        z.saveConfigToFile(&c, "zarvel.cfg");
        // Back to the defaults first, so a setting the file fails to bring back cannot pass on the
        // value left from the round before.
        z.loadDefaultConfig();
        z.loadConfigFromFile("zarvel.cfg");
        EXPECT_TRUE(sameConfig(*z.getConfig(), c)) << "volume tenths " << tenths;
    }

    // This time the record is not reset. It still holds the changed settings, so the file must
    // name even those that stand at their defaults, or the old values would stay.
    GameConfig d = defaults();
    z.saveConfigToFile(&d, "zarvel.cfg");
    z.loadConfigFromFile("zarvel.cfg");
    EXPECT_TRUE(sameConfig(*z.getConfig(), d));
}

TEST_F(ConfigFile, ReadsCrlfLineEnds)
{
    // Every value here differs from its default where the tests above give one, so a carriage
    // return that spoiled a number would leave 1024x768, LN_NONE or key 32 behind.
    writeFile("zarvel.cfg", "[VIDEO]\r\nresolution = 800x600\r\ngamma = 2\r\n[GAME]\r\n"
                            "language = 1\r\n[INPUT]\r\nkey_jump = 75\r\n");
    Zarvel z;
    z.loadDefaultConfig();
    z.loadConfigFromFile("zarvel.cfg");
    const GameConfig& c = *z.getConfig();
    EXPECT_EQ(c.width, 800);
    EXPECT_EQ(c.height, 600);
    EXPECT_EQ(c.gamma, 2);
    EXPECT_EQ(c.language, LN_ENGLISH);
    EXPECT_EQ(c.keyCode[AKC_JUMP], 75);
}

TEST_F(ConfigFile, LongLinesAreReadInPiecesOf149)
{
    // The tail of a long line is read as a line of its own.
    writeFile("zarvel.cfg", std::string(149, '#') + "gamma = 3\n" + std::string(600, 'z') + "\n");
    // The 149 # signs fill the first piece exactly, so the second begins with the key gamma. The
    // 600 z make four full pieces and a rest of 4, none of them a setting.
    Zarvel z;
    z.loadDefaultConfig();
    z.loadConfigFromFile("zarvel.cfg");
    EXPECT_EQ(z.getConfig()->gamma, 3);
}

// The message speaks in the units of the file, not of the record: a volume held as 1.0 is reported
// as "10 used". A key the reader does not know leaves no message.
TEST(ConfigReader, SaysWhichValueOfAKnownKeyItRefused)
{
    const struct {
        const char* line;
        const char* refused;
    } cases[] = {
        {"gamma = 9", "key \"gamma\" : 9 refused, 5 used"},
        {"aa = 3", "key \"aa\" : 3 refused, 0 used"},
        {"language = 7", "key \"language\" : 7 refused, 0 used"},
        {"debugmode = 1", "key \"debugmode\" : 1 refused, 0 used"},
        {"globalvolume = 15", "key \"globalvolume\" : 15 refused, 10 used"},
        {"mousespeed = -3", "key \"mousespeed\" : -3 refused, 10 used"},
        {"gamma = many", "key \"gamma\" : not a whole number; the setting is kept"},
        // Taken as written, or no setting at all: nothing to say.
        {"gamma = 3", ""},
        {"key_jump = 99999", ""},
        {"resolution = 100x100", ""},
        {"colour = 3", ""},
        {"[VIDEO]", ""},
    };
    for (const auto& k : cases) {
        GameConfig c = defaults();
        // Filled beforehand to show that the reader empties the string when it has nothing to
        // refuse.
        std::string refused = "left over";
        readConfigLine(c, k.line, &refused);
        EXPECT_EQ(refused, k.refused) << k.line;
    }
}

TEST_F(ConfigFile, ARefusedValueIsLoggedWithTheFileLineAndKey)
{
    writeFile("zarvel.cfg", "[VIDEO]\nresolution = 800x600\n" + std::string(200, '#') +
                                "\ngamma = 12\n[GAME]\nlanguage = 1\nviolence = -4\n");
    {
        // The inner block ends this object's life before the log is read back.
        Zarvel z;
        z.loadDefaultConfig();
        z.loadConfigFromFile("zarvel.cfg");
        EXPECT_EQ(z.getConfig()->gamma, 5);
        EXPECT_EQ(z.getConfig()->violence, 1);
        EXPECT_EQ(z.getConfig()->language, LN_ENGLISH);
    }
    std::vector<std::string> errors;
    for (const std::string& line : testing_support::logLines())
        if (line.rfind("ERROR", 0) == 0)
            errors.push_back(line);
    // The long third line is read in two pieces, and still counts as one.
    const std::vector<std::string> expected = {
        "ERROR : zarvel.cfg : line 4 : key \"gamma\" : 12 refused, 5 used",
        "ERROR : zarvel.cfg : line 7 : key \"violence\" : -4 refused, 1 used",
    };
    EXPECT_EQ(errors, expected);
}

TEST_F(ConfigFile, MissingFileLeavesTheRecordAndUnwritablePathKeepsNothingHalfDone)
{
    Zarvel z;
    z.loadDefaultConfig();
    // Set in memory only, so finding 4 after the failed load shows that the record was neither
    // cleared nor reset.
    z.getConfig()->gamma = 4;
    z.loadConfigFromFile("no-such-file.cfg");
    EXPECT_EQ(z.getConfig()->gamma, 4);

    GameConfig c = defaults();
    z.saveConfigToFile(&c, "missing-dir/zarvel.cfg");
    EXPECT_FALSE(testing_support::fileExists("missing-dir"));

    // The old content must be replaced as a whole, down to the last byte, and no .tmp file may
    // remain beside the new one.
    writeFile("zarvel.cfg", "gamma = 2\n");
    z.saveConfigToFile(&c, "zarvel.cfg");
    EXPECT_EQ(readFile("zarvel.cfg"), formatConfig(c));
    EXPECT_FALSE(testing_support::fileExists("zarvel.cfg.tmp"));
}
