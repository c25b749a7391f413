// The window the settings ask for, on a real display (a virtual one): a
// size larger than the screen is brought down to it before the window is
// made, so the run neither ends on an X error nor fills the memory.
#include "core/screensize.h"
#include "core/zarvel.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <algorithm>

using testing_support::logLines;
using testing_support::TempDirTest;
using testing_support::TestApp;
using testing_support::writeFile;

class AppWindowGL : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        installGameData();
    }
};

TEST_F(AppWindowGL, AHugeWindowIsClampedToWhatTheDisplayOffersAndTheGameRuns)
{
    writeFile("zarvel.cfg", "resolution = 100000x100000\n");
    TestApp app(irr::video::EDT_OPENGL);
    ASSERT_EQ(app.startUp(), -1);
    const ScreenQuery screen;
    ASSERT_GT(screen.width(), 0u) << "the test runs on a display";
    EXPECT_EQ(app->getDevice()->getVideoDriver()->getScreenSize(),
              irr::core::dimension2d<irr::u32>(screen.width(), screen.height()));
    for (int i = 0; i < 5; ++i)
        app.pass(16);
    EXPECT_TRUE(app->getRun());
    app.shutDown();

    const auto lines = logLines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) {
                                return l.rfind("ERROR : zarvel.cfg : key \"resolution\" : 100000x100000 "
                                               "is larger than the screen (", 0) == 0;
                            }),
              1);
    EXPECT_EQ(lines.size() >= 2 ? lines[lines.size() - 2] : "", "Exited without errors.");
}
