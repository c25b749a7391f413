/*
 * Runs a ProgressManager against a started app and installed game data, and pins down its points,
 * lives, acquired ids, quest list, mission texts and training tables. Tests set state through the
 * manager or write straight into the Quest records it hands out, call one operation, then read the
 * same records back. Quest 1 acts as the shared campaign record: its status holds the selected
 * training, var[1] the score put aside during a run and var[2] a result code. In a training's own
 * record the same slots mean something else, so check which quest a line touches before changing
 * it.
 */
#include "core/gameconfig.h"
#include "core/progressmanager.h"
#include "core/zarvel.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <climits>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using testing_support::TempDirTest;
using testing_support::TestApp;

namespace {

// One row of a training's table. The equality operator is what lets two whole tables be compared
// with a single EXPECT_EQ.
struct Entry {
    int score;
    std::string initials;
    bool operator==(const Entry& o) const { return score == o.score && initials == o.initials; }
};
using Table = std::array<Entry, 5>;

// Joins the two halves of a table: the scores sit in var[3] to var[7], the initials of the same
// places in highscoreName[0] to [4]. The pointer is read unchecked, so pass a quest that exists.
Table tableOf(const Quest* q)
{
    Table t;
    for (int p = 0; p < 5; ++p)
        t[p] = {q->var[3 + p], q->highscoreName[p]};
    return t;
}

// Makes a failed comparison readable, since Entry has no stream output for gtest to print. A row
// comes out as "8895 LUP, ".
std::string show(const Table& t)
{
    std::string s;
    for (const Entry& e : t)
        s += std::to_string(e.score) + " " + e.initials + ", ";
    return s;
}

// Keeps the list's own order, so comparing the result checks the sequence of the quests as well as
// which ones are there.
std::vector<int> questIds(ProgressManager& pm)
{
    std::vector<int> ids;
    for (const std::unique_ptr<Quest>& q : *pm.getQuestVector())
        ids.push_back(q->id);
    return ids;
}

} // namespace

class Progress : public TempDirTest {
protected:
    // The base set-up comes first, then the data, then the start, whose success value is -1. A
    // failed ASSERT here makes gtest skip the test body. English is chosen before the manager is
    // built, so that each test starts from the same language.
    void SetUp() override
    {
        TempDirTest::SetUp();
        installGameData();
        ASSERT_EQ(app.startUp(), -1);
        app->getConfig()->language = LN_ENGLISH;
        pm = std::make_unique<ProgressManager>(&app.zarvel());
    }

    // Takes things down in reverse: the manager was built on the app's Zarvel, so it goes before
    // the app shuts down. Resetting is harmless when SetUp stopped early and pm is still null.
    void TearDown() override
    {
        pm.reset();
        app.shutDown();
        TempDirTest::TearDown();
    }

    // Passing true makes a missing id give nullptr instead of the scratch record, so a wrong id
    // cannot pass unnoticed as a quest full of defaults.
    Quest* quest(int id) { return pm->getQuest(id, true); }

    TestApp app;
    std::unique_ptr<ProgressManager> pm;
};

TEST_F(Progress, StartsTheCampaignWithItsPointsLivesAndQuests)
{
    EXPECT_EQ(pm->getScore(), 5000);
    EXPECT_EQ(pm->getAccount(), 10000);
    EXPECT_EQ(pm->getLives(), 2);
    EXPECT_TRUE(pm->getWeaponVector()->empty());
    EXPECT_TRUE(pm->getOutfitVector()->empty());
    EXPECT_TRUE(pm->getEquipmentVector()->empty());
    EXPECT_TRUE(pm->getPowerVector()->empty());

    // The ids are 0 and 1, then 10 to 89, then 9000 to 9039: 2 + 80 + 40 = 122 records. The size
    // checks in later tests rest on this sum.
    std::vector<int> expected = {0, 1};
    for (int id = 10; id <= 89; ++id)
        expected.push_back(id);
    for (int id = 9000; id <= 9039; ++id)
        expected.push_back(id);
    EXPECT_EQ(questIds(*pm), expected);

    EXPECT_EQ(quest(0)->level, 0);
    EXPECT_EQ(quest(1)->level, 0);
    EXPECT_EQ(quest(1)->status, 0);
    // Samples from both ranges that the mission set-up gives no texts: they keep level 100 and an
    // empty name, yet already have a reward level of 1.
    for (int id : {13, 89, 9005, 9039}) {
        EXPECT_EQ(quest(id)->level, 100) << "quest " << id << " stays locked";
        EXPECT_TRUE(quest(id)->name.empty()) << "quest " << id;
        EXPECT_EQ(quest(id)->rewardLevel, 1) << "quest " << id;
    }
}

TEST_F(Progress, RemovingPointsStopsAtZeroWhileAddingAndSettingDoNotClamp)
{
    // Score and account follow the same rules, so one set of steps is run on both through these
    // callbacks.
    struct Counter {
        const char* name;
        std::function<void(int)> add, rem, set;
        std::function<int()> get;
    };
    // The lambdas copy this plain pointer; the fixture's unique_ptr stays the owner and outlives
    // them.
    ProgressManager* p = pm.get();
    const Counter counters[] = {
        {"score", [p](int v) { p->addPoints(v); }, [p](int v) { p->remPoints(v); },
         [p](int v) { p->setScore(v); }, [p] { return p->getScore(); }},
        {"account", [p](int v) { p->addPointsToAccount(v); }, [p](int v) { p->remPointsToAccount(v); },
         [p](int v) { p->setAccount(v); }, [p] { return p->getAccount(); }},
    };
    // Only removal has a floor. From 5000, removing 7000 gives 0, while adding -7000 gives -2000.
    // Removing a negative amount adds: 100 less -50 is 150.
    for (const Counter& c : counters) {
        c.set(5000);
        c.rem(7000);
        EXPECT_EQ(c.get(), 0) << c.name;
        c.set(5000);
        c.add(-7000);
        EXPECT_EQ(c.get(), -2000) << c.name;
        c.rem(1);
        EXPECT_EQ(c.get(), 0) << c.name << ": a removal from below 0 lands on 0";
        c.set(-30);
        EXPECT_EQ(c.get(), -30) << c.name;
        c.set(100);
        c.rem(-50);
        EXPECT_EQ(c.get(), 150) << c.name;
    }

    // Lives have no floor at 0, unlike points: one loss takes 0 to -1, and two gains then bring it
    // to 1.
    pm->setLives(0);
    pm->remLife();
    EXPECT_EQ(pm->getLives(), -1);
    pm->addLife();
    pm->addLife();
    EXPECT_EQ(pm->getLives(), 1);
}

TEST_F(Progress, PointsAccountsAndLivesStopAtTheEndsOfTheirRange)
{
    // What a dialog script's addPoints or remPoints, or a save, can hand over.
    ProgressManager* p = pm.get();
    // Each row sets a start value, applies one operation and names the result. Sums that leave the
    // int range stick at its end: INT_MAX - 5 plus 100 stays INT_MAX, and 1000 less INT_MIN would
    // exceed INT_MAX, so it stops there. INT_MIN less INT_MAX gives 0 instead, because removal
    // also has its floor at 0. The life rows ignore the value.
    const struct {
        const char* name;
        std::function<void(int)> set, op;
        std::function<int()> get;
        int start, value, expected;
    } cases[] = {
        {"addPoints", [p](int v) { p->setScore(v); }, [p](int v) { p->addPoints(v); },
         [p] { return p->getScore(); }, INT_MAX - 5, 100, INT_MAX},
        {"addPoints below", [p](int v) { p->setScore(v); }, [p](int v) { p->addPoints(v); },
         [p] { return p->getScore(); }, -5, INT_MIN, INT_MIN},
        {"remPoints", [p](int v) { p->setScore(v); }, [p](int v) { p->remPoints(v); },
         [p] { return p->getScore(); }, 1000, INT_MIN, INT_MAX},
        {"remPoints above", [p](int v) { p->setScore(v); }, [p](int v) { p->remPoints(v); },
         [p] { return p->getScore(); }, INT_MIN, INT_MAX, 0},
        {"addPointsToAccount", [p](int v) { p->setAccount(v); },
         [p](int v) { p->addPointsToAccount(v); }, [p] { return p->getAccount(); }, INT_MAX, 1,
         INT_MAX},
        {"remPointsToAccount", [p](int v) { p->setAccount(v); },
         [p](int v) { p->remPointsToAccount(v); }, [p] { return p->getAccount(); }, 7, INT_MIN,
         INT_MAX},
        {"addLife", [p](int v) { p->setLives(v); }, [p](int) { p->addLife(); },
         [p] { return p->getLives(); }, INT_MAX, 0, INT_MAX},
        {"remLife", [p](int v) { p->setLives(v); }, [p](int) { p->remLife(); },
         [p] { return p->getLives(); }, INT_MIN, 0, INT_MIN},
    };
    for (const auto& c : cases) {
        c.set(c.start);
        c.op(c.value);
        EXPECT_EQ(c.get(), c.expected) << c.name;
    }
}

TEST_F(Progress, AcquiredIdsAreKeptOnceInOrderAndNeverZeroOrOutOfRange)
{
    // Four kinds of acquisition share the same rules. The callbacks hide which manager methods
    // serve them, and end gives the first id that must be refused.
    struct Family {
        const char* name;
        std::function<void(int)> add;
        std::function<bool(int)> has;
        std::function<std::vector<int>*()> list;
        int end;    // one past the last id of its enumeration
    };
    ProgressManager* p = pm.get();
    const Family families[] = {
        {"weapon", [p](int id) { p->addWeapon(id); }, [p](int id) { return p->getWeapon(id); },
         [p] { return p->getWeaponVector(); }, 20},
        {"outfit", [p](int id) { p->addOutfit(id); }, [p](int id) { return p->getOutfit(id); },
         [p] { return p->getOutfitVector(); }, 13},
        {"equipment", [p](int id) { p->addEquipment(id); }, [p](int id) { return p->getEquipment(id); },
         [p] { return p->getEquipmentVector(); }, 9},
        {"power", [p](int id) { p->addPower(id); }, [p](int id) { return p->getPower(id); },
         [p] { return p->getPowerVector(); }, 4},
    };
    // For weapons, where end is 20, the calls try 2, 2, 0, 1, -1, 20, 1020, 19 and 1, and the list
    // becomes 2, 1, 19. Keeping 2 before 1 shows that the order is that of acquisition, not of
    // size, and 19 shows that the last valid id is accepted.
    for (const Family& f : families) {
        EXPECT_FALSE(f.has(2)) << f.name << ": nothing is acquired at the start";
        f.add(2);
        f.add(2);
        f.add(0);
        f.add(1);
        f.add(-1);
        f.add(f.end);
        f.add(f.end + 1000);
        f.add(f.end - 1);
        f.add(1);
        const std::vector<int> expected = {2, 1, f.end - 1};
        EXPECT_EQ(*f.list(), expected) << f.name;
        EXPECT_TRUE(f.has(2)) << f.name;
        EXPECT_FALSE(f.has(0)) << f.name;
        EXPECT_FALSE(f.has(-1)) << f.name;
        EXPECT_FALSE(f.has(f.end)) << f.name;

        // The save system empties and refills the list in place.
        f.list()->clear();
        // The list callback returns the manager's own vector, so emptying it from outside is seen
        // by the next query at once.
        EXPECT_FALSE(f.has(2)) << f.name;
    }
}

TEST_F(Progress, GetQuestHandsOutAScratchRecordWhoseWritesAreLost)
{
    // With true as second argument a miss is reported as nullptr; with false the caller gets a
    // record to write to in any case.
    EXPECT_EQ(pm->getQuest(5000, true), nullptr);

    Quest* scratch = pm->getQuest(5000, false);
    ASSERT_NE(scratch, nullptr);
    EXPECT_EQ(scratch->id, 5000);
    EXPECT_EQ(scratch->status, 0);
    EXPECT_FALSE(scratch->end);
    for (int v : scratch->var)
        EXPECT_EQ(v, 0);
    EXPECT_EQ(scratch->rewardLevel, 0);

    // Dirties both kinds of field, those the next miss resets and those it leaves, so that the
    // checks below can tell them apart.
    scratch->status = 3;
    scratch->end = true;
    scratch->var[7] = 9;
    scratch->name = L"left behind";
    scratch->level = 4;

    // The second miss returns the same address, so a pointer kept from the first now carries id
    // 6000. Status, end and var are cleared on the way, whereas name and level still show what was
    // written for 5000.
    Quest* again = pm->getQuest(6000, false);
    EXPECT_EQ(again, scratch) << "one scratch record serves every miss";
    EXPECT_EQ(again->id, 6000);
    EXPECT_EQ(again->status, 0);
    EXPECT_FALSE(again->end);
    EXPECT_EQ(again->var[7], 0);
    EXPECT_EQ(again->name, L"left behind") << "texts and level are not reset";
    EXPECT_EQ(again->level, 4);

    EXPECT_EQ(pm->getQuest(5000, true), nullptr) << "the scratch record belongs to no quest";
    EXPECT_EQ(pm->getQuestVector()->size(), 122u);

    // An id that is in the list gives its real record even with false, so writes to it do last.
    Quest* mission = pm->getQuest(10, false);
    EXPECT_EQ(mission, quest(10));
    EXPECT_NE(mission, scratch);
}

TEST_F(Progress, AddQuestAppendsDefaultsOnlyForANewNonNegativeId)
{
    // The 7 is a marker: had adding an existing id replaced or reset the record, the status would
    // be back at 0.
    quest(12)->status = 7;
    pm->addQuest(12);
    EXPECT_EQ(pm->getQuestVector()->size(), 122u);
    EXPECT_EQ(quest(12)->status, 7);

    // 101 lies outside the ranges set up at the start, so it is new and goes to the back, making
    // 123 records. Its level is 0, unlike the 100 of an unconfigured mission.
    pm->addQuest(101);
    ASSERT_EQ(pm->getQuestVector()->size(), 123u);
    const Quest* q = pm->getQuestVector()->back().get();
    EXPECT_EQ(q, quest(101));
    EXPECT_EQ(q->level, 0);
    EXPECT_EQ(q->reward, 0);
    EXPECT_EQ(q->rewardLevel, 1);
    EXPECT_EQ(q->status, 0);
    EXPECT_FALSE(q->end);
    EXPECT_TRUE(q->name.empty());
    EXPECT_TRUE(q->objective.empty());
    for (int p = 0; p < 5; ++p)
        EXPECT_STREQ(q->highscoreName[p], "");

    // -1 is the save record's empty quest: no record may carry it.
    pm->addQuest(-1);
    pm->addQuest(-500);
    EXPECT_EQ(pm->getQuestVector()->size(), 123u);
    EXPECT_EQ(pm->getQuest(-1, true), nullptr);
}

TEST_F(Progress, ConfiguresTheMissionsInTheConfiguredLanguage)
{
    // Expected values for the configured missions. Level and reward are the same in each language;
    // only the texts differ.
    struct Mission {
        int id;
        const wchar_t* en;
        const wchar_t* fr;
        int level;
        int reward;
    };
    const Mission missions[] = {
        {10, L"First time", L"La première fois", 0, 2000},
        {11, L"The intruder", L"L'intruse", 1, 5000},
        {12, L"Room number 4", L"La 4ème chambre", 2, 25000},
        {20, L"A building from the sky", L"Un immeuble tombé du ciel", 1, 5000},
        {21, L"Underground...", L"Plongé dans les profondeurs", 1, 15000},
        {30, L"An unknown Transporter", L"Un Transporteur inconnu", 100, 15000},
        {50, L"Compromising experiments", L"Expériences compromettantes", 100, 25000},
    };

    std::vector<std::wstring> english;
    // English has to come first, because that pass fills the vector the other two compare with.
    // LN_NONE stands for a language without texts of its own and must give the English ones.
    for (int language : {LN_ENGLISH, LN_NONE, LN_FRENCH}) {
        app->getConfig()->language = language;
        pm->configureMissions();
        const bool french = language == LN_FRENCH;
        for (const Mission& m : missions) {
            const Quest* q = quest(m.id);
            EXPECT_EQ(q->name, french ? m.fr : m.en) << "mission " << m.id << ", language " << language;
            EXPECT_EQ(q->level, m.level) << "mission " << m.id;
            EXPECT_EQ(q->reward, m.reward) << "mission " << m.id;
            EXPECT_FALSE(q->objective.empty()) << "mission " << m.id;
            EXPECT_LE(q->objective.size(), Quest::OBJECTIVE_LENGTH);
            if (language == LN_ENGLISH) {
                english.push_back(q->objective);
                EXPECT_NE(q->objective.find(L'\n'), std::wstring::npos)
                    << "mission " << m.id << " puts its closing order on a line of its own";
            } else {
                // The loop binds m by reference, so its distance from the start of the array is
                // its index, and that is also its place in the English vector.
                const std::wstring& en = english[&m - missions];
                if (french)
                    EXPECT_NE(q->objective, en) << "mission " << m.id;
                else
                    EXPECT_EQ(q->objective, en) << "mission " << m.id;
                // The line break must be present or absent in both texts alike, so a translation
                // that loses the separate closing line fails here.
                EXPECT_EQ(q->objective.find(L'\n') != std::wstring::npos,
                          en.find(L'\n') != std::wstring::npos)
                    << "mission " << m.id;
            }
        }
    }

    for (int id : {13, 22, 51, 89}) {
        EXPECT_TRUE(quest(id)->name.empty()) << "mission " << id << " is not configured";
        EXPECT_EQ(quest(id)->level, 100);
    }
}

TEST_F(Progress, ConfiguresTheTrainingCoursesWithTheirDefaultTables)
{
    // Expected state of a training record: kind goes to var[0] and difficulty to var[2], while
    // var[1] counts completions and is therefore not part of the row.
    struct Training {
        int id;
        const wchar_t* en;
        const wchar_t* fr;
        int level;
        int kind;
        int difficulty;
        int reward;     // -1: not written
        Table table;
    };
    const Training trainings[] = {
        {9000, L"Training !", L"Entraînement !", 0, 0, 0, -1,
         {{{11660, "PEX"}, {8895, "LUP"}, {7345, "HEK"}, {6875, "AXO"}, {4940, "BRU"}}}},
        {9001, L"Home, sweet home", L"Home, sweet home", 0, 3, 1, -1,
         {{{4190, "LUP"}, {3025, "CEL"}, {3020, "DUN"}, {2160, "HEK"}, {1045, "AXO"}}}},
        {9002, L"Virus ?!", L"Virus ?!", 0, 1, 0, 10000,
         {{{11573, "FIZ"}, {10942, "LUP"}, {9573, "OVI"}, {8564, "HEK"}, {8315, "QIR"}}}},
        {9003, L"Run run run !", L"Run run run !", 100, 2, 0, 10000,
         {{{0, ""}, {0, ""}, {0, ""}, {0, ""}, {0, ""}}}},
        {9004, L"Earthquake !", L"Earthquake !", 100, 0, 1, -1,
         {{{7615, "LUP"}, {6915, "VOD"}, {6300, "AXO"}, {5720, "BRU"}, {4255, "QIR"}}}},
    };

    // What a run left in the records: completions stay, tables are written
    // whole, a reward the table does not give is left alone.
    for (const Training& t : trainings) {
        // Fills the records with values no default has, so that afterwards each field shows
        // whether the configuration wrote it. A leftover 99999 or REY would mean a table was only
        // partly rewritten.
        Quest* q = quest(t.id);
        q->var[1] = 6;
        q->reward = 77;
        for (int p = 0; p < 5; ++p) {
            q->var[3 + p] = 99999;
            q->setHighscoreName(p, "REY");
        }
    }

    for (int language : {LN_ENGLISH, LN_FRENCH}) {
        app->getConfig()->language = language;
        pm->configureMissions();
        for (const Training& t : trainings) {
            const Quest* q = quest(t.id);
            EXPECT_EQ(q->name, language == LN_FRENCH ? t.fr : t.en) << "training " << t.id;
            EXPECT_TRUE(q->objective.empty()) << "training " << t.id;
            EXPECT_EQ(q->level, t.level) << "training " << t.id;
            EXPECT_EQ(q->var[0], t.kind) << "training " << t.id;
            EXPECT_EQ(q->var[1], 6) << "training " << t.id;
            EXPECT_EQ(q->var[2], t.difficulty) << "training " << t.id;
            // Where the row says -1 the earlier 77 must survive, as for 9000; 9002 gives a reward,
            // so its 77 becomes 10000.
            EXPECT_EQ(q->reward, t.reward == -1 ? 77 : t.reward) << "training " << t.id;
            EXPECT_EQ(tableOf(q), t.table) << "training " << t.id << ": " << show(tableOf(q));
        }
    }

    EXPECT_TRUE(quest(9005)->name.empty());
    EXPECT_EQ(quest(9005)->level, 100);
}

TEST_F(Progress, ConfigurationOfARecordMissingFromTheListIsLost)
{
    auto* list = pm->getQuestVector();
    // The list starts with 0, 1, 10, so index 2 is quest 10. Erasing it destroys the record, and
    // older pointers to it become invalid.
    list->erase(list->begin() + 2);     // quest 10, as a save record without it
    // Configuring must neither fail on the gap nor put the quest back: the size stays at 121, and
    // quest 11, which follows it, still gets its name.
    pm->configureMissions();
    EXPECT_EQ(pm->getQuest(10, true), nullptr);
    EXPECT_EQ(list->size(), 121u);
    EXPECT_EQ(quest(11)->name, L"The intruder");
}

TEST_F(Progress, RankingPutsAScoreAboveEveryLowerScoreAndBelowTies)
{
    // The result is the code left in var[2] of quest 1: 3 when the score entered the table, 2 when
    // it did not.
    struct Case {
        const char* what;
        int training;
        int score;
        Table table;
        int result;
    };
    const Case cases[] = {
        {"a tie ranks below the entry it equals", 9000, 8895,
         {{{11660, "PEX"}, {8895, "LUP"}, {8895, "REY"}, {7345, "HEK"}, {6875, "AXO"}}}, 3},
        {"a tie with the last place does not enter", 9000, 4940,
         {{{11660, "PEX"}, {8895, "LUP"}, {7345, "HEK"}, {6875, "AXO"}, {4940, "BRU"}}}, 2},
        {"just above the last place takes it", 9000, 4941,
         {{{11660, "PEX"}, {8895, "LUP"}, {7345, "HEK"}, {6875, "AXO"}, {4941, "REY"}}}, 3},
        {"a best score moves everyone down", 9000, 20000,
         {{{20000, "REY"}, {11660, "PEX"}, {8895, "LUP"}, {7345, "HEK"}, {6875, "AXO"}}}, 3},
        {"an empty table takes any positive score", 9003, 1,
         {{{1, "REY"}, {0, ""}, {0, ""}, {0, ""}, {0, ""}}}, 3},
        {"a score of 0 never enters", 9003, 0,
         {{{0, ""}, {0, ""}, {0, ""}, {0, ""}, {0, ""}}}, 2},
        {"a negative score never enters", 9003, -5,
         {{{0, ""}, {0, ""}, {0, ""}, {0, ""}, {0, ""}}}, 2},
    };
    // Each case starts from the default tables, since a score entered by the previous one would
    // shift the places. Clearing var[2] makes sure the code read afterwards comes from this call.
    for (const Case& c : cases) {
        pm->configureMissions();
        quest(1)->var[2] = 0;
        // Entering 8895 in training 9000 leaves LUP second with the same score, puts REY third,
        // moves HEK and AXO down one place and drops BRU's 4940 off the end.
        pm->addScoreToTab(c.training, c.score);
        const Table got = tableOf(quest(c.training));
        EXPECT_EQ(got, c.table) << c.what << ": " << show(got);
        EXPECT_EQ(quest(1)->var[2], c.result) << c.what;
    }

    // The hero's own entries rank among each other like any other.
    pm->configureMissions();
    // The table of 9003 starts empty: 300 enters first, 500 goes above it, the second 500 lands
    // below its equal, and 100 takes fourth place.
    for (int s : {300, 500, 500, 100})
        pm->addScoreToTab(9003, s);
    const Table own = {{{500, "REY"}, {500, "REY"}, {300, "REY"}, {100, "REY"}, {0, ""}}};
    EXPECT_EQ(tableOf(quest(9003)), own) << show(tableOf(quest(9003)));
}

TEST_F(Progress, AddScoreToTabRefusesIdsThatAreNoTraining)
{
    // 1 is neither result code of a ranking, so finding it unchanged shows that a refused call
    // reports nothing either.
    quest(1)->var[2] = 1;
    const std::array<int, 8> mission = quest(10)->var;
    const std::array<int, 8> story = quest(0)->var;
    // 8999 and 9040 lie just outside the training range, 0 and 10 are real quests of another kind,
    // and the rest have no record.
    for (int id : {-1, 0, 10, 8999, 9040, 123456})
        pm->addScoreToTab(id, 500);
    EXPECT_EQ(quest(10)->var, mission);
    EXPECT_EQ(quest(0)->var, story);
    EXPECT_EQ(quest(1)->var[2], 1);

    pm->addScoreToTab(9039, 500);
    EXPECT_EQ(quest(9039)->var[3], 500) << "the last training still has its table";
}

TEST_F(Progress, ACompletedRunGivesBackTheCampaignScoreAndRanksTheRunAlone)
{
    // Sets up a run by hand: training 9002 is selected, 3000 campaign points are put aside, and
    // the current score holds just what the run earned.
    Quest* campaign = quest(1);
    campaign->status = 9002;
    campaign->var[1] = 3000;
    pm->setScore(1200);
    const Table before = tableOf(quest(9002));

    // False means the run was completed. The run's 1200 and the 3000 put aside make 4200, the
    // training counts one completion, and the selection is cleared.
    pm->endOfTraining(false);

    EXPECT_EQ(pm->getScore(), 4200);
    EXPECT_EQ(quest(9002)->var[1], 1);
    EXPECT_EQ(campaign->var[1], 0);
    EXPECT_EQ(campaign->status, 0);
    EXPECT_EQ(campaign->var[2], 2) << "1200 is below the whole table";
    EXPECT_EQ(tableOf(quest(9002)), before);

    // A run good enough for the table enters with the run's points only.
    campaign->status = 9002;
    campaign->var[1] = 3000;
    pm->setScore(9000);
    pm->endOfTraining(false);
    EXPECT_EQ(pm->getScore(), 12000);
    EXPECT_EQ(quest(9002)->var[1], 2);
    EXPECT_EQ(campaign->var[2], 3);
    // 9000 falls between 9573 and 8564, hence the fourth place, index 3. Ranking the total of
    // 12000 would have put it first.
    EXPECT_EQ(tableOf(quest(9002))[3], (Entry{9000, "REY"}));
}

TEST_F(Progress, AFailedRunRestoresThePutAsideScoreAndKeepsTheTraining)
{
    Quest* campaign = quest(1);
    campaign->status = 9000;
    campaign->var[1] = 3000;
    // 25000 would lead the table of 9000, whose best is 11660, so an unchanged table proves that a
    // failed run is not ranked.
    pm->setScore(25000);
    const Table before = tableOf(quest(9000));

    // True means the run failed: its points are dropped, the 3000 come back, and the result code
    // is 4. The status keeps 9000, so the training remains selected.
    pm->endOfTraining(true);

    EXPECT_EQ(pm->getScore(), 3000);
    EXPECT_EQ(campaign->var[1], 0);
    EXPECT_EQ(campaign->var[2], 4);
    EXPECT_EQ(campaign->status, 9000);
    EXPECT_EQ(quest(9000)->var[1], 0);
    EXPECT_EQ(tableOf(quest(9000)), before);
}

TEST_F(Progress, ACompletedRunWithoutATrainingSelectedTouchesNoOtherQuest)
{
    Quest* campaign = quest(1);
    // 0 means no training is selected, but it is also the id of a real quest. The checks on quest
    // 0 catch a completion counted there by mistake.
    campaign->status = 0;
    campaign->var[1] = 3000;
    campaign->var[2] = 1;
    quest(0)->status = 5;
    const std::array<int, 8> story = quest(0)->var;
    pm->setScore(9000);

    pm->endOfTraining(false);

    EXPECT_EQ(pm->getScore(), 12000);
    EXPECT_EQ(campaign->var[1], 0);
    EXPECT_EQ(campaign->status, 0);
    EXPECT_EQ(campaign->var[2], 1);
    EXPECT_EQ(quest(0)->var, story);
    EXPECT_EQ(quest(0)->status, 5);
}

// Needs no fixture, as a Quest can be built alone. The setters keep at most 49 characters of a
// name, 399 of an objective and 3 of the initials; a text of exactly 49 passes whole.
TEST(Quest, TextsAndInitialsAreCutToWhatTheSaveRecordHolds)
{
    Quest q;
    q.setName(std::wstring(60, L'n'));
    EXPECT_EQ(q.name, std::wstring(49, L'n'));
    q.setName(std::wstring(49, L'm'));
    EXPECT_EQ(q.name, std::wstring(49, L'm'));
    q.setName(L"short");
    EXPECT_EQ(q.name, L"short");

    q.setObjective(std::wstring(450, L'o'));
    EXPECT_EQ(q.objective, std::wstring(399, L'o'));

    q.setHighscoreName(0, "ABCDEF");
    EXPECT_STREQ(q.highscoreName[0], "ABC");
    q.setHighscoreName(1, "AB");
    EXPECT_STREQ(q.highscoreName[1], "AB");
    q.setHighscoreName(0, "");
    EXPECT_STREQ(q.highscoreName[0], "");
    // Places run from 0 to 4. The two calls just outside must write nothing, so no place may show
    // these initials.
    q.setHighscoreName(-1, "XYZ");
    q.setHighscoreName(5, "XYZ");
    for (int p = 0; p < 5; ++p)
        EXPECT_STRNE(q.highscoreName[p], "XYZ") << "place " << p;
}
