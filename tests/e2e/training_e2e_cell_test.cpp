// The cell escape by input events: wherever in the corridor the guard is
// knocked out, his pistol lies on floor the hero can walk to, and taking it
// opens the way out. The guard is held at a wall of the corridor while the
// fists fall, as a player who corners him there would find him.
#include "training_e2e_player.h"

using namespace irr;

namespace {

struct FallSpot {
    const char* wall;
    float x, z;
};

// The corridor runs x -384..640, z -128..256 (engine axes); the cell's door
// is in the south wall at x -48..48.
const float CORRIDOR_WEST = -384, CORRIDOR_EAST = 640;
const float CORRIDOR_SOUTH = -128, CORRIDOR_NORTH = 256;

const FallSpot FALL_SPOTS[] = {
    {"East", 620, 64},
    {"North", 160, 236},
    {"West", -364, 64},
    {"South", 200, -108},
    {"NorthEastCorner", 620, 236},
};

class CellEscape : public TrainingPlayer, public testing::WithParamInterface<FallSpot> {};

TEST_P(CellEscape, TheGuardsPistolLiesWhereTheHeroCanTakeIt)
{
    const FallSpot& spot = GetParam();
    ASSERT_NO_FATAL_FAILURE(startAGame());
    game()->getInventory()->setOutfit(OF_TRAINING);
    game()->setDestination("tra_test_prison", "cell", 1);
    ASSERT_NO_FATAL_FAILURE(playInto("tra_test_prison", 20));
    auto* map = static_cast<S_Map*>(game()->getSceneHandler()->getScene());
    ASSERT_NO_FATAL_FAILURE(
        openDoor(dynamic_cast<object::Door*>(map->object("door0", true)), 0, -128));
    auto* guard = dynamic_cast<object::NPC*>(map->object("guard0", true));
    ASSERT_NE(guard, nullptr);
    const auto hold = [&] {
        if (!guard->getKilled() && !guard->getStunned())
            guard->getNode()->setPosition(core::vector3df(spot.x, 0, spot.z));
    };
    hold();
    run->frames(2);

    // Out of the cell to him, and the fists until he drops.
    ASSERT_NO_FATAL_FAILURE(walkTo(0, -64, 16, 5));
    for (int round = 0; round < 300 && !guard->getKilled() && !guard->getStunned(); ++round) {
        const core::vector3df at = guard->getNode()->getPosition();
        face(at.X, at.Z);
        hold();
        if (run->hero().getDistanceFrom(core::vector3df(at.X, run->hero().Y, at.Z)) > 40) {
            run->key(AKC_MOVE_FORWARD, true);
            run->frames(8);
            run->key(AKC_MOVE_FORWARD, false);
        } else {
            press(AKC_ACTION2);
            run->frames(10);
        }
        hold();
    }
    ASSERT_TRUE(guard->getKilled() || guard->getStunned());
    const core::vector3df fell = guard->getNode()->getPosition();
    EXPECT_LT(fell.getDistanceFrom(core::vector3df(spot.x, 0, spot.z)), 32)
        << "he fell at " << fell.X << ", " << fell.Z << ", away from the " << spot.wall
        << " wall";
    run->frames(5);

    // The pistol inside the corridor, out of its walls (the guard himself
    // keeps his body's width from them).
    auto* pistol = dynamic_cast<object::PickUp*>(map->object("lock91", true));
    ASSERT_NE(pistol, nullptr);
    const core::vector3df at = pistol->getNode()->getPosition();
    EXPECT_GE(at.X, CORRIDOR_WEST + 8);
    EXPECT_LE(at.X, CORRIDOR_EAST - 8);
    EXPECT_GE(at.Z, CORRIDOR_SOUTH + 8);
    EXPECT_LE(at.Z, CORRIDOR_NORTH - 8);

    // Walked to and taken: the way out opens.
    ASSERT_NO_FATAL_FAILURE(walkTo(at.X, at.Z, 12, 10));
    for (int i = 0; i < 10 && !map->object("tDoor0")->getActive(); ++i)
        press(AKC_ACTION);
    EXPECT_TRUE(map->object("tDoor0")->getActive()) << "pistol at " << at.X << ", " << at.Z;
}

INSTANTIATE_TEST_SUITE_P(Training, CellEscape, testing::ValuesIn(FALL_SPOTS),
                         [](const testing::TestParamInfo<FallSpot>& info) {
                             return std::string(info.param.wall);
                         });

} // namespace
