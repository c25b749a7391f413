// The follow camera on the main road's maps: wherever the hero arrives in a
// map (every target of its entity file: its start, each door he comes in
// by, the save and checkpoint places), the room behind him leaves the
// camera its whole distance, so that he is not drawn see-through and huge
// as he comes in.
#include "training_e2e_player.h"

#include <fstream>
#include <regex>
#include <sstream>

namespace {

const char* const MAIN_ROAD[] = {
    "sur_sghouse_day", "arc_classrooms", "arc_school",       "arc_lockerroom", "arc_training",
    "arc_center",      "arc_home",       "arc_admin",        "arc_trans",      "arc_stock",
    "tra_test1",       "tra_test_moves", "tra_test_wne",     "tra_test_stealth", "tra_test3",
    "tra_test_prison", "tra_test_arena",
};

// The follow camera's distance behind its pivot.
const float FOLLOW_DISTANCE = 128.0f;

std::vector<std::string> targetsOf(const std::string& map)
{
    std::ifstream in("scripts/maps/" + map + ".map");
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    const std::regex target("\"classname\" \"func_target\"\\s*\"name\" \"([^\"]+)\"");
    std::vector<std::string> names;
    for (auto it = std::sregex_iterator(s.begin(), s.end(), target); it != std::sregex_iterator();
         ++it)
        names.push_back((*it)[1]);
    return names;
}

class ArrivalCamera : public TrainingPlayer, public testing::WithParamInterface<const char*> {};

TEST_P(ArrivalCamera, LeavesTheFollowCameraItsDistanceWhereverHeComesIn)
{
    const std::string map = GetParam();
    ASSERT_NO_FATAL_FAILURE(startAGame());
    game()->getInventory()->setOutfit(OF_TRAINING);
    const std::vector<std::string> targets = targetsOf(map);
    ASSERT_FALSE(targets.empty());
    for (const std::string& target : targets) {
        SCOPED_TRACE(map + " from " + target);
        game()->setDestination(map.c_str(), target.c_str(), 1);
        for (int i = 0; i < 400 && !arrived(map.c_str()); ++i)
            run->frame();
        ASSERT_TRUE(arrived(map.c_str()));
        // The camera glides out to its distance where it has room.
        run->frames(150);
        Player* hero = game()->getPlayer();
        ASSERT_NE(hero->getCameraNode(), nullptr);
        EXPECT_FLOAT_EQ(hero->getCameraNode()->getPosition().Z, -FOLLOW_DISTANCE)
            << "he stands at " << run->hero().X << ", " << run->hero().Z;
    }
}

INSTANTIATE_TEST_SUITE_P(MainRoad, ArrivalCamera, testing::ValuesIn(MAIN_ROAD),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

} // namespace

namespace {

using LockerRoomCamera = TrainingPlayer;

// The locker room's back room, its door open after the course: the way
// from the door to the forgotten outfit at its back, along its sides and
// back to the door. Wherever he stops, the follow camera behind him,
// looking the way he walked, has its whole distance: the back wall and
// the door's frame leave it the room, so that he is never drawn huge and
// see-through there.
TEST_F(LockerRoomCamera, TheBackRoomLeavesTheFollowCameraItsDistanceAlongItsWay)
{
    ASSERT_NO_FATAL_FAILURE(startAGame());
    game()->getInventory()->setOutfit(OF_ORDER_NH);
    game()->getProgressManager()->getQuest(QUEST_STORY, false)->status = 8;
    game()->setDestination("arc_lockerroom", "start", 1);
    ASSERT_NO_FATAL_FAILURE(playInto("arc_lockerroom", 10));
    auto* map = static_cast<S_Map*>(game()->getSceneHandler()->getScene());
    ASSERT_NO_FATAL_FAILURE(walkTo(0, -120));
    ASSERT_NO_FATAL_FAILURE(
        openDoor(dynamic_cast<object::Door*>(map->object("door0", true)), 0, -192));
    Player* hero = game()->getPlayer();
    const float way[][2] = {{0, -250},   {0, -400},    {-100, -400}, {100, -400},
                            {100, -250}, {-100, -250}, {0, -400},    {0, -250}};
    for (const auto& p : way) {
        SCOPED_TRACE(testing::Message() << "at " << p[0] << ", " << p[1]);
        ASSERT_NO_FATAL_FAILURE(walkTo(p[0], p[1]));
        run->frames(150);
        EXPECT_FLOAT_EQ(hero->getCameraNode()->getPosition().Z, -FOLLOW_DISTANCE)
            << "he stands at " << run->hero().X << ", " << run->hero().Z;
    }
}

} // namespace
