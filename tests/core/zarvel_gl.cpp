// The window the settings ask for, on a real display (a 1024 x 768 virtual
// one): a size the window system cannot take is clamped before the window
// is made, so the run neither ends on an X error nor fills the memory.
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
    const irr::core::dimension2d<irr::u32> size = app->getDevice()->getVideoDriver()->getScreenSize();
    // The display's own size where the engine can list its modes, else a
    // 4K screen.
    EXPECT_LE(size.Width, 3840u);
    EXPECT_LE(size.Height, 2160u);
    EXPECT_GT(size.Width, 0u);
    for (int i = 0; i < 5; ++i)
        app.pass(16);
    EXPECT_TRUE(app->getRun());
    app.shutDown();

    const auto lines = logLines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) {
                                return l.rfind("ERROR : zarvel.cfg : resolution 100000 x 100000 is larger than ", 0) == 0;
                            }),
              1);
    EXPECT_EQ(lines.size() >= 2 ? lines[lines.size() - 2] : "", "Exited without errors.");
}
