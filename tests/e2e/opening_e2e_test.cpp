// The first minutes of a new game through the real program loop, on the
// demo data, with only the input a player would give: from the splash
// screen through the opening house and the legend into the academy, its
// classroom, school hall and locker room, to the training hall's bed.
#include "cinematics/s_intro0.h"
#include "core/game.h"
#include "core/gameconfig.h"
#include "core/progressmanager.h"
#include "core/quest.h"
#include "core/zarvel.h"
#include "hud/hudmanager.h"
#include "player/inventory.h"
#include "player/player.h"
#include "player/weapon.h"
#include "scene/scenehandler.h"
#include "support/harness.h"
#include "support/opening_run.h"
#include "support/recording_font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

using testing_support::logLines;
using testing_support::OpeningRun;
using testing_support::TempDirTest;
using testing_support::TestApp;

namespace {

// What the player chooses and reads in each language.
struct Language {
    const char* name;
    int language;
    const wchar_t* television; // the television's first page
    const wchar_t* couch;      // the couch's first page
    bool french;              // the legend's language
    const wchar_t* lesson[3]; // the first words of each part of the lesson
};

void PrintTo(const Language& l, std::ostream* os)
{
    *os << l.name;
}

class OpeningE2E : public TempDirTest, public ::testing::WithParamInterface<Language> {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        installGameData();
        testing_support::writeFile("zarvel.cfg", "resolution = 1024x768\n");
    }

    // Index of the first shown text that begins with `prefix`; -1 if none.
    int shownAt(const OpeningRun& run, const std::wstring& prefix)
    {
        const std::vector<std::wstring>& texts = run.shownTexts();
        for (std::size_t i = 0; i < texts.size(); ++i)
            if (texts[i].rfind(prefix, 0) == 0)
                return static_cast<int>(i);
        return -1;
    }

    TestApp app;
};

TEST_P(OpeningE2E, ANewGamePlaysFromTheSplashToTheTrainingHallsBed)
{
    const Language& l = GetParam();
    OpeningRun run(app);
    ASSERT_NO_FATAL_FAILURE(run.splashToTitle());
    ASSERT_NO_FATAL_FAILURE(run.chooseLanguage(l.language));
    ASSERT_NO_FATAL_FAILURE(run.newGameOnFirstSlot());

    // The house: the hero walks about while the hints come and go.
    ASSERT_NO_FATAL_FAILURE(run.walkToTheTelevision());
    ASSERT_NO_FATAL_FAILURE(run.watchTheTelevision());
    // The action hint shows at twelve seconds into the visit.
    while (run.actionHintAt() < 0 && app->getGame()->getSceneHandler()->getSceneId() ==
                                         std::string("sur_sghouse_day"))
        run.frame();
    ASSERT_NO_FATAL_FAILURE(run.sitOnTheCouch());

    Player* player = app->getGame()->getPlayer();
    EXPECT_TRUE(player->getCinematicMode()) << "the legend plays in cinematic mode";
    EXPECT_FALSE(app->getGame()->getDrawHud());
    ASSERT_NO_FATAL_FAILURE(run.watchTheLegend());

    // The academy.
    ASSERT_NO_FATAL_FAILURE(run.sitTheLesson());
    ASSERT_NO_FATAL_FAILURE(run.leaveTheClassroom());
    ASSERT_NO_FATAL_FAILURE(run.crossTheSchoolToTheLockerRoom());
    ASSERT_NO_FATAL_FAILURE(run.dressForTraining());
    Inventory* inv = app->getGame()->getInventory();
    EXPECT_EQ(inv->getOutfit(), OF_TRAINING) << "dressed";
    EXPECT_EQ(inv->getWeapon(0)->getWeapon(), W_LOCK91) << "armed";
    EXPECT_EQ(inv->getWeapon(2)->getWeapon(), W_CSG5);
    ASSERT_NO_FATAL_FAILURE(run.goToTheTrainingHall());
    ASSERT_NO_FATAL_FAILURE(run.hearTheTeacher());
    EXPECT_EQ(app->getGame()->getProgressManager()->getQuest(QUEST_STORY, false)->status, 3);
    ASSERT_NO_FATAL_FAILURE(run.lieOnTheTransferBed());

    const std::vector<std::string> expected = {
        "start",         "sur_sghouse_day", "intro",  "intro1",         "arc_classrooms",
        "arc_school",    "intro2",          "arc_lockerroom", "arc_school", "arc_training"};
    EXPECT_EQ(run.sceneIds(), expected);
    EXPECT_TRUE(run.restrictedInTheHouse()) << "the hero plays the restricted character";
    EXPECT_EQ(player->getSurajaGuy(), 0) << "the legend ends the restriction";

    // The hints in their windows: the movement hint from 2 s, the action
    // hint from 12 s into the visit (in the first frame past each).
    EXPECT_GT(run.movementHintAt(), 2000.0f);
    EXPECT_LE(run.movementHintAt(), 2000.0f + run.frameMs());
    EXPECT_GT(run.actionHintAt(), 12000.0f);
    EXPECT_LE(run.actionHintAt(), 12000.0f + run.frameMs());

    // The lesson's three parts, and the name in the locker room.
    EXPECT_GT(shownAt(run, l.lesson[0]), 0);
    EXPECT_GT(shownAt(run, l.lesson[1]), shownAt(run, l.lesson[0]));
    EXPECT_GT(shownAt(run, l.lesson[2]), shownAt(run, l.lesson[1]));
    const std::vector<std::wstring>& texts = run.shownTexts();
    const auto caption = std::find(texts.begin(), texts.end(), std::wstring(L"Reyk"));
    ASSERT_NE(caption, texts.end());
    EXPECT_GT(caption - texts.begin(), shownAt(run, l.lesson[2]));

    // The television was watched, the couch spoke; then the legend's
    // twelve lines, in their order.
    const int tv = shownAt(run, l.television);
    const int couch = shownAt(run, l.couch);
    EXPECT_GE(tv, 0);
    EXPECT_GT(couch, tv);
    int previous = couch;
    for (int i = 0; i < INTRO_LINE_COUNT; ++i) {
        const int at = shownAt(run, INTRO_LINES[i].get(l.french));
        EXPECT_GT(at, previous) << "legend line " << i;
        previous = std::max(previous, at);
    }

    const std::vector<std::string> lines = logLines();
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
}

class CouchE2E : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        installGameData();
        testing_support::writeFile("zarvel.cfg", "resolution = 1024x768\n");
    }
    bool inTheHouse()
    {
        return app->getGame()->getSceneHandler()->getSceneId() == std::string("sur_sghouse_day");
    }
    TestApp app;
};

// Seated, he reads the couch's words at his own pace: each page waits for
// his click, and the legend begins only once the last one is read.
TEST_F(CouchE2E, TheLegendWaitsUntilTheCouchsLastPageIsRead)
{
    OpeningRun run(app);
    ASSERT_NO_FATAL_FAILURE(run.splashToTitle());
    ASSERT_NO_FATAL_FAILURE(run.chooseLanguage(LN_ENGLISH));
    ASSERT_NO_FATAL_FAILURE(run.newGameOnFirstSlot());
    ASSERT_NO_FATAL_FAILURE(run.walkToTheTelevision());
    ASSERT_NO_FATAL_FAILURE(run.watchTheTelevision());
    while (run.actionHintAt() < 0 && inTheHouse())
        run.frame();
    ASSERT_NO_FATAL_FAILURE(run.sitDownOnTheCouch());
    HUDManager* hud = app->getGame()->getHUD();

    const wchar_t* pages[] = {L"A worn old couch", L"Just five minutes."};
    for (const wchar_t* page : pages) {
        SCOPED_TRACE(testing::Message() << std::wstring(page).c_str());
        for (int i = 0; i < 10 && !run.visibleText(page); ++i)
            run.frame();
        // Ten seconds on the page: it stays, and so does he.
        for (int i = 0; i < 500; ++i) {
            run.frame();
            ASSERT_TRUE(inTheHouse()) << "the legend began after " << i * run.frameMs() << " ms";
            ASSERT_NE(run.visibleText(page), nullptr) << "the page went after "
                                                       << i * run.frameMs() << " ms";
        }
        run.click(irr::core::position2di(512, 700));
        run.frames(2);
    }
    EXPECT_FALSE(hud->getInDialog());
    // Then he dozes off: the legend is asked for three seconds later.
    unsigned dozing = 0;
    while (std::string(app->getGame()->getSceneId()) == "null" && dozing < 10000) {
        run.frame();
        dozing += run.frameMs();
    }
    EXPECT_STREQ(app->getGame()->getSceneId(), "intro");
    EXPECT_GE(dozing, 2900u);
    EXPECT_LE(dozing, 3100u);
}

// Where a player stops at the television: as soon as its label shows while
// he comes west along it, square in front of it, or on against the side
// table.
struct TelevisionSpot {
    const char* name;
    bool atItsLabel; // he stops when "Television" shows, facing west
    float x;         // else he walks west until this and turns to the screen
};

class CouchFromTheTelevision : public CouchE2E,
                               public ::testing::WithParamInterface<TelevisionSpot> {};

// The way a player comes: out of the hall, round the armchair and the
// cabinet on the east, west along the screen to a spot of his own, the
// television watched from there; then he walks on toward the armchair until
// its label shows, and sits, with no search for the spot.
TEST_P(CouchFromTheTelevision, HeWalksOnToTheArmchairAndSits)
{
    const TelevisionSpot& spot = GetParam();
    OpeningRun run(app);
    ASSERT_NO_FATAL_FAILURE(run.splashToTitle());
    ASSERT_NO_FATAL_FAILURE(run.chooseLanguage(LN_ENGLISH));
    // The labels over things draw with the skin's font.
    testing_support::RecordingFont* font =
        testing_support::recordSkinFont(app->getDevice()->getGUIEnvironment());
    ASSERT_NO_FATAL_FAILURE(run.newGameOnFirstSlot());
    using irr::core::vector3df;
    run.walkToward(0, 1, [](vector3df p) { return p.Z >= -200; }, 8000);
    run.walkToward(1, 0, [](vector3df p) { return p.X >= 136; }, 8000);
    run.walkToward(0, 1, [](vector3df p) { return p.Z >= 144; }, 8000);

    // West until he stops, frame by frame.
    auto walkUntil = [&](float x, float z, auto stop) {
        const int move = run.keyToward(x, z);
        run.key(move, true);
        for (int ms = 0; ms < 6000 && !stop(); ms += static_cast<int>(run.frameMs())) {
            font->drawn.clear();
            run.frame();
        }
        run.key(move, false);
        run.frames(3);
    };
    if (spot.atItsLabel) {
        walkUntil(-1, 0, [&]() { return font->has(L"Television"); });
        ASSERT_TRUE(font->has(L"Television")) << "the television answers on the way";
    } else {
        walkUntil(-1, 0, [&]() { return run.hero().X <= spot.x; });
        run.hold(run.keyToward(0, 1), 250);
    }
    ASSERT_NO_FATAL_FAILURE(run.watchTheTelevision());

    // On toward the armchair, south-west of him, until its label shows.
    font->drawn.clear();
    run.frame();
    if (run.hero().X > 40)
        walkUntil(-1, 0, [&]() { return font->has(L"Couch"); });
    else
        walkUntil(0, -1, [&]() { return font->has(L"Couch"); });
    const vector3df at = run.hero();
    ASSERT_TRUE(font->has(L"Couch")) << "no armchair label; he stopped at " << at.X << ", "
                                     << at.Z;
    run.act();
    for (int i = 0; i < 10 && !run.visibleText(L"A worn old couch"); ++i)
        run.frame();
    EXPECT_NE(run.visibleText(L"A worn old couch"), nullptr)
        << "the armchair answers at " << at.X << ", " << at.Z;
    EXPECT_EQ(app->getGame()->getPlayer()->getGState(), STA_C_PAUSE) << "he sits";
}

INSTANTIATE_TEST_SUITE_P(Spots, CouchFromTheTelevision,
                         ::testing::Values(TelevisionSpot{"AtItsLabel", true, 0},
                                           TelevisionSpot{"Middle", false, 24},
                                           TelevisionSpot{"WestEnd", false, 11}),
                         [](const ::testing::TestParamInfo<TelevisionSpot>& info) {
                             return std::string(info.param.name);
                         });

INSTANTIATE_TEST_SUITE_P(
    Languages, OpeningE2E,
    ::testing::Values(Language{"English", LN_ENGLISH, L"The news channel is on.",
                               L"A worn old couch", false,
                               {L"Good morning", L"You all know", L"Reyk, you start"}},
                      Language{"French", LN_FRENCH, L"La cha\u00eene d'information",
                               L"Un vieux canap\u00e9 us\u00e9", true,
                               {L"Bonjour \u00e0 tous", L"Vous connaissez", L"Reyk, tu commences"}}),
    [](const ::testing::TestParamInfo<Language>& info) { return std::string(info.param.name); });

} // namespace
