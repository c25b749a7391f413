// The hero's damage: health lost through the vests and the states that
// ignore it, a hit that breaks a hold, and the blood, wounds and dust
// overlays on his model (null driver, shaders off, the hdt setting on).
#include "player/player.h"

#include "core/csound.h"
#include "core/game.h"
#include "core/gameconfig.h"
#include "core/zarvel.h"
#include "player/inventory.h"
#include "scene/scenehandler.h"
#include "support/harness.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <climits>

using namespace irr;
using testing_support::TempDirTest;
using testing_support::TestApp;

namespace {
struct DamageTag;
}

// Specialised on a tag from the unnamed namespace, so other test files can define accessors of
// their own under this template name without a clash at link time.
template <>
struct PlayerTestAccess<DamageTag> {
    static const CSound& touched(Player& p) { return *p._playerTouched; }
    static scene::ISceneNode* knife(Player& p) { return p._knifeNode; }
};
using Access = PlayerTestAccess<DamageTag>;

class PlayerDamage : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        installGameData();
        ASSERT_EQ(app.startUp(), -1);
        app->setState(ZS_COUNT);
        app->getConfig()->shaders = 0;
        app->getConfig()->hdt = 1;
        // The overlay tests need the 1: with 2, the blood and wound layers stay black whatever he
        // has suffered.
        app->getConfig()->violence = 1;
        app->getGame()->load();
        player = app->getGame()->getPlayer();
        ASSERT_NE(player, nullptr);
        // Scene, hero and scene manager are cleared in this order, and load() then builds him on
        // an empty manager. Node pointers taken before this point are dead afterwards.
        app->getGame()->getSceneHandler()->deleteScene();
        player->clear();
        smgr()->clear();
        player->load();
        // Out of the first scene's cinematic mode, as a map level leaves it.
        player->setCinematicMode(false);
        // Sets the frame time to 100 ms, so each later hdt() call counts as 0.1 s; the dust tests
        // rest on this, 50 calls making 5 s.
        app.pass(100);
    }

    scene::ISceneManager* smgr() { return app->getDevice()->getSceneManager(); }
    Inventory* inv() { return app->getGame()->getInventory(); }
    // The driver hands out the same texture for the same name, so the tests can compare layers by
    // pointer.
    video::ITexture* texture(const char* name)
    {
        return app->getDevice()->getVideoDriver()->getTexture(name);
    }
    // The overlay of a texture layer, the same on every material.
    video::ITexture* layer(u32 n)
    {
        scene::IAnimatedMeshSceneNode* node = player->getNode();
        video::ITexture* t = node->getMaterial(0).getTexture(n);
        for (u32 i = 1; i < node->getMaterialCount(); ++i)
            EXPECT_EQ(node->getMaterial(i).getTexture(n), t);
        return t;
    }
    bool touchedPlays()
    {
        const ALint state = Access::touched(*player).getState();
        return state == AL_PLAYING;
    }

    TestApp app;
    Player* player = nullptr;
};

// Each row deals 15 points to a hero set back to 70. The losses fit three quarters and a half, cut
// to whole points: 11.25 gives 11, 7.5 gives 7. Force lets the full 15 through vest and mask.
TEST_F(PlayerDamage, VestsSoftenTheBlowUnlessForced)
{
    struct Case {
        int outfit;
        bool force;
        int lost;
    };
    for (const Case& c : {Case{OF_BASE, false, 15}, Case{OF_BPVEST, false, 11},
                          Case{OF_BPVEST_MASK, false, 7}, Case{OF_BPVEST_MASK, true, 15}}) {
        inv()->setOutfit(c.outfit);
        player->setHp(70);
        player->remHp(15, false, c.force);
        EXPECT_EQ(player->getHp(), 70 - c.lost) << c.outfit << " " << c.force;
    }
    EXPECT_FALSE(touchedPlays()) << "no sound asked for";
    // The last row left him 55, and 55 - 100 = -45.
    player->remHp(100, false, true);
    EXPECT_EQ(player->getHp(), -45) << "no floor: the frame turns it into death";
}

// Results past either end of int stick at that end instead of wrapping round. The hits are forced,
// so that no outfit changes the amount.
TEST_F(PlayerDamage, HitPointsStopAtTheEndsOfTheirRange)
{
    // A script's addHpToPlayer or a blast can hand over any whole number.
    player->setHp(10);
    player->addHp(INT_MIN);
    EXPECT_EQ(player->getHp(), INT_MIN + 10);
    player->addHp(INT_MIN);
    EXPECT_EQ(player->getHp(), INT_MIN);
    player->setHp(-10);
    player->remHp(INT_MAX, false, true);
    EXPECT_EQ(player->getHp(), INT_MIN);
    player->setHp(10);
    // A negative loss adds health. INT_MIN has no positive counterpart in an int, so negating it
    // first would overflow; the result stops at INT_MAX.
    player->remHp(INT_MIN, false, true);
    EXPECT_EQ(player->getHp(), INT_MAX);
}

TEST_F(PlayerDamage, DialogsTakedownsAndPausesIgnoreDamage)
{
    for (int state : {STA_C_INDIALOG, STA_C_MELEE, STA_C_PAUSE}) {
        player->setGState(state);
        player->remHp(10, true, false);
        player->remHp(10, true, true);
        EXPECT_EQ(player->getHp(), 70) << state;
    }
    EXPECT_FALSE(touchedPlays());
    // The counterpart: in another state the same unforced hit costs the full 10 and starts the
    // sound, so the checks above do not pass merely because nothing ever happens.
    player->setGState(STA_C_AIMING);
    player->remHp(10, true, false);
    EXPECT_EQ(player->getHp(), 60);
    EXPECT_TRUE(touchedPlays());
}

TEST_F(PlayerDamage, AHitWithItsSoundBreaksAHoldOrACarry)
{
    player->setKnifeVisible(true);
    player->setGState(STA_C_CARRYING_BODY);
    player->remHp(1, true, false);
    EXPECT_EQ(player->getGState(), STA_C_NORMAL);
    EXPECT_FALSE(Access::knife(*player)->isVisible());

    // Aiming over a caught character: back to normal once the aim ends.
    player->setKnifeVisible(true);
    player->setStance(STA_C_CATCHING);
    player->setGState(STA_C_AIMING);
    // State and stance are handled apart: he keeps aiming, while the catch underneath is dropped
    // and the knife is hidden.
    player->remHp(1, true, false);
    EXPECT_EQ(player->getGState(), STA_C_AIMING);
    EXPECT_EQ(player->getStance(), STA_C_NORMAL);
    EXPECT_FALSE(Access::knife(*player)->isVisible());

    // Without the sound the hold goes on.
    player->setGState(STA_C_CARRYING_BODY);
    player->remHp(1, false, false);
    EXPECT_EQ(player->getGState(), STA_C_CARRYING_BODY);
}

TEST_F(PlayerDamage, BloodRisesOneLevelPerFrame)
{
    EXPECT_EQ(layer(1), texture("black.jpg"));
    // 120 is enough for the third level, yet the layer climbs through 1, 2 and 3 over three calls.
    player->hdt_addBlood(120);
    const char* const levels[] = {"heros_blood_l1.png", "heros_blood_l2.png",
                                  "heros_blood_l3.png"};
    for (const char* level : levels) {
        player->hdt();
        EXPECT_EQ(layer(1), texture(level)) << level;
    }
    player->hdt();
    EXPECT_EQ(layer(1), texture("heros_blood_l3.png"));
}

TEST_F(PlayerDamage, ThePrisonersRagsTakeBloodThreeTimesAsFast)
{
    player->hdt_addBlood(7);
    player->hdt();
    EXPECT_EQ(layer(1), texture("black.jpg")) << "7 is not past 19";
    inv()->setOutfit(OF_PRISONER);
    // In other clothes 5 more would make 12 and leave the layer black; three times 5 brings it to
    // 22, past 19.
    player->hdt_addBlood(5);
    player->hdt();
    EXPECT_EQ(layer(1), texture("heros_blood_l1.png")) << "7 + 15";
}

TEST_F(PlayerDamage, WoundsFollowLostHealthAndStayWhenHealed)
{
    player->setHp(52);
    player->hdt();
    EXPECT_EQ(layer(2), texture("heros_wounds_l1.png"));
    player->setHp(35);
    player->hdt();
    EXPECT_EQ(layer(2), texture("heros_wounds_l1.png")) << "35 is not below 35";
    // 23 is low enough for the third level, but he is at the first, and wounds too climb one level
    // per call.
    player->setHp(23);
    player->hdt();
    EXPECT_EQ(layer(2), texture("heros_wounds_l2.png"));
    player->hdt();
    EXPECT_EQ(layer(2), texture("heros_wounds_l3.png"));
    player->setHp(70);
    player->hdt();
    EXPECT_EQ(layer(2), texture("heros_wounds_l3.png"));
}

TEST_F(PlayerDamage, CrawlingGathersDustButLyingStillDoesNot)
{
    player->setGState(STA_C_LYING_DOWN);
    player->setState(STA_STAND, true);
    // 60 calls are 6 s, past the 5 s of the first level, so a black layer means that this time was
    // not counted.
    for (int i = 0; i < 60; ++i)
        player->hdt();
    EXPECT_EQ(layer(3), texture("black.jpg"));

    player->setState(STA_STAND, false);
    for (int i = 0; i < 49; ++i)
        player->hdt();
    EXPECT_EQ(layer(3), texture("black.jpg")) << "4.9 s";
    player->hdt();
    EXPECT_EQ(layer(3), texture("heros_dust_l1.png")) << "5 s";
    // 50 calls are already counted; 99 more make 14.9 s, one call short of the second level.
    for (int i = 0; i < 99; ++i)
        player->hdt();
    EXPECT_EQ(layer(3), texture("heros_dust_l1.png"));
    player->hdt();
    EXPECT_EQ(layer(3), texture("heros_dust_l2.png")) << "15 s";
}

TEST_F(PlayerDamage, BattleDustAndRequestedDust)
{
    for (int i = 0; i < 799; ++i)
        player->hdt_exposedToDust();
    player->hdt();
    EXPECT_EQ(layer(3), texture("black.jpg"));
    player->hdt_exposedToDust();
    player->hdt();
    EXPECT_EQ(layer(3), texture("heros_dust_l1.png")) << "80 s of battle dust";
    // A requested level shows at the next call, from 1 straight to 3, without the single steps
    // that blood takes.
    player->hdt_setDustLevel(3);
    player->hdt();
    EXPECT_EQ(layer(3), texture("heros_dust_l3.png"));
}

TEST_F(PlayerDamage, WithoutTheViolenceSettingOnlyDustShows)
{
    app->getConfig()->violence = 2;
    // With violence at 1, one call would raise both layers: 200 is past 19, and 10 is below 35.
    player->hdt_addBlood(200);
    player->setHp(10);
    player->hdt_setDustLevel(1);
    player->hdt();
    EXPECT_EQ(layer(1), texture("black.jpg"));
    EXPECT_EQ(layer(2), texture("black.jpg"));
    EXPECT_EQ(layer(3), texture("heros_dust_l1.png"));
}

TEST_F(PlayerDamage, ResetClearsOverlaysAndCountersOnlyWithTheSettingOn)
{
    player->hdt_addBlood(30);
    player->hdt_setDustLevel(1);
    player->hdt();
    ASSERT_EQ(layer(1), texture("heros_blood_l1.png"));

    app->getConfig()->hdt = 0;
    player->hdt_reset();
    EXPECT_EQ(layer(1), texture("heros_blood_l1.png")) << "off: nothing happens";

    app->getConfig()->hdt = 1;
    player->hdt_reset();
    for (u32 n = 1; n <= 3; ++n)
        EXPECT_EQ(layer(n), texture("black.jpg"));
    // One more call tells cleared counters from a mere swap of textures: with the 30 still
    // counted, level 1 would come back.
    player->hdt();
    EXPECT_EQ(layer(1), texture("black.jpg")) << "the blood received is forgotten";
    EXPECT_EQ(layer(3), texture("black.jpg")) << "and the dust asked for";
}

TEST_F(PlayerDamage, ANewLoadKeepsTheCountersAndBuildsTheOverlaysAgain)
{
    player->hdt_addBlood(60);
    player->hdt();
    player->hdt();
    ASSERT_EQ(layer(1), texture("heros_blood_l2.png"));
    player->clear();
    smgr()->clear();
    player->load();
    EXPECT_EQ(layer(1), texture("black.jpg"));
    // No blood is added after the load, so the climb back to level 2 shows that the 60 outlived
    // it; just the level shown starts again from black.
    player->hdt();
    EXPECT_EQ(layer(1), texture("heros_blood_l1.png"));
    player->hdt();
    EXPECT_EQ(layer(1), texture("heros_blood_l2.png"));
}
