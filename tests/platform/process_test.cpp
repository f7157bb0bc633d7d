// process_test.cpp: starting a program with one argument and a time bound.
#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sched.h>
#endif

#include <chrono>
#include <filesystem>

#include "platform/platform.h"
#include "support/environment.h"
#include "support/paths.h"
#include "support/temp_folder.h"
#include "support/test_helper.h"
#include "text/utf8.h"

namespace pshelp {
namespace platform {
namespace {

using test_support::TempFolder;
using test_support::TestHelperPath;

// A process allowed onto one processor counts one, however many the machine has.
TEST(Process, AvailableProcessorsFollowTheAffinityMask) {
    EXPECT_GE(AvailableProcessors(), 1u);
#if defined(_WIN32)
    DWORD_PTR process = 0, system = 0;
    ASSERT_TRUE(::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system));
    // A mask ANDed with its two's complement keeps just its lowest set bit: 1100 becomes 0100, one
    // processor out of those already allowed.
    if (!::SetProcessAffinityMask(::GetCurrentProcess(), process & (~process + 1)))
        GTEST_SKIP() << "the affinity mask cannot be set here";
    // The count is read while the process is pinned, and the old mask goes back before the check
    // below, so later tests in this process get their processors back.
    const unsigned pinned = AvailableProcessors();
    ::SetProcessAffinityMask(::GetCurrentProcess(), process);
#else
    cpu_set_t all;
    ASSERT_EQ(::sched_getaffinity(0, sizeof all, &all), 0);
    // The first allowed processor need not be 0: with 4 to 7 allowed, the loop stops at 4.
    int first = 0;
    while (!CPU_ISSET(first, &all)) ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
    const unsigned pinned = AvailableProcessors();
    ::sched_setaffinity(0, sizeof all, &all);
#endif
    EXPECT_EQ(pinned, 1u);
}

TEST(Process, ProgramThatCannotStartGivesFalse) {
    TempFolder dir;
    dir.Write("not-executable", "#!/bin/sh\n");
    // Replaces the whole mode, so no execute bit is left.
    std::filesystem::permissions(
        dir.Path("not-executable"),
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // The bare name in the last case must fail as well: a program is not looked up along PATH.
    struct Case {
        String program;
    } cases[] = {{dir.Wide("absent")}, {dir.Wide("not-executable")}, {dir.Wide()}, {u"sleep"}};
    for (const Case& c : cases)
        EXPECT_FALSE(RunAndWait(c.program, u"1", 5)) << text::Utf16ToUtf8(c.program);
}

TEST(Process, ArgumentIsPassedVerbatim) {
    TempFolder dir;
    test_support::ScopedEnvironment env;  // the helper records its arguments there
    env.Set("PSHELP_TEST_HELPER_RECORD", test_support::Utf8Path(dir.Path("args")).c_str());
    // Holds what a shell would split or expand, and backslashes before a quote and at the end,
    // which Windows command line quoting must double.
    const String argument = u"with space 'and' \"quotes\" $HOME;* back\\slash\\\" caf\u00e9 end\\";
    EXPECT_TRUE(RunAndWait(TestHelperPath(), argument, 10));
    // The record starts with 1| and closes with |, so an argument split in two or cut short would
    // not match.
    EXPECT_EQ(dir.Read("args"), "1|" + text::Utf16ToUtf8(argument) + "|");
    // An argument that cannot be passed whole is not passed cut.
    env.Set("PSHELP_TEST_HELPER_RECORD", test_support::Utf8Path(dir.Path("cut")).c_str());
    EXPECT_FALSE(RunAndWait(TestHelperPath(), u"cut" + String(1, u'\0') + u"x", 10));
    EXPECT_FALSE(FileExists(dir.Wide("cut")));
}

// The program's output reaches neither this process's terminal nor its streams.
TEST(Process, ProgramOutputGoesNowhere) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // The capture redirects the descriptors themselves, so output of a child that inherited them
    // would show up here.
    EXPECT_TRUE(RunAndWait(TestHelperPath(), u"print=printed", 10));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(Process, ProgramThatRunsTooLongIsKilledAtTheBound) {
    const auto start = std::chrono::steady_clock::now();
    // True although the program was killed: the result tells that it started, not that it
    // finished.
    EXPECT_TRUE(RunAndWait(TestHelperPath(), u"sleep=30", 1));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // Slightly under the bound of 1 s to allow for timer slack; the upper limit stays far below
    // the 30 s of the sleep.
    EXPECT_GE(elapsed, std::chrono::milliseconds(900));
    EXPECT_LT(elapsed, std::chrono::seconds(10));
}

TEST(Process, QuickProgramReturnsWithoutWaitingForTheBound) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(RunAndWait(TestHelperPath(), u"", 60));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

}  // namespace
}  // namespace platform
}  // namespace pshelp
