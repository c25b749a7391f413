// The Lesna building's rooms: the doors that open as mission 20 goes on,
// the first floor's key and the tower units' scene, the possessed tower
// unit's key, the antechamber's goggles, the rooms open to the sky; and the
// visions, played slowly, from which the hero falls back into the building.
#include "scripts/lesna_fixture.h"

#include "objects/object_pickup_item.h"
#include "objects/object_soundemitter.h"
#include "objects/object_transferdoor.h"

using namespace irr;

namespace {
// In radians, 0.8 of pi or 144 degrees. The last vision is checked against the same angle negated,
// which turns the picture over.
const float WIDE = 2.5132742f;
} // namespace

class LesnaBuilding : public LesnaTest {
protected:
    // Null both when the level has no object of that name and when the object is not a
    // TransferDoor, so the tests assert on it before asking for the lock.
    object::TransferDoor* door(const char* name)
    {
        return dynamic_cast<object::TransferDoor*>(object(name));
    }
    // Counts the pickups lying in the current map whose item has this id. Pickups without an item
    // are passed over, and what the hero carries is not counted.
    int count(const char* item)
    {
        int n = 0;
        for (Object* o : *map()->getObject())
            if (auto* pickup = dynamic_cast<object::PickUp_Item*>(o))
                if (pickup->getItem() && pickup->getItem()->id == item)
                    ++n;
        return n;
    }
};

TEST_F(LesnaBuilding, TheInnerDoorsOpenAsMission20GoesOn)
{
    const struct {
        int mission, status;
        bool entranceOpen, hallOpen;
    } cases[] = {
        {20, 0, false, false}, {20, 1, true, false}, {20, 2, true, true},
        {21, 1, false, false}, {21, 2, false, true},
    };
    // The status is always that of MISSION_BUILDING's quest, even in the rows where mission 21 is
    // the current one. So {21, 2} asks whether the hall stays open after mission 20 while the
    // entrance's door is locked again. The status is set before each enter, so that the room is
    // set up with it.
    for (const auto& c : cases) {
        quest(les::MISSION_BUILDING)->status = c.status;
        enter("les_building_entrance", c.mission);
        ASSERT_NE(door("lockeddoor"), nullptr);
        // On failure the two numbers print without a gap: 202 is mission 20 at status 2.
        EXPECT_EQ(!door("lockeddoor")->getLocked(), c.entranceOpen) << c.mission << c.status;
        enter("les_building_greathall", c.mission);
        ASSERT_NE(door("lockeddoor"), nullptr);
        EXPECT_EQ(!door("lockeddoor")->getLocked(), c.hallOpen) << c.mission << c.status;
    }
}

TEST_F(LesnaBuilding, TheWestRoomsTerminalMovesTheWall)
{
    enter("les_building_1_rb", les::MISSION_BUILDING);
    object::SoundEmitter* wall = map()->sound("wall_moving", true);
    ASSERT_NE(wall, nullptr);
    EXPECT_FALSE(wall->getPlay());
    read("trigger0", 2);
    map()->script();
    EXPECT_TRUE(wall->getPlay());
    // The script has to clear the page's read mark once it has acted on it, or the same reading
    // would still count on later frames.
    EXPECT_FALSE(object("trigger0")->getDialog(false)->getPage(2)->read);
}

TEST_F(LesnaBuilding, TheUndergroundKeyStartsTheTowerUnitsScene)
{
    quest(les::MISSION_UNDERGROUND)->status = les::UG_MET_STIF;
    enter("les_building_1_rd", les::MISSION_UNDERGROUND);
    EXPECT_EQ(quest(les::MISSION_UNDERGROUND)->status, les::UG_IN_BUILDING);
    Object* key = object("ugkey");
    ASSERT_NE(key, nullptr);
    key->kill();
    // A frame is 20 ms, so 25 of them make 500 ms and the scene must not have begun yet. Two more
    // make 540 ms, by which time it must have.
    frames(25);
    EXPECT_FALSE(heading("towerunitproblem")) << "500 ms after";
    frames(2);
    EXPECT_TRUE(heading("towerunitproblem"));

    // Once the units have turned, the key is no longer there.
    quest(les::MISSION_UNDERGROUND)->status = les::UG_TOWER_UNIT;
    enter("les_building_1_rd", les::MISSION_UNDERGROUND);
    EXPECT_EQ(object("ugkey"), nullptr);
    // Entering moved UG_MET_STIF on to UG_IN_BUILDING above; a later status must not be put back
    // by the same entry.
    EXPECT_EQ(quest(les::MISSION_UNDERGROUND)->status, les::UG_TOWER_UNIT);
}

TEST_F(LesnaBuilding, TheShimmeringDoorwayLeadsTheRestrictedHeroIntoTheVisions)
{
    enter("les_building_entrance", les::MISSION_BUILDING);
    Object* doorway = object("door_to_vision");
    ASSERT_NE(doorway, nullptr);
    // x -512..-470, y 820..980 in the level's axes.
    placeHero(core::vector3df(-496, 2, 900));
    frames(3);
    EXPECT_EQ(hero()->getSurajaGuy(), 1);
    EXPECT_TRUE(heading("les_vision0"));
    // Lets the change of level finish before the next enter, giving up after 400 passes of 20 ms,
    // or 8 seconds.
    for (int i = 0; i < 400 && !arrived("les_vision0"); ++i)
        app.pass(20);
    // Not during mission 21.
    hero()->setSurajaGuy(0);
    // The visions slow the game, so normal speed is restored by hand before the building is
    // entered again.
    game->setSpeed(1.0f);
    enter("les_building_entrance", les::MISSION_UNDERGROUND);
    EXPECT_EQ(object("door_to_vision"), nullptr);
}

TEST_F(LesnaBuilding, TheVisionsAreSlowWideAndTheLastUpsideDown)
{
    enter("les_vision0", les::MISSION_BUILDING);
    // Asked again on each frame, before the scene is drawn.
    map()->script();
    EXPECT_FLOAT_EQ(game->getSpeed(), 0.4f);
    EXPECT_FLOAT_EQ(hero()->getCameraNode()->getFOV(), WIDE);
    EXPECT_EQ(hud()->getFilterLevel(), 3);
    enter("les_vision2", les::MISSION_BUILDING);
    map()->script();
    EXPECT_FLOAT_EQ(hero()->getCameraNode()->getFOV(), -WIDE);
}

TEST_F(LesnaBuilding, AFallInTheLastVisionEndsItInTheBuilding2500GameMsLater)
{
    // The vision is entered directly here, not through the doorway, so the restriction the doorway
    // would have set is set by hand. The end of the fall must lift it again.
    hero()->setSurajaGuy(1);
    enter("les_vision2", les::MISSION_BUILDING);
    // Down the pit, below -200.
    placeHero(core::vector3df(0, -260, 256));
    int frame = 0;
    // The count of frames is the measurement. The limit of 500, or 10 seconds, only keeps the test
    // from hanging if the fall never ends.
    for (; frame < 500 && !heading("les_building_1_rd"); ++frame) {
        app.pass(20);
        // Back up over the floor changes nothing.
        if (frame == 10)
            placeHero(core::vector3df(0, 2, -200));
    }
    ASSERT_TRUE(heading("les_building_1_rd"));
    // 2500 ms at 0.4 is 6250 ms of frames.
    EXPECT_NEAR(frame * 20, 6250, 60);
    EXPECT_STREQ(game->getTarget(), "les_building_entrance");
    EXPECT_FLOAT_EQ(game->getSpeed(), 1.0f);
    EXPECT_EQ(hero()->getSurajaGuy(), 0);
    // The filter is looked at only after the arrival, since until then the vision may still be the
    // current level.
    for (int i = 0; i < 400 && !arrived("les_building_1_rd"); ++i)
        app.pass(20);
    frames(3);
    EXPECT_EQ(hud()->getFilterLevel(), 0);
}

TEST_F(LesnaBuilding, TheRoomsOpenToTheSkyKeepTheirDustOverTheHero)
{
    S_Map* hole = enter("les_building_hole", les::MISSION_BUILDING);
    EXPECT_EQ(hud()->getFilterLevel(), 3);
    ASSERT_NE(hole->getSkybox(), nullptr);
    // The dust is the first entry of this vector, so an empty one must stop the test before it is
    // indexed below.
    ASSERT_FALSE(hole->getNodeVector()->empty());
    placeHero(core::vector3df(120, 2, -40));
    frames(2);
    const core::vector3df dust = (*hole->getNodeVector())[0]->getPosition();
    EXPECT_NEAR(dust.X, heroAt().X, 1.0f);
    // The dust hangs 256 above the hero and follows him sideways within 1 unit; the height is
    // allowed 16.
    EXPECT_NEAR(dust.Y, heroAt().Y + 256, 16.0f);
    EXPECT_NEAR(dust.Z, heroAt().Z, 1.0f);
}

TEST_F(LesnaBuilding, TheAntechamberStartsTheMachineAndWaitsForTheGoggles)
{
    // Both start at values other than the 1 expected below, so the checks pass only if entering
    // the room writes them.
    quest(les::MISSION_BUILDING)->var[1] = 5;
    quest(les::MISSION_BUILDING)->var[3] = 0;
    enter("les_building_antechamber", les::MISSION_BUILDING);
    EXPECT_EQ(quest(les::MISSION_BUILDING)->var[1], 1);
    EXPECT_EQ(quest(les::MISSION_BUILDING)->var[3], 1);
    Object* goggles = object("les_antechamber_xray_bl");
    ASSERT_NE(goggles, nullptr);
    EXPECT_FALSE(object("tdoor0")->getActive());
    // Making the goggles inactive stands in for the hero taking them; the door must answer within
    // two frames.
    goggles->setActive(false);
    frames(2);
    EXPECT_TRUE(object("tdoor0")->getActive());
}

TEST_F(LesnaBuilding, TheCorridorsSpiderWaitsForTheSecondMachineKey)
{
    enter("les_building_corridor", les::MISSION_BUILDING);
    object::NPC* spider = npc("aracnea0");
    ASSERT_NE(spider, nullptr);
    EXPECT_FALSE(spider->getActive());
    // Activity and visibility are checked separately, before and after, as a spider that is idle
    // but seen, or active but unseen, would be wrong.
    EXPECT_FALSE(spider->getNode()->isVisible());
    object("building_machinekey_2")->kill();
    frames(2);
    EXPECT_TRUE(spider->getActive());
    EXPECT_TRUE(spider->getNode()->isVisible());
}

TEST_F(LesnaBuilding, ThePossessedTowerUnitDropsTheBuildingKeyOnceKilledOrStunned)
{
    for (bool stunned : {false, true}) {
        // The unit afresh: the registry keeps him dead otherwise.
        progress()->clearReg();
        enter("les_building_corridor", les::MISSION_BUILDING);
        object::NPC* unit = npc("possessed_towerunit");
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(count("les_buildingkey"), 0);
        // Shot dead or knocked out.
        if (stunned)
            unit->stun();
        else
            unit->setHp(0);
        // Stops as soon as the key lies there, or after 100 frames, which is 2 seconds.
        for (int i = 0; i < 100 && count("les_buildingkey") == 0; ++i)
            frames(1);
        EXPECT_TRUE(unit->getKilled() || unit->getStunned());
        EXPECT_EQ(count("les_buildingkey"), 1) << stunned;
        // The unit stays down during these frames, so a drop that repeated on each frame would
        // raise the count above 1.
        frames(20);
        EXPECT_EQ(count("les_buildingkey"), 1) << "once";
    }
    // Not while the hero holds it.
    inventory()->addItem("les_buildingkey", L"", "keyicn.png");
    progress()->clearReg();
    enter("les_building_corridor", les::MISSION_BUILDING);
    npc("possessed_towerunit")->setHp(0);
    // As many frames as the loop above allows for the drop, so a key that is merely late is not
    // taken for one withheld.
    frames(100);
    EXPECT_EQ(count("les_buildingkey"), 0);
}

TEST_F(LesnaBuilding, TheCorridorsNorthWallStandsUntilTheMachineIsAtAAndC)
{
    for (int position : {1, 4, 5, 6}) {
        // Set before entering, because the wall is judged by whether tdoor_legion exists in the
        // level just entered. Of the four positions only 6 has it; 1, 4 and 5 must give null.
        quest(les::MISSION_BUILDING)->var[1] = position;
        enter("les_building_corridor", les::MISSION_BUILDING);
        EXPECT_EQ(object("tdoor_legion") != nullptr, position == 6) << position;
    }
}
