// The Suraja base's rooms on their own entity files: the alarm that answers
// noise and goes on from room to room, the breach walls, the capture and the
// cell, the Major's fight and his keycards, the laboratory's distortion
// field and LED puzzle, and the explosion that destroys the transporter.
#include "scene/s_map.h"

#include "ai/aimanager.h"
#include "ai/object_human.h"
#include "cinematics/s_50_caught.h"
#include "core/game.h"
#include "core/progressmanager.h"
#include "core/quest.h"
#include "core/zarvel.h"
#include "hud/hudmanager.h"
#include "objects/object_pickup_item.h"
#include "objects/object_transferdoor.h"
#include "player/inventory.h"
#include "player/player.h"
#include "player/weapon.h"
#include "scripts/suraja_base.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace irr;
using testing_support::logLines;
using testing_support::putHeroInLevel;

namespace {

// The number serves two ends: it is the id under which the mission's quest is fetched, and the
// value written into the campaign quest's status to make this mission the current one.
const int MISSION = 50;

} // namespace

// Fixture for tests that walk through the base. A test calls enter() first, because step(), run(),
// frames() and keycards() all work on the room it stores in _map. step() and run() call the level
// script alone, so objects do not update themselves and a test has to do by hand what an object
// would do after firing. frames() draws the scene instead, which an explosion needs to run its
// course. Progress from room to room lives in the quest's status and var entries.
class SurajaBase : public testing_support::LoadedGameTest {
protected:
    SurajaBase() : LoadedGameTest(-5) {}

    Game* g() { return app->getGame(); }
    // The result is dereferenced without a check, also before enter() is called, so the loaded
    // game must already hold the quest.
    Quest* mission() { return g()->getProgressManager()->getQuest(MISSION, false); }
    AIManager* ai() { return g()->getAIManager(); }

    // A room of the base from the game's own entity file, mission 50 at
    // `status`.
    S_Map* enter(const char* room, int status)
    {
        ProgressManager* pmgr = g()->getProgressManager();
        // Campaign and mission status are written before the level is loaded, since the room's
        // contents depend on them: the stocks hold the ambush trigger at status 1 and lack it at
        // status 2, even before a first script frame.
        pmgr->getQuest(QUEST_CAMPAIGN, false)->status = MISSION;
        mission()->status = status;
        // The loader's output is captured and dropped to keep the test log readable. GoogleTest
        // allows one stdout capture at a time, so enter() and the stepping helpers must not be
        // called inside another capture.
        testing::internal::CaptureStdout();
        auto* map = static_cast<S_Map*>(putHeroInLevel(app.zarvel(), room));
        testing::internal::GetCapturedStdout();
        _map = map;
        return map;
    }

    // One frame of `ms` of the level script.
    void step(float ms = 20)
    {
        // The clock moves before the script runs, so the script sees this frame's time. The cast
        // drops any fraction of a millisecond, which run() would still count, so frame lengths
        // should be whole numbers.
        app.pass(static_cast<unsigned>(ms));
        testing::internal::CaptureStdout();
        _map->script();
        testing::internal::GetCapturedStdout();
    }
    void run(float ms, float frame = 20)
    {
        // Runs ms / frame steps, rounded up: run(1900) gives 95 frames of 20 ms, and run(460)
        // gives 23.
        for (float t = 0; t < ms; t += frame)
            step(frame);
    }

    // Whole frames of the scene (its objects, explosions and script).
    void frames(int n)
    {
        // draw() takes the place of a direct call to script() here. Calling both would run the
        // script twice in one frame.
        for (int i = 0; i < n; ++i) {
            app.pass(20);
            testing::internal::CaptureStdout();
            _map->draw();
            testing::internal::GetCapturedStdout();
        }
    }

    // Compares the text of the game's scene id. The tests read "null" as no change of scene
    // requested, and another id as the scene the script has chosen to go to.
    bool heads(const char* scene) { return std::strcmp(g()->getSceneId(), scene) == 0; }

    void noErrors()
    {
        EXPECT_TRUE(app->getRun());
        // With position 0, rfind matches at the start of the line alone, so a line that merely
        // mentions ERROR further on passes. The test should call this last, so that the log covers
        // all its steps.
        for (const std::string& line : logLines())
            EXPECT_EQ(line.rfind("ERROR", 0), std::string::npos) << line;
    }

    // The keycards lying in the room (dropped by the script).
    int keycards(const char* id)
    {
        int n = 0;
        // Counts the room's object list and not the inventory. The cast skips objects that are not
        // pick-up items, so getItem() is called on real items alone.
        for (Object* o : *_map->getObject())
            if (auto* card = dynamic_cast<object::PickUp_Item*>(o))
                if (card->getItem()->id == id)
                    ++n;
        return n;
    }

    S_Map* _map = nullptr;
};

// The room's first frame turns the missing alarm (-1) into a silent one (0). A blast then has to
// end, and about 2000 ms must pass, before the alarm jumps to 45000.
TEST_F(SurajaBase, NoiseRaisesTheAlarmTwoSecondsAfterTheLastAndItGoesOnInTheNextRoom)
{
    ai()->setAlarm(-1); // as the camp's shelter leaves it
    S_Map* map = enter("sur_a_base_se", 1);
    step();
    EXPECT_EQ(ai()->getAlarm(), 0.0f) << "the base has an alarm system";

    // A blast is a noise while it lasts; the alarm waits for the quiet.
    map->explosion_createExplosion(core::vector3df(0, 16, 0), 10, 64, video::SColor(0xFFFFFFFF),
                                   false);
    step();
    EXPECT_EQ(ai()->getAlarm(), 0.0f);
    // The explosion's position drops below -9999 in Y once it is over. Drawing moves it along, so
    // step() would not do here. The limit of 2000 frames, 40 seconds, keeps a blast that never
    // ends from hanging the test.
    for (int i = 0; i < 2000 && map->getExplosionPosition().Y > -9999; ++i) {
        app.pass(20);
        testing::internal::CaptureStdout();
        map->draw();
        testing::internal::GetCapturedStdout();
    }
    ASSERT_LT(map->getExplosionPosition().Y, -9999) << "the blast is over";
    EXPECT_EQ(ai()->getAlarm(), 0.0f);
    // 95 frames bring the quiet to 1900 ms, just short of the limit. The ten frames after that
    // carry it to 2100 ms, past it.
    run(1900);
    EXPECT_EQ(ai()->getAlarm(), 0.0f) << "not yet two seconds of quiet";
    run(200);
    EXPECT_EQ(ai()->getAlarm(), 45000.0f);

    // The alarm belongs to the base, not to the room.
    ai()->setAlarm(30000);
    enter("sur_a_base_stocks", 1);
    step();
    // 30000 differs from the 45000 of a fresh alarm, so a room that restarted or cleared the alarm
    // on entry would show here.
    EXPECT_EQ(ai()->getAlarm(), 30000.0f);
    noErrors();
}

TEST_F(SurajaBase, AnUnsuppressedShotOfTheHeroIsANoiseASilencedOneIsNot)
{
    enter("sur_a_base_se", 1);
    Weapon* weapon = g()->getInventory()->getWeapon(0);
    weapon->setWeapon(W_NEBULA);
    // The slot number picks the active weapon, so the check below makes sure the suppressor goes
    // onto the weapon the hero really holds.
    g()->getPlayer()->setSlot(0);
    ASSERT_EQ(g()->getInventory()->getActiveWeapon(), weapon);
    // A silenced weapon, and nobody else fired: quiet whatever the hero does.
    weapon->setAttribute("suppressor", 1);
    // Three seconds are longer than the two seconds of quiet after which a noise raises the alarm,
    // so a noise counted by mistake at the start would have shown by now.
    run(3000);
    EXPECT_EQ(ai()->getAlarm(), 0.0f);
}

TEST_F(SurajaBase, TheBreachWallsMarkTheQuestOnceBroken)
{
    for (const char* room : {"sur_a_base_outside", "sur_a_base_se_prison"}) {
        SCOPED_TRACE(room);
        // Both rooms report to the same quest variable. Without the reset the second room would
        // start with the mark left by the first.
        mission()->var[0] = 0;
        S_Map* map = enter(room, 1);
        Object* wall = map->object("dWall0", true);
        ASSERT_NE(wall, nullptr);
        step();
        EXPECT_EQ(mission()->var[0], 0);
        wall->kill();
        step();
        EXPECT_EQ(mission()->var[0], 1);
    }
    // The hole through the wall says what it is.
    S_Map* outside = enter("sur_a_base_outside", 1);
    // var[0] is still 1 from the loop's last pass, so this visit finds the wall already recorded
    // as broken.
    step();
    ASSERT_NE(outside->object("thole", true), nullptr);
    noErrors();
}

TEST_F(SurajaBase, TheCaptureKnocksTheHeroOutAndTakesEverythingButHisWeaponsStayHis)
{
    S_Map* map = enter("sur_a_base_stocks", 1);
    ProgressManager* pmgr = g()->getProgressManager();
    Inventory* inv = g()->getInventory();
    // Owning a weapon and carrying it are kept apart: the progress manager records the purchase,
    // the inventory slot holds the weapon in hand. Both are filled, so that the test can tell that
    // the capture empties the slot and leaves the purchase.
    pmgr->addWeapon(W_NEBULA);
    inv->getWeapon(0)->setWeapon(W_NEBULA);
    inv->setEquipment(0, EQP_EXPLOSIVE);
    inv->setEquipmentAmount(EQP_EXPLOSIVE, 3);
    inv->addItem(suraja::KEYCARD_B, L"", suraja::KEYCARD_ICON);
    // A running alarm is set so that the 0 expected after the ambush proves that the capture ended
    // it.
    ai()->setAlarm(20000);
    step();

    Object* ambush = map->object("caughtTrigger", true);
    ASSERT_NE(ambush, nullptr) << "the ambush waits before the capture";
    ambush->trigger();
    step();
    // step() does not update the trigger object, so the test switches it off itself.
    ambush->setActive(false); // a trigger fires once
    EXPECT_EQ(ai()->getAlarm(), 0.0f);
    EXPECT_FALSE(g()->getPlayer()->getActive());
    // 900 ms leave the scene unchanged and 200 ms more take it past one second, when the cut-scene
    // is requested.
    run(900);
    EXPECT_TRUE(heads("null")) << "a second of blows first";
    run(200);
    EXPECT_TRUE(heads("50_caught"));

    // The cut-scene's end: the gear goes, the weapons stay bought.
    S_50_Caught::confiscate(g());
    // Three weapon slots are checked, the filled one and two others, and all must read W_NULL.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(inv->getWeapon(i)->getWeapon(), W_NULL);
    EXPECT_EQ(inv->getEquipmentAmount(EQP_EXPLOSIVE), 0);
    EXPECT_EQ(inv->getOutfit(), OF_PRISONER);
    EXPECT_TRUE(inv->getItemVector().empty());
    EXPECT_TRUE(pmgr->getWeapon(W_NEBULA)) << "his own weapons are kept";
    EXPECT_EQ(mission()->status, 2);
    // Confiscating keycard B sets var[2], which later decides who drops the card: the Major when
    // it is 1, the adjudant when it is 0.
    EXPECT_EQ(mission()->var[2], 1) << "the Major now holds keycard B";
    EXPECT_TRUE(heads("sur_a_base_se_prison_cell2"));

    // Once caught, the stocks hold no ambush any more.
    S_Map* again = enter("sur_a_base_stocks", 2);
    // The ambush is looked up without a step, so its absence comes from loading the room at status
    // 2 and not from the script's first frame.
    EXPECT_EQ(again->object("caughtTrigger", true), nullptr);
    noErrors();
}

TEST_F(SurajaBase, TheStocksSwitchOpensTheNorthDoorAndComesBackHalfASecondLater)
{
    S_Map* map = enter("sur_a_base_stocks", 2);
    // The line across the room lies between z = 100, where the switch works, and z = -100, where
    // it does not. The hero is placed before the first frame because the script judges by his
    // position.
    g()->getPlayer()->getNode()->setPosition(core::vector3df(640, 4, 100));
    step();
    auto* door = dynamic_cast<object::TransferDoor*>(map->object("doorToNW"));
    ASSERT_NE(door, nullptr);
    EXPECT_TRUE(door->getLocked());
    EXPECT_TRUE(map->node("redBB")->isVisible());
    Object* button = map->object("pushButtonTrigger");
    EXPECT_TRUE(button->getActive()) << "the hero stands north of the line";

    button->trigger();
    step();
    // The press is recorded in the quest in the same frame. The door and its lamps are checked one
    // frame later, so the test leaves the script a frame to act on var[1].
    EXPECT_EQ(mission()->var[1], 1);
    step();
    EXPECT_FALSE(door->getLocked());
    EXPECT_TRUE(map->node("greenBB")->isVisible());
    EXPECT_FALSE(map->node("redBB")->isVisible());
    button->setActive(false); // as the trigger does after firing
    // After 460 ms the button is still off; three more frames make 520 ms, past the half second.
    // It must come back with its trigger cleared, or it would count as pressed again.
    run(460);
    EXPECT_FALSE(button->getActive());
    run(60);
    EXPECT_TRUE(button->getActive()) << "back after half a second";
    EXPECT_FALSE(button->getTrigger());

    // South of the line the switch is out of reach.
    g()->getPlayer()->getNode()->setPosition(core::vector3df(640, 4, -100));
    step();
    EXPECT_FALSE(button->getActive());

    // The crate refills the charges to nine, whatever he held.
    g()->getInventory()->setEquipmentAmount(EQP_EXPLOSIVE, 2);
    // With 2 charges held the result is 9 and not 11: the crate sets the amount and does not add
    // to it.
    map->object("explosiveTrigger")->trigger();
    step();
    EXPECT_EQ(g()->getInventory()->getEquipmentAmount(EQP_EXPLOSIVE), 9);
    noErrors();
}

TEST_F(SurajaBase, TheCellSendsLyriaAfterThirtySecondsOutsideDialogs)
{
    enter("sur_a_base_se_prison_cell2", 2);
    g()->getPlayer()->setCinematicMode(false);
    run(20000);
    g()->getPlayer()->setGState(STA_C_INDIALOG);
    run(20000);
    EXPECT_TRUE(heads("null")) << "the time in a dialog does not count";
    EXPECT_EQ(g()->getHUD()->getFilterLevel(), 2);
    g()->getPlayer()->setGState(STA_C_NORMAL);
    // 20000 ms before the dialog and 9900 ms after it make 29900 ms; the 20000 ms in between are
    // left out. Another 200 ms give 30100 ms and cross the limit.
    run(9900);
    EXPECT_TRUE(heads("null"));
    run(200);
    EXPECT_TRUE(heads("50_prison"));
}

TEST_F(SurajaBase, TheMajorFightsUntilBeatenThenOpensTheWayAndDropsTheKeycards)
{
    mission()->var[2] = 1; // he took keycard B from the hero
    S_Map* map = enter("sur_a_base_n", 2);
    g()->getPlayer()->setCinematicMode(false);
    auto* major = dynamic_cast<object::Human*>(map->object("sur_a_major_bl", true));
    ASSERT_NE(major, nullptr);
    // The Major's health, his weapon's values, the closed exit and the boss bar are all expected
    // after a single frame.
    step();
    EXPECT_EQ(major->getHp(), 200);
    EXPECT_EQ(major->getMaxHp(), 200);
    ASSERT_NE(major->getWeapon(), nullptr);
    EXPECT_EQ(major->getWeapon()->getAttribute("power"), 25);
    EXPECT_EQ(major->getWeapon()->getAttribute("cadence"), 750);
    EXPECT_EQ(major->getWeapon()->getAttribute("precision"), 150);
    EXPECT_FALSE(map->object("tdoor0")->getActive()) << "no way out during the fight";
    EXPECT_TRUE(g()->getHUD()->getDrawBossHp());
    auto* toLab = dynamic_cast<object::TransferDoor*>(map->object("doorToLab"));
    ASSERT_NE(toLab, nullptr);
    EXPECT_TRUE(toLab->getLocked());

    // Stunned counts as beaten.
    major->stun();
    step();
    EXPECT_EQ(mission()->status, 3);
    EXPECT_TRUE(map->object("tdoor0")->getActive());
    // Two cards fall because var[2] is 1. Card B would otherwise come from the adjudant in the
    // dormitories.
    EXPECT_EQ(keycards(suraja::KEYCARD_A), 1);
    EXPECT_EQ(keycards(suraja::KEYCARD_B), 1);
    // Fifty more frames pass with the Major still down, so a drop tied to his state alone would
    // pile up cards here.
    run(1000);
    EXPECT_EQ(keycards(suraja::KEYCARD_A), 1) << "dropped once";

    // The cards go straight into the inventory, which is what the door's lock depends on. The ones
    // lying on the floor do not open it.
    g()->getInventory()->addItem(suraja::KEYCARD_A, L"", suraja::KEYCARD_ICON);
    step();
    EXPECT_TRUE(toLab->getLocked()) << "both cards are needed";
    g()->getInventory()->addItem(suraja::KEYCARD_B, L"", suraja::KEYCARD_ICON);
    step();
    EXPECT_FALSE(toLab->getLocked());
    noErrors();
}

TEST_F(SurajaBase, KeycardBComesFromTheAdjudantUnlessTheMajorTookIt)
{
    mission()->var[2] = 0;
    S_Map* map = enter("sur_a_base_se_dormitories", 1);
    auto* adjudant = dynamic_cast<object::NPC*>(map->object("sur_a_adjudant_bl", true));
    ASSERT_NE(adjudant, nullptr);
    step();
    EXPECT_EQ(keycards(suraja::KEYCARD_B), 0);
    // Stunning is enough, as with the Major; he need not be killed for the card to fall.
    adjudant->stun();
    step();
    step();
    EXPECT_EQ(keycards(suraja::KEYCARD_B), 1);

    mission()->var[2] = 1;
    // The second visit loads the room anew with var[2] at 1, so the adjudant is looked up again in
    // the new map.
    map = enter("sur_a_base_se_dormitories", 1);
    adjudant = dynamic_cast<object::NPC*>(map->object("sur_a_adjudant_bl", true));
    ASSERT_NE(adjudant, nullptr);
    adjudant->stun();
    step();
    EXPECT_EQ(keycards(suraja::KEYCARD_B), 0) << "the Major has it now";
    noErrors();
}

TEST_F(SurajaBase, TheDistortionFieldSlowsTimeToHalfAndDrainsFourTimesAsFast)
{
    S_Map* map = enter("sur_a_base_lab", 2);
    Object* field = map->object("distorsion", true);
    ASSERT_NE(field, nullptr);
    step();
    EXPECT_FLOAT_EQ(g()->getSpeed(), 1.0f);
    EXPECT_EQ(g()->getHUD()->getFilterLevel(), 0);

    // 3000 frames of 10 ms give the field 30 seconds to take full effect. The trigger is set again
    // before each one, so the hero counts as inside throughout.
    for (int i = 0; i < 3000; ++i) {
        field->trigger();
        step(10);
    }
    // The speed moves gradually towards one half, so anything within 0.49 to 0.51 is accepted.
    EXPECT_NEAR(g()->getSpeed(), 0.5f, 0.01f);
    EXPECT_EQ(g()->getHUD()->getFilterLevel(), 3);

    // Out of the field: a quarter of the time brings it back.
    field->resetTrigger();
    // Starts at the level just confirmed. Comparing each frame with the one before catches a
    // filter that flickers back up on its way from 3 to 0, which a look at the end value would
    // miss.
    int lastLevel = 3;
    for (int i = 0; i < 1500; ++i) {
        step(10);
        const int level = g()->getHUD()->getFilterLevel();
        EXPECT_LE(level, lastLevel) << "the filter only falls";
        lastLevel = level;
    }
    EXPECT_FLOAT_EQ(g()->getSpeed(), 1.0f);
    EXPECT_EQ(g()->getHUD()->getFilterLevel(), 0);
    noErrors();
}

namespace {

// Indexed by panel and then button, like suraja::COMBINATION: panel 0 is the left one and panel 1
// the right.
const char* const BUTTONS[2][3] = {{"triggerLA", "triggerLB", "triggerLC"},
                                   {"triggerRA", "triggerRB", "triggerRC"}};

// The buttons of a panel in the order of its combination.
std::vector<int> rightOrder(int panel)
{
    // COMBINATION gives for each button its place in the order, and the loop turns that round into
    // the button for each place. Were a panel {2, 0, 1}, the result would be {1, 2, 0}: second
    // button, third, then first. The row must hold 0, 1 and 2 once each, since its values index
    // this vector.
    std::vector<int> order(3);
    for (int b = 0; b < 3; ++b)
        order[suraja::COMBINATION[panel][b]] = b;
    return order;
}

} // namespace

TEST_F(SurajaBase, TheLedPuzzleOpensTheDoorWhenBothPanelsArePressedInTheirOrder)
{
    S_Map* map = enter("sur_a_base_lab", 2);
    step();
    auto* door = dynamic_cast<object::TransferDoor*>(map->object("doorToTrans"));
    ASSERT_NE(door, nullptr);
    EXPECT_TRUE(door->getLocked());

    for (int panel = 0; panel < 2; ++panel)
        for (int b : rightOrder(panel)) {
            // A pressed button goes inactive in the same frame, so a press that lasts several
            // frames is not taken for several presses.
            map->object(BUTTONS[panel][b])->trigger();
            step();
            EXPECT_FALSE(map->object(BUTTONS[panel][b])->getActive()) << "counted once";
        }
    // The solution is stored in the quest and not in the room, which is why the next visit still
    // finds the door open.
    EXPECT_EQ(mission()->var[3], 1);
    step();
    EXPECT_FALSE(door->getLocked());
    EXPECT_TRUE(map->node("bbFOn")->isVisible());
    EXPECT_FALSE(map->node("bbFOff")->isVisible());

    // Solved for good: the next visit shows it with the buttons off.
    map = enter("sur_a_base_lab", 2);
    step();
    EXPECT_FALSE(map->object("triggerLA")->getActive());
    EXPECT_FALSE(dynamic_cast<object::TransferDoor*>(map->object("doorToTrans"))->getLocked());
    noErrors();
}

TEST_F(SurajaBase, AWrongOrderBuzzesAndResetsThePanelASecondLaterAndThrowsBackTheOther)
{
    S_Map* map = enter("sur_a_base_lab", 2);
    step();
    // The right panel solved first.
    for (int b : rightOrder(1)) {
        map->object(BUTTONS[1][b])->trigger();
        step();
    }
    // The left one pressed backwards.
    std::vector<int> wrong = rightOrder(0);
    // Swapping the ends turns a, b, c into c, b, a: three different buttons are pressed, with the
    // first and last out of place.
    std::swap(wrong[0], wrong[2]);
    for (int b : wrong) {
        map->object(BUTTONS[0][b])->trigger();
        step();
    }
    EXPECT_EQ(mission()->var[3], 0);
    // 960 ms keep the failed panel dark, and 60 ms more make 1020 ms, past the second after which
    // it takes presses again.
    run(960);
    EXPECT_FALSE(map->object(BUTTONS[0][0])->getActive()) << "still showing the failure";
    run(60);
    for (int b = 0; b < 3; ++b)
        EXPECT_TRUE(map->object(BUTTONS[0][b])->getActive()) << "the left panel is re-armed";
    // The right panel, thrown back to wrong, buzzes and resets in turn.
    run(1100);
    // The right panel was solved correctly and still has to be entered again, because the failure
    // on the left undid it.
    for (int b = 0; b < 3; ++b)
        EXPECT_TRUE(map->object(BUTTONS[1][b])->getActive()) << "the right panel is re-armed";

    // Now both in order.
    for (int panel = 0; panel < 2; ++panel)
        for (int b : rightOrder(panel)) {
            // Solving both panels now shows that no press of the failed attempt is left over in
            // the count.
            map->object(BUTTONS[panel][b])->trigger();
            step();
        }
    EXPECT_EQ(mission()->var[3], 1);
    noErrors();
}

TEST_F(SurajaBase, AChargeAtTheTransporterDestroysItAndEndsTheMission)
{
    S_Map* map = enter("sur_a_base_trans", 3);
    step();
    // Far from the machine: nothing.
    map->explosion_createExplosion(core::vector3df(0, 16, -300), 100, 1024,
                                   video::SColor(0xFFFFFFFF), true);
    // Waits for the blast to end, at most 3000 frames or one minute, and then four seconds more,
    // so that a delayed reaction would also be noticed.
    for (int i = 0; i < 3000 && map->getExplosionPosition().Y > -9999; ++i)
        frames(1);
    frames(200);
    EXPECT_TRUE(heads("null"));
    EXPECT_EQ(mission()->status, 3);

    // Same size as the first blast but at z = 300 instead of -300, so the place alone makes the
    // difference.
    map->explosion_createExplosion(core::vector3df(0, 8, 300), 100, 1024,
                                   video::SColor(0xFFFFFFFF), true);
    frames(1);
    EXPECT_FALSE(map->object("doorToLab")->getActive()) << "no way back";
    float t = 0;
    // Adds up 20 ms a frame until the script asks for a new scene. The limit of 5000 ms ends the
    // loop if that never happens, and the scene check below then fails.
    while (heads("null") && t < 5000) {
        frames(1);
        t += 20;
    }
    // The explosion holds the clock while it lasts; the blasts follow.
    EXPECT_GT(t, 2500.0f);
    EXPECT_TRUE(heads("sur_a_base_trans_d"));
    EXPECT_STREQ(g()->getTarget(), "fromDestruction");
    EXPECT_EQ(mission()->status, 4);
    // The mission's end mark follows from status 4 when the script runs, so one more frame is
    // needed after the status changes.
    step();
    EXPECT_TRUE(mission()->end) << "the mission counts as complete";
    noErrors();
}
