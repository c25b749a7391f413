/*
 * Tests of log() and random(). A line given to log() goes to standard output and to the file of
 * the live LogFile, so these tests capture the output and read the file back to compare the two. A
 * third argument of true closes the log, and later lines then go nowhere. The random tests draw
 * many values and check their bounds and their spread.
 */
#include "core/libs.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

using testing_support::readFile;
using testing_support::TempDirTest;

class Log : public TempDirTest {};

TEST_F(Log, WritesLinesWithAndWithoutTheErrorPrefixThenNothingAfterClose)
{
    LogFile file;
    testing::internal::CaptureStdout();
    log("first line");
    // Each line is on the disk as soon as it is written.
    EXPECT_EQ(readFile("log"), "first line\n");
    log("bad thing", true);
    // The closing call still writes its own line, here an empty one, which is why the expected
    // text ends in two newlines.
    log("", false, true);
    log("after close");
    log("after close too", true);
    const std::string out = testing::internal::GetCapturedStdout();

    const std::string expected = "first line\nERROR : bad thing\n\n";
    EXPECT_EQ(out, expected);
    EXPECT_EQ(readFile("log"), expected);
}

TEST_F(Log, StartsANewFileEachRun)
{
    testing_support::writeFile("log", "an older run\n");
    LogFile file;
    // open() empties the old file at once. Without this call the file is opened only at its first
    // line.
    file.open();
    EXPECT_EQ(readFile("log"), "") << "opened at start, before its first line";
    testing::internal::CaptureStdout();
    log("this run");
    log("", false, true);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(readFile("log"), "this run\n\n");
}

TEST_F(Log, GoesToTheLiveLogAndBackToTheOneBefore)
{
    LogFile outer;
    // This first line opens the outer file before the directory changes, so "outer again" reaches
    // the same file once the inner log is gone.
    log("outer");
    std::filesystem::create_directory("inner");
    std::filesystem::current_path("inner");
    {
        LogFile inner;
        log("inner");
    }
    std::filesystem::current_path("..");
    testing::internal::CaptureStdout();
    log("outer again");
    log("", false, true);
    log("after close");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(readFile("inner/log"), "inner\n");
    EXPECT_EQ(readFile("log"), "outer\nouter again\n\n");
    EXPECT_EQ(out, "outer again\n\n");
}

TEST_F(Log, WithoutALiveLogALineGoesToStandardOutputOnly)
{
    testing::internal::CaptureStdout();
    log("no application", true);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR : no application\n");
    EXPECT_FALSE(testing_support::fileExists("log"));
}

TEST(Random, StaysInsideItsBoundsAndSpreadsEvenly)
{
    EXPECT_EQ(random(5, 5), 5);

    struct Range {
        int min, max;
    } const ranges[] = {{0, 3}, {-32, 32}};
    for (const Range& r : ranges) {
        const int span = r.max - r.min + 1;
        // Grows with the range, so each value is expected 2000 times in both cases: 8000 draws for
        // 4 values and 130000 for 65.
        const int draws = 2000 * span;
        std::map<int, int> counts;
        for (int i = 0; i < draws; ++i) {
            const int v = random(r.min, r.max);
            ASSERT_GE(v, r.min);
            ASSERT_LE(v, r.max);
            ++counts[v];
        }
        ASSERT_EQ(static_cast<int>(counts.size()), span) << "every value is reached";
        for (const auto& [value, n] : counts) {
            // 2000 expected per value; 6 standard deviations is about 270.
            EXPECT_NEAR(n, 2000, 300) << "value " << value << " of " << r.min << ".." << r.max;
        }
    }
}

TEST(Random, WideSpansNeedNoOverflow)
{
    for (int i = 0; i < 5000; ++i) {
        // A span of 240001 values is more than rand() alone must cover, since its maximum is only
        // guaranteed to be 32767.
        const int v = random(60000, 300000);
        ASSERT_GE(v, 60000);
        ASSERT_LE(v, 300000);
    }
    for (int i = 0; i < 5000; ++i) {
        // Here max - min is 4000000000, too large for a 32-bit int, so the span cannot be worked
        // out in that type.
        const int v = random(-2000000000, 2000000000);
        ASSERT_GE(v, -2000000000);
        ASSERT_LE(v, 2000000000);
    }
}
