// The AI registry and its frame, the alarm, perception, barks by key,
// language and audibility, and the characters' coordination.
#include "ai/npcrules.h"

#include "npc_fixture.h"

#include "objects/object_door.h"
#include "player/inventory.h"
#include "scene/scene.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

using namespace irr;
using testing_support::NPCTest;
using testing_support::TestNPC;
using testing_support::contains;
using testing_support::logLines;

namespace {
// Declared but not defined: it merely picks the specialization below. In an unnamed namespace it
// is a type of this file alone, so the specialization cannot clash with one for another test file.
struct SenseTag;
} // namespace

// Hands out references to the hero's fields, so that a test can set them directly, without the
// play that would lead to such values.
template <>
struct PlayerTestAccess<SenseTag> {
    static int& light(Player& p) { return p._lightFactor; }
    static bool& shoot(Player& p) { return p._shoot; }
    static int& gState(Player& p) { return p._gState; }
};
using HeroAccess = PlayerTestAccess<SenseTag>;

// --- registry, frame and alarm ----------------------------------------------------

class AIRegistry : public NPCTest {};

TEST_F(AIRegistry, RegistrationRewritesTheCompositeTypesAndKeepsTheLastBehavior)
{
    TestNPC* npc = makeNPC(core::vector3df(0, 0, 0), 90);
    // The behavior stays with the manager and goes to routines added afterwards, so it must be set
    // before addRoutine().
    ai->setBehavior(BH_HOSTILE);
    ai->addRoutine(npc, RT_STAND, 3);
    ai->addRoutine(npc, RT_ARACNEA, 0);
    ai->addRoutine(npc, RT_CAMP_LYING_DOWN, 1);
    ai->addRoutine(npc, RT_SCOUT, 1);
    ai->addRoutine(npc, RT_SPAWNER, 2);
    const Routine stand = ai->getRoutine(0);
    EXPECT_EQ(stand.junction, 3);
    EXPECT_EQ(stand.lastJunction, 3);
    EXPECT_EQ(stand.startJunction, 3);
    EXPECT_EQ(stand.destJunction, -1);
    EXPECT_EQ(stand.startAngle, 90);
    EXPECT_EQ(stand.state, AS_NORMAL);
    // Far beyond the chase limits, so a new guard counts as one who has not noticed anybody
    // lately.
    EXPECT_FLOAT_EQ(stand.lastSeenTimer, 100000);
    EXPECT_EQ(stand.lastHp, 40);
    EXPECT_EQ(ai->getRoutine(1).behavior, BH_HOSTILE) << "a creature inherits it";
    EXPECT_EQ(ai->getRoutine(2).type, RT_CAMP);
    // A composite type splits into a base type and a field: the lying-down camp becomes RT_CAMP
    // with stance 2, the scout becomes RT_ELITE with the scout flag.
    EXPECT_EQ(ai->getRoutine(2).campStance, 2);
    EXPECT_EQ(ai->getRoutine(3).type, RT_ELITE);
    EXPECT_TRUE(ai->getRoutine(3).scout);
    const Routine spawned = ai->getRoutine(4);
    // A spawned character has no post, hence start junction -1. It begins in the search with the
    // clock at 0, as if the hero had just been noticed, and with bodySeen and searchAnimPlayed
    // already set.
    EXPECT_EQ(spawned.type, RT_FOLLOWPATH);
    EXPECT_EQ(spawned.state, AS_SEARCH);
    EXPECT_EQ(spawned.startJunction, -1);
    EXPECT_FLOAT_EQ(spawned.lastSeenTimer, 0);
    EXPECT_TRUE(spawned.bodySeen);
    EXPECT_TRUE(spawned.searchAnimPlayed);
}

TEST_F(AIRegistry, UnknownRoutineIdsAndTypesAreRefusedWithAnErrorLine)
{
    TestNPC* npc = makeNPC(core::vector3df(0, 0, 0));
    // RT_COUNT is one past the last valid type. The refusal leaves nothing stored, so the count
    // stays 0 and even index 0 is unknown in the checks that follow.
    ai->addRoutine(npc, static_cast<ROUTINE_TYPE>(RT_COUNT), 0);
    EXPECT_EQ(ai->getRoutineCount(), 0);
    EXPECT_EQ(ai->getPointerToRoutine(0), nullptr);
    // A call that returns by value has no null to give, so an unknown id yields an empty record;
    // its null npc is the sign to test for.
    EXPECT_EQ(ai->getRoutine(-1).npc, nullptr);
    EXPECT_EQ(ai->isPlayerVisible(5), 0);
    ai->findPathTo(5, core::vector3df(0, 0, 0), 1);
    ai->handle_npc(-3);
    const std::vector<std::string> lines = logLines();
    EXPECT_TRUE(contains(lines, "ERROR : AIManager::isPlayerVisible() -> no routine 5"));
    EXPECT_TRUE(contains(lines, "ERROR : AIManager::findPathTo() -> no routine 5"));
    EXPECT_TRUE(contains(lines, "ERROR : AIManager::handle_npc() -> no routine -3"));
    EXPECT_TRUE(contains(lines, "ERROR : AIManager::getPointerToRoutine() -> no routine 0"));
    EXPECT_TRUE(contains(lines, "ERROR : AIManager::getRoutine() -> no routine -1"));
    EXPECT_TRUE(contains(lines, "ERROR : AIManager::addRoutine() -> unknown routine type 18 for "
                                "guard"));
}

// -1 and 0 are different states: never raised, and run out. The countdown must leave -1 alone and
// stop at 0.
TEST_F(AIRegistry, TheAlarmRunsDownToZeroAndNeverRaisedStaysAtMinusOne)
{
    EXPECT_FLOAT_EQ(ai->getAlarm(), -1);
    tick(1000);
    ai->draw();
    EXPECT_FLOAT_EQ(ai->getAlarm(), -1);
    ai->setAlarm(3000);
    // 3000 falls to 2000 and 1000; the 1500 ms step would give -500, which is held at 0, and a
    // further second changes nothing.
    for (const auto& [ms, left] : {std::pair<unsigned, float>{1000, 2000}, {1000, 1000},
                                   {1500, 0}, {1000, 0}}) {
        tick(ms);
        ai->draw();
        EXPECT_FLOAT_EQ(ai->getAlarm(), left);
    }
}

TEST_F(AIRegistry, ASceneLoadEmptiesTheRegistryAndTheDoors)
{
    TestNPC* npc = makeNPC(core::vector3df(0, 0, 0));
    ai->addRoutine(npc, RT_STAND, 0);
    auto* door = adopt(new object::Door(&app.zarvel()));
    ai->addDoor(door);
    // The two lines go to standard output, so the capture has to start before setScene() and end
    // before they can be searched.
    testing::internal::CaptureStdout();
    ai->setScene(scene);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(ai->getRoutineCount(), 0);
    EXPECT_TRUE(ai->getDoors().empty());
    EXPECT_NE(out.find("Clear routine..."), std::string::npos);
    EXPECT_NE(out.find("Clear doors..."), std::string::npos);
}

TEST_F(AIRegistry, TheFrameRunsOnlyAwakeCharactersAndRecordsTheirHitPoints)
{
    TestNPC* awake = makeNPC(core::vector3df(0, 0, 100));
    TestNPC* stunned = makeNPC(core::vector3df(0, 0, -100));
    ai->addRoutine(awake, RT_HUMAN, 0);
    ai->addRoutine(stunned, RT_STAND, 0);
    placeHero(core::vector3df(0, 0, 200));
    HeroAccess::light(*player) = 100;
    // Stands for a leftover from an earlier frame: the stunned character must lose it, as it
    // perceives nothing now.
    ai->getPointerToRoutine(1)->playerVisible = 2;
    stunned->stun();
    // Both start at 40. lastHp takes the new value for the awake one, while the stunned one keeps
    // 40, so its loss can still be noticed later.
    awake->setHp(30);
    stunned->setHp(20);
    tick(16);
    ai->draw();
    EXPECT_EQ(awake->getRoutineId(), 0);
    EXPECT_EQ(ai->getRoutine(0).playerVisible, 2) << "a plain record still perceives";
    EXPECT_EQ(ai->getRoutine(0).lastHp, 30);
    EXPECT_EQ(ai->getRoutine(1).playerVisible, 0);
    EXPECT_EQ(ai->getRoutine(1).lastHp, 40) << "not updated while stunned";
}

TEST_F(AIRegistry, AShotOfAnyRegisteredCharacterCountsForTheFrame)
{
    TestNPC* a = makeNPC(core::vector3df(0, 0, 100));
    TestNPC* b = makeNPC(core::vector3df(0, 0, -100));
    ai->addRoutine(a, RT_STAND, 0);
    ai->addRoutine(b, RT_STAND, 0);
    EXPECT_FALSE(ai->getShots());
    // Even a dead character's shot flag counts, so a shot is not lost when its shooter falls in
    // the same frame.
    b->kill();
    b->_shot = true;
    EXPECT_TRUE(ai->getShots());
}

TEST_F(AIRegistry, AReactionPauseHoldsTheCharacterAndASightingCanEndIt)
{
    TestNPC* npc = makeNPC(core::vector3df(0, 0, -100));
    ai->addRoutine(npc, RT_STAND, 0);
    Routine* r = ai->getPointerToRoutine(0);
    r->wait = 500;
    r->reactWhileWaiting = true;
    npc->setStatus(OS_RUN);
    placeHero(core::vector3df(0, 0, 200)); // in the dark, far: not seen
    HeroAccess::light(*player) = 0;
    tick(200);
    ai->draw();
    EXPECT_FLOAT_EQ(r->wait, 300);
    EXPECT_EQ(npc->getStatus(), OS_STAND);
    HeroAccess::light(*player) = 100;
    tick(16);
    ai->draw();
    // Time alone would leave 284; full sight at level 2 drops the rest.
    EXPECT_FLOAT_EQ(r->wait, 0) << "seen fully";
}

TEST_F(AIRegistry, AHumanRoutineKeepsTheLastKnownPositionButAFaintNoiseDoesNotResetItsClock)
{
    TestNPC* npc = makeNPC(core::vector3df(0, 0, 0));
    ai->addRoutine(npc, RT_ASLEEP, 0);
    Routine* r = ai->getPointerToRoutine(0);
    r->lastSeenTimer = 500;
    // Crawling 40 units away in the dark: a faint noise only.
    placeHero(core::vector3df(0, 0, 40));
    HeroAccess::light(*player) = 0;
    HeroAccess::gState(*player) = STA_C_LYING_DOWN;
    player->setStance(STA_C_LYING_DOWN);
    player->setState(STA_STAND, false, true);
    tick(100);
    ai->draw();
    EXPECT_EQ(r->playerAudible, 1);
    EXPECT_EQ(r->playerVisible, 0);
    testing_support::expectNear(r->lastPlayerPosition, core::vector3df(0, 0, 40));
    // 500 plus the frame's 100: the faint noise moved the last known place but left the clock
    // running.
    EXPECT_FLOAT_EQ(r->lastSeenTimer, 600);
    EXPECT_EQ(r->type, RT_ASLEEP) << "a faint noise wakes nobody";

    const core::vector3df blast(100, 10, 100);
    scene->explosion_createExplosion(blast, 10, 40, video::SColor(255, 255, 128, 0), false);
    tick(100);
    ai->draw();
    testing_support::expectNear(r->lastPlayerPosition, blast);
    EXPECT_FLOAT_EQ(r->lastSeenTimer, 100);
    EXPECT_EQ(r->type, RT_STAND) << "woken by the blast";
}

TEST_F(AIRegistry, AGuardShotInTheRightArmTurnsToFlight)
{
    TestNPC* npc = makeNPC(core::vector3df(0, 0, 0));
    ai->setBehavior(BH_HOSTILE);
    ai->addRoutine(npc, RT_STAND, 0);
    // The wound flag is set without a hit, so the change comes from the frame's look at the arm
    // and not from lost hit points.
    npc->_wound[NBT_RIGHTARM] = true;
    tick(16);
    ai->draw();
    EXPECT_EQ(ai->getRoutine(0).behavior, BH_NEUTRAL);
    EXPECT_EQ(ai->getRoutine(0).state, AS_SCARED);
}

// --- perception ----------------------------------------------------------------------

TEST(AIPerceptionRules, SightByDistanceLightAndStance)
{
    struct Case {
        bool night;
        int light, stance;
        bool keen;
        float d;
        bool normalStance;
        int level;
    };
    // Three groups of rows show full sight ending at 0.6 of the range of faint sight: 120 of 200,
    // 27 of 45, 30 of 50. The rows at 60 in the dark show a close-up rule: a hero in the normal
    // stance is seen fully there, one in another stance is missed.
    const Case cases[] = {
        {false, 15, 0, false, 120, true, 2},  {false, 15, 0, false, 121, true, 1},
        {false, 15, 0, false, 200, true, 1},  {false, 15, 0, false, 201, true, 0},
        {false, 0, 1, true, 27, false, 2},    {false, 0, 1, true, 45, false, 1},
        {false, 0, 1, true, 46, false, 0},    {false, 0, 1, true, 60, false, 0},
        {false, 0, 0, false, 30, true, 2},    {false, 0, 0, false, 50, true, 1},
        {false, 0, 0, false, 60, true, 2},    {false, 0, 0, false, 65, true, 0},
        {true, 0, 2, false, 600, false, 2},   {true, 0, 2, true, 1500, false, 1},
    };
    for (const Case& c : cases) {
        // Two steps: the conditions give a base range, then the distance is held against it. The
        // stance goes in twice, as a number for the range and as a flag for the close-up rule.
        const float base = npcrules::sightBase(c.night, c.light, c.stance, c.keen);
        EXPECT_EQ(npcrules::sightLevel(c.d, base, c.normalStance), c.level)
            << c.light << " " << c.stance << " " << c.d;
    }
}

TEST(AIPerceptionRules, TheConeIsSixtyDegreesEitherWayAcrossTheWrap)
{
    EXPECT_FALSE(npcrules::inSightCone(60));
    EXPECT_TRUE(npcrules::inSightCone(59.9f));
    // 340 is the same turn as -20, and -340 the same as 20: a plain comparison of yaw differences
    // would reject both.
    EXPECT_TRUE(npcrules::inSightCone(350 - 10));
    EXPECT_TRUE(npcrules::inSightCone(10 - 350));
    EXPECT_FALSE(npcrules::inSightCone(180));
}

TEST(AIPerceptionRules, HearingByNoiseDistanceAndWalls)
{
    struct Case {
        int noise;
        float d;
        bool clear;
        int level;
    };
    // Walls cut the range but do not silence: noise 3 at 200 is heard in the open, lost behind a
    // wall, and heard there again at 120. Behind walls noise 5 fades from 4 at 900 to 3 at 1500.
    // Noise 1 carries to 47 and not to 48.
    const Case cases[] = {
        {3, 200, false, 0}, {3, 120, false, 2}, {3, 200, true, 2}, {2, 80, false, 0},
        {2, 40, true, 2},   {5, 1500, false, 3}, {5, 900, false, 4}, {5, 2048, true, 0},
        {0, 1, true, 0},    {1, 47, true, 1},    {1, 48, true, 0},   {4, 300, false, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(npcrules::hearingLevel(c.noise, c.d, c.clear), c.level)
            << c.noise << " " << c.d << (c.clear ? " clear" : " walled");
}

class AIPerception : public NPCTest {
protected:
    void SetUp() override
    {
        NPCTest::SetUp();
        guard = makeNPC(core::vector3df(0, 0, -150), 0); // faces +z
        ai->addRoutine(guard, RT_STAND, 0);
        player->setStance(STA_C_NORMAL);
        HeroAccess::gState(*player) = STA_C_NORMAL;
        // Light 15 gives the ranges 120 for full and 200 for faint sight.
        HeroAccess::light(*player) = 15;
    }
    int sight() { return ai->isPlayerVisible(0); }
    int hearing() { return ai->isPlayerAudible(0); }

    TestNPC* guard = nullptr;
};

TEST_F(AIPerception, TheGuardSeesByDistanceAndRecordsIt)
{
    const struct {
        float d;
        int level;
    } cases[] = {{120, 2}, {121, 1}, {200, 1}, {201, 0}};
    for (const auto& c : cases) {
        placeHero(core::vector3df(0, 0, -150 + c.d));
        EXPECT_EQ(sight(), c.level) << c.d;
        EXPECT_EQ(ai->getRoutine(0).distFrmPlayer, static_cast<int>(c.d));
    }
}

TEST_F(AIPerception, InvisibilityTheConeAndTheWallsHideTheHero)
{
    placeHero(core::vector3df(0, 0, -50));
    // Fatal, because the zeros below prove nothing unless the guard can see the hero here in the
    // first place.
    ASSERT_EQ(sight(), 2);
    Inventory* inv = game->getInventory();
    inv->setActivePower(PWR_INVISIBLE);
    inv->setUsePower(true);
    EXPECT_EQ(sight(), 0);
    inv->setUsePower(false);

    // 100 behind, the same distance as the sighting ahead, so the cone alone explains the zero.
    placeHero(core::vector3df(0, 0, -250)); // behind him
    EXPECT_EQ(sight(), 0);
    guard->_coneVision = false;
    EXPECT_EQ(sight(), 2);
    guard->_coneVision = true;

    // Outside the room, with night vision that would reach him.
    guard->_nocturnalVision = true;
    placeHero(core::vector3df(0, 0, 300));
    EXPECT_EQ(sight(), 0);
    // 350 away, far past the 200 of this light, and still seen: so the zero at 300 came from the
    // wall and not from the distance.
    placeHero(core::vector3df(0, 0, 200));
    EXPECT_EQ(sight(), 2);
}

TEST_F(AIPerception, ADoorBlocksTheSightLine)
{
    placeHero(core::vector3df(0, 0, -50));
    auto* door = adopt(new object::Door(&app.zarvel()));
    // Halfway between the guard at -150 and the hero at -50, 100 wide and 10 thick.
    door->load(core::vector3df(0, 50, -100), "lamp.jpg", 1, core::vector3df(100, 100, 10),
               object::DT_SLIDE_Y, 96, 0.5f, "null", "null");
    door->getNode()->updateAbsolutePosition();
    EXPECT_EQ(sight(), 2) << "not registered";
    // Sight is tested against registered doors; one that merely exists in the scene is looked
    // through.
    ai->addDoor(door);
    EXPECT_EQ(sight(), 0);

    // Only where it stands now: beside the line, above it, or turned edge on
    // and just clear of it, it hides nothing; turned across it, it hides.
    const struct {
        const char* what;
        core::vector3df at;
        core::vector3df rotation;
        // Level 2 means a clear line, 0 a covered one. At x 80 the door's near edge is at 30; edge
        // on at x 8 it covers 3 to 13, so a test with a box wider than the door itself would fail
        // here.
        int level;
    } cases[] = {
        {"across the line", {0, 50, -100}, {0, 0, 0}, 0},
        {"beside it", {80, 50, -100}, {0, 0, 0}, 2},
        {"raised over it", {0, 200, -100}, {0, 0, 0}, 2},
        {"turned across it", {0, 50, -100}, {0, 45, 0}, 0},
        {"edge on, beside it", {8, 50, -100}, {0, 90, 0}, 2},
    };
    for (const auto& c : cases) {
        door->getNode()->setPosition(c.at);
        door->getNode()->setRotation(c.rotation);
        door->getNode()->updateAbsolutePosition();
        EXPECT_EQ(sight(), c.level) << c.what;
    }
}

TEST_F(AIPerception, HearingFollowsTheNoiseAndAnExplosionIsHeardEverywhere)
{
    placeHero(core::vector3df(0, 0, -100));
    player->setState(STA_STAND, true, true);
    EXPECT_EQ(hearing(), 0) << "standing still";
    HeroAccess::shoot(*player) = true; // no suppressor: noise 5
    EXPECT_EQ(hearing(), 4);
    HeroAccess::shoot(*player) = false;
    // Some 7000 units away, beyond the ranges in the hearing table: an explosion skips the
    // distance rule.
    scene->explosion_createExplosion(core::vector3df(5000, 0, 5000), 10, 40,
                                     video::SColor(255, 255, 128, 0), false);
    EXPECT_EQ(hearing(), 5);
}

// --- barks ---------------------------------------------------------------------------

class NPCBarks : public NPCTest {
protected:
    // Has the character say a key and returns what the recorder caught. The dash put in first
    // stands for silence, which keeps it apart from an empty bark.
    std::wstring bark(TestNPC* npc, const char* key)
    {
        if (!texts.count(npc))
            texts[npc] = recordBarks(npc);
        texts[npc]->text = L"-";
        npc->drawAutoMessage(key);
        return texts[npc]->text;
    }
    std::map<TestNPC*, testing_support::RecordingText*> texts;
};

TEST_F(NPCBarks, TheHeroHearsABarkWithinReachAndLessThroughWalls)
{
    // Both far outside the room: a clear line.
    TestNPC* far = makeNPC(core::vector3df(0, 0, 1000));
    placeHero(core::vector3df(0, 0, 2000));
    EXPECT_EQ(bark(far, "zzz"), L"zzz");
    placeHero(core::vector3df(0, 0, 2024));
    EXPECT_EQ(bark(far, "zzz"), L"-") << "1024 is too far";

    TestNPC* inside = makeNPC(core::vector3df(0, 0, 200));
    placeHero(core::vector3df(0, 0, 600)); // through the wall, 400 away
    EXPECT_EQ(bark(inside, "zzz"), L"zzz");
    // 550 is too far through a wall, although it would be about half the reach in the open.
    placeHero(core::vector3df(0, 0, 750));
    EXPECT_EQ(bark(inside, "zzz"), L"-");
}

TEST_F(NPCBarks, EachKeyDrawsAmongItsLinesInTheChosenLanguage)
{
    placeHero(core::vector3df(0, 0, 100));
    TestNPC* npc = makeNPC(core::vector3df(0, 0, 0));
    const struct {
        const char* key;
        std::size_t lines;
        const wchar_t* oneEnglish;
    } cases[] = {{"dkill", 6, L"Please don't kill me !"},
                 {"searcha", 5, L"I heard something..."},
                 {"youdeserveit", 6, L"I said let him go !"},
                 {"playerisblocking", 5, L"Excuse me..."}};
    for (const auto& c : cases) {
        std::set<std::wstring> seen;
        // Lines are drawn at random. With six at most, 400 draws make a missed one very unlikely,
        // and the exact count also catches a line too many.
        for (int k = 0; k < 400; ++k)
            seen.insert(bark(npc, c.key));
        EXPECT_EQ(seen.size(), c.lines) << c.key;
        EXPECT_TRUE(seen.count(c.oneEnglish)) << c.key;
    }
    // The language is looked up when a bark is made, so the change works on a character that has
    // already spoken.
    app->getConfig()->language = LN_FRENCH;
    std::set<std::wstring> french;
    for (int k = 0; k < 400; ++k)
        french.insert(bark(npc, "dkill"));
    EXPECT_TRUE(french.count(L"Ne me tuez pas !"));
    EXPECT_FALSE(french.count(L"Please don't kill me !"));
}

TEST_F(NPCBarks, SilentCharactersAndArcadeModeSayNothingAndAnUnknownKeyIsShownAsItIs)
{
    placeHero(core::vector3df(0, 0, 100));
    TestNPC* npc = makeNPC(core::vector3df(0, 0, 0));
    EXPECT_EQ(bark(npc, "hello"), L"hello");
    // An empty key still writes its empty text; the dash would mean that nothing was written.
    EXPECT_EQ(bark(npc, ""), L"");
    npc->_dontspeak = true;
    EXPECT_EQ(bark(npc, "chase"), L"-");
}

// --- coordination --------------------------------------------------------------------

class AICoordination : public NPCTest {
protected:
    void SetUp() override
    {
        NPCTest::SetUp();
        // In the dark and in a corner, so that the hero stays out of what the guards notice.
        HeroAccess::light(*player) = 0;
        placeHero(core::vector3df(-240, 0, -240));
    }

    // A hostile guard facing +z, then a dead character, registered in
    // that order.
    TestNPC* guardWithBody(float guardZ, float bodyZ)
    {
        TestNPC* guard = makeNPC(core::vector3df(0, 0, guardZ), 0);
        TestNPC* body = makeNPC(core::vector3df(0, 0, bodyZ), 0);
        ai->setBehavior(BH_HOSTILE);
        ai->addRoutine(guard, RT_STAND, 0);
        ai->addRoutine(body, RT_STAND, 0);
        // Killed after both are registered, so the body keeps its record as routine 1, where the
        // guard can find it.
        body->kill();
        return guard;
    }
};

TEST_F(AICoordination, TheEarlierOfTwoCloseCharactersStopsButASentryLetsOthersPass)
{
    TestNPC* a = makeNPC(core::vector3df(0, 0, 0), 0);
    TestNPC* b = makeNPC(core::vector3df(0, 0, 40), 180);
    ai->addRoutine(a, RT_FOLLOWPATH, 0);
    ai->addRoutine(b, RT_FOLLOWPATH, 0);
    // They face each other 40 apart, both on patrol. The later one stays free, so the pair cannot
    // lock up.
    ai->handle_npc(0);
    ai->handle_npc(1);
    EXPECT_TRUE(ai->getRoutine(0).blocked);
    EXPECT_FALSE(ai->getRoutine(1).blocked);

    ai->getPointerToRoutine(1)->type = RT_STAND;
    ai->handle_npc(0);
    EXPECT_FALSE(ai->getRoutine(0).blocked) << "a sentry at its post";
}

TEST_F(AICoordination, OnlyTheHumanNearestTheHeroMayTalk)
{
    TestNPC* near = makeNPC(core::vector3df(0, 0, 0));
    TestNPC* mid = makeNPC(core::vector3df(0, 0, 100));
    TestNPC* far = makeNPC(core::vector3df(0, 0, 200));
    for (TestNPC* n : {near, mid, far})
        ai->addRoutine(n, RT_STAND, 0);
    // Distances are set by hand, as no frame fills them in. 90 against 80 is close and still
    // silences the second.
    ai->getPointerToRoutine(0)->distFrmPlayer = 80;
    ai->getPointerToRoutine(1)->distFrmPlayer = 90;
    ai->getPointerToRoutine(2)->distFrmPlayer = 200;
    for (int i = 0; i < 3; ++i)
        ai->handle_npc(i);
    EXPECT_TRUE(ai->getRoutine(0).canTalk);
    EXPECT_FALSE(ai->getRoutine(1).canTalk);
    EXPECT_FALSE(ai->getRoutine(2).canTalk);
}

TEST_F(AICoordination, ASuspiciousGuardCatchesTheAlarmFromAColleagueItSeesNearby)
{
    // 300 is near enough and 330 is not. The colleague's state decides what is caught: alert
    // passes on as alert, fear sends a hostile guard searching, and a neutral one takes nothing.
    const struct {
        float distance;
        int behavior;
        int otherState;
        int expectedState;
    } cases[] = {
        {300, BH_SUSPICIOUS, AS_ALERT, AS_ALERT},
        {330, BH_SUSPICIOUS, AS_ALERT, AS_NORMAL},
        {300, BH_HOSTILE, AS_SCARED, AS_SEARCH},
        {300, BH_NEUTRAL, AS_ALERT, AS_NORMAL},
    };
    for (const auto& c : cases) {
        ai->setScene(scene);
        TestNPC* s = makeNPC(core::vector3df(0, 0, -200), 0);
        TestNPC* o = makeNPC(core::vector3df(0, 0, -200 + c.distance), 180);
        ai->setBehavior(static_cast<BEHAVIOR>(c.behavior));
        ai->addRoutine(s, RT_STAND, 0);
        ai->addRoutine(o, RT_STAND, 0);
        ai->getPointerToRoutine(1)->state = static_cast<AI_STATE>(c.otherState);
        ai->handle_npc(0);
        const Routine r = ai->getRoutine(0);
        EXPECT_EQ(r.state, c.expectedState) << c.distance << " " << c.behavior;
        // Whoever catches it becomes hostile and starts with a fresh clock, as if he had seen the
        // hero himself.
        if (c.expectedState != AS_NORMAL) {
            EXPECT_EQ(r.behavior, BH_HOSTILE);
            EXPECT_FLOAT_EQ(r.lastSeenTimer, 0);
        }
        // Clearing the registry does not remove the bodies, so this pair is switched off and
        // hidden lest it stand in the way of the next case.
        s->setActive(false);
        o->setActive(false);
        s->getNode()->setVisible(false);
        o->getNode()->setVisible(false);
    }
}

TEST_F(AICoordination, GunfireAlertsTheHostileAndScaresTheNeutral)
{
    TestNPC* hostile = makeNPC(core::vector3df(-100, 0, 0), 0);
    TestNPC* civilian = makeNPC(core::vector3df(100, 0, 0), 0);
    TestNPC* shooter = makeNPC(core::vector3df(0, 0, 200), 0);
    testing_support::RecordingText* civilianBark = recordBarks(civilian);
    // The network first: a routine walks the one installed when it was added.
    makePath({{{-100, 0}, {1}}, {{0, 200}, {0}}});
    ai->setBehavior(BH_HOSTILE);
    ai->addRoutine(hostile, RT_STAND, 0);
    ai->setBehavior(BH_NEUTRAL);
    ai->addRoutine(civilian, RT_STAND, 0);
    ai->addRoutine(shooter, RT_STAND, 0);
    ai->getPointerToRoutine(0)->state = AS_SEARCH;
    shooter->_shot = true;
    ai->handle_npc(0);
    ai->handle_npc(1);
    EXPECT_EQ(ai->getRoutine(0).state, AS_ALERT);
    EXPECT_EQ(ai->getRoutine(1).state, AS_SCARED);
    EXPECT_EQ(civilianBark->text, L"") << "no bark";
}

TEST_F(AICoordination, AWaryGuardLooksAtABodyBehindItThenGivesTheAlarm)
{
    TestNPC* guard = guardWithBody(0, -200);
    // Noticing can take several frames, as a timer runs first. Eight frames, 160 ms, bound the
    // loop, and the check after it fails if they were not enough.
    for (int frame = 0; frame < 8 && !ai->getRoutine(0).bodySeen; ++frame) {
        tick(20);
        ai->handle_npc(0);
    }
    const Routine r = ai->getRoutine(0);
    EXPECT_TRUE(r.bodySeen);
    EXPECT_EQ(r.state, AS_ALERT);
    EXPECT_FLOAT_EQ(r.wait, 1000);
    EXPECT_NE(guard->getNode()->getRotation().Y, 0) << "turned towards it";

    // An alerted guard ignores further bodies.
    TestNPC* second = makeNPC(core::vector3df(100, 0, 0), 0);
    ai->addRoutine(second, RT_STAND, 0);
    second->kill();
    ai->getPointerToRoutine(0)->wait = 0;
    ai->handle_npc(0);
    EXPECT_FLOAT_EQ(ai->getRoutine(0).wait, 0);
}

TEST_F(AICoordination, ABodyFarBehindIsOnlyNoticedInView)
{
    // 300 behind, where 200 was near enough in the test before.
    TestNPC* guard = guardWithBody(150, -150);
    ai->handle_npc(0);
    EXPECT_FALSE(ai->getRoutine(0).timerOn) << "300 behind";
    guard->getNode()->setRotation(core::vector3df(0, 180, 0));
    ai->handle_npc(0);
    // Turned round he faces the body at the same 300, and the timer that comes before bodySeen
    // starts.
    EXPECT_TRUE(ai->getRoutine(0).timerOn);
}
