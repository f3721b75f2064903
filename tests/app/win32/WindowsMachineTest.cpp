// The Windows machine's own services: the program file, the console checks, the
// Ctrl+C watcher, and the engine services made over the running system.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>

#include "app/cli/InterruptWatcher.h"
#include "app/win32/ModuleInfoImpl.h"
#include "app/win32/WindowsMachine.h"
#include "platform/failure/win32/WindowsApi.h"

namespace {

namespace tamblix = com::quorvex::products::tamblix;

TEST(WindowsModuleInfo, NamesThisProgramsFile) {
    tamblix::ModuleInfoImpl module;
    const std::string path = module.getModuleFileName();
    EXPECT_EQ(std::filesystem::path(path).filename().string(), "app_win32_tests.exe") << path;
    EXPECT_NE(::GetFileAttributesA(path.c_str()), platform::win32::WIN_INVALID_FILE_ATTRIBUTES) << path;
}

TEST(WindowsMachine, LendsTheRunningSystemsServices) {
    tamblix::WindowsMachine machine;
    EXPECT_EQ(machine.moduleInfo().getModuleFileName(), tamblix::ModuleInfoImpl().getModuleFileName());
    EXPECT_TRUE(machine.openBinaryStream(machine.moduleInfo().getModuleFileName()) != nullptr);
    // The download sessions' factory reads the user's Internet Settings without failing where they are absent.
    EXPECT_TRUE(machine.makeSessionFactory() != nullptr);
}

TEST(WindowsConsole, CtrlCCallsBackWhileTheWatcherLivesAndTheTestsOutputIsNoTerminal) {
    // ctest reads the tests' output through a pipe.
    EXPECT_FALSE(tamblix::cli::standardErrorIsTerminal());
    if (!::AllocConsole() && ::GetConsoleWindow() == nullptr) GTEST_SKIP() << "no console for this process";
    std::mutex lock;
    std::condition_variable changed;
    int calls = 0;
    {
        const tamblix::cli::InterruptWatcher watcher([&] {
            const std::lock_guard<std::mutex> hold(lock);
            ++calls;
            changed.notify_all();
        });
        ASSERT_TRUE(::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0));
        std::unique_lock<std::mutex> hold(lock);
        EXPECT_TRUE(changed.wait_for(hold, std::chrono::seconds(10), [&] { return calls == 1; }));
    }
    EXPECT_EQ(calls, 1);
}

}  // namespace
