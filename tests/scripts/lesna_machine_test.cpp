// The building's machine (its three switches, its power and the walls it
// moves, shown by the machine room's and the switch room's lamps) and the
// Legion room (five souls in a thickening fog, then the way out).
#include "scripts/lesna_fixture.h"

#include "objects/object_soundemitter.h"

#include <string>

using namespace irr;

// Works the building's machine through its quest: var[1] holds the switch setting, var[3] the
// power, and the script answers in var[2], the lamps, the sounds and the terminal. A test sets the
// setting and the power before enter(), so the scene finds its starting state, then changes them
// with choose() or power() and counts frames until the answer is due. A setting of 1, 2 or 3 is a
// single switch, 4 is A with B and 6 is A with C.
class LesnaMachine : public LesnaTest {
protected:
    Quest* machine() { return quest(les::MISSION_BUILDING); }
    // The lamps lit, as "ABC" with a dash for each one out.
    std::string lamps()
    {
        std::string lit;
        for (int k = 0; k < 3; ++k)
            lit += node(les::LAMP_NODES[k])->isVisible() ? static_cast<char>('A' + k) : '-';
        return lit;
    }
    // Changes the quest's variable alone; the script reacts in a later frame, so run frames()
    // before checking lamps or sounds.
    void power(bool on) { machine()->var[3] = on ? 1 : 0; }
    // A switch set by the terminal's dialog, then one frame.
    void choose(int position)
    {
        machine()->var[1] = position;
        frames(1);
    }
};

TEST_F(LesnaMachine, WithThePowerOnANewSwitchMovesTheWallsForThreeSeconds)
{
    machine()->var[1] = 1;
    power(true);
    enter("les_building_switchroom1", les::MISSION_BUILDING);
    EXPECT_EQ(lamps(), "A--");
    object::SoundEmitter* walls = map()->sound("wall_moving", true);
    Object* terminal = object("use_switch");
    ASSERT_NE(walls, nullptr);
    ASSERT_NE(terminal, nullptr);

    // The change shows over two frames: in the first B stands alone and the sound starts, in the
    // second A, the setting being left, is lit beside it and the terminal is shut off.
    choose(2);
    EXPECT_EQ(lamps(), "-B-") << "the first frame shows the new one alone";
    EXPECT_TRUE(walls->getPlay());
    frames(1);
    EXPECT_EQ(lamps(), "AB-");
    EXPECT_FALSE(terminal->getActive());
    // Counted from the change at 20 ms a frame, this ends at 147 frames or 2940 ms, just short of
    // the three seconds; the next ten reach 3140 ms.
    frames(145);
    EXPECT_EQ(lamps(), "AB-");
    frames(10);
    EXPECT_EQ(lamps(), "-B-");
    EXPECT_EQ(machine()->var[2], 0);
    EXPECT_TRUE(terminal->getActive());

    // The switch already set changes nothing.
    choose(2);
    frames(1);
    EXPECT_EQ(machine()->var[2], 0);
    EXPECT_TRUE(terminal->getActive());
}

// With the power off, var[2] keeps the last single switch chosen, and the power's return falls
// back on it: 2 then 1 gives var[1] = 4 and var[2] = 1, and power sets var[1] to 1.
TEST_F(LesnaMachine, WithThePowerOffTwoSwitchesCombineAndThePowerTakesTheLastBack)
{
    machine()->var[1] = 1;
    power(false);
    enter("les_building_switchroom1", les::MISSION_BUILDING);
    // The first choice after the power went off does not combine.
    choose(2);
    EXPECT_EQ(machine()->var[1], 2);
    EXPECT_EQ(machine()->var[2], 2);
    choose(1);
    EXPECT_EQ(machine()->var[1], 4);
    EXPECT_EQ(machine()->var[2], 1);
    frames(1);
    EXPECT_EQ(lamps(), "AB-");
    // The power on: back to the last single switch, the walls moving.
    power(true);
    // One frame puts the single switch back, the next starts the walls. During the move var[2] is
    // 4, the combination being left, and it is 0 again once the 160 frames (3200 ms) have passed.
    frames(1);
    EXPECT_EQ(machine()->var[1], 1);
    frames(1);
    EXPECT_EQ(machine()->var[2], 4);
    EXPECT_EQ(lamps(), "A--");
    frames(160);
    EXPECT_EQ(machine()->var[2], 0);
}

TEST_F(LesnaMachine, AAndCTogetherIsTheCorridorsWayNorth)
{
    machine()->var[1] = 1;
    power(false);
    enter("les_building_switchroom1", les::MISSION_BUILDING);
    // C comes first because the first choice does not combine; A then joins it and the setting
    // becomes 6.
    choose(3);
    choose(1);
    EXPECT_EQ(machine()->var[1], 6);
    frames(1);
    EXPECT_EQ(lamps(), "A-C");
    // The setting lives in the quest and so outlasts the change of scene.
    enter("les_building_corridor", les::MISSION_BUILDING);
    EXPECT_NE(object("tdoor_legion"), nullptr);
}

TEST_F(LesnaMachine, TheMachineRoomShowsThePowerHumsAndClacksItsLever)
{
    machine()->var[1] = 3;
    power(true);
    enter("les_building_machinery", les::MISSION_BUILDING);
    EXPECT_EQ(lamps(), "--C");
    // Lamps 3 and 4 work as a pair, 3 lit with the power on and 4 with it off.
    EXPECT_TRUE(node(les::LAMP_NODES[3])->isVisible());
    EXPECT_FALSE(node(les::LAMP_NODES[4])->isVisible());
    EXPECT_EQ(node(les::LAMP_NODES[0])->getPosition(), core::vector3df(-57, 95, -12));
    object::SoundEmitter* hum = map()->sound("machine_sound", true);
    object::SoundEmitter* lever = map()->sound("machine_lever", true);
    ASSERT_NE(hum, nullptr);
    ASSERT_NE(lever, nullptr);
    EXPECT_TRUE(hum->getPlay());
    // The lever sounds at a change of power, not on arrival, while the hum lasts as long as the
    // power is on.
    EXPECT_FALSE(lever->getPlay());
    power(false);
    frames(1);
    EXPECT_FALSE(hum->getPlay());
    EXPECT_TRUE(lever->getPlay());
    EXPECT_FALSE(node(les::LAMP_NODES[3])->isVisible());
    EXPECT_TRUE(node(les::LAMP_NODES[4])->isVisible());
}

TEST_F(LesnaMachine, TheSwitchRoomsPowerLampsAreOutOfSight)
{
    // The power lamps exist in this room too and are only placed 10000 units down, so their
    // position, not their visibility, tells that they cannot be seen.
    enter("les_building_switchroom1", les::MISSION_BUILDING);
    EXPECT_EQ(node(les::LAMP_NODES[3])->getPosition(), core::vector3df(0, -10000, 0));
    EXPECT_EQ(node(les::LAMP_NODES[4])->getPosition(), core::vector3df(0, -10000, 0));
    EXPECT_EQ(node(les::LAMP_NODES[1])->getPosition(), core::vector3df(0, 95, 121));
}

TEST_F(LesnaMachine, TheAmmunitionBoxFillsEveryArmedSlot)
{
    inventory()->getWeapon(0)->setWeapon(W_LOCK91);
    inventory()->getWeapon(2)->setWeapon(W_CSG5);
    enter("les_building_machinery", les::MISSION_BUILDING);
    const int pistol = inventory()->getClipCount(W_LOCK91);
    const int rifle = inventory()->getClipCount(W_CSG5);
    read("getAmmo", 2);
    frames(1);
    EXPECT_EQ(inventory()->getClipCount(W_LOCK91), pistol + 3);
    EXPECT_EQ(inventory()->getClipCount(W_CSG5), rifle + 3);
    frames(3);
    EXPECT_EQ(inventory()->getClipCount(W_LOCK91), pistol + 3) << "once per reading";
}

class LesnaLegion : public LesnaTest {
protected:
    void SetUp() override
    {
        LesnaTest::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so this check is what stops
        // the scene from being entered after a failure.
        if (HasFatalFailure())
            return;
        enter("les_building_boss", les::MISSION_BUILDING, "null");
        // The room's five souls, holding still for the test.
        for (int k = 0; k < 5; ++k) {
            soul[k] = npc(("soul" + std::to_string(k)).c_str());
            ASSERT_NE(soul[k], nullptr) << k;
            soul[k]->setActive(false);
        }
    }
    float fog()
    {
        video::SColor colour;
        video::E_FOG_TYPE type;
        f32 start, end, density;
        bool pixel, range;
        app->getDevice()->getVideoDriver()->getFog(colour, type, start, end, density, pixel,
                                                   range);
        // getFog fills in the whole fog setting; the density is the one value the tests need.
        return density;
    }
    object::NPC* soul[5] = {};
};

TEST_F(LesnaLegion, TheFogKeepsTheRoomsForFiveSecondsThenThickensTo0004)
{
    const float own = fog();
    frames(240);
    EXPECT_FLOAT_EQ(fog(), own);
    frames(40);
    EXPECT_NEAR(fog(), 0.0012f, 0.00001f);
    frames(25);
    EXPECT_NEAR(fog(), 0.0013f, 0.00001f);
    // From 0.0013, at 0.0001 per 25 frames, 27 steps reach 0.004. These 40 steps would pass it, so
    // the value shows the limit, give or take one step.
    frames(25 * 40);
    EXPECT_NEAR(fog(), 0.004f, 0.00011f);
}

TEST_F(LesnaLegion, TheExitOpensUnderItsBeamOnceTheFiveSoulsAreGoneAndTheirWordsRead)
{
    Object* exit = object("tDoor0");
    ASSERT_NE(exit, nullptr);
    EXPECT_FALSE(exit->getActive());
    map()->script();
    EXPECT_TRUE(hud()->getDrawBossHp());
    for (int k = 0; k < 4; ++k)
        soul[k]->setHp(0);
    // 4000 ms, longer than the 3000 ms delay before the words, so their silence is due to the
    // fifth soul and not to the delay.
    frames(200);
    Dialog* words = object("dialog0")->getDialog(false);
    EXPECT_FALSE(words->getActive()) << "one soul is left";
    // The last falls out of the room: it counts as dead from the next frame.
    soul[4]->getNode()->setPosition(core::vector3df(0, -800, 700));
    frames(2);
    EXPECT_EQ(soul[4]->getHp(), 0);
    // With the two frames before, about 2840 ms have passed since the fall; the next 20 frames
    // cross the 3000 ms.
    frames(140);
    EXPECT_FALSE(words->getActive());
    frames(20);
    EXPECT_TRUE(words->getActive()) << "3000 ms after the last";
    EXPECT_FALSE(exit->getActive());
    words->getPage(0)->read = true;
    frames(1);
    EXPECT_TRUE(exit->getActive());
    EXPECT_EQ(quest(les::MISSION_BUILDING)->status, 3);
    // The mission's end follows in the next frame.
    frames(1);
    EXPECT_TRUE(quest(les::MISSION_BUILDING)->end);
}
