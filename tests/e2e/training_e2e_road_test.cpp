// What a newcomer meets on the test course when he walks it as it comes:
// straight on into the stealth hall, and out of the cell by the corridor's
// exit.
#include "training_e2e_player.h"

using namespace irr;

namespace {

class TrainingRoadE2E : public TrainingPlayer {};

// He comes in from the range walking and keeps walking up the corridor: the
// hint, whose last page tells him to watch the guards over the partition,
// can be asked for all the way up to the wait below the first gap, and
// nobody sees him there.
TEST_F(TrainingRoadE2E, TheStealthHallsHintIsAtHandUpTheCorridorToTheFirstGap)
{
    ASSERT_NO_FATAL_FAILURE(enterTheStealthHall());
    auto* map = static_cast<S_Map*>(game()->getSceneHandler()->getScene());
    Object* exit = map->object("exitDoor");
    for (const float z : {-440.0f, -352.0f, -272.0f, -240.0f}) {
        SCOPED_TRACE(testing::Message() << "at " << z);
        run->walk(
            AKC_MOVE_FORWARD, [z](core::vector3df p) { return p.Z >= z; }, 4000);
        press(AKC_INFO);
        ASSERT_NO_FATAL_FAILURE(readToTheEnd());
        EXPECT_TRUE(exit->getActive()) << "seen on the way up";
    }
    // Below the first gap, where he waits for its guard, the hint is behind
    // him.
    ASSERT_NO_FATAL_FAILURE(walkTo(-304, -192));
    press(AKC_INFO);
    run->frames(5);
    EXPECT_FALSE(game()->getHUD()->getInDialog());
    EXPECT_TRUE(exit->getActive());
}

// Out of the cell with the guard's pistol, he walks east up the
// corridor's north half: the way out is the doorway before him in the end
// wall, and through it he comes into the arena.
TEST_F(TrainingRoadE2E, TheCellsWayOutIsTheDoorwayAtTheCorridorsEnd)
{
    ASSERT_NO_FATAL_FAILURE(startAGame());
    game()->getInventory()->setOutfit(OF_TRAINING);
    game()->setDestination("tra_test_prison", "cell", 1);
    ASSERT_NO_FATAL_FAILURE(playInto("tra_test_prison", 20));
    ASSERT_NO_FATAL_FAILURE(takeTheGuardsPistol());
    ASSERT_NO_FATAL_FAILURE(walkTo(480, 160));
    face(2000, 160);
    run->key(AKC_MOVE_FORWARD, true);
    for (int i = 0; i < 400 && std::strcmp(scene(), "tra_test_prison") == 0; ++i)
        run->frame();
    run->key(AKC_MOVE_FORWARD, false);
    ASSERT_NO_FATAL_FAILURE(playInto("tra_test_arena", 10));
}

} // namespace
