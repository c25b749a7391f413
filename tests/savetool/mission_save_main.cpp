// Writes the save of a chosen mission's start (see support/mission_save.h)
// for a player who wants to begin there: run it in the game folder, e.g.
//   cd build/game && ../tests/zarvel_mission_save 50 save0
// then load the first slot from the main menu. Mission 10 writes the game
// after the first mission instead, in the mission giver's office, where the
// next realms' missions are chosen at his menu.
#include "support/mission_save.h"
#include "support/saved_record.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <mission: 10, 11, 12, 20, 21, 30 or 50> <save file>\n",
                     argv[0]);
        return 2;
    }
    const int mission = std::atoi(argv[1]);
    const int known[] = {10, 11, 12, 20, 21, 30, 50};
    if (std::find(std::begin(known), std::end(known), mission) == std::end(known)) {
        std::fprintf(stderr, "ERROR : unknown mission \"%s\": 10, 11, 12, 20, 21, 30 or 50\n",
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
