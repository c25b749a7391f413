// Every map of XE-89 drawn with OpenGL in a virtual display from where the
// hero arrives in it, with the guide's walk over and no light flickering: a
// lit room, not a black screen ("xe8_<map>.png" in the test's folder, or in
// the folder named by ZARVEL_SHOTS_DIR).
#include "core/game.h"
#include "core/progressmanager.h"
#include "core/quest.h"
#include "support/harness.h"
#include "support/lit_arrival.h"

#include <gtest/gtest.h>

#include <string>

using namespace irr;

namespace {

const testing_support::MapArrival ARRIVALS[] = {
    {"xe8_sroom3_in", "arc_trans"},     {"xe8_sroom3", "fromTransporter"},
    {"xe8_sraccess", "fromSroom3"},     {"xe8_hall", "fromAccess"},
    {"xe8_toilets_m", "fromHall"},      {"xe8_toilets_w", "fromHall"},
    {"xe8_obsaccess", "fromAccess"},    {"xe8_sroom1", "fromObservation"},
    {"xe8_dormitories", "fromHall"},
};

// The guide's last step: nothing flickers, the wraith is gone from the hall.
const int GUIDE_DONE = 7;

class Xe8MapsGL : public testing_support::LitArrivalTest {};

} // namespace

TEST_P(Xe8MapsGL, TheArrivalShowsALitRoom)
{
    testing_support::expectALitArrival(*app, GetParam().map, GetParam().target, "", [](Game* game) {
        ProgressManager* pmgr = game->getProgressManager();
        pmgr->getQuest(QUEST_CAMPAIGN, false)->status = 30;
        pmgr->getQuest(30, false)->var[0] = GUIDE_DONE;
        pmgr->getQuest(30, false)->var[2] = 1;
    });
}

INSTANTIATE_TEST_SUITE_P(Xe8, Xe8MapsGL, testing::ValuesIn(ARRIVALS),
                         testing_support::arrivalName);
