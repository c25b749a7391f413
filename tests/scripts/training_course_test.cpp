// The school's test course, scene by scene, on the course's own maps.
#include "training_fixture.h"

#include "hud/dialog.h"
#include "hud/hudmanager.h"
#include "objects/object_door.h"
#include "player/weapon.h"
#include "scene/scenehandler.h"

using namespace irr;

namespace {

// Null comes back both when the map has no object of that name and when the object is no door, so
// each test asserts on the result before using it.
object::Door* door(S_Map* map, const char* name)
{
    return dynamic_cast<object::Door*>(map->object(name, true));
}

} // namespace

TEST_F(TrainingTest, MovesCourseHintOpensTheDoorOnceItsSecondPageIsRead)
{
    enter("tra_test_moves");
    object::Door* hDoor = door(map, "hDoor");
    ASSERT_NE(hDoor, nullptr);
    step();
    EXPECT_TRUE(hDoor->getLocked());

    map->object("hintdialog0")->getDialog(false)->getPage(0)->read = true;
    step();
    EXPECT_TRUE(hDoor->getLocked());

    map->object("hintdialog0")->getDialog(false)->getPage(1)->read = true;
    step();
    EXPECT_FALSE(hDoor->getLocked());

    // Done for this visit: a lock set afterwards stays.
    hDoor->setLocked(true, "null");
    step();
    EXPECT_TRUE(hDoor->getLocked());
}

TEST_F(TrainingTest, CourseHealsTheHeroForTwentyPointsAHitPoint)
{
    enter("tra_test_moves");
    pmgr->setScore(1000);
    step();
    EXPECT_EQ(pmgr->getScore(), 1000);

    // The laser field: ten hit points, healed in the same frame.
    map->object("trigger0")->trigger();
    step();
    EXPECT_EQ(player->getHp(), player->getMaxHp());
    // Ten hit points at 20 points each cost 200, so 1000 falls to 800.
    EXPECT_EQ(pmgr->getScore(), 800);
    map->object("trigger0")->resetTrigger();

    // No floor under the course's healing but the score's own.
    pmgr->setScore(50);
    player->remHp(10, false, true);
    step();
    EXPECT_EQ(player->getHp(), player->getMaxHp());
    // Healing ten hit points would cost 200 with only 50 there: the hero is healed in full all the
    // same, and the score stops at 0.
    EXPECT_EQ(pmgr->getScore(), 0);

    // Cut-scenes on the course heal nothing.
    player->setCinematicMode(true);
    pmgr->setScore(1000);
    player->remHp(10, false, true);
    step();
    EXPECT_EQ(player->getHp(), player->getMaxHp() - 10);
    EXPECT_EQ(pmgr->getScore(), 1000);
}

TEST_F(TrainingTest, CourseChargesForHostileGuardsInSightEachSecond)
{
    enter("tra_test_moves");
    pmgr->setScore(5000);
    auto* hostile = guard("g0", BH_HOSTILE);
    auto* calm = guard("g1", BH_NEUTRAL);
    sight(hostile, 1);
    // The calm guard has the higher sight level and still adds nothing: the single charge of 250
    // below is the hostile one's.
    sight(calm, 2);
    step(16);
    // With the step above these make 62 frames of 16 ms, or 992 ms, just short of a second; the
    // next frame reaches 1008 ms and brings the charge.
    for (int i = 0; i < 61; ++i)
        step(16);
    EXPECT_EQ(pmgr->getScore(), 5000); // 992 ms counted
    step(16);
    EXPECT_EQ(pmgr->getScore(), 4750);
    for (int i = 0; i < 10; ++i)
        step(16);
    EXPECT_EQ(pmgr->getScore(), 4750);
}

TEST_F(TrainingTest, ShootingRangeOpensItsDoorsStageByStage)
{
    enter("tra_test_wne");
    object::Door* wDoor = door(map, "wDoor");
    object::Door* eDoor = door(map, "eDoor");
    ASSERT_NE(wDoor, nullptr);
    ASSERT_NE(eDoor, nullptr);
    Object* targets[4];
    for (int i = 0; i < 4; ++i)
        targets[i] = named(("wt" + std::to_string(i)).c_str());
    Object* et0 = named("et0");

    // The grenade target counts only once the gallery is done.
    et0->kill();
    // Three of the four gallery targets are not enough, and the grenade target already down opens
    // nothing by itself.
    for (int i = 0; i < 3; ++i)
        targets[i]->kill();
    step();
    EXPECT_TRUE(wDoor->getLocked());
    EXPECT_TRUE(eDoor->getLocked());

    targets[3]->kill();
    step();
    EXPECT_FALSE(wDoor->getLocked());
    EXPECT_TRUE(eDoor->getLocked());
    // et0 has been down since the start, so no new kill is needed here: the east door's stage is
    // looked at in the frame after the west door's, not in the same one.
    step();
    EXPECT_FALSE(eDoor->getLocked());
}

TEST_F(TrainingTest, ShootingRangeNeverRunsOutOfClipsAndHandsOutGrenadesInTheYard)
{
    enter("tra_test_wne");
    inv->setClipCount(W_LOCK91, 0);
    inv->setClipCount(W_CSG5, 0);
    placeHero(0, 0);
    step();
    EXPECT_EQ(inv->getClipCount(W_LOCK91), 1);
    EXPECT_EQ(inv->getClipCount(W_CSG5), 1);
    step();
    EXPECT_EQ(inv->getClipCount(W_LOCK91), 1);
    EXPECT_EQ(inv->getEquipmentAmount(EQP_GRENADE), 0);

    placeHero(137, 0);
    step();
    EXPECT_EQ(inv->getEquipment(0), EQP_GRENADE);
    EXPECT_EQ(inv->getEquipmentAmount(EQP_GRENADE), 3);
    // Only an empty hand is refilled.
    inv->setEquipmentAmount(EQP_GRENADE, 1);
    step();
    EXPECT_EQ(inv->getEquipmentAmount(EQP_GRENADE), 1);
}

struct CaughtCase {
    // Becomes the end of the test's name through the generator below, so it must be unique and
    // hold only letters, digits and underscores.
    const char* name;
    bool seen;
    bool attacked; // 0 none, else the guard knocked out
    // Looked at only when attacked is set: true stuns the guard, false kills him.
    bool stunned;
    const wchar_t* message;
};

class StealthHall : public TrainingTest, public testing::WithParamInterface<CaughtCase> {};

TEST_P(StealthHall, CaughtOnceThenTheTestStartsAgain)
{
    const CaughtCase& c = GetParam();
    enter("tra_test_stealth");
    ASSERT_NE(map->object("exitDoor", true), nullptr);
    pmgr->setScore(1000);
    inv->setEquipment(0, EQP_GRENADE);
    inv->setEquipmentAmount(EQP_GRENADE, 2);
    auto* ter1 = guard("ter1", BH_SUSPICIOUS);
    // The first frame sets the hall up: it empties the hero's hand, switches the NPC states off
    // and leaves the exit active. The sighting or attack has to come after it.
    step();
    EXPECT_EQ(inv->getEquipment(0), EQP_NONE);
    EXPECT_EQ(inv->getEquipmentAmount(EQP_GRENADE), 0);
    EXPECT_FALSE(game->getSceneHandler()->getNPCStateActive());
    EXPECT_TRUE(map->object("exitDoor")->getActive());

    if (c.seen)
        sight(ter1, 1);
    if (c.attacked) {
        if (c.stunned)
            ter1->stun();
        else
            ter1->kill();
    }
    step();
    // One fine of 250, even in the case that is both seen and attacked: 1000 falls to 750, not
    // 500.
    EXPECT_EQ(pmgr->getScore(), 750);
    EXPECT_FALSE(map->object("exitDoor")->getActive());
    EXPECT_TRUE(shows(c.message));

    // Still seen: no second fine; the retry comes after three seconds.
    step(1000);
    step(1000);
    EXPECT_EQ(pmgr->getScore(), 750);
    // Two seconds after the catch no scene change is asked for yet; the scene id reads "null" as
    // long as none is.
    EXPECT_STREQ(game->getSceneId(), "null");
    // 1000 + 1000 + 1001 ms make 3001, just past the three seconds.
    step(1001);
    EXPECT_TRUE(headingFor("tra_test_stealth", "tra_test_wne"));
}

// The last case sets both causes at once and expects the attack's message, so the attack goes
// before the sighting.
INSTANTIATE_TEST_SUITE_P(
    Training, StealthHall,
    testing::Values(CaughtCase{"Seen", true, false, false, L"You've been seen !"},
                    CaughtCase{"GuardKnockedOut", false, true, true, L"Don't attack the guards !"},
                    CaughtCase{"GuardKilled", false, true, false, L"Don't attack the guards !"},
                    CaughtCase{"SeenAndAttacked", true, true, true, L"Don't attack the guards !"}),
    [](const testing::TestParamInfo<CaughtCase>& info) { return std::string(info.param.name); });

TEST_F(TrainingTest, CellGuardTurnsHostileWhenTheHeroLeavesTheCell)
{
    enter("tra_test_prison");
    auto* guard0 = guard("guard0", BH_NEUTRAL);
    placeHero(0, -256);
    step();
    EXPECT_FALSE(map->object("tDoor0")->getActive());
    EXPECT_EQ(ai->getRoutine(guard0->getRoutineId()).behavior, BH_NEUTRAL);

    map->object("message0")->trigger();
    step();
    EXPECT_TRUE(shows(L"Reminder : Use the F key (by default) to attack someone in melee."));

    placeHero(0, -100);
    step();
    EXPECT_EQ(ai->getRoutine(guard0->getRoutineId()).behavior, BH_HOSTILE);
}

TEST_F(TrainingTest, CellExitOpensOnceThePistolIsTaken)
{
    enter("tra_test_prison");
    step();
    EXPECT_FALSE(map->object("tDoor0")->getActive());
    // The pistol merely lying in the scene must not open the exit; the door waits until the object
    // is triggered, which is how taking it shows.
    Object* pistol = named("lock91");
    step();
    EXPECT_FALSE(map->object("tDoor0")->getActive());
    pistol->trigger();
    step();
    EXPECT_TRUE(map->object("tDoor0")->getActive());
}

class Arena : public TrainingTest {
  protected:
    testing_support::TestNPC* enterArena()
    {
        enter("tra_test_arena");
        boss = guard("boss", BH_HOSTILE);
        // Read before the first step, because that frame already gives the extra life the test
        // counts.
        lives = pmgr->getLives();
        step();
        return boss;
    }
    testing_support::TestNPC* boss = nullptr;
    int lives = 0;
};

TEST_F(Arena, TheBossWaitsForTheEndOfTheTalk)
{
    enterArena();
    EXPECT_FALSE(boss->getActive());
    EXPECT_EQ(boss->getType(), OT_NONE);
    EXPECT_EQ(boss->getHp(), 100);
    EXPECT_EQ(boss->getMaxHp(), 100);
    EXPECT_EQ(pmgr->getLives(), lives + 1);
    EXPECT_EQ(inv->getClipCount(W_LOCK91), 999);
    EXPECT_TRUE(game->getHUD()->getDrawBossHp());

    // Pages count from 0, so this is the dialog's fourth. Once it is read, the script wakes the
    // boss and clears the flag again.
    Page* last = map->object("dialog0")->getDialog(false)->getPage(3);
    last->read = true;
    step();
    EXPECT_TRUE(boss->getActive());
    EXPECT_FALSE(last->read);
}

TEST_F(Arena, HealingStopsWhenThePointsRunOut)
{
    enterArena();
    // The 30 points do not cover the 200 that ten hit points cost, yet this healing is completed
    // and empties the score; only the next wound stays.
    pmgr->setScore(30);
    player->remHp(10, false, true);
    step();
    EXPECT_EQ(player->getHp(), player->getMaxHp());
    EXPECT_EQ(pmgr->getScore(), 0);

    player->remHp(10, false, true);
    step();
    EXPECT_EQ(player->getHp(), player->getMaxHp() - 10);
    // Points won back start the healing again.
    pmgr->setScore(1000);
    step();
    step();
    EXPECT_EQ(player->getHp(), player->getMaxHp());
    EXPECT_EQ(pmgr->getScore(), 800);
}

TEST_F(Arena, TheBossDownEndsTheCourse)
{
    enterArena();
    pmgr->getQuest(QUEST_STORY, true);
    pmgr->addQuest(QUEST_STORY);
    pmgr->getQuest(QUEST_STORY, false)->status = 3;
    inv->getPointerToItemVector()->push_back(Item("card", L"Card", "card.png"));
    boss->kill();
    step(16);
    EXPECT_EQ(pmgr->getQuest(QUEST_STORY, false)->status, 4);
    EXPECT_TRUE(inv->getPointerToItemVector()->empty());
    // A second after the kill's frame no exit is ordered yet; it is by the end of the next second.
    step(1000);
    EXPECT_STREQ(game->getSceneId(), "null");
    step(1000);
    EXPECT_TRUE(headingFor("arc_training", "fromTB1"));
}

TEST_F(TrainingTest, KnockedOutCellGuardLeavesHisPistolOnce)
{
    enter("tra_test_prison");
    auto* guard0 = dynamic_cast<object::NPC*>(map->object("guard0", true));
    ASSERT_NE(guard0, nullptr);
    const int clips = inv->getClipCount(W_LOCK91);
    step();
    EXPECT_EQ(map->object("lock91", true), nullptr);
    guard0->stun();
    step();
    ASSERT_NE(map->object("lock91", true), nullptr);
    EXPECT_EQ(inv->getClipCount(W_LOCK91), clips + 1);
    // Counted after the pistol has been dropped: a guard still stunned must not add another object
    // in the next frame.
    const std::size_t count = map->getObject()->size();
    step();
    EXPECT_EQ(map->getObject()->size(), count);
}
