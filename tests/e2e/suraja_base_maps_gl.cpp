// Every map of the Suraja base drawn with OpenGL in a virtual display from
// where the hero arrives in it, on mission 50: a lit room, not a black
// screen ("sur_a_base_<map>.png" in the test's folder, or in the folder named
// by ZARVEL_SHOTS_DIR).
#include "core/game.h"
#include "core/progressmanager.h"
#include "core/quest.h"
#include "support/harness.h"
#include "support/lit_arrival.h"

#include <gtest/gtest.h>

using namespace irr;

namespace {

const testing_support::MapArrival ARRIVALS[] = {
    {"sur_a_base_outside", "fromCamp"},
    {"sur_a_base_entrance", "fromOutside"},
    {"sur_a_base_se", "fromEntrance"},
    {"sur_a_base_se_dormitories", "fromSE"},
    {"sur_a_base_se_prison", "fromSE"},
    {"sur_a_base_stocks", "fromSE"},
    {"sur_a_base_n", "fromStocks"},
    {"sur_a_base_lab", "fromNorth"},
    {"sur_a_base_trans", "fromLab"},
    {"sur_a_base_trans_d", "fromDestruction"},
};

const int MISSION = 50;

class SurajaBaseMapsGL : public testing_support::LitArrivalTest {};

} // namespace

TEST_P(SurajaBaseMapsGL, TheArrivalShowsALitRoom)
{
    testing_support::expectALitArrival(*app, GetParam().map, GetParam().target, "", [](Game* game) {
        game->getProgressManager()->getQuest(QUEST_CAMPAIGN, false)->status = MISSION;
    });
}

INSTANTIATE_TEST_SUITE_P(SurajaBase, SurajaBaseMapsGL, testing::ValuesIn(ARRIVALS),
                         testing_support::arrivalName);
