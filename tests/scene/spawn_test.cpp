/*
 * Checks how the "condition" line of a map entity is parsed and judged. Each case is wrapped into
 * such a line, run through parseCondition, and the result is evaluated by evaluateCondition
 * against a FakeFacts that stands for the state of the game. The facts start from neutral
 * defaults, and a case changes just what it needs, so rows do not affect one another. The tables
 * also pin down the odd corners: missing numbers, unknown operators, and words found inside other
 * words.
 */
#include "scene/mapfile.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <set>
#include <string>

using namespace mapfile;

namespace {

// The state a condition reads, set by each case.
struct FakeFacts : ConditionFacts {
    // Quests without an entry read as status 0 and variables 0, like a quest not yet begun. The
    // lookups test count() first, so asking does not add entries.
    std::map<int, int> status;
    std::map<int, std::array<int, 8>> vars;
    // An index outside 0 to 2 answers -1, as the scene handler does. The case of "masterRandom"
    // without a digit depends on that.
    std::array<int, 3> master = {0, 0, 0};
    float time = 0;
    std::string lastScene = "null";
    std::set<std::string> items;
    bool cinematic = false;
    // Names are alive unless listed here, so a case without a setter sees every character living.
    std::set<std::string> dead;
    // -1 stands for a scene without an alarm, 0 for one that has run out, and a value above 0 for
    // one still running.
    float alarmLeft = -1;
    int draw = 0;
    // -100 cannot come from the conditions tested here, so a bound left at -100 shows that no draw
    // was asked for.
    int randomMin = -100, randomMax = -100;

    int questStatus(int id) override { return status.count(id) ? status[id] : 0; }
    // The index goes straight into an array of eight without a check, so for a quest that has
    // variables it must lie between 0 and 7.
    int questVar(int id, int index) override { return vars.count(id) ? vars[id][index] : 0; }
    int masterRandom(int index) override { return index >= 0 && index < 3 ? master[index] : -1; }
    float playTime() override { return time; }
    std::string lastSceneId() override { return lastScene; }
    bool hasItem(const std::string& id) override { return items.count(id) != 0; }
    bool cinematicMode() override { return cinematic; }
    bool isAlive(const std::string& name) override { return dead.count(name) == 0; }
    float alarm() override { return alarmLeft; }
    // Returns the draw chosen by the case whatever the bounds are, and records them, so a chance
    // test can check both the outcome and the range asked for.
    int random(int min, int max) override
    {
        randomMin = min;
        randomMax = max;
        return draw;
    }
};

struct Case {
    const char* value;  // the quoted value of the condition line
    // May be nullptr, which gives an empty std::function. run() tests for that before the call,
    // since calling an empty one throws.
    std::function<void(FakeFacts&)> set;
    bool holds;
};

bool holds(const std::string& value, FakeFacts& facts)
{
    // Builds the line as it stands in a map file, with the closing quote directly behind the last
    // word. Some cases below depend on that quote.
    return evaluateCondition(parseCondition("\"condition\" \"" + value + "\"\n"), facts);
}

void run(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        FakeFacts facts;
        if (c.set)
            c.set(facts);
        // Evaluating a masterRandom condition prints to standard output. Capturing keeps the test
        // log readable, and the captured text is dropped.
        testing::internal::CaptureStdout();
        const bool result = holds(c.value, facts);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(result, c.holds) << c.value;
    }
}

} // namespace

TEST(SpawnCondition, MainQuestFollowsTheMissionStepOfQuestOne)
{
    // The rows fit one rule: the last digit of quest 1's status, plus one, must be among the
    // numbers. Status 12 gives 3 and status 8 gives 9. In the fifth row quest 0 would give 9 but
    // quest 1 gives 2, so the condition fails.
    run({
        {"mainQuest 3", [](FakeFacts& f) { f.status[1] = 2; }, true},
        {"mainQuest 3", [](FakeFacts& f) { f.status[1] = 12; }, true},
        {"mainQuest 3", [](FakeFacts& f) { f.status[1] = 3; }, false},
        {"mainQuest 1 5 9", [](FakeFacts& f) { f.status[1] = 8; }, true},
        {"mainQuest 1 5 9", [](FakeFacts& f) { f.status[0] = 8; f.status[1] = 1; }, false},
        // Numbers not given are 0, which a negative status meets.
        {"mainQuest 4", [](FakeFacts& f) { f.status[1] = -1; }, true},
        {"mainQuest 4", [](FakeFacts& f) { f.status[1] = 0; }, false},
        // The word is searched before "quest": this is a main quest test.
        {"mainQuest 1 quest 7 status e 99", nullptr, true},
    });
}

TEST(SpawnCondition, MasterRandomComparesTheNamedValue)
{
    // Up to ten numbers are kept and the unused places hold -1. A word without an index reads -1
    // and so meets any unused place; the last row fills all ten and leaves nothing to meet.
    run({
        {"masterRandom1 3 7", [](FakeFacts& f) { f.master[1] = 3; }, true},
        {"masterRandom1 3 7", [](FakeFacts& f) { f.master[1] = 7; }, true},
        {"masterRandom1 3 7", [](FakeFacts& f) { f.master[1] = 5; }, false},
        {"masterRandom2 3 7", [](FakeFacts& f) { f.master[1] = 3; f.master[2] = 4; }, false},
        {"masterRandom0 0", [](FakeFacts& f) { f.master[0] = 0; }, true},
        // Without an index the value is -1, which unset numbers meet.
        {"masterRandom 3 7", nullptr, true},
        {"masterRandom 0 1 2 3 4 5 6 7 8 9", nullptr, false},
    });
}

TEST(SpawnCondition, MasterRandomWritesItsValuesToStandardOutput)
{
    FakeFacts facts;
    facts.master[1] = 3;
    testing::internal::CaptureStdout();
    // Calls holds() directly because run() would swallow the output. The result is ignored: the
    // printed text is what counts, with the two given numbers followed by eight unused places of
    // -1.
    holds("masterRandom1 3 7", facts);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "-1\nrValue : 3\nEntries : 3, 7, -1, -1, -1, -1, -1, -1, -1, -1, \n");
}

TEST(SpawnCondition, QuestTestsReadStatusOrVariablesWithFourOperators)
{
    auto quest10 = [](int status) {
        // Captures the status by value, because the returned setter runs long after quest10 has
        // returned. The array gives var2 the value 5 and var7 the value 9.
        return [status](FakeFacts& f) {
            f.status[10] = status;
            f.vars[10] = {0, 0, 5, 0, 0, 0, 0, 9};
        };
    };
    // By these rows "s" means greater, "i" less, "e" equal and "ne" not equal. Both bounds are
    // strict: status 3 does not pass "s 3".
    run({
        {"quest 10 status s 3", quest10(4), true},
        {"quest 10 status s 3", quest10(3), false},
        {"quest 10 status i 3", quest10(2), true},
        {"quest 10 status e 3", quest10(3), true},
        {"quest 10 status ne 3", quest10(3), false},
        {"quest 10 status ne 3", quest10(8), true},
        {"quest 10 var2 e 5", quest10(0), true},
        {"quest 10 var7 s 8", quest10(0), true},
        {"quest 10 var2 e 6", quest10(0), false},
        // A "var" word that names no variable reads 0.
        {"quest 10 var8 e 0", quest10(0), true},
        {"quest 10 variable e 0", quest10(0), true},
        // A field word without "var" makes the condition true at once.
        {"quest 10 level e 3", quest10(0), true},
        {"quest 10 Status e 3", quest10(0), true},
        // Operators are exact. The value's closing quote sticks to the last
        // word: a missing number spoils the operator, a missing operator
        // the field word.
        {"quest 10 status E 3", quest10(3), false},
        {"quest 10 status e", quest10(0), false},
        {"quest 10 status", quest10(3), true},
        // A quest that does not exist reads as a fresh one.
        {"quest 77 status e 0", nullptr, true},
        // An object name holding "quest" turns an isAlive test into a
        // quest test, which its missing field makes true.
        {"isAlive guard_quest", [](FakeFacts& f) { f.dead.insert("guard_quest"); }, true},
    });
}

TEST(SpawnCondition, ChanceTestsDrawFromZeroToTheNumberLessOne)
{
    // Does not use run(), because the bounds recorded in the facts are needed after the
    // evaluation. "lrandom 10" asks for 0 to 9, while 1, 0, -5 and a missing number all ask for 0
    // to 2, as 3 does. In these rows "lrandom" holds at a draw of 0 and "hrandom" at the others.
    const struct {
        const char* value;
        int draw;
        int max;
        bool holds;
    } cases[] = {
        {"lrandom 10", 0, 9, true},  {"lrandom 10", 4, 9, false}, {"hrandom 10", 0, 9, false},
        {"hrandom 10", 4, 9, true},  {"lrandom 1", 0, 2, true},   {"lrandom 0", 1, 2, false},
        {"lrandom", 0, 2, true},     {"hrandom 3", 2, 2, true},   {"lrandom -5", 0, 2, true},
    };
    for (const auto& c : cases) {
        FakeFacts facts;
        facts.draw = c.draw;
        EXPECT_EQ(holds(c.value, facts), c.holds) << c.value;
        EXPECT_EQ(facts.randomMin, 0) << c.value;
        EXPECT_EQ(facts.randomMax, c.max) << c.value;
    }
}

TEST(SpawnCondition, ItemTestsLookAtTheHerosItems)
{
    auto holding = [](FakeFacts& f) { f.items.insert("key_red"); };
    // "notitem" contains "item", so the longer word has to be recognised first. Otherwise the
    // third and fourth rows would give the opposite result.
    run({
        {"item key_red", holding, true},
        {"item key_red", nullptr, false},
        {"notitem key_red", holding, false},
        {"notitem key_red", nullptr, true},
        {"item key_blue", holding, false},
    });
}

TEST(SpawnCondition, PlayTimeIsInMinutesWithBothBoundsIncluded)
{
    auto at = [](float ms) { return [ms](FakeFacts& f) { f.time = ms; }; };
    // The numbers are minutes and the time is milliseconds: 5 means 300000, which still holds, and
    // 300001 does not. Without numbers both bounds are 0, so the condition holds at time 0 and
    // fails one millisecond later.
    run({
        {"playtime 0 5", at(0), true},
        {"playtime 0 5", at(300000), true},
        {"playtime 0 5", at(300001), false},
        {"playtime 2 5", at(119999), false},
        {"playtime 2 5", at(120000), true},
        {"playtime", at(0), true},
        {"playtime", at(1), false},
    });
}

TEST(SpawnCondition, LastSceneComparesThePreviousSceneId)
{
    auto from = [](const char* id) { return [id](FakeFacts& f) { f.lastScene = id; }; };
    // Only the exact words "e" and "ne" compare anything. "eq" is neither, so it fails even where
    // the ids agree, and so does a line that gives no operator at all.
    run({
        {"lastScene e arc_home", from("arc_home"), true},
        {"lastScene e arc_home", from("arc_hall"), false},
        {"lastScene ne arc_home", from("arc_hall"), true},
        {"lastScene ne arc_home", from("arc_home"), false},
        {"lastScene eq arc_home", from("arc_home"), false},
        {"lastScene", from("null"), false},
    });
}

TEST(SpawnCondition, CinematicAliveAndAlarmTests)
{
    auto cinematic = [](FakeFacts& f) { f.cinematic = true; };
    auto deadGuard = [](FakeFacts& f) { f.dead.insert("guard1"); };
    auto alarm = [](float ms) { return [ms](FakeFacts& f) { f.alarmLeft = ms; }; };
    // "notcinematic" and "noalarm" contain the shorter words, so these rows also show that the
    // longer word is recognised first. With the same facts each pair gives opposite results.
    run({
        {"notcinematic", nullptr, true},
        {"notcinematic", cinematic, false},
        {"cinematic", cinematic, true},
        {"cinematic", nullptr, false},
        {"isAlive guard1", nullptr, true},
        {"isAlive guard1", deadGuard, false},
        {"isDead guard1", deadGuard, true},
        {"isDead guard1", nullptr, false},
        // Only a running alarm counts: -1 means the scene has none.
        {"alarm", alarm(3000), true},
        {"alarm", alarm(0), false},
        {"alarm", alarm(-1), false},
        {"noalarm", alarm(3000), false},
        {"noalarm", alarm(0), true},
        {"noalarm", alarm(-1), true},
    });
}

TEST(SpawnCondition, ALineWithoutAConditionWordHolds)
{
    // A line with no known word does not hold its object back. "Quest" with a capital is such a
    // line: were it read as "quest", status 0 against 5 would fail.
    run({
        {"always", nullptr, true},
        {"", nullptr, true},
        {"Quest 1 status e 5", nullptr, true},
    });
}

TEST(SpawnCondition, WordsAreFoundAnywhereInTheLine)
{
    FakeFacts facts;
    facts.items.insert("key_red");
    // The trailing text after the closing quote repeats the word "item" and must not disturb the
    // name read from inside the quotes.
    EXPECT_TRUE(evaluateCondition(parseCondition("\"condition\" \"item key_red\"   // item\n"), facts));
    // The object name contains "alarm", yet the word found is isDead, so the result follows the
    // order in which the words are tried. The next line shows that the search covers the whole
    // line, quoted or not.
    EXPECT_EQ(parseCondition("\"condition\" \"isDead alarm_guard\"\n").word, CW_ISDEAD);
    EXPECT_EQ(parseCondition("// no quotes: mainQuest\n").word, CW_MAINQUEST);
}
