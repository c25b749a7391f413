// Takedowns, hostages and bodies: which variant each takedown plays, what
// the guard becomes and what it is worth; the paired animations' ends; the
// human's frame, loot and analyzer read-out.
#include "human_fixture.h"

#include "core/gameconfig.h"
#include "core/libs.h"
#include "core/progressmanager.h"
#include "objects/object_pickup_ammo.h"
#include "objects/object_pickup_health.h"
#include "player/animmanager.h"
#include "player/inventory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace irr;
using testing_support::HumanTest;
using testing_support::TestHuman;

namespace {
// Plays takedowns, hostage taking and body carrying through the human's own frame, with the hero
// placed and his keys set by hand. A test positions both, holds or taps a key while frame()
// advances clock, animations and guard together, then checks the variant in _step, how the guard
// ended and the points gained. Paired moves end only as their animations advance, so the tests
// loop over frames with a cap instead of expecting a result at once. The remaining tests cover
// weapons, hit boxes, the analyzer's text and loot.
struct TakedownTag;
}

template <>
struct PlayerTestAccess<TakedownTag> {
    static int& gState(Player& p) { return p._gState; }
    static int& stance(Player& p) { return p._stance; }
};
using Hero = PlayerTestAccess<TakedownTag>;

class HumanTakedown : public HumanTest {
protected:
    // Takedowns need a hero who is allowed to kill and is not busy, so both are set here for every
    // test. The animation clock starts from the device's time, so that later frames only move it
    // forward.
    void SetUp() override
    {
        HumanTest::SetUp();
        player->setCanKill(true);
        Hero::gState(*player) = STA_C_NORMAL;
        now = app->getDevice()->getTimer()->getTime();
    }

    int score() { return game->getProgressManager()->getScore(); }

    // One frame of `ms`: the bodies animate, then the human's frame runs.
    void frame(TestHuman* h, unsigned ms = 20)
    {
        // The order counts: the clock moves first, then both bodies are posed for the new time,
        // and only then does the guard's frame run, so it judges the progress of a paired
        // animation by the current pose. The hero is animated too because he plays the other half.
        tick(ms);
        now += ms;
        animateFor(h->getNode(), now);
        animateFor(player->getNode(), now);
        h->draw();
    }

    // Holds the second action key for `ms`, then lets it go.
    void pressAction2(TestHuman* h, unsigned ms)
    {
        // A hold of 100 runs 5 frames with the key down. No frame runs after the release, so a
        // caller who wants a tap recognised must run one more frame for the guard to see the key
        // up.
        player->setState(STA_ACTION2, true, true);
        for (unsigned t = 0; t < ms; t += 20)
            frame(h);
        player->setState(STA_ACTION2, false, true);
    }

    // Runs frames until the guard is down or `limit` frames passed.
    int untilDown(TestHuman* h, int limit = 2000)
    {
        // Knocked out and killed both count as down. The default limit is 2000 frames, 40 seconds
        // at 20 ms, and reaching it returns the limit itself, which is how a caller tells that the
        // takedown never ended.
        int k = 0;
        while (!h->getKilled() && !h->getStunned() && k < limit) {
            frame(h);
            ++k;
        }
        return k;
    }

    // The time in ms handed to the animations; frame() adds the same step to it as to the game
    // clock so that the two stay together.
    unsigned now = 0;
};

TEST_F(HumanTakedown, ATapFromBehindKnocksOutAndHoldingTheKeyKnifes)
{
    struct Case {
        int yaw;           // the guard's; the hero stands at -z
        unsigned hold;     // ms the key is held
        int kAttack;
        // A set, because holding the key from behind may play either of two variants; the other
        // rows allow exactly one.
        std::set<int> steps;
        bool stunned;
        int points;
    } cases[] = {
        {0, 100, 0, {1}, true, 300},         // tap from behind
        {180, 100, 0, {1}, true, 300},       // tap from the front
        {180, 300, 1, {0}, false, 200},      // knife from the front
        {0, 300, 1, {2, 3}, false, 200},     // knife from behind
    };
    int x = -250;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.yaw) + " " + std::to_string(c.hold));
        x += 100;
        TestHuman* h = makeHuman(core::vector3df(x, 0, 0), c.yaw);
        placeHero(core::vector3df(x, 0, -50));
        Hero::gState(*player) = STA_C_NORMAL;
        const int before = score();
        // A knife attack begins while the key is still down, so the loop holds it until the guard
        // is seized, for at most 400 ms. A tap is decided only at the release, hence the extra
        // frame in the other branch.
        if (c.hold > 200) {
            player->setState(STA_ACTION2, true, true);
            for (int k = 0; k < 20 && h->getStatus() != OS_ATTACKED_MELEE; ++k)
                frame(h);
        } else {
            pressAction2(h, c.hold);
            frame(h);
        }
        ASSERT_EQ(h->getStatus(), OS_ATTACKED_MELEE);
        player->setState(STA_ACTION2, false, true);
        EXPECT_EQ(player->getGState(), STA_C_MELEE);
        EXPECT_EQ(h->_kAttack, c.kAttack);
        EXPECT_TRUE(c.steps.count(h->_step)) << h->_step;
        // Once seized the guard must stop thinking for himself, or his routine would compete with
        // the paired animation.
        EXPECT_FALSE(h->getAi());
        EXPECT_LT(untilDown(h), 2000) << "the takedown ends";
        EXPECT_EQ(h->getStunned(), c.stunned);
        EXPECT_EQ(h->getKilled(), !c.stunned);
        EXPECT_EQ(h->getStatus(), OS_KILLED);
        EXPECT_EQ(player->getGState(), STA_C_NORMAL);
        // The score is shared by all rows, so only the difference counts: 300 for a knock-out, 200
        // for a knifing.
        EXPECT_EQ(score() - before, c.points);
        h->setActive(false);
    }
}

TEST_F(HumanTakedown, NothingStartsWhileTheHeroIsBusyFarAwayOrMayNotKill)
{
    TestHuman* h = makeHuman(core::vector3df(0, 0, 0));
    placeHero(core::vector3df(0, 0, -80));
    pressAction2(h, 100);
    frame(h);
    EXPECT_NE(h->getStatus(), OS_ATTACKED_MELEE) << "80 away";
    placeHero(core::vector3df(0, 0, -50));
    // Each refusal is tested with the other conditions met: the hero is now near enough, so only
    // the missing permission can stop him, and below permission is restored before he is made
    // busy.
    player->setCanKill(false);
    pressAction2(h, 100);
    frame(h);
    EXPECT_NE(h->getStatus(), OS_ATTACKED_MELEE) << "may not kill here";
    player->setCanKill(true);
    Hero::gState(*player) = STA_C_AIMING;
    pressAction2(h, 100);
    frame(h);
    EXPECT_NE(h->getStatus(), OS_ATTACKED_MELEE) << "busy aiming";
}

TEST_F(HumanTakedown, ALeglessGuardGivesItsOwnVariantsAndMorePoints)
{
    TestHuman* h = makeHuman(core::vector3df(0, 0, 0), 0);
    // The wounds and the timer are written directly instead of shooting him, which puts him in the
    // legless state at once. The same tap from behind then plays variant 2 and earns 500 instead
    // of 300.
    h->_wound[NBT_LEFTLEG] = h->_wound[NBT_RIGHTLEG] = true;
    h->_noLegsTimer = 9000;
    placeHero(core::vector3df(0, 0, -50));
    const int before = score();
    pressAction2(h, 100);
    frame(h);
    ASSERT_EQ(h->getStatus(), OS_ATTACKED_MELEE);
    EXPECT_EQ(h->_step, 2);
    untilDown(h);
    EXPECT_TRUE(h->getStunned());
    EXPECT_EQ(score() - before, 500);
}

TEST_F(HumanTakedown, TheCatchKeyTakesAHostageWhoDiesWhenLetGo)
{
    TestHuman* h = makeHuman(core::vector3df(0, 0, 0), 0);
    placeHero(core::vector3df(0, 0, -50));
    player->setState(STA_CATCH, true, true);
    for (int k = 0; k < 10 && h->getStatus() != OS_CAUGHT; ++k)
        frame(h);
    player->setState(STA_CATCH, false, true);
    ASSERT_EQ(h->getStatus(), OS_CAUGHT);
    EXPECT_EQ(player->getGState(), STA_C_CATCHING);
    // Step 0 is the seizing animation and step 1 the held hostage. Only at step 1 does the guard's
    // node hang under the hero's, so that he moves along with him.
    for (int k = 0; k < 400 && h->_step == 0; ++k)
        frame(h);
    ASSERT_EQ(h->_step, 1);
    EXPECT_EQ(h->getNode()->getParent(), player->getNode());

    // The hero lets go: the hostage dies his ordinary death, 100 points.
    Hero::stance(*player) = STA_C_NORMAL;
    Hero::gState(*player) = STA_C_NORMAL;
    const int before = score();
    // Letting go takes two frames: this one drains his hit points and returns his node to the
    // scene root, and the next one carries out the death and pays the 100 points.
    frame(h);
    EXPECT_LT(h->getHp(), 1);
    EXPECT_EQ(h->getNode()->getParent(), app->getDevice()->getSceneManager()->getRootSceneNode());
    frame(h);
    EXPECT_EQ(score() - before, 100);
    EXPECT_EQ(h->getStatus(), OS_KILLED);
}

TEST_F(HumanTakedown, AHostageKnifedOrKnockedOutPlaysTheOpenOrWallVariant)
{
    // The guard stands at z with the hero close behind him (this test runs
    // no hero frame to close the gap); the room's wall is at z 256.
    struct Case {
        // As in the first test, 300 selects the knife and 100 the knock-out. The two z values
        // select the variant: 0 is open ground, while 246 leaves 10 to the wall at 256, which
        // turns step 2 into 3 and step 4 into 5.
        unsigned hold;
        f32 z;
        int step;
        bool stunned;
        int points;
    } cases[] = {{300, 0, 2, false, 300},
                 {100, 0, 4, true, 400},
                 {300, 246, 3, false, 300},
                 {100, 246, 5, true, 400}};
    int x = -200;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hold) + " at " + std::to_string(c.z));
        x += 80;
        TestHuman* h = makeHuman(core::vector3df(x, 0, c.z), 0);
        placeHero(core::vector3df(x, 0, c.z - 10));
        player->getNode()->setRotation(core::vector3df(0, 0, 0));
        Hero::gState(*player) = STA_C_NORMAL;
        // Set by hand because a hostage is let go as soon as the stance is normal, as the test
        // above shows. The end of each pass puts it back.
        Hero::stance(*player) = STA_C_CATCHING;
        player->setState(STA_CATCH, true, true);
        for (int k = 0; k < 10 && h->getStatus() != OS_CAUGHT; ++k)
            frame(h);
        player->setState(STA_CATCH, false, true);
        for (int k = 0; k < 400 && h->_step == 0; ++k)
            frame(h);
        ASSERT_EQ(h->_step, 1);
        const int before = score();
        if (c.hold > 200) {
            player->setState(STA_ACTION2, true, true);
            // The hostage waits in step 1, so leaving that step is the sign that the knife variant
            // was chosen; the key is held for at most 20 frames, 400 ms.
            for (int k = 0; k < 20 && h->_step == 1; ++k)
                frame(h);
            player->setState(STA_ACTION2, false, true);
        } else {
            pressAction2(h, c.hold);
            frame(h);
        }
        EXPECT_EQ(h->_step, c.step);
        untilDown(h);
        EXPECT_EQ(h->getStunned(), c.stunned);
        EXPECT_EQ(score() - before, c.points);
        Hero::stance(*player) = STA_C_NORMAL;
        h->setActive(false);
    }
}

TEST_F(HumanTakedown, ALeglessGuardIsKnifedByItsOwnVariantsForMorePoints)
{
    struct Case {
        int yaw;
        int step;
    } cases[] = {{180, 5}, {0, 4}};
    // The guard at yaw 180 faces the hero and gets variant 5, the one at yaw 0 has his back to him
    // and gets 4. Both earn 400, against 200 for knifing a guard on his feet.
    int x = -150;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yaw);
        x += 100;
        TestHuman* h = makeHuman(core::vector3df(x, 0, 0), c.yaw);
        h->_wound[NBT_LEFTLEG] = h->_wound[NBT_RIGHTLEG] = true;
        h->_noLegsTimer = 9000;
        placeHero(core::vector3df(x, 0, -50));
        Hero::gState(*player) = STA_C_NORMAL;
        const int before = score();
        player->setState(STA_ACTION2, true, true);
        for (int k = 0; k < 20 && h->getStatus() != OS_ATTACKED_MELEE; ++k)
            frame(h);
        player->setState(STA_ACTION2, false, true);
        ASSERT_EQ(h->getStatus(), OS_ATTACKED_MELEE);
        EXPECT_EQ(h->_step, c.step);
        untilDown(h);
        EXPECT_TRUE(h->getKilled());
        EXPECT_EQ(score() - before, 400);
        h->setActive(false);
    }
}

TEST_F(HumanTakedown, UnknownVariantsPlayNothing)
{
    TestHuman* h = makeHuman(core::vector3df(0, 0, 0));
    AnimManager* anim = game->getAnimManager();
    for (int k = 0; k < 5; ++k) {
        // A refused variant has to leave the hero's state alone as well as return false. In the
        // takedowns above he is back to normal when the animation ends, and here there is none to
        // end.
        EXPECT_FALSE(anim->playKnifeAnim(h, 6));
        EXPECT_FALSE(anim->playStunAnim(h, 3));
        EXPECT_FALSE(anim->playCaughtKnifeAnim(h, 2));
        EXPECT_FALSE(anim->playCaughtStunAnim(h, -1));
    }
    EXPECT_EQ(player->getGState(), STA_C_NORMAL);
}

TEST_F(HumanTakedown, TheWeaponCadenceInAHumansHandsFollowsItsKind)
{
    const struct {
        int weapon;
        int cadence;
    } cases[] = {{W_LOCK91, 500}, {W_SHOT21, 750}, {W_MAMBA, 250}};
    for (const auto& c : cases) {
        TestHuman* h = makeHuman(core::vector3df(0, 0, 0), 0, BH_HOSTILE, RT_STAND, c.weapon);
        ASSERT_NE(h->getWeapon(), nullptr);
        // The expected value is worked out from the weapon's own attributes. Being automatic is
        // asked first, so an automatic shotgun would count as 250 and not 750.
        const int expected = h->getWeapon()->getAttribute("automatic") ? 250
                             : h->getWeapon()->getType() == W_T_SHOTGUN ? 750
                             : h->getWeapon()->getType() == W_T_SNIPER_RIFLE ? 1000
                                                                               : 500;
        EXPECT_EQ(h->getWeapon()->getAttribute("cadence"), expected) << c.weapon;
    }
}

TEST_F(HumanTakedown, ModelNamesGiveTheirHitBoxesAndTraits)
{
    const struct {
        const char* model;
        const char* name;
        // How many hit boxes the model gets, which depends on the name as well: a plain soldier
        // has 8, but one whose name ends in _nobp has 1. The count is asserted first so that
        // reading box 0 below is valid.
        std::size_t boxes;
        int first;
        bool nightSight;
    } cases[] = {{"soldier", "a", 8, NBT_KEVLAR, false},
                 {"soldier", "a_nobp", 1, NBT_KEVLAR, false},
                 {"soldier_hm", "b", 10, NBT_ARMOR, false},
                 {"major", "c_nobp", 2, NBT_KEVLAR, true},
                 {"soldier_heavy", "d", 1, NBT_ARMOR, true},
                 {"template_new", "e", 7, NBT_HEAD, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        TestHuman* h = makeHuman(core::vector3df(0, 0, 0), 0, BH_HOSTILE, RT_STAND, 0, c.model,
                                 c.name);
        ASSERT_EQ(h->_bodypart.size(), c.boxes);
        EXPECT_EQ(h->_bodypart[0].type, c.first);
        EXPECT_EQ(h->_nocturnalVision, c.nightSight);
        EXPECT_EQ(h->getWeapon(), nullptr);
        EXPECT_EQ(h->getWeaponNode(), nullptr);
    }
}

TEST_F(HumanTakedown, ARightArmWoundDropsTheWeaponAndTheAnalyzerSaysSo)
{
    TestHuman* h = makeHuman(core::vector3df(0, 0, 0));
    routine(h).state = AS_SEARCH;
    AnlzInfo* info = h->getAnalyzerInfo();
    EXPECT_EQ(info->status, L"Searching");
    EXPECT_EQ(info->statusColor, video::SColor(192, 255, 255, 128));
    // Searching backwards from position 0 can only match at the very start, so this checks the
    // prefix and leaves the weapon's name open.
    EXPECT_EQ(info->weapon.rfind(L"Weapon:", 0), 0u);
    EXPECT_TRUE(info->hostile);
    EXPECT_EQ(info->count, 5);

    // The wound is only a flag until the guard's next frame acts on it and takes the weapon from
    // him. The node of the dropped weapon lives on, which is why its height can still be read at
    // the end.
    h->_wound[NBT_RIGHTARM] = true;
    frame(h);
    EXPECT_EQ(h->getWeapon(), nullptr);
    EXPECT_TRUE(h->_weaponDropped);
    EXPECT_EQ(h->getAnalyzerInfo()->weapon, L"Weapon:Lost");
    // The text is built anew on each request, so a change of language shows in the very next
    // read-out.
    app->getConfig()->language = LN_FRENCH;
    EXPECT_EQ(h->getAnalyzerInfo()->weapon, L"Arme:Perdue");
    EXPECT_EQ(h->getAnalyzerInfo()->status, L"Recherche");
    EXPECT_EQ(h->getAnalyzerInfo()->name, L"Humain");
    // The weapon comes to rest on the ground, not under it.
    for (int k = 0; k < 100; ++k)
        frame(h);
    EXPECT_GE(h->getWeaponNode()->getPosition().Y, h->getNode()->getAbsolutePosition().Y);
}

TEST_F(HumanTakedown, TheDeadReadDeceasedAndTheUnanalyzableGarbled)
{
    TestHuman* h = makeHuman(core::vector3df(0, 0, 0), 0, BH_HOSTILE, RT_STAND, 0);
    // No frame runs after this, so the read-out must judge death by the hit points alone. A dead
    // man is no longer hostile and fills 3 entries where the armed guard above fills 5.
    h->setHp(0);
    AnlzInfo* info = h->getAnalyzerInfo();
    EXPECT_EQ(info->status, L"Deceased");
    EXPECT_FALSE(info->hostile);
    EXPECT_EQ(info->count, 3);
    h->setAnalyzable(false);
    info = h->getAnalyzerInfo();
    EXPECT_EQ(info->name, L"L?(?I4O!-");
    EXPECT_EQ(info->count, 3);
}

TEST_F(HumanTakedown, LootComesOneTimeInSixForEachKind)
{
    std::srand(99);
    TestHuman* h = makeHuman(core::vector3df(0, 0, 0));
    // The scene already holds objects, so counting starts from this index and covers only what the
    // draws below add.
    const std::size_t before = scene->getObject()->size();
    const int draws = 600;
    for (int k = 0; k < draws; ++k)
        h->popPickUp();
    int health = 0, ammo = 0;
    for (std::size_t k = before; k < scene->getObject()->size(); ++k) {
        Object* o = (*scene->getObject())[k];
        health += dynamic_cast<object::PickUp_Health*>(o) != nullptr;
        ammo += dynamic_cast<object::PickUp_Ammo*>(o) != nullptr;
    }
    // One in six of 600 draws is 100 of each kind. The standard deviation is about 9, so a margin
    // of 35 is wide, and the fixed seed makes the draws repeatable.
    EXPECT_NEAR(health, draws / 6, 35);
    EXPECT_NEAR(ammo, draws / 6, 35);

    TestHuman* unarmed = makeHuman(core::vector3df(0, 0, 0), 0, BH_HOSTILE, RT_STAND, 0);
    const std::size_t mark = scene->getObject()->size();
    // At one in six, 120 draws would give some 20 ammunition pickups, so finding none shows that
    // an unarmed human does not drop them.
    for (int k = 0; k < 120; ++k)
        unarmed->popPickUp();
    for (std::size_t k = mark; k < scene->getObject()->size(); ++k)
        EXPECT_EQ(dynamic_cast<object::PickUp_Ammo*>((*scene->getObject())[k]), nullptr);
}

TEST_F(HumanTakedown, AGuardFiringAtAnUnseenHeroNeverHitsButKeepsHisClipFull)
{
    TestHuman* h = makeHuman(core::vector3df(0, 0, 0));
    placeHero(core::vector3df(0, 0, 60));
    routine(h).playerVisible = 0;
    const int hp = player->getHp();
    for (int k = 0; k < 200; ++k) {
        // Forced back to firing before each of the 200 frames of 50 ms, so he shoots for 10
        // seconds from 60 away. Neither the hero's hit points nor the clip may be lower
        // afterwards.
        h->setStatus(OS_ATTACK);
        frame(h, 50);
    }
    EXPECT_EQ(player->getHp(), hp);
    EXPECT_EQ(h->getWeapon()->getAttribute("clip"), h->getWeapon()->getAttribute("capacity"));
}

TEST_F(HumanTakedown, ABodyIsLiftedWithTheCatchKeyCarriedAndDroppedFacingAway)
{
    TestHuman* h = makeHuman(core::vector3df(0, 0, 0), 0);
    h->stun();
    // A stunned guard also ends in OS_KILLED, so this is the state of any body on the ground, and
    // the one that can be lifted.
    h->setStatus(OS_KILLED);
    placeHero(core::vector3df(0, 0, -40));
    player->setState(STA_CATCH, true, true);
    // These 10 frames hold the key for exactly 200 ms, which must not lift the body yet; the loop
    // after them gives it another 200 ms to do so.
    for (int k = 0; k < 10; ++k)
        frame(h);
    EXPECT_EQ(h->getStatus(), OS_KILLED) << "200 ms is not enough";
    for (int k = 0; k < 10 && h->getStatus() != OS_CARRIED; ++k)
        frame(h);
    // The key has to come up here so that pressing it again below counts as a new press, which
    // drops the body in a single frame.
    player->setState(STA_CATCH, false, true);
    ASSERT_EQ(h->getStatus(), OS_CARRIED);
    EXPECT_EQ(player->getGState(), STA_C_CARRYING_BODY);
    for (int k = 0; k < 200 && h->_step == 0; ++k)
        frame(h);
    ASSERT_EQ(h->_step, 1);
    EXPECT_EQ(h->getNode()->getParent(), player->getNode());

    player->getNode()->setRotation(core::vector3df(0, 30, 0));
    player->setState(STA_CATCH, true, true);
    frame(h);
    player->setState(STA_CATCH, false, true);
    EXPECT_EQ(h->getStatus(), OS_KILLED);
    EXPECT_EQ(h->getNode()->getParent(), app->getDevice()->getSceneManager()->getRootSceneNode());
    // The body is laid down turned half round from the hero: his 30 plus 180 gives 210. Position
    // in the tree and scale must also be restored, since the node was the hero's child while
    // carried.
    EXPECT_EQ(h->getNode()->getRotation().Y, 210);
    EXPECT_EQ(h->getNode()->getScale(), core::vector3df(12, 12, 12));
}
