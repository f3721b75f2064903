/*
 * Checks the failure reporting helpers. SystemErrors::map turns an error code into a "System error
 * message:" line, taking the platform's text first and an ErrorMapper fallback otherwise, and
 * turns any exception into a fixed message instead of throwing. The last error code is kept per
 * thread. TAMBLIX_ASSERT prints a nine-line report, appends the same text to assertion.txt in the
 * working directory and lets the caller go on, so tests that assert change into a scratch
 * directory first. timeText formats the report's time field.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <sstream>
#include <thread>

#include "platform/failure/Assertion.h"
#include "platform/failure/LastError.h"
#include "platform/failure/SystemErrors.h"
#include "platform/failure/TimeText.h"
#include "tests/support/TempDir.h"
#include "tests/support/TimeParts.h"

using testing_support::TempDir;
using testing_support::WorkingDirectory;

namespace {

TEST(SystemErrors, UnknownCodeNamesItInSignedDecimal) {
    // The code is printed signed, so -5 shows as "[-5]".
    EXPECT_EQ(SystemErrors::map(-5),
              "System error message: The string representation of the error code [-5] was not found.\r\n");
}

struct Fallback : ErrorMapper {
    // Answers only 777777. For every other code it returns false, so map falls back to its own
    // "not found" text.
    bool map(int code, std::string& text) const override {
        if (code != 777777) return false;
        text = "Our own text.";
        return true;
    }
};

TEST(SystemErrors, FallbackTextIsUsedOnlyWhenThePlatformHasNone) {
    Fallback fallback;
    EXPECT_EQ(SystemErrors::map(777777, &fallback), "System error message: Our own text.\r\n");
    std::string platformText;
    ASSERT_TRUE(platformErrorText(5, platformText));
    // When the platform has text, the fallback is not asked, and map adds nothing after the
    // platform's text.
    EXPECT_EQ(SystemErrors::map(5, &fallback), "System error message: " + platformText);
}

struct ThrowingFallback : ErrorMapper {
    bool map(int, std::string&) const override { throw std::runtime_error("broken"); }
};

TEST(SystemErrors, NeverThrows) {
    TempDir scratch;
    WorkingDirectory inScratch(scratch.path());
    ThrowingFallback fallback;
    testing::internal::CaptureStdout();
    // The fallback throws, so map returns the fixed text naming its own signature and prints an
    // assertion report, which the scratch directory receives.
    EXPECT_EQ(SystemErrors::map(424242, &fallback),
              "An unexpected exception was caught in static std::string SystemErrors::map(int errorCode, "
              "const ErrorMapper* fallbackErrors = 0) throw()\n");
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Assertion failed. Message: false"), std::string::npos);
}

// Each thread sets its code while the other holds its own; nothing but atomics
// runs in between, as any platform call may set the code anew.
TEST(LastError, IsKeptPerThread) {
    std::atomic<bool> otherSet{false}, mainSet{false};
    int seenByOther = -1;
    std::thread other([&] {
        platform::setLastError(18);
        otherSet = true;
        // Busy-waits, since any call here might set the last error anew.
        while (!mainSet) {
        }
        // Read after the main thread set 5, so a shared code would give 5 here instead of 18.
        seenByOther = platform::getLastError();
    });
    while (!otherSet) {
    }
    platform::setLastError(5);
    mainSet = true;
    const int seenByMain = platform::getLastError();
    other.join();
    EXPECT_EQ(seenByOther, 18);
    EXPECT_EQ(seenByMain, 5);
}

// Nine lines framed by 40 dashes, with the time given as text.
const char* const EXPECTED_REPORT =
    "----------------------------------------\n"
    "Assertion failed. Message: _state == ENGINE_READY\n"
    "File: Engine.cpp\n"
    "Line: 42\n"
    "Occurred: Wed Jan 03 09:05:00 2007\n"
    "\n"
    "Please contact the developers and include this message.\n"
    "Thank you for helping us improve the software.\n"
    "----------------------------------------\n";

TEST(AssertionReport, HasItsNineLines) {
    EXPECT_EQ(assertionReport("_state == ENGINE_READY", "Engine.cpp", 42, "Wed Jan 03 09:05:00 2007"),
              EXPECTED_REPORT);
}

// The report of one failed check, with the parts that vary (file path, line and
// time) checked by their shape.
void expectReport(const std::vector<std::string>& lines, size_t first, const std::string& expression) {
    ASSERT_GE(lines.size(), first + 9);
    const std::string frame(40, '-');
    EXPECT_EQ(lines[first], frame);
    EXPECT_EQ(lines[first + 1], "Assertion failed. Message: " + expression);
    // The file line names this test file, since TAMBLIX_ASSERT is expanded here.
    EXPECT_TRUE(lines[first + 2].starts_with("File: ") && lines[first + 2].ends_with("FailureReportingTest.cpp"));
    EXPECT_TRUE(lines[first + 3].starts_with("Line: ") && std::stoi(lines[first + 3].substr(6)) > 0);
    // "Occurred: " has 10 characters, and a time such as "Wed Jan 03 09:05:00 2007" has 24.
    EXPECT_TRUE(lines[first + 4].starts_with("Occurred: ") && lines[first + 4].size() == 10 + 24) << lines[first + 4];
    EXPECT_EQ(lines[first + 5], "");
    EXPECT_EQ(lines[first + 6], "Please contact the developers and include this message.");
    EXPECT_EQ(lines[first + 7], "Thank you for helping us improve the software.");
    EXPECT_EQ(lines[first + 8], frame);
}

using testing_support::timeOf;

// The day as two digits whatever the C library's asctime would do, single blanks.
TEST(TimeText, WeekdayMonthDayClockAndYear) {
    const std::pair<std::tm, const char*> cases[] = {
        {timeOf(2007, 1, 3, 9, 5, 0, 3), "Wed Jan 03 09:05:00 2007"},
        {timeOf(2007, 1, 13, 19, 45, 9, 6), "Sat Jan 13 19:45:09 2007"},
        {timeOf(1999, 12, 31, 23, 59, 59, 5), "Fri Dec 31 23:59:59 1999"},
        {timeOf(2024, 2, 29, 0, 0, 0, 4), "Thu Feb 29 00:00:00 2024"},
        {timeOf(2030, 6, 1, 12, 30, 7, 0), "Sun Jun 01 12:30:07 2030"},
        {timeOf(2016, 12, 31, 23, 59, 60, 6), "Sat Dec 31 23:59:60 2016"},  // a leap second
        {timeOf(12345, 13, 3, 9, 5, 0, 7), "??? ??? 03 09:05:00 12345"},   // out of range: shown as held
    };
    for (const auto& [time, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(platform::timeText(time), text);
    }
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline drops each newline, so text ending in one gives no empty last line.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(AssertionReport, IsPrintedAndAppendedAndTheCallerGoesOn) {
    TempDir scratch;
    WorkingDirectory inScratch(scratch.path());
    testing::internal::CaptureStdout();
    TAMBLIX_ASSERT(1 + 1 == 3);
    TAMBLIX_ASSERT(2 > 3);
    const std::string printed = testing::internal::GetCapturedStdout();

    const std::string file = scratch.read("assertion.txt");
    EXPECT_EQ(file, printed);
    ASSERT_TRUE(file.ends_with("\n"));
    const auto lines = linesOf(file);
    // Two reports of nine lines each, with no blank line between them.
    ASSERT_EQ(lines.size(), 18u);
    expectReport(lines, 0, "1 + 1 == 3");
    expectReport(lines, 9, "2 > 3");
}

TEST(AssertionReport, AnUnwritableFileIsIgnored) {
    TempDir scratch;
    // A directory in the file's place makes assertion.txt unopenable, yet the report is still
    // printed and the test runs on past the assertion.
    std::filesystem::create_directory(scratch.path() / "assertion.txt");
    WorkingDirectory inScratch(scratch.path());
    testing::internal::CaptureStdout();
    TAMBLIX_ASSERT(false);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Message: false"), std::string::npos);
}

}  // namespace
