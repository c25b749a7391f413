// Lesna's rules that hold in every scene of the realm (the companion, his
// death, the missions' ends, the underground's clock) and those of the
// surface, the underground and the village.
#include "scripts/lesna_fixture.h"

#include "ai/object_follower.h"
#include "core/langtext.h"
#include "objects/object_soundemitter.h"
#include "objects/object_transferdoor.h"

#include <algorithm>

using namespace irr;

namespace {

// Both points lie in les_ug_lake: the first in the burning water, the second where take_liquid is
// triggered.
const core::vector3df IN_THE_LAKE(100, 2, 100);
const core::vector3df AT_THE_SAMPLING_SPOT(-355, 2, 0);

// Counts exact matches in the scene's object list. A lookup by name yields one object and cannot
// show that a second Arc was added. strcmp needs a non-null name on each object.
int countNamed(S_Map* scene, const char* name)
{
    const std::vector<Object*>& all = *scene->getObject();
    return static_cast<int>(std::count_if(all.begin(), all.end(), [name](Object* o) {
        return std::strcmp(o->getName(), name) == 0;
    }));
}

} // namespace

// Adds nothing to LesnaTest but a suite name. Within one test the quests outlast each enter(), so
// a status set for one scene still holds in the next unless the test sets it again.
class LesnaRealm : public LesnaTest {};

TEST_F(LesnaRealm, ArcComesAlongIntoEveryScenOnceHeJoinedMission21ButTheFightsOwn)
{
    quest(les::MISSION_UNDERGROUND)->status = les::UG_TOWER_UNIT;
    enter("les_plain", les::MISSION_UNDERGROUND);
    EXPECT_EQ(object("arc"), nullptr) << "not before he joined";

    quest(les::MISSION_UNDERGROUND)->status = les::UG_ARC_JOINED;
    // The test tells the companion by its type: he is a Follower standing within 64 units of the
    // hero, while a map's own Arc is some other kind of object.
    S_Map* plain = enter("les_plain", les::MISSION_UNDERGROUND);
    auto* arc = dynamic_cast<object::Follower*>(object("arc"));
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(countNamed(plain, "arc"), 1);
    EXPECT_LT(arc->getNode()->getPosition().getDistanceFrom(heroAt()), 64.0f);

    // The fight's map holds its own Arc, and no follower is added to it.
    S_Map* fight = enter("les_village_fight", les::MISSION_UNDERGROUND);
    // The count has to come with the cast below, because the cast gives null for a missing Arc as
    // well.
    EXPECT_EQ(countNamed(fight, "arc"), 1);
    EXPECT_EQ(dynamic_cast<object::Follower*>(object("arc")), nullptr);

    // During mission 20 he does not come, whatever quest 21 says.
    enter("les_plain", les::MISSION_BUILDING);
    EXPECT_EQ(object("arc"), nullptr);
}

TEST_F(LesnaRealm, ArcKilledEndsTheGame)
{
    quest(les::MISSION_UNDERGROUND)->status = les::UG_LYRIA_BEATEN;
    enter("les_farm", les::MISSION_UNDERGROUND);
    ASSERT_NE(object("arc"), nullptr);
    // A few frames with Arc alive show that entering the farm does not end the game by itself.
    frames(5);
    EXPECT_NE(game->getState(), GS_GAMEOVER);
    object("arc")->kill();
    frames(2);
    EXPECT_EQ(game->getState(), GS_GAMEOVER);
}

TEST_F(LesnaRealm, EachMissionEndsOnItsOwnQuest)
{
    // Quest 20 ends at status 3 and quest 21 at 5 or 6, each only during its own mission. In {21,
    // 3, 4} quest 20 has its final status but the mission is 21, and 4 is too low for quest 21, so
    // neither ends.
    const struct {
        int mission, status20, status21;
        bool end20, end21;
    } cases[] = {
        {20, 3, 0, true, false},  {20, 2, 6, false, false}, {21, 3, 4, false, false},
        {21, 0, 5, false, true},  {21, 0, 6, false, true},  {0, 3, 6, false, false},
    };
    for (const auto& c : cases) {
        quest(20)->status = c.status20;
        // The same two quests serve each case, so an end set by the case before has to be cleared.
        quest(20)->end = false;
        quest(21)->status = c.status21;
        quest(21)->end = false;
        enter("les_trans", c.mission);
        EXPECT_EQ(quest(20)->end, c.end20) << c.mission << " " << c.status20;
        EXPECT_EQ(quest(21)->end, c.end21) << c.mission << " " << c.status21;
    }
}

TEST_F(LesnaRealm, TheTransporterRoomLetsTheHeroBackOnceTheMissionIsEnded)
{
    enter("les_trans", les::MISSION_BUILDING);
    auto* exit = dynamic_cast<object::TransferDoor*>(object("transporter"));
    ASSERT_NE(exit, nullptr);
    EXPECT_TRUE(exit->getLocked()) << "the map locks it";
    quest(les::MISSION_BUILDING)->status = 3;
    enter("les_trans", les::MISSION_BUILDING);
    // The door is looked up again because entering loads the scene anew; the earlier pointer
    // belongs to the scene just left.
    exit = dynamic_cast<object::TransferDoor*>(object("transporter"));
    EXPECT_FALSE(exit->getLocked());
}

TEST_F(LesnaRealm, TwentyMinutesUndergroundTurnTheHeroInsectoid)
{
    ASSERT_FALSE(questExists(les::QUEST_UNDERGROUND));
    enter("les_ug_village", les::MISSION_UNDERGROUND);
    ASSERT_TRUE(questExists(les::QUEST_UNDERGROUND));
    Quest* clock = quest(les::QUEST_UNDERGROUND);
    const int before = clock->var[0];
    // Runs up to the next count, so that the frames below are measured from its start. A count
    // takes 51 frames, so 60 are enough to meet one.
    for (int i = 0; i < 60 && clock->var[0] == before; ++i)
        frames(1);
    ASSERT_EQ(clock->var[0], before + 1);
    // Each count needs more than a second: 50 frames of 20 ms are not enough.
    frames(50);
    EXPECT_EQ(clock->var[0], before + 1);
    frames(1);
    EXPECT_EQ(clock->var[0], before + 2);

    // The count goes on in every underground scene; the air gets to him at
    // 1200, once.
    enter("les_ug_river", les::MISSION_UNDERGROUND);
    // Starts one count short of the limit instead of playing twenty minutes. The 60 frames (1200
    // ms) hold one count of 51 frames, which brings 1200 and the change of outfit.
    clock->var[0] = 1199;
    frames(60);
    EXPECT_EQ(clock->var[0], 1200);
    EXPECT_TRUE(clock->end);
    EXPECT_EQ(inventory()->getOutfit(), OF_INSECTOID);
    EXPECT_TRUE(progress()->getOutfit(OF_INSECTOID));
    frames(60);
    EXPECT_EQ(clock->var[0], 1200) << "it stops counting";

    // On the surface it does not count.
    clock->end = false;
    clock->var[0] = 3;
    enter("les_village", les::MISSION_UNDERGROUND);
    frames(120);
    EXPECT_EQ(clock->var[0], 3);
}

TEST_F(LesnaRealm, ThePainWaterBurnsAPointEachFrameWithItsFlashAndSound)
{
    enter("les_ug_lake", les::MISSION_UNDERGROUND);
    // Three frames let the new position take effect before the hit points are read; the same is
    // done after each move below.
    placeHero(IN_THE_LAKE);
    frames(3);
    const int clock = quest(les::QUEST_UNDERGROUND)->var[0];
    const int hp = hero()->getHp();
    frames(10);
    // Frames longer than 10 ms: one point each.
    EXPECT_EQ(hero()->getHp(), hp - 10);
    // The flash is asked for each frame (the HUD's frame then takes it).
    map()->script();
    EXPECT_TRUE(hud()->getHitEffect());
    EXPECT_TRUE(map()->sound("hitSound", true)->getPlay());
    // 2000 ms, in which the clock would advance at least once outside the water.
    frames(100);
    EXPECT_EQ(quest(les::QUEST_UNDERGROUND)->var[0], clock) << "the clock stands in the water";

    // Out of it the lake's sound stops.
    placeHero(core::vector3df(-600, 2, -600));
    frames(3);
    EXPECT_FALSE(map()->sound("hitSound", true)->getPlay());
    const int outside = hero()->getHp();
    frames(10);
    EXPECT_EQ(hero()->getHp(), outside);

    // In the insect's shell the water does nothing.
    inventory()->setOutfit(OF_INSECTOID);
    placeHero(IN_THE_LAKE);
    frames(3);
    const int shelled = hero()->getHp();
    frames(10);
    EXPECT_EQ(hero()->getHp(), shelled);
    EXPECT_FALSE(map()->sound("hitSound", true)->getPlay());
}

TEST_F(LesnaRealm, TheRiverBurnsToo)
{
    enter("les_ug_river", les::MISSION_UNDERGROUND);
    // The river runs along the south wall.
    placeHero(core::vector3df(0, 2, -400));
    frames(3);
    const int hp = hero()->getHp();
    frames(5);
    EXPECT_EQ(hero()->getHp(), hp - 5);
    // Its tune plays until the invisibility is found.
    object::SoundEmitter* tune = map()->sound("mistery", true);
    ASSERT_NE(tune, nullptr);
    EXPECT_TRUE(tune->getPlay());
    progress()->addPower(PWR_INVISIBLE);
    frames(2);
    EXPECT_FALSE(tune->getPlay());
}

TEST_F(LesnaRealm, TheSampleIsTakenByTheActionKeyOnTheShore)
{
    inventory()->addItem("les_bottle_empty", L"", "bottleicn.png");
    enter("les_ug_lake", les::MISSION_UNDERGROUND);
    placeHero(AT_THE_SAMPLING_SPOT);
    // The spot has to be triggered by the hero's presence before the action key counts, which
    // takes whole frames; from here on the script is run alone.
    frames(5);
    Object* spot = object("take_liquid");
    ASSERT_NE(spot, nullptr);
    ASSERT_TRUE(spot->getTrigger());
    // Not while falling.
    HeroAccess::gState(*hero()) = STA_C_FALLING;
    hero()->setState(STA_ACTION, true, true);
    map()->script();
    EXPECT_TRUE(inventory()->getItem("les_bottle_empty"));
    HeroAccess::gState(*hero()) = STA_C_NORMAL;
    map()->script();
    EXPECT_FALSE(inventory()->getItem("les_bottle_empty"));
    EXPECT_TRUE(inventory()->getItem("les_bottle_liquid"));
    EXPECT_FALSE(spot->getActive());
    hero()->setState(STA_ACTION, false, true);
}

TEST_F(LesnaRealm, TheCellarsSpiderGivesTheFarmersQuestItsStep)
{
    // The spider's death moves the quest from 0 to 4 and from 1 to 2, and leaves 2 and 4 as they
    // are. For each of these the spider is there on entering and the back door locked.
    const struct {
        int before, after;
    } cases[] = {{0, 4}, {1, 2}, {2, 2}, {4, 4}};
    for (const auto& c : cases) {
        quest(les::QUEST_CELLAR)->status = c.before;
        enter("les_farm_cellar", les::MISSION_BUILDING);
        auto* back = dynamic_cast<object::TransferDoor*>(object("tDoor0"));
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(back->getLocked());
        Object* spider = object("les_farm_cellar_arac_bl");
        ASSERT_NE(spider, nullptr) << c.before;
        spider->kill();
        frames(3);
        EXPECT_EQ(quest(les::QUEST_CELLAR)->status, c.after) << c.before;
    }
    // Done, the cellar's back door is left open and the spider gone.
    quest(les::QUEST_CELLAR)->status = 3;
    enter("les_farm_cellar", les::MISSION_BUILDING);
    EXPECT_EQ(object("les_farm_cellar_arac_bl"), nullptr);
    EXPECT_FALSE(dynamic_cast<object::TransferDoor*>(object("tDoor0"))->getLocked());
}

TEST_F(LesnaRealm, TheCellarsQuestIsMadeOnlyDuringMission20)
{
    // Mission 21 comes first, while the quest does not yet exist. The test asks questExists()
    // because quest() hands one out even before the cellar is entered, as the spider's test relies
    // on.
    enter("les_farm_cellar", les::MISSION_UNDERGROUND);
    EXPECT_FALSE(questExists(les::QUEST_CELLAR));
    enter("les_farm_cellar", les::MISSION_BUILDING);
    EXPECT_TRUE(questExists(les::QUEST_CELLAR));
}

TEST_F(LesnaRealm, ThePlainIsSeenFarButThroughTheXRay)
{
    enter("les_plain", les::MISSION_BUILDING);
    frames(2);
    EXPECT_FLOAT_EQ(hero()->getCameraNode()->getFarValue(), 4000.0f);
}

TEST_F(LesnaRealm, ThePiersRotorTurns)
{
    S_Map* pier = enter("les_pier", les::MISSION_BUILDING);
    // The rotor is found by its place on the pier; the assertion below fails if no node stands
    // there.
    scene::ISceneNode* rotor = nullptr;
    for (scene::ISceneNode* n : *pier->getNodeVector())
        if (n->getPosition().equals(core::vector3df(200, 288, 48)))
            rotor = n;
    ASSERT_NE(rotor, nullptr);
    const float before = rotor->getRotation().Z;
    frames(20);
    EXPECT_NE(rotor->getRotation().Z, before);
    EXPECT_EQ(rotor->getScale(), core::vector3df(12, 12, 12));
}

TEST_F(LesnaRealm, TheShopSellsMedpaksWhileTheBagHasRoom)
{
    // Two below the full bag of nine: the first reading leaves room and the second fills it, which
    // sets var[0] from 1 to 0. The script clears the page's mark after each sale, so a further
    // medpak needs a new reading.
    inventory()->setEquipmentAmount(EQP_MEDPAK, 7);
    enter("les_village_shop", les::MISSION_UNDERGROUND);
    ASSERT_TRUE(questExists(les::QUEST_SHOP));
    EXPECT_EQ(quest(les::QUEST_SHOP)->var[0], 1);
    read("trader0", 6);
    frames(2);
    EXPECT_EQ(inventory()->getEquipmentAmount(EQP_MEDPAK), 8);
    EXPECT_FALSE(object("trader0")->getDialog(false)->getPage(6)->read) << "one per reading";
    read("trader0", 6);
    frames(3);
    EXPECT_EQ(inventory()->getEquipmentAmount(EQP_MEDPAK), 9);
    EXPECT_EQ(quest(les::QUEST_SHOP)->var[0], 0) << "full";
}

TEST_F(LesnaRealm, TheOldWomanGivesTheHurleurOnce)
{
    enter("les_village_h2", les::MISSION_UNDERGROUND);
    frames(3);
    EXPECT_FALSE(progress()->getWeapon(W_HURLEUR));
    // Status 3 of the house's quest brings the gift: the weapon is marked as found, put in slot 2
    // and given six clips.
    quest(les::QUEST_HOUSE)->status = 3;
    frames(2);
    EXPECT_TRUE(progress()->getWeapon(W_HURLEUR));
    EXPECT_EQ(inventory()->getWeapon(2)->getWeapon(), W_HURLEUR);
    EXPECT_EQ(inventory()->getClipCount(W_HURLEUR), 6);
    // Already given: entering again gives nothing more.
    enter("les_village_h2", les::MISSION_UNDERGROUND);
    frames(3);
    EXPECT_EQ(inventory()->getClipCount(W_HURLEUR), 6);
}

TEST_F(LesnaRealm, ArcJoinsWhenHisLastPageIsRead)
{
    quest(les::MISSION_UNDERGROUND)->status = les::UG_TOWER_UNIT;
    enter("les_ug_village", les::MISSION_UNDERGROUND);
    ASSERT_NE(npc("arc"), nullptr);
    EXPECT_FALSE(quest(les::MISSION_UNDERGROUND)->end);
    // Reading the page sets the status and asks for the same map again, entered at "withArc". That
    // target is what tells the reload from the first entry.
    read("arc", 14);
    frames(1);
    EXPECT_EQ(quest(les::MISSION_UNDERGROUND)->status, les::UG_ARC_JOINED);
    EXPECT_TRUE(heading("les_ug_village"));
    EXPECT_STREQ(game->getTarget(), "withArc");
    // Plays until the reload has arrived, for 8 seconds of game time at most; a reload that takes
    // longer fails in the checks below.
    for (int i = 0; i < 400 && !arrived("les_ug_village"); ++i)
        app.pass(20);
    frames(3);
    auto* arc = dynamic_cast<object::Follower*>(object("arc"));
    ASSERT_NE(arc, nullptr) << "the reload brings him along";
    EXPECT_EQ(countNamed(map(), "arc"), 1);
    // The mission's quest was not ended before the page was read; the new status ends it.
    EXPECT_TRUE(quest(les::MISSION_UNDERGROUND)->end);
}
