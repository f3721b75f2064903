// The default browser of the Chromium family shows the page in an app window: a
// process of its own with a fresh profile folder, watched until it ends, ended if
// it stays, its profile removed.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>
#include <vector>

#include "app/window/web/WindowHostException.h"
#include "app/window/web/WindowOpening.h"
#include "platform/failure/win32/WindowsApi.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using namespace com::quorvex::products::tamblix::window;
using namespace std::chrono_literals;

constexpr auto BOUND = 30s;

// Polls the condition every 50 ms until it holds, and gives false once BOUND has passed since the
// call.
template <class Condition>
bool waitUntil(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + BOUND;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

// An id that can no longer be opened counts as ended; otherwise a wait with zero timeout tells
// whether the process has exited.
bool processEnded(unsigned long id) {
    const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, id);
    if (process == nullptr) return true;
    const bool ended = WaitForSingleObject(process, 0) == platform::win32::WIN_WAIT_OBJECT_0;
    CloseHandle(process);
    return ended;
}

TEST(ChromiumFamilyWindow, TheBrowserRunsAsAnAppWindowWithAProfileOfItsOwnUntilItEndsOrIsEnded) {
    // The stand-in lies in a folder whose name has a space, as under Program Files.
    const std::string browser = TAMBLIX_BROWSER_STAND_IN;
    // The test below that arguments[1] equals this path shows the path arrived as one argument.
    ASSERT_NE(browser.find(' '), std::string::npos);
    const std::string address = "http://127.0.0.1:4321/?00ff";
    // In the second round TAMBLIX_STAND_IN_STAY keeps the program asleep, so the window must end
    // it rather than see it exit.
    for (const bool stays : {false, true}) {
        SCOPED_TRACE(stays ? "the browser stays" : "the browser ends");
        const testing_support::TempDir scratch;
        const fs::path log = scratch.path() / "browser.log";
        ASSERT_TRUE(SetEnvironmentVariableA("TAMBLIX_STAND_IN_LOG", log.string().c_str()));
        // nullptr deletes the variable, so the first round runs without it.
        ASSERT_TRUE(SetEnvironmentVariableA("TAMBLIX_STAND_IN_STAY", stays ? "1" : nullptr));

        auto window = openAppWindow(browser, address);
        ASSERT_TRUE(window != nullptr);
        // The program renames its log into place only once it is complete, so once the log exists
        // it can be read whole.
        ASSERT_TRUE(waitUntil([&] { return fs::exists(log); }));
        std::istringstream lines(testing_support::readFile(log));
        std::vector<std::string> arguments;
        for (std::string line; std::getline(lines, line);) arguments.push_back(line);
        // The lines are the process id, argv[0], the --app argument, the --user-data-dir argument
        // and "end".
        ASSERT_GE(arguments.size(), 5u);
        const unsigned long id = std::stoul(arguments[0]);
        EXPECT_EQ(arguments[1], browser);
        EXPECT_EQ(arguments[2], "--app=" + address);
        ASSERT_EQ(arguments[3].rfind("--user-data-dir=", 0), 0u);
        // 16 is the length of "--user-data-dir=".
        const fs::path profile = arguments[3].substr(16);
        EXPECT_TRUE(fs::exists(profile / "Local State")) << profile.string();
        EXPECT_EQ(arguments.back(), "end");

        if (stays) {
            std::this_thread::sleep_for(500ms);
            EXPECT_FALSE(window->closed());
        } else {
            EXPECT_TRUE(waitUntil([&] { return window->closed(); }));
        }
        // In either round, destroying the window must leave the process ended and the profile
        // folder gone.
        window.reset();
        EXPECT_TRUE(processEnded(id));
        EXPECT_FALSE(fs::exists(profile)) << profile.string();
    }
    // Cleared so that later tests in this process do not inherit them.
    SetEnvironmentVariableA("TAMBLIX_STAND_IN_LOG", nullptr);
    SetEnvironmentVariableA("TAMBLIX_STAND_IN_STAY", nullptr);
}

// A path that does not exist makes openAppWindow throw instead of returning a window.
TEST(ChromiumFamilyWindow, ABrowserThatCannotStartIsTheWindowHostsFailure) {
    EXPECT_THROW(openAppWindow("C:\\no such folder\\chrome.exe", "http://127.0.0.1:4321/?00ff"), WindowHostException);
}

}  // namespace
