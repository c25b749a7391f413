// Writes the save of a chosen mission's start (see support/mission_save.h)
// for a player who wants to begin there: run it in the game folder, e.g.
//   cd build/game && ../tests/zarvel_mission_save 50 save0
// then load the first slot from the main menu. Mission 10 writes the game
// after the first mission instead, in the mission giver's office, where the
// next realms' missions are chosen at his menu. "tra_test_stealth" writes
// the recruit at the entrance of the test course's stealth hall, from where
// the rest of the course (the teacher, the cell, the arena) is played on;
// "tra_test_wne" at the start of the range before it, its grenade yard.
#include "support/mission_save.h"
#include "support/saved_record.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr,
                     "usage: %s <mission: 10, 11, 12, 20, 21, 30 or 50, or tra_test_stealth or "
                     "tra_test_wne> "
                     "<save file>\n",
                     argv[0]);
        return 2;
    }
    for (const char* course : {"tra_test_stealth", "tra_test_wne"}) {
        if (std::strcmp(argv[1], course) != 0)
            continue;
        if (!testing_support::writeCourseSave(course, argv[2])) {
            std::fprintf(stderr, "ERROR : %s : the save could not be written\n", argv[2]);
            return 1;
        }
        std::printf("Wrote the test course's %s to %s\n", course, argv[2]);
        return 0;
    }
    const int mission = std::atoi(argv[1]);
    const int known[] = {10, 11, 12, 20, 21, 30, 50};
    if (std::find(std::begin(known), std::end(known), mission) == std::end(known)) {
        std::fprintf(stderr,
                     "ERROR : unknown point \"%s\": 10, 11, 12, 20, 21, 30, 50, "
                     "tra_test_stealth or tra_test_wne\n",
                     argv[1]);
        return 2;
    }
    if (mission == 10) {
        testing_support::writeRecord(argv[2], *testing_support::afterTheFirstMissionRecord());
        std::printf("Wrote the game after mission 10 to %s\n", argv[2]);
        return 0;
    }
    if (!testing_support::writeMissionStartSave(mission, argv[2])) {
        std::fprintf(stderr, "ERROR : %s : the save could not be written\n", argv[2]);
        return 1;
    }
    std::printf("Wrote the start of mission %d to %s\n", mission, argv[2]);
    return 0;
}
