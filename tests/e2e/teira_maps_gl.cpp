// Every map of Teira drawn with OpenGL in a virtual display from where the
// hero arrives in it, during the mission that leads there: a lit room, not
// a black screen ("teira_<map>.png" in the test's folder, or in the folder
// named by ZARVEL_SHOTS_DIR).
#include "core/game.h"
#include "core/progressmanager.h"
#include "core/quest.h"
#include "support/harness.h"
#include "support/lit_arrival.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace irr;

namespace {

const testing_support::MapArrival ARRIVALS[] = {
    {"tei_higwst_h2", "arc_trans"},
    {"tei_higwst_h2_sg", "tei_higwst"},
    {"tei_higwst", "tei_higwst_h2"},
    {"tei_higwst_sikar", "tei_higwst"},
    {"tei_higwst_sikar_1st", "tei_higcliff"},
    {"tei_higwst_sikar_ss", "tei_higwst"},
    {"tei_hunterh", "tei_higwst"},
    {"tei_higgate", "tei_higwst"},
    {"tei_higgate_h1", "tei_higgate"},
    {"tei_higgate_h2", "tei_higgate"},
    {"tei_higgate_h3", "tei_higgate"},
    {"tei_higcliff", "tei_higgate_h3"},
    {"tei_higmrkt", "tei_higwst"},
    {"tei_higmrkt_h1", "tei_higmrkt"},
    {"tei_higmrkt_h2", "tei_higmrkt"},
    {"tei_higmrkt_h2_room4", "tei_higmrkt_h2"},
    {"tei_higmrkt_h2_room4_ca", "fromActivation"},
    {"tei_higmrkt_machinery", "tei_higmrkt_h2"},
    {"tei_higriver", "tei_higgate"},
    {"tei_higcavern", "tei_higriver"},
    {"tei_plain_corrupted", "tei_higriver"},
    {"tei_lootercamp_leftcorridor", "tei_plain_corrupted"},
    {"tei_lootercamp_rightcorridor", "tei_lootercamp_leftcorridor"},
    {"tei_lootercamp_cells_al", "tei_lootercamp_leftcorridor"},
    {"tei_lootercamp_cell_e", "tei_lootercamp_cells_al"},
    {"tei_thecube_west", "tei_higmrkt_h2_room4_ca"},
    {"tei_thecube_pit", "tei_thecube_west"},
    {"tei_thecube_maze", "tei_thecube_pit"},
    {"tei_thecube_holes", "tei_thecube_maze"},
    {"tei_thecube_emptiness", "tei_thecube_holes"},
    {"tei_thecube_fight", "fromCn"},
    {"tei_thecube_temple", "fromBoss"},
};

// The mission that takes the hero to a map: the cube and the inn's rooms
// belong to the third, the valley and the looters' camp to the second, the
// city to the first.
int missionOf(const char* map)
{
    if (std::strncmp(map, "tei_thecube", 11) == 0 || std::strncmp(map, "tei_higmrkt_h2_", 15) == 0 ||
        std::strcmp(map, "tei_higmrkt_machinery") == 0)
        return 12;
    if (std::strncmp(map, "tei_lootercamp", 14) == 0 || std::strcmp(map, "tei_plain_corrupted") == 0 ||
        std::strcmp(map, "tei_higriver") == 0 || std::strcmp(map, "tei_higcavern") == 0)
        return 11;
    return 10;
}

class TeiraMapsGL : public testing_support::LitArrivalTest {};

} // namespace

TEST_P(TeiraMapsGL, TheArrivalShowsALitRoom)
{
    const char* map = GetParam().map;
    testing_support::expectALitArrival(*app, map, GetParam().target, "teira_", [map](Game* game) {
        ProgressManager* pmgr = game->getProgressManager();
        const int mission = missionOf(map);
        pmgr->getQuest(QUEST_CAMPAIGN, false)->status = mission;
        // The room's other version while the machine holds its setting
        // (switched on, power two, the cursors at seven, three and five).
        if (std::strcmp(map, "tei_higmrkt_h2_room4_ca") == 0) {
            const int setting[5] = {2, 7, 3, 5, 1};
            for (int v = 0; v < 5; ++v)
                pmgr->getQuest(mission, false)->var[v] = setting[v];
            pmgr->getQuest(mission, false)->var[5] = 1;
        }
        // The temple once Legion is dead, its way home open.
        if (std::strcmp(map, "tei_thecube_temple") == 0)
            pmgr->getQuest(mission, false)->status = 3;
    });
}

INSTANTIATE_TEST_SUITE_P(Teira, TeiraMapsGL, testing::ValuesIn(ARRIVALS),
                         testing_support::arrivalName);
