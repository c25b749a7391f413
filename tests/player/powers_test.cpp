// The hero's powers in use: stop-time and invisibility paid with score
// points, stop-time's slowed sounds, fog and sky colour and their restore,
// the scenes where they do nothing, and the teleport targets' selection
// cleared by every game frame.
#include "player/equipment_fixture.h"

#include "core/progressmanager.h"
#include "objects/object_teleporttarget.h"

#include <AL/al.h>
#include <gtest/gtest.h>

using namespace irr;
using testing_support::EquipmentTest;

namespace {

// One reading of the driver's fog, kept as a value so that a test can hold the fog from before a
// power and compare it with a later one.
struct Fog {
    video::SColor colour;
    video::E_FOG_TYPE type = video::EFT_FOG_LINEAR;
    f32 start = 0, end = 0, density = 0;
    bool pixel = false, range = false;
};

class Powers : public EquipmentTest {
protected:
    // The base set-up comes first because game and player are used right after it. The normal
    // state and stance matter: stop-time refuses to start while he crouches, so a leftover state
    // would fail the tests that expect it to run.
    void SetUp() override
    {
        EquipmentTest::SetUp();
        pmgr = game->getProgressManager();
        player->setGState(STA_C_NORMAL);
        player->setStance(STA_C_NORMAL);
    }

    // Selects the power and presses the use key for one frame.
    void start(int power, int score)
    {
        // The score goes in before the key press, since the start is decided on the points he has
        // at that moment. It overwrites whatever an earlier payment in the same test left.
        pmgr->setScore(score);
        inv->setActivePower(power);
        pressOnce();
    }

    Fog fog()
    {
        Fog f;
        app->getDevice()->getVideoDriver()->getFog(f.colour, f.type, f.start, f.end, f.density,
                                                    f.pixel, f.range);
        return f;
    }

    // The pitch the sound is played at.
    static float pitch(CSound* sound)
    {
        // The pitch is read back from the OpenAL source after play, so the result is what the
        // source really uses and not a value the game merely remembers. A failed read leaves p at
        // 0, which matches neither 0.25 nor 1.
        sound->play(true, CSOUND_LOOP);
        ALfloat p = 0;
        alGetSourcef(sound->getSource(), AL_PITCH, &p);
        return p;
    }

    ProgressManager* pmgr = nullptr;
};

// Stop-time costs 250 and needs more than that: 250 points are refused, 251 are enough. The
// payment leaves 251 - 250 = 1, too few for another, so the power ends in the same frame that
// paid.
TEST_F(Powers, StopTimeStartsOnlyAboveItsCostAndEndsWhenThePaymentLeavesTooFewPoints)
{
    start(PWR_STOPTIME, 250);
    frames(100);
    EXPECT_EQ(inv->getUsedPower(), PWR_NONE);

    start(PWR_STOPTIME, 251);
    EXPECT_EQ(inv->getUsedPower(), PWR_STOPTIME);
    // Stops just short of the first payment, so the single frame of 20 ms below is the one that
    // crosses it and shows both the payment and the end.
    frames(980);
    EXPECT_EQ(pmgr->getScore(), 251) << "paid only after a second";
    EXPECT_EQ(inv->getUsedPower(), PWR_STOPTIME);
    frame(20);
    EXPECT_EQ(pmgr->getScore(), 1);
    EXPECT_EQ(inv->getUsedPower(), PWR_NONE);
}

// Invisibility takes 350 a payment: 2000 becomes 1650 after the first second, then 1300 half a
// second later. The first wait is longer than the ones that follow it.
TEST_F(Powers, APowerIsPaidEveryHalfSecondAndASecondUseCountsOnlyAfterThePayment)
{
    // The key held through the start does not end the power before the
    // first payment; after it, it does.
    pmgr->setScore(2000);
    inv->setActivePower(PWR_INVISIBLE);
    // The key stays down from here until after the end, unlike in start(), to show that the held
    // key is ignored for the whole first second and then acts as the second use.
    useKey(true);
    frames(1000);
    EXPECT_EQ(inv->getUsedPower(), PWR_INVISIBLE);
    EXPECT_EQ(inv->getLastUsedPower(), PWR_INVISIBLE);
    frame(20);
    EXPECT_EQ(pmgr->getScore(), 1650);
    EXPECT_EQ(inv->getUsedPower(), PWR_NONE);
    useKey(false);

    // The next start waits for the second after the end.
    frames(1000);
    start(PWR_INVISIBLE, 2000);
    ASSERT_EQ(inv->getUsedPower(), PWR_INVISIBLE);
    frames(1000);
    EXPECT_EQ(pmgr->getScore(), 1650);
    frames(500);
    EXPECT_EQ(pmgr->getScore(), 1300);
    // This press falls between two payments, so the power ends at once and the score stays at
    // 1300: stopping costs nothing by itself.
    useKey(true);
    frame(20);
    EXPECT_EQ(inv->getUsedPower(), PWR_NONE);
    EXPECT_EQ(pmgr->getScore(), 1300);
}

TEST_F(Powers, StopTimeSlowsTheSoundsAndFogsTheSceneInPaleCyanUntilItEnds)
{
    game->setMusic("main_theme.wav", 1.0f);
    game->setAmbientSound("fly.wav", 1.0f);
    // A background unlike the cyan of stop-time, set before the power starts, so that the last
    // check can tell a real restore from a colour that never changed.
    const video::SColor background(255, 10, 20, 30);
    game->setBackgroundColor(background);
    const Fog before = fog();

    start(PWR_STOPTIME, 5000);
    ASSERT_EQ(inv->getUsedPower(), PWR_STOPTIME);
    EXPECT_FLOAT_EQ(pitch(game->getMusic()), 0.25f);
    EXPECT_FLOAT_EQ(pitch(game->getAmbientSound()), 0.25f);
    const video::SColor cyan(0, 192, 255, 255);
    const Fog slowed = fog();
    EXPECT_EQ(slowed.colour, cyan);
    EXPECT_EQ(slowed.type, video::EFT_FOG_EXP);
    EXPECT_FLOAT_EQ(slowed.density, 0.002f);
    EXPECT_TRUE(slowed.pixel);
    EXPECT_FALSE(slowed.range);
    EXPECT_EQ(game->getBackgroundColor(), cyan);

    // The first payment has to pass before the key can end the power; 5000 points are plenty, so
    // it is the key and not a lack of points that stops it.
    frames(1000);
    useKey(true);
    frame(20);
    ASSERT_EQ(inv->getUsedPower(), PWR_NONE);
    EXPECT_FLOAT_EQ(pitch(game->getMusic()), 1.0f);
    EXPECT_FLOAT_EQ(pitch(game->getAmbientSound()), 1.0f);
    const Fog after = fog();
    EXPECT_EQ(after.colour, before.colour);
    EXPECT_EQ(after.type, before.type);
    EXPECT_FLOAT_EQ(after.density, before.density);
    EXPECT_EQ(game->getBackgroundColor(), background);
}

TEST_F(Powers, InvisibilityStartsInAnyStanceAndStopTimeOnlyStandingNormally)
{
    struct Case {
        int power;
        int gState;
        bool starts;
    };
    for (const Case c : {Case{PWR_STOPTIME, STA_C_CROUCHING, false},
                         Case{PWR_INVISIBLE, STA_C_CROUCHING, true},
                         Case{PWR_INVISIBLE, STA_C_AIMING, true}}) {
        // One number names the case in a failure message: the power in the hundreds, the state
        // added to it.
        SCOPED_TRACE(c.power * 100 + c.gState);
        player->setGState(c.gState);
        start(c.power, 5000);
        EXPECT_EQ(inv->getUsedPower(), c.starts ? c.power : PWR_NONE);
        // Selecting again ends the use; the next start waits its second.
        inv->setActivePower(PWR_NONE);
        // Without this wait the next case's start would be refused for coming too soon after the
        // last use, and a case expecting a start would fail for the wrong reason.
        frames(1000);
    }
}

TEST_F(Powers, APowerEndsWhenTheSceneIsAboutToChangeOrTheGameIsOver)
{
    struct Case {
        const char* what;
        bool destination;
    };
    for (const Case c : {Case{"scene change", true}, Case{"game over", false}}) {
        SCOPED_TRACE(c.what);
        start(PWR_INVISIBLE, 5000);
        ASSERT_EQ(inv->getUsedPower(), PWR_INVISIBLE);
        if (c.destination)
            game->setDestination("test_box", "start", 0);
        else
            game->setState(GS_GAMEOVER);
        // One frame is enough for the power to notice either condition. It comes well before the
        // first payment, hence the untouched 5000 points.
        frame(20);
        EXPECT_EQ(inv->getUsedPower(), PWR_NONE);
        EXPECT_EQ(pmgr->getScore(), 5000) << "nothing paid";
        // Takes back both conditions whichever case ran, so the next round starts in a playing
        // game with no scene change pending.
        game->setDestination("null", "null", 0);
        game->setState(GS_PLAY);
        frames(1000);
    }
}

TEST_F(Powers, InTheCorruptedScenesStopTimeInvisibilityAndTheXRayDoNothingButTheMedikitWorks)
{
    for (const char* name : {"tei_thecube_maze", "tei_plain_corrupted", "tei_thecube_fight"}) {
        SCOPED_TRACE(name);
        renameScene(name);
        ASSERT_TRUE(inv->filterScene());
        for (int power : {PWR_STOPTIME, PWR_INVISIBLE}) {
            start(power, 5000);
            EXPECT_EQ(inv->getUsedPower(), PWR_NONE);
        }
        inv->setActiveEquipment(EQP_XRAY);
        // The key is held on through the medikit below, which is used in the one frame that
        // follows its selection. Its health gain is 35: 20 becomes 55.
        useKey(true);
        frames(100);
        EXPECT_EQ(inv->getUsedEquipment(), EQP_NONE);

        inv->setActiveEquipment(EQP_MEDPAK);
        inv->setEquipmentAmount(EQP_MEDPAK, 1);
        player->setHp(20);
        frame(20);
        useKey(false);
        EXPECT_EQ(player->getHp(), 55);
        frames(500);
    }
    // The filter follows the current scene name, so giving the old name back lifts it at once,
    // with no reload.
    renameScene("test_box");
    EXPECT_FALSE(inv->filterScene());
}

TEST_F(Powers, EveryPlayingGameFrameClearsTheTeleportTargetsSelection)
{
    app->setState(ZS_GAME);
    inv->setActivePower(PWR_TELEPORT);
    struct Case {
        int state;
        bool cleared;
    };
    for (const Case c : {Case{GS_PLAY, true}, Case{GS_GAMEOVER, true}, Case{GS_MENU, false}}) {
        SCOPED_TRACE(c.state);
        game->setState(c.state);
        // Selected anew for each case, just before the single pass, so a cleared flag can come
        // from that pass alone. Game over still clears it; in the menu it survives.
        game->getSceneShared().setTeleportTargetSelected(true);
        app.pass(16);
        EXPECT_EQ(game->getSceneShared().getTeleportTargetSelected(), !c.cleared);
    }
}

} // namespace
