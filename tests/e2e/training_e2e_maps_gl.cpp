// Every map of the test course and of the open trainings drawn with OpenGL
// in a virtual display from where the hero arrives in it: a lit room, not a
// black screen ("training_<map>.png" in the test's folder, or in the folder
// named by ZARVEL_SHOTS_DIR).
#include "support/harness.h"
#include "support/lit_arrival.h"

#include <gtest/gtest.h>

#include <string>

using namespace irr;

namespace {

const testing_support::MapArrival ARRIVALS[] = {
    {"tra_test1", "fromCn"},     {"tra_test_moves", "start"},
    {"tra_test_wne", "start"},   {"tra_test_stealth", "tra_test_wne"},
    {"tra_test3", "tra_test2"},  {"tra_test_prison", "cell"},
    {"tra_test_arena", "start"}, {"tra_m0_0", "mstart"},
    {"tra_m1_0", "mstart"},      {"tra_m2_0", "mstart"},
    {"tra_m4_center", "mstart"}, {"tra_m4_right", "tra_m4_center"},
};

class TrainingMapsGL : public testing_support::LitArrivalTest {};

} // namespace

TEST_P(TrainingMapsGL, TheArrivalShowsALitRoom)
{
    testing_support::expectALitArrival(*app, GetParam().map, GetParam().target, "training_");
}

INSTANTIATE_TEST_SUITE_P(Training, TrainingMapsGL, testing::ValuesIn(ARRIVALS),
                         testing_support::arrivalName);
