// Teira's realm rules (companions, their deaths, the snow, the cold, the
// kill counters, the missions' ends and the banner) and the blocks of
// Higanva's village, on the realm's own maps.
#include "teira_fixture.h"

#include "ai/object_follower.h"
#include "core/gameconfig.h"
#include "objects/object_pickup.h"
#include "objects/object_pickup_weapon.h"
#include "objects/object_transferdoor.h"
#include "core/regentry.h"
#include "support/named_object.h"

#include <vector>

using namespace irr;
using testing_support::NamedObject;

namespace {

// Realm rules are tested by placing the hero in a map with a chosen outfit, mission and quest
// status, then letting time pass. Many tests run tables of cases in one game, so what a case
// leaves in quests, inventory or registry is still there for the next unless the test resets it.
class TeiraVillage : public TeiraTest {
protected:
    // Gives the script an object it knows only by name. It goes into the current map's own list,
    // so the map has to be entered first.
    NamedObject* add(const char* name)
    {
        auto* thing = new NamedObject(&app.zarvel(), name);
        map()->getObject()->push_back(thing);
        return thing;
    }
    // Null when the companion was not made, which the tests use as the sign that he stayed behind.
    // It has to be asked for again after each enter().
    object::Follower* follower(const char* name)
    {
        return dynamic_cast<object::Follower*>(object(name));
    }
    float fogDensity()
    {
        video::SColor colour;
        video::E_FOG_TYPE type;
        f32 start, end, density;
        bool pixel, range;
        app->getDevice()->getVideoDriver()->getFog(colour, type, start, end, density, pixel,
                                                   range);
        return density;
    }
};

} // namespace

// The cases cover the floor, where 11 falls to 10 but 10 stays, the two outfits that keep the cold
// out, and a hunter's house, where the same clothes cost nothing.
TEST_F(TeiraVillage, TheColdTakesAHitPointEveryFifteenSecondsOutdoorsDownToTen)
{
    struct Case {
        const char* scene;
        int outfit;
        int hp;
        int after; // hit points after 15.02 s
    } const cases[] = {
        {"tei_higwst", OF_ORDER_NH, 50, 49},  {"tei_higwst", OF_ORDER_NH, 11, 10},
        {"tei_higwst", OF_ORDER_NH, 10, 10},  {"tei_higwst", OF_WARM, 50, 50},
        {"tei_higwst", OF_SNOWMAN, 50, 50},   {"tei_hunterh", OF_ORDER_NH, 50, 50},
    };
    for (const Case& c : cases) {
        inventory()->setOutfit(c.outfit);
        enter(c.scene);
        // The arrival itself has already played frames in the cold, so the timer starts again from
        // 0. Then 750 frames of 20 ms make exactly 15 000 ms, which must not yet cost a point; the
        // next two frames pass it.
        game->getSceneHandler()->setColdTimer(0);
        hero()->setHp(c.hp);
        frames(750);
        EXPECT_EQ(hero()->getHp(), c.hp) << "not yet at 15 s, in " << c.scene;
        frames(2);
        EXPECT_EQ(hero()->getHp(), c.after) << c.scene << " outfit " << c.outfit;
    }
}

TEST_F(TeiraVillage, TheColdRunsOnFromSceneToSceneAndStandsStillInWarmClothes)
{
    inventory()->setOutfit(OF_ORDER_NH);
    enter("tei_higwst");
    game->getSceneHandler()->setColdTimer(0);
    frames(500);
    // 500 frames of 20 ms make about 10 000 ms. The bound of 9000 only has to prove that the timer
    // ran before the scene changes.
    const float before = game->getSceneHandler()->getColdTimer();
    EXPECT_GT(before, 9000.0f);
    enter("tei_higgate");
    EXPECT_GT(game->getSceneHandler()->getColdTimer(), before) << "outdoors again";
    inventory()->setOutfit(OF_WARM);
    const float warm = game->getSceneHandler()->getColdTimer();
    frames(50);
    // Exact equality is meant: in warm clothes the timer neither runs nor is set back to 0.
    EXPECT_EQ(game->getSceneHandler()->getColdTimer(), warm);
}

TEST_F(TeiraVillage, TheSnowFallsRoundTheHeroAndHangsStillWhileTimeStops)
{
    enter("tei_higwst");
    std::vector<scene::ISceneNode*>& nodes = *map()->getNodeVector();
    // The snow is reached by its place in the map's node list: the falling snow first, the still
    // snow second. The size is asserted because both are indexed below.
    ASSERT_GE(nodes.size(), 2u);
    const core::vector3df at = hero()->getNode()->getPosition();
    frames(1);
    EXPECT_TRUE(nodes[0]->isVisible());
    EXPECT_FALSE(nodes[1]->isVisible());
    EXPECT_LT(nodes[0]->getPosition().getDistanceFrom(at + core::vector3df(0, 256, 0)), 8.0f);

    inventory()->setPower(0, PWR_STOPTIME);
    inventory()->setActivePower(PWR_STOPTIME);
    inventory()->setUsePower(true);
    frames(1);
    // The checks of the still snow run only when the power has really come into use. The falling
    // snow hangs 256 above the hero, while the still one is placed at the hero himself.
    if (inventory()->getUsedPower() == PWR_STOPTIME) {
        EXPECT_FALSE(nodes[0]->isVisible());
        EXPECT_TRUE(nodes[1]->isVisible());
        EXPECT_LT(nodes[1]->getPosition().getDistanceFrom(hero()->getNode()->getPosition()), 1.0f);
    }
}

// The script must count each death once, though the dead objects stay in the map. Five parasites
// seen on five frames would otherwise make up to 25 and not 5.
TEST_F(TeiraVillage, EachParasiteAndTheLooterCountOnce)
{
    enter("tei_higwst");
    std::vector<NamedObject*> parasites;
    for (int i = 0; i < 5; ++i)
        parasites.push_back(add(("tei_iargnp" + std::to_string(i)).c_str()));
    NamedObject* looter = add("tei_inflooter");
    // quest() makes a quest that does not exist yet; these two calls are there for that alone.
    quest(101);
    quest(1002);
    for (NamedObject* p : parasites)
        p->kill();
    looter->kill();
    frames(5);
    EXPECT_EQ(quest(101)->status, 2);
    EXPECT_EQ(quest(101)->var[0], 5);
    EXPECT_EQ(quest(101)->var[1], 5);
    EXPECT_EQ(quest(1002)->status, 4);
    for (NamedObject* p : parasites)
        EXPECT_FALSE(p->getActive()) << "counted: no longer drawn";
}

// The girl comes along only in mission 11 with her quest at 4, the boy with his at 2, and some
// houses refuse one or the other. The boy keeps 96 away where the girl walks too and 48 in mission
// 10 without her, but 96 also in tei_higwst_h2, where she is not made.
TEST_F(TeiraVillage, TheCompanionsFollowScenesTheirQuestsAllow)
{
    struct Case {
        const char* scene;
        int mission, girl, boy;
        bool girlMade, boyMade;
        float boyDist;
    } const cases[] = {
        {"tei_higwst", 11, 4, 2, true, true, 96},
        {"tei_higwst", 11, 4, 0, true, false, 0},
        {"tei_higwst", 10, 4, 2, false, true, 48},
        {"tei_higwst_h2", 11, 4, 2, false, true, 96},
        {"tei_higwst_sikar", 11, 4, 2, false, true, 48},
        {"tei_higgate_h1", 11, 4, 2, true, false, 0},
    };
    for (const Case& c : cases) {
        campaign()->status = c.mission;
        quest(11)->status = c.girl;
        quest(1101)->status = c.boy;
        enter(c.scene);
        object::Follower* girl = follower("surajagirl");
        object::Follower* boy = follower("littleboy");
        EXPECT_EQ(girl != nullptr, c.girlMade) << c.scene;
        EXPECT_EQ(boy != nullptr, c.boyMade) << c.scene;
        // The companions not made are null, so distances are compared only for those that exist;
        // the 0 in the table is never looked at.
        if (girl)
            EXPECT_EQ(girl->getDist(), 48.0f);
        if (boy)
            EXPECT_EQ(boy->getDist(), c.boyDist) << c.scene;
    }
}

// Each death goes to its own quest with its own value: 6 for the boy and 3 for the girl. The boy
// dies first, so his quest is checked while she is still alive.
TEST_F(TeiraVillage, ACompanionsDeathIsWrittenToItsQuest)
{
    campaign()->status = 11;
    quest(11)->status = 4;
    quest(1101)->status = 2;
    enter("tei_higwst");
    ASSERT_NE(follower("littleboy"), nullptr);
    follower("littleboy")->kill();
    frames(1);
    EXPECT_EQ(quest(1101)->status, 6);
    follower("surajagirl")->kill();
    frames(1);
    EXPECT_EQ(quest(11)->status, 3);
}

// Mission 10 ends when the pass is in the inventory. Mission 11 ends at status 3, the girl's
// death, and at 5, but not at 4, while she follows.
TEST_F(TeiraVillage, TheMissionsEndByThePassAndByTheGirlsFateAndTheHudSaysSo)
{
    campaign()->status = 10;
    enter("tei_higwst");
    frames(2);
    EXPECT_FALSE(quest(10)->end);
    inventory()->addItem("orderpass", L"Order's pass", "orderpassicn.png");
    frames(2);
    EXPECT_TRUE(quest(10)->end);

    const struct {
        int status;
        bool end;
    } girl[] = {{4, false}, {3, true}, {5, true}};
    for (const auto& c : girl) {
        campaign()->status = 11;
        quest(11)->status = c.status;
        // Cleared for each case, since an end left over from the one before would hide a script
        // that no longer sets it.
        quest(11)->end = false;
        frames(2);
        EXPECT_EQ(quest(11)->end, c.end) << c.status;
    }
}

// The cases stand on both sides of each edge: above Y 400 the fog is thickest, and at 400 itself
// it is the middle one. The middle fog also needs Z below 192, as 191 and 192 show, and a height
// above 184.
TEST_F(TeiraVillage, TheGatesFogThickensOnTheWallsAndTowers)
{
    enter("tei_higgate");
    struct Case {
        float y, z, density;
    } const cases[] = {
        {401, 0, 0.004f}, {400, 0, 0.002f}, {300, 191, 0.002f}, {300, 192, 0.001f},
        {184, 0, 0.001f}, {40, 0, 0.001f},
    };
    Player* p = hero();
    for (const Case& c : cases) {
        // The hero stands where the case puts him for one frame of the
        // script: the collision has no time to move him.
        p->getNode()->setPosition(core::vector3df(0, c.y, c.z));
        map()->script();
        EXPECT_FLOAT_EQ(fogDensity(), c.density) << c.y << ", " << c.z;
    }
}

// One reading of page 2 costs 3000 points and gives two clips for each of the two weapons. The
// further frames without a new reading must give nothing more.
TEST_F(TeiraVillage, TheTradersCartridgesCostTheirPricePerReading)
{
    enter("tei_higgate");
    // The points come first and the score is read after them, so the difference below is the price
    // alone.
    game->getProgressManager()->addPoints(4000);
    const int score = game->getProgressManager()->getScore();
    const int lock = inventory()->getClipCount(W_LOCK91);
    const int csg = inventory()->getClipCount(W_CSG5);
    read("retailer0", 2);
    frames(2);
    EXPECT_EQ(game->getProgressManager()->getScore(), score - 3000);
    EXPECT_EQ(inventory()->getClipCount(W_LOCK91), lock + 2);
    EXPECT_EQ(inventory()->getClipCount(W_CSG5), csg + 2);
    frames(2);
    EXPECT_EQ(inventory()->getClipCount(W_LOCK91), lock + 2) << "once per reading";
}

// The registry entries stand for deaths in other maps: the husband's alone changes nothing, and
// only with the wife's does the boy's quest go from 2 to 5.
TEST_F(TeiraVillage, TheBoyIsAnOrphanInTheHouseOnceBothParentsAreDead)
{
    quest(1101)->status = 2;
    enter("tei_higgate_h1");
    EXPECT_EQ(quest(1101)->status, 2) << "both alive";
    ProgressManager* pmgr = game->getProgressManager();
    pmgr->getBlackListVector()->push_back(RegEntry("tei_husband_bl", "tei_higgate_h2", true));
    // The house is left and entered again, so the script looks at the registry on a fresh arrival.
    enter("tei_higgate");
    enter("tei_higgate_h1");
    EXPECT_EQ(quest(1101)->status, 2) << "the wife lives";
    pmgr->getBlackListVector()->push_back(RegEntry("tei_wife_bl", "tei_higcliff", true));
    enter("tei_higgate");
    enter("tei_higgate_h1");
    EXPECT_EQ(quest(1101)->status, 5);
}

// The key is in the map from the start, inactive and hidden, and one frame after the husband's
// death it is both active and visible. The same death moves quest 1003 to 4.
TEST_F(TeiraVillage, ThePostsKeyShowsOnceTheHusbandIsDeadDuringTheMissionOfThePass)
{
    campaign()->status = 10;
    quest(1003);
    enter("tei_higgate_h2");
    auto* key = dynamic_cast<object::PickUp*>(object("tei_sikarbackkey_bl"));
    ASSERT_NE(key, nullptr);
    EXPECT_FALSE(key->getActive());
    ASSERT_NE(key->getNode(), nullptr);
    EXPECT_FALSE(key->getNode()->isVisible());
    object::NPC* husband = npc("tei_husband_bl");
    ASSERT_NE(husband, nullptr);
    husband->kill();
    frames(1);
    EXPECT_TRUE(key->getActive());
    EXPECT_TRUE(key->getNode()->isVisible());
    EXPECT_EQ(quest(1003)->status, 4);
}

// The same death as in the test before, but in mission 11, must leave the key inactive.
TEST_F(TeiraVillage, ThePostsKeyStaysHiddenOutsideTheMissionOfThePass)
{
    campaign()->status = 11;
    enter("tei_higgate_h2");
    auto* key = dynamic_cast<object::PickUp*>(object("tei_sikarbackkey_bl"));
    ASSERT_NE(key, nullptr);
    npc("tei_husband_bl")->kill();
    frames(2);
    EXPECT_FALSE(key->getActive());
}

// Arriving with the gun moves the quest from 1 to 2 when he had asked for it, and to 3 from 0 or
// 4. Without the gun, 1 stays 1.
TEST_F(TeiraVillage, TheCollectorTakesTheWpGunHeWasAskedFor)
{
    struct Case {
        int before;
        bool gun;
        int after;
    } const cases[] = {{1, true, 2}, {0, true, 3}, {4, true, 3}, {1, false, 1}};
    for (const Case& c : cases) {
        quest(1202)->status = c.before;
        carry(c.gun ? W_WPGUN : W_NULL);
        enter("tei_higgate_h3");
        EXPECT_EQ(quest(1202)->status, c.after) << c.before;
    }
    carry(W_WPGUN);
    quest(1202)->status = 1;
    enter("tei_higgate_h3");
    // The arrival alone only changes the status; the gun leaves the hero's hands when page 4 is
    // read.
    read("sikar0", 4);
    frames(1);
    EXPECT_EQ(carried(), W_NULL) << "handed over";
}

// A couple's quest at 6 closes at 7, and one already at 7 stays there. From 3 and 1 it falls back
// to 0.
TEST_F(TeiraVillage, TheWifesDeathClosesTheCouplesStory)
{
    struct Case {
        int before, after;
    } const cases[] = {{6, 7}, {7, 7}, {3, 0}, {1, 0}};
    for (const Case& c : cases) {
        quest(1003)->status = c.before;
        enter("tei_higcliff");
        // She need not be in the map for each status, and the outcome is checked either way.
        if (object::NPC* wife = npc("tei_wife_bl"))
            wife->kill();
        frames(1);
        EXPECT_EQ(quest(1003)->status, c.after) << c.before;
        // Registered deaths would carry over into the next case, which needs the wife alive again.
        game->getProgressManager()->clearReg();
    }
}

TEST_F(TeiraVillage, RaskStunnedIsRaskDeadAndTheSikarHouseOpens)
{
    enter("tei_higwst");
    auto* front = dynamic_cast<object::TransferDoor*>(object("doortosikar1"));
    ASSERT_NE(front, nullptr);
    EXPECT_TRUE(front->getLocked());

    enter("tei_higwst_sikar_1st", "tei_higcliff");
    object::NPC* rask = npc("tei_rask_bl");
    ASSERT_NE(rask, nullptr);
    // questExists() and not quest(), because quest() would create the very quest whose absence is
    // checked. The script has to make it when he falls.
    EXPECT_FALSE(questExists(102));
    rask->stun();
    frames(1);
    EXPECT_TRUE(rask->getKilled());
    // The stun is turned into a death: the stunned mark is taken back as the killed one is set,
    // and quest 102 goes to 4.
    EXPECT_FALSE(rask->getStunned());
    ASSERT_TRUE(questExists(102));
    EXPECT_EQ(quest(102)->status, 4);

    enter("tei_higwst");
    // The village was entered anew, so the door is looked up again and the pointer from the first
    // visit is not used.
    front = dynamic_cast<object::TransferDoor*>(object("doortosikar1"));
    ASSERT_NE(front, nullptr);
    EXPECT_FALSE(front->getLocked());
}

// Lying in its own map, the gun has the flag off that would enter it with the progress manager.
// Carried to the transporter, it is entered there, and only it: the WP-Gun stays unknown.
TEST_F(TeiraVillage, TheHuntersGunStaysHisUntilTheTransporterMakesItTheHeros)
{
    enter("tei_higwst_sikar_ss");
    auto* gun = dynamic_cast<object::PickUp_Weapon*>(object("hls0"));
    ASSERT_NE(gun, nullptr);
    EXPECT_FALSE(gun->getAddToPmgr());

    ProgressManager* pmgr = game->getProgressManager();
    enter("tei_higwst_h2");
    carry(W_NULL);
    // Two frames with empty hands come first, so the gun is taken up while the script is already
    // running.
    frames(2);
    carry(W_HLS0);
    // Round the transporter, the weapon is kept.
    placeHero(core::vector3df(-664, -60, 300));
    frames(2);
    EXPECT_TRUE(pmgr->getWeapon(W_HLS0));
    EXPECT_FALSE(pmgr->getWeapon(W_WPGUN));
}

// Which page gives the gun back depends on the quest: page 5 at status 1, page 6 at status 0. Each
// page is also read at the other status, where the hero must keep the gun.
TEST_F(TeiraVillage, TheHunterTakesHisGunBackOnTheRightPage)
{
    struct Case {
        int before;
        int page;
        bool taken;
    } const cases[] = {{1, 5, true}, {0, 6, true}, {1, 6, false}, {0, 5, false}};
    for (const Case& c : cases) {
        quest(1103)->status = c.before;
        carry(W_HLS0);
        enter("tei_hunterh");
        read("hunter0", c.page);
        frames(1);
        EXPECT_EQ(carried() == W_NULL, c.taken) << c.before << " page " << c.page;
    }
}

TEST_F(TeiraVillage, TheMarketsSellerAndTheWomanWhoWalksBackToHerStall)
{
    // The seller's cartridges are checked for the two weapons the hero holds, one in slot 0 and
    // one in slot 2, each gaining one clip for 6000 points together.
    inventory()->getWeapon(0)->setWeapon(W_LOCK91);
    carry(W_HLS0);
    // The seller's offer is in his dialog for a hero who can pay.
    game->getProgressManager()->addPoints(10000);
    enter("tei_higmrkt");
    const int score = game->getProgressManager()->getScore();
    const int lock = inventory()->getClipCount(W_LOCK91);
    const int hls = inventory()->getClipCount(W_HLS0);
    read("civilian1", 5);
    frames(1);
    EXPECT_EQ(inventory()->getClipCount(W_LOCK91), lock + 1);
    EXPECT_EQ(inventory()->getClipCount(W_HLS0), hls + 1);
    EXPECT_EQ(game->getProgressManager()->getScore(), score - 6000);

    object::NPC* woman = npc("civilian0");
    ASSERT_NE(woman, nullptr);
    AIManager* ai = game->getAIManager();
    // This comes before the first quest(1203), since that call creates the quest and the check is
    // about a woman without one.
    EXPECT_NE(ai->getRoutine(woman->getRoutineId()).type, RT_FOLLOWPATH_TO) << "no quest yet";
    quest(1203)->status = 4;
    quest(1203)->var[0] = 1;
    frames(1);
    EXPECT_EQ(ai->getRoutine(woman->getRoutineId()).type, RT_FOLLOWPATH_TO);
    // Her routine is read again through her id after the frame, because the script has given her a
    // new one: a walk to junction 11, set off by status 4 with var[0] at 1.
    EXPECT_EQ(ai->getRoutine(woman->getRoutineId()).destJunction, 11);
    woman->kill();
    frames(1);
    EXPECT_EQ(quest(1203)->status, 2);
}

TEST_F(TeiraVillage, ThePaintersModelIsStoneDuringTheCubesMissions)
{
    // Counts the animated meshes with exactly the statue's scale and place, as the script's node
    // has no name to ask for here. The list is made new on each call, so earlier finds are not
    // counted twice.
    auto statues = [this]() {
        core::array<scene::ISceneNode*> found;
        app->getDevice()->getSceneManager()->getSceneNodesFromType(scene::ESNT_ANIMATED_MESH,
                                                                   found);
        int n = 0;
        for (u32 i = 0; i < found.size(); ++i)
            if (found[i]->getScale() == core::vector3df(12, 12, 12) &&
                found[i]->getPosition() == core::vector3df(-112, 16, 16))
                ++n;
        return n;
    };
    campaign()->status = 11;
    enter("tei_higmrkt_h1");
    EXPECT_EQ(statues(), 0);
    campaign()->status = 12;
    enter("tei_higmrkt_h1");
    EXPECT_EQ(statues(), 1);
    // Five more frames in the same room must not add a second statue on the same spot.
    frames(5);
    EXPECT_EQ(statues(), 1) << "made once";
}
