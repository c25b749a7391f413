// The human state machine: how each behaviour reacts in the normal state,
// searching and giving up, the alert's tactics and the hostage stand-off,
// the fire decision, flight and the elite's bursts.
#include "human_fixture.h"

#include "core/libs.h"
#include "player/inventory.h"
#include "hud/dialog.h"
#include "scene/path.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace irr;
using testing_support::HumanTest;
using testing_support::TestHuman;

namespace {
// Drives guards through their states by calling the AI's per-state functions directly, one
// simulated frame at a time. A test writes the senses and timers it needs into the guard's
// Routine, runs the function under test, then reads the outcome from that same Routine, the
// guard's status and the line he spoke. Routine references are live, so a field is an input before
// the call and a result after it. The dialog and whistle tests come in from the other side,
// through Dialog scripts and the player's own state handling.
struct StatesTag;
}

// StatesTag lives in an unnamed namespace, so this specialisation belongs to this file alone and
// another test file can specialise the template for its own tag without a clash at link time. The
// accessors return references, so tests can set the hero's state as well as read it.
template <>
struct PlayerTestAccess<StatesTag> {
    static int& gState(Player& p) { return p._gState; }
    static int& stance(Player& p) { return p._stance; }
};
using Hero = PlayerTestAccess<StatesTag>;

namespace {

// The order matters: stimulusName() uses these values as indexes, so a new stimulus needs its name
// at the same position in that table. The enum is unscoped so that it converts to the int held in
// the case table.
enum STIMULUS { HURT, GUNSHOT, SIGHT, THREAT, TALK };

const char* stimulusName(int s)
{
    // Valid for 0 (HURT) to 4 (TALK) only; there is no range check, and the result is used just
    // for trace messages.
    static const char* const names[] = {"hurt", "gunshot", "sight", "threat", "talk"};
    return names[s];
}

} // namespace

class HumanStates : public HumanTest {
protected:
    void SetUp() override
    {
        HumanTest::SetUp();
        // With yaw 0 a guard at the origin looks along +z, so this puts the hero 150 in front of
        // him. stimulate() returns the hero to the same spot when it is done.
        placeHero(core::vector3df(0, 0, 150));
    }

    // One normal-state frame of `h` under the stimulus.
    void stimulate(TestHuman* h, int stimulus)
    {
        // Every call starts from the same quiet picture, hero in the normal state, unseen, unheard
        // and 300 away, so each case of the switch states only what differs. normalAI then runs
        // once on the result, or twice for TALK, which needs the key seen both up and down.
        Routine& r = routine(h);
        Hero::gState(*player) = STA_C_NORMAL;
        r.playerVisible = 0;
        r.playerAudible = 0;
        r.distFrmPlayer = 300;
        switch (stimulus) {
        // Damage is faked by raising the remembered hit points instead of lowering the real ones:
        // with 100 left, lastHp becomes 110 and the guard finds himself 10 short.
        case HURT: r.lastHp = h->getHp() + 10; break;
        case GUNSHOT: r.playerAudible = 4; break;
        case SIGHT: r.playerVisible = 2; break;
        case THREAT:
            // A threat is a sighting plus a hero in the middle of a melee move, so it differs from
            // SIGHT only by the hero's state.
            r.playerVisible = 2;
            Hero::gState(*player) = STA_C_MELEE;
            break;
        case TALK:
            placeHero(core::vector3df(0, 0, 60));
            // Set by hand next to the new position, because the 300 written above would otherwise
            // still stand while the hero is 60 away.
            r.distFrmPlayer = 60;
            // A fresh press: the key is up in one talk check, down in the next.
            player->setState(STA_ACTION, false, true);
            ai->normalAI(h->getRoutineId());
            player->setState(STA_ACTION, true, true);
            break;
        }
        said(h);
        ai->normalAI(h->getRoutineId());
        // Undoes what TALK changed, whichever stimulus ran, so that a held key or a near hero does
        // not leak into the next call. The hero's state needs no undoing, since the next call sets
        // it first.
        player->setState(STA_ACTION, false, true);
        placeHero(core::vector3df(0, 0, 150));
    }
};

// The table crosses five behaviours with five stimuli, 25 rows. The rows worth knowing before a
// change: a suspicious guard turns hostile on a gunshot or a threat but keeps his behaviour when
// hurt, a nice one stays in AS_NORMAL throughout, and BH_SCARED_ONVIEW flees at mere sight without
// a word.
TEST_F(HumanStates, EachBehaviourReactsToHurtGunshotSightThreatAndTalkAsItsRulesSay)
{
    struct Case {
        BEHAVIOR behavior;
        int stimulus;
        AI_STATE state;
        // The behaviour expected afterwards, kept apart from the state because a reaction may
        // change either one alone: HURT alerts a suspicious guard yet leaves him BH_SUSPICIOUS.
        BEHAVIOR after;
        float wait;
        const char* bark;  // null: nothing said
    } cases[] = {
        {BH_HOSTILE, HURT, AS_ALERT, BH_HOSTILE, 1000, "touched"},
        {BH_HOSTILE, GUNSHOT, AS_ALERT, BH_HOSTILE, 500, "heardgunshoth"},
        {BH_HOSTILE, SIGHT, AS_ALERT, BH_HOSTILE, 500, "chase"},
        {BH_HOSTILE, THREAT, AS_ALERT, BH_HOSTILE, 500, "chase"},
        {BH_HOSTILE, TALK, AS_NORMAL, BH_HOSTILE, 0, nullptr},
        {BH_SUSPICIOUS, HURT, AS_ALERT, BH_SUSPICIOUS, 1000, "touched"},
        {BH_SUSPICIOUS, GUNSHOT, AS_ALERT, BH_HOSTILE, 500, "heardgunshoth"},
        {BH_SUSPICIOUS, SIGHT, AS_NORMAL, BH_SUSPICIOUS, 0, nullptr},
        {BH_SUSPICIOUS, THREAT, AS_ALERT, BH_HOSTILE, 500, "susptohstl"},
        {BH_SUSPICIOUS, TALK, AS_NORMAL, BH_SUSPICIOUS, 0, nullptr},
        {BH_NEUTRAL, HURT, AS_SCARED, BH_NEUTRAL, 500, "dkill"},
        {BH_NEUTRAL, GUNSHOT, AS_SCARED, BH_NEUTRAL, 500, "dkill"},
        {BH_NEUTRAL, SIGHT, AS_NORMAL, BH_NEUTRAL, 0, nullptr},
        {BH_NEUTRAL, THREAT, AS_SCARED, BH_NEUTRAL, 500, "dkill"},
        {BH_NEUTRAL, TALK, AS_NORMAL, BH_NEUTRAL, 0, nullptr},
        {BH_NICE, HURT, AS_NORMAL, BH_NICE, 0, nullptr},
        {BH_NICE, GUNSHOT, AS_NORMAL, BH_NICE, 0, nullptr},
        {BH_NICE, SIGHT, AS_NORMAL, BH_NICE, 0, nullptr},
        {BH_NICE, THREAT, AS_NORMAL, BH_NICE, 5000, "frndlyfire"},
        {BH_NICE, TALK, AS_NORMAL, BH_NICE, 0, nullptr},
        {BH_SCARED_ONVIEW, HURT, AS_SCARED, BH_SCARED_ONVIEW, 500, "dkill"},
        {BH_SCARED_ONVIEW, GUNSHOT, AS_SCARED, BH_SCARED_ONVIEW, 500, "dkill"},
        {BH_SCARED_ONVIEW, SIGHT, AS_SCARED, BH_SCARED_ONVIEW, 500, nullptr},
        {BH_SCARED_ONVIEW, THREAT, AS_SCARED, BH_SCARED_ONVIEW, 500, nullptr},
        {BH_SCARED_ONVIEW, TALK, AS_NORMAL, BH_SCARED_ONVIEW, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.behavior) + " " + stimulusName(c.stimulus));
        TestHuman* h = makeHuman(core::vector3df(0, 0, 0), 0, c.behavior);
        stimulate(h, c.stimulus);
        const Routine& r = routine(h);
        EXPECT_EQ(r.state, c.state);
        EXPECT_EQ(r.behavior, c.after);
        EXPECT_EQ(r.wait, c.wait);
        // A bark key stands for a set of lines, so the check below is membership in that set and
        // not equality with one text. The text "-" is what remains when nothing was said.
        const std::wstring line = barks[h]->text;
        if (c.bark)
            EXPECT_TRUE(linesOf(h, c.bark).count(line)) << "said something else";
        else
            EXPECT_EQ(line, L"-");
        // Out of play for the next cases.
        h->setActive(false);
    }
}

TEST_F(HumanStates, TalkingToACharacterWithoutADialogShowsItsMessageOnce)
{
    TestHuman* h = makeHuman(core::vector3df(0, 0, 0), 180, BH_NEUTRAL, RT_STAND, 0);
    h->setMessage(L"Hello");
    // The key goes from up to down within this one call, which is what counts as a press; the
    // character must show his message without leaving his stand.
    stimulate(h, TALK);
    EXPECT_EQ(h->getStatus(), OS_STAND);
    EXPECT_TRUE(h->messageShown());
}

TEST_F(HumanStates, AFaintNoiseStopsAHostileGuardAndNothingMoreEndsItWithItWasNothing)
{
    TestHuman* h = makeHuman(core::vector3df(0, 0, 0));
    Routine& r = routine(h);
    // Loudness 1 is enough to make him stop and listen but not to alert him, unlike the 4 that
    // stands for a gunshot in stimulate().
    r.playerAudible = 1;
    ai->normalAI(h->getRoutineId());
    EXPECT_EQ(r.wait, 2000);
    EXPECT_TRUE(r.reactWhileWaiting);
    EXPECT_TRUE(r.heardSomething);
    EXPECT_TRUE(saidKey(h, "hearda"));
    // Ends the 2000 wait at once instead of ticking through it. With the noise gone too, the next
    // call has nothing to react to and must close the episode by clearing heardSomething.
    r.wait = 0;
    r.playerAudible = 0;
    ai->normalAI(h->getRoutineId());
    EXPECT_FALSE(r.heardSomething);
    EXPECT_TRUE(saidKey(h, "itwasnothing"));
}

TEST_F(HumanStates, SearchGivesUpAfterAMinuteAndWalksBackToItsPost)
{
    // Each junction is a position on the ground followed by the indexes of its neighbours. The
    // guard stands at junction 1 and his post is junction 0, so giving up leaves him 200 to walk.
    makePath({{{0, 0}, {1}}, {{0, 200}, {0}}});
    TestHuman* h = makeHuman(core::vector3df(0, 0, 200));
    Routine& r = routine(h);
    r.state = AS_SEARCH;
    r.startJunction = 0;
    r.lastSeenTimer = 59000;
    ai->searchAI(h->getRoutineId());
    EXPECT_EQ(r.state, AS_SEARCH);
    EXPECT_FALSE(r.pathToStartJunction);

    r.lastSeenTimer = 60001;
    ai->searchAI(h->getRoutineId());
    EXPECT_TRUE(r.pathToStartJunction);
    EXPECT_TRUE(saidKey(h, "searchtonormal"));
    EXPECT_FALSE(r.savedPath.empty());
    // The cap of 400 frames of 20 ms allows 8 seconds, so he must average about 23 a second to get
    // from 200 away to within 16. It also stops the loop if he never arrives.
    for (int k = 0; k < 400 && r.state == AS_SEARCH; ++k) {
        tick(20);
        h->draw();
        ai->searchAI(h->getRoutineId());
    }
    EXPECT_EQ(r.state, AS_NORMAL);
    EXPECT_LT(h->getNode()->getPosition().getDistanceFrom(core::vector3df(0, 0, 0)), 16);

    // A guard without a post (a spawner's) gives up where he stands.
    TestHuman* spawned = makeHuman(core::vector3df(100, 0, 0));
    Routine& s = routine(spawned);
    s.state = AS_SEARCH;
    // A start junction of -1 means no post to return to, so the same timeout has to end in
    // AS_NORMAL within a single call, with no path walked.
    s.startJunction = -1;
    s.lastSeenTimer = 60001;
    ai->searchAI(spawned->getRoutineId());
    EXPECT_EQ(s.state, AS_NORMAL);
    EXPECT_EQ(spawned->getStatus(), OS_STAND);
}

TEST_F(HumanStates, AlertTurnsToSearchAfterSevenSecondsWithoutContact)
{
    TestHuman* h = makeHuman(core::vector3df(0, 0, 0));
    Routine& r = routine(h);
    r.state = AS_ALERT;
    // Seeded with a value other than 0 so that the reset expected on entering the search can be
    // observed. The limit is strict: at 7000 he is still alert, at 7001 he searches.
    r.var[2] = 3;
    r.lastSeenTimer = 7000;
    ai->alertAI(h->getRoutineId());
    EXPECT_EQ(r.state, AS_ALERT);
    r.lastSeenTimer = 7001;
    ai->alertAI(h->getRoutineId());
    EXPECT_EQ(r.state, AS_SEARCH);
    EXPECT_EQ(r.var[2], 0);
    EXPECT_TRUE(r.bodySeen);
}

TEST_F(HumanStates, TheHostageStandOffClosesInThenEndsAfterFifteenSeconds)
{
    TestHuman* h = makeHuman(core::vector3df(0, 0, -150));
    Routine& r = routine(h);
    r.state = AS_ALERT;
    r.playerVisible = 2;
    r.lastPlayerPosition = core::vector3df(0, 0, 150);
    // The stance alone tells the guard that the hero holds a hostage; no real hostage is set up.
    // The first call opens the stand-off with a bark and the choice to close in, and the second
    // one starts the move.
    Hero::stance(*player) = STA_C_CATCHING;
    ai->alertAI(h->getRoutineId());
    EXPECT_EQ(r.var[1], 1) << "300 away: closing in";
    EXPECT_TRUE(saidKey(h, "playeriscatching"));
    ai->alertAI(h->getRoutineId());
    EXPECT_EQ(h->getStatus(), OS_ATTACK_MOVE);

    // Placed 1 short of the 15 seconds so that one 20 ms frame carries it over. The value -1 then
    // marks the stand-off as spent, and the further call below must leave it there even though the
    // stance is still STA_C_CATCHING.
    r.catchTimer = 14999;
    tick(20);
    ai->alertAI(h->getRoutineId());
    EXPECT_EQ(r.catchTimer, -1);
    EXPECT_TRUE(saidKey(h, "youdeserveit"));
    // Never again: the guard fights now.
    ai->alertAI(h->getRoutineId());
    EXPECT_EQ(r.catchTimer, -1);
    EXPECT_GE(r.var[0], 500) << "the strafe clock runs: he fights instead of walking in";
}

TEST_F(HumanStates, TheFireDecisionGivesOneShotPerCadenceOnAverage)
{
    TestHuman* h = makeHuman(core::vector3df(0, 0, 0), 0, BH_HOSTILE, RT_CAMP);
    h->getWeapon()->setAttribute("cadence", 2000);
    Routine& r = routine(h);
    r.lastPlayerPosition = core::vector3df(0, 0, 150);
    std::srand(1234);
    tick(20);
    int shots = 0;
    // With a cadence of 2000 and frames of 20 the odds are 1 in 101, so 101 * 200 = 20200 frames
    // should give 200 shots. The standard deviation is about 14, which makes the bounds of 160 and
    // 240 nearly three deviations wide, and the fixed seed keeps the run repeatable.
    const int frames = 101 * 200;
    for (int k = 0; k < frames; ++k) {
        // Put back before every decision, so that OS_ATTACK afterwards can only come from this
        // call and no shot is counted twice.
        h->setStatus(OS_ATTACK_POSITION);
        ai->attack(h->getRoutineId(), false);
        if (h->getStatus() == OS_ATTACK)
            ++shots;
    }
    // One chance in 101 per frame of 20 ms: about 200 shots.
    EXPECT_GT(shots, 160);
    EXPECT_LT(shots, 240);
}

TEST_F(HumanStates, AStrafingGuardCloseToTheHeroAlwaysBacksAway)
{
    TestHuman* h = makeHuman(core::vector3df(0, 0, 0), 0, BH_HOSTILE, RT_STAND, 0);
    Routine& r = routine(h);
    r.distFrmPlayer = 150;
    for (int k = 0; k < 50; ++k) {
        // An expired strafe clock forces a new choice on every pass. The duration may vary from
        // 500 to 1000, but at a distance of 150 the direction must come out as 180 each time,
        // hence the 50 repeats.
        r.var[0] = 0;
        ai->attack(h->getRoutineId(), true);
        EXPECT_EQ(r.var[1], 180);
        EXPECT_GE(r.var[0], 500);
        EXPECT_LE(r.var[0], 1000);
        EXPECT_EQ(h->getStatus(), OS_ATTACK_MOVE);
    }
}

TEST_F(HumanStates, AFrightenedCharacterRunsToTheFarthestExitOrCowersAtAHidingPlace)
{
    // Exits 1 and 2 at 500 and 800 from the danger at the origin.
    makePath({{{0, 0}, {1, 2}}, {{0, 500}, {0}}, {{0, -800}, {0}}},
             {JT_NORMAL, JT_EXIT, JT_EXIT});
    TestHuman* h = makeHuman(core::vector3df(0, 0, 0), 0, BH_NEUTRAL, RT_STAND, 0);
    Routine& r = routine(h);
    r.state = AS_SCARED;
    r.lastPlayerPosition = core::vector3df(0, 0, 0);
    ai->scaredAI(h->getRoutineId());
    EXPECT_EQ(r.var[1], 1);
    ASSERT_FALSE(r.savedPath.empty());
    // The last entry of the saved path is the destination. Junction 2 wins with 800 from the
    // danger against 500 for junction 1.
    EXPECT_EQ(r.savedPath.back(), 2);
    EXPECT_EQ(h->getStatus(), OS_RUN_SCARED);

    // Without exits he flees junction by junction and cowers at a hide one.
    makePath({{{0, 0}, {1}}, {{0, 100}, {0}}}, {JT_NORMAL, JT_HIDE});
    TestHuman* c = makeHuman(core::vector3df(0, 0, 0), 0, BH_NEUTRAL, RT_STAND, 0, "template_new",
                             "civilian");
    Routine& s = routine(c);
    s.state = AS_SCARED;
    // The danger lies at z -200, so the hiding place at z 100 is on the side away from it and
    // running there counts as fleeing.
    s.lastPlayerPosition = core::vector3df(0, 0, -200);
    for (int k = 0; k < 200 && c->getStatus() != OS_SCARED; ++k) {
        tick(20);
        c->draw();
        ai->scaredAI(c->getRoutineId());
    }
    EXPECT_EQ(s.var[1], 2);
    EXPECT_EQ(c->getStatus(), OS_SCARED);
}

TEST_F(HumanStates, AnEliteFiresForThreeSecondsThenRunsForTwo)
{
    makePath({{{0, 0}, {1}}, {{0, 200}, {0}}});
    TestHuman* h = makeHuman(core::vector3df(0, 0, 0), 0, BH_HOSTILE, RT_ELITE);
    Routine& r = routine(h);
    r.playerVisible = 2;
    r.lastPlayerPosition = core::vector3df(0, 0, 150);
    // One tick of 100 sets the frame time for both loops, so each eliteAI call stands for 100 ms:
    // about 30 calls of firing, then about 20 of running.
    tick(100);
    float fired = 0;
    while (r.attackTimer < 3000 && fired < 5000) {
        ai->eliteAI(h->getRoutineId());
        fired += 100;
    }
    // The timer leaps from the end of the burst straight to 5000, which marks the running phase,
    // and is back at 0 when that is over. The caps on fired and ran only keep a stuck timer from
    // looping forever.
    EXPECT_EQ(r.attackTimer, 5000);
    EXPECT_NEAR(fired, 3000, 100);
    float ran = 0;
    while (r.attackTimer != 0 && ran < 5000) {
        ai->eliteAI(h->getRoutineId());
        ran += 100;
    }
    EXPECT_NEAR(ran, 2000, 200);
    EXPECT_EQ(r.state, AS_NORMAL);
}

TEST_F(HumanStates, DialogScriptsFrightenOrTurnHostileTheCharactersWhoOwnTheDialog)
{
    TestHuman* talker = makeHuman(core::vector3df(0, 0, 0), 0, BH_NICE, RT_STAND, 0);
    TestHuman* other = makeHuman(core::vector3df(100, 0, 0), 0, BH_NICE, RT_STAND, 0);
    for (const char* word : {"setScared", "setHostile"}) {
        SCOPED_TRACE(word);
        // The same two characters serve both words, so the talker must be made calm and nice again
        // or the second pass would start from the fright of the first.
        routine(talker).state = AS_NORMAL;
        routine(talker).behavior = BH_NICE;
        Dialog* d = talker->getDialog(false);
        d->clear();
        d->addPage(L"...", -1, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0);
        d->addScript(word);
        // Marked as read by hand, since no player has paged through the dialog here, before the
        // script is run.
        d->getPage(0)->read = true;
        d->handle_script();
        const bool hostile = std::string(word) == "setHostile";
        EXPECT_EQ(routine(talker).state, hostile ? AS_ALERT : AS_SCARED);
        EXPECT_EQ(routine(talker).behavior, hostile ? BH_HOSTILE : BH_NICE);
        EXPECT_EQ(routine(other).state, AS_NORMAL) << "not his dialog";
    }
}

TEST_F(HumanStates, TheWhistleIsHeardOnlyWithAHostileGuardCloserThan384)
{
    struct Case {
        f32 distance;
        BEHAVIOR behavior;
        bool heard;
    } cases[] = {{383.9f, BH_HOSTILE, true}, {384, BH_HOSTILE, false},
                 {100, BH_NEUTRAL, false}, {100, BH_SCARED_ONVIEW, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        // Each row needs a scene without the guards of the earlier ones: the hostile guard left
        // from the 383.9 row would make the whistle heard in every row after it.
        ai->setScene(scene);
        placeHero(core::vector3df(-200, 0, -200));
        makeHuman(core::vector3df(-200 + c.distance, 0, -200), 0, c.behavior);
        // The key is up for one handle_states call and down for the next, so the whistle is seen
        // as a fresh press.
        player->setState(STA_WHISPER, false, true);
        player->handle_states();
        player->setState(STA_WHISPER, true, true);
        player->handle_states();
        EXPECT_EQ(player->getNoiseFactor() == 4, c.heard);
        player->setState(STA_WHISPER, false, true);
    }
}
