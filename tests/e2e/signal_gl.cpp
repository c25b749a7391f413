// The shipped program, started in a display, ends cleanly on the signals a
// terminal or a closing session sends: the same shutdown as closing the
// window, with the log complete.
#include "support/harness.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using testing_support::TempDirTest;

namespace {

struct Stop {
    const char* name;
    int signal;
};

void PrintTo(const Stop& s, std::ostream* os)
{
    *os << s.name;
}

} // namespace

class ProgramSignal : public TempDirTest, public ::testing::WithParamInterface<Stop> {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        installGameData();
        testing_support::writeFile("zarvel.cfg", "resolution = 640x480\nlanguage = 1\n");
    }

    // Waits for the child to end; -1 when it has not within the time.
    int waitExit(pid_t pid, int ms)
    {
        for (int waited = 0; waited < ms; waited += 50) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid)
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
    }
};

TEST_P(ProgramSignal, EndsWithTheFullShutdownInTheLog)
{
    const std::string program = testing_support::gameDir() + "/zarvel";
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The per-frame lines go to a file, as the play script sends them.
        if (!freopen("stdout.txt", "w", stdout))
            _exit(126);
        execl(program.c_str(), "zarvel", static_cast<char*>(nullptr));
        _exit(127);
    }

    // Running: the splash screen's frames are under way.
    bool running = false;
    for (int i = 0; i < 400 && !running; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        running = testing_support::readFile("stdout.txt").find("Creating Zarvel modules...") !=
                  std::string::npos;
    }
    ASSERT_TRUE(running);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    ASSERT_EQ(kill(pid, GetParam().signal), 0);
    const int code = waitExit(pid, 20000);
    if (code < 0)
        kill(pid, SIGKILL);
    EXPECT_EQ(code, 0);

    const auto lines = testing_support::readLines("log");
    EXPECT_TRUE(testing_support::inOrder(
        lines, {"Creating Zarvel modules...", "Deleting splashscreen...", "Deleting mainmenu...",
                "Deleting game...", "Deleting config...", "Dropping device...", "alutExit done.",
                "Exited without errors."}))
        << lines.size() << " lines in the log";
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(Signals, ProgramSignal,
                         ::testing::Values(Stop{"Interrupt", SIGINT}, Stop{"Terminate", SIGTERM},
                                           Stop{"HangUp", SIGHUP}),
                         [](const ::testing::TestParamInfo<Stop>& info) {
                             return std::string(info.param.name);
                         });
