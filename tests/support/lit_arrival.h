// A map drawn with OpenGL from where the hero arrives in it: the game's
// scene change to the map at its arrival target, past the fade-in, its
// picture written out ("<prefix><map>.png" in the folder named by
// ZARVEL_SHOTS_DIR, or in the test's folder) and checked to be a lit room,
// not a black screen, with no error line on the way.
#pragma once

#include "support/harness.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

class Game;

namespace testing_support {

// A map and the arrival target the hero comes in at.
struct MapArrival {
    const char* map;
    const char* target;
};

// `app` on OpenGL, single-buffered, not started yet; `beforeArrival` may set
// up the game (its quests) once it is loaded.
void expectALitArrival(TestApp& app, const char* map, const char* target,
                       const std::string& prefix,
                       const std::function<void(Game*)>& beforeArrival = {});

// The demo data and a 1024 x 768 window of the test's own, and its
// application on OpenGL, single-buffered so that a screenshot reads what
// was drawn.
class LitArrivalTest : public TempDirTest, public testing::WithParamInterface<MapArrival> {
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<TestApp> app;
};

// The test's name of a map's case.
inline std::string arrivalName(const testing::TestParamInfo<MapArrival>& info)
{
    return info.param.map;
}

} // namespace testing_support
