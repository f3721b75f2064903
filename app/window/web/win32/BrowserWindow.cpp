// Windows only: the window's page in the user's default browser. A Chromium-family
// default browser (Chrome, Edge, Chromium, Brave) shows it in an app window, a
// process of its own with a fresh profile folder; any other browser gets the
// address through the shell, and the page's own goodbye (or its silence) closes
// the window.
#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "app/window/web/WindowHostException.h"
#include "app/window/web/WindowOpening.h"
#include "platform/failure/win32/Win32Owner.h"
#include "platform/failure/win32/WindowsApi.h"
#include "platform/util/ArgumentQuoting.h"

namespace com::quorvex::products::tamblix::window {

namespace {

namespace fs = std::filesystem;
using platform::win32::FileOwner;

std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

// The program that opens http addresses for this user; empty without one.
std::string defaultBrowser() {
    std::array<char, 32768> path{};
    DWORD size = static_cast<DWORD>(path.size());
    if (AssocQueryStringA(ASSOCF_NOTRUNCATE, ASSOCSTR_EXECUTABLE, "http", "open", path.data(), &size) != S_OK)
        return "";
    return path.data();
}

bool chromiumFamily(const std::string& browser) {
    std::string name = fs::path(browser).filename().string();
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* known : {"chrome.exe", "msedge.exe", "chromium.exe", "brave.exe"})
        if (name == known) return true;
    return false;
}

// A new folder in the user's temporary folder.
fs::path makeProfileFolder() {
    std::error_code failure;
    const fs::path base = fs::temp_directory_path(failure);
    if (!failure) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            const fs::path folder = base / ("tamblix-window-" + std::to_string(GetCurrentProcessId()) + "-" +
                                            std::to_string(GetTickCount64() + attempt));
            if (fs::create_directory(folder, failure)) return folder;
        }
    }
    throw WindowHostException("The window's browser profile folder could not be made in " + base.string() + ".");
}

// The browser process and its profile folder.
class ChromiumWindow : public OpenedWindow {
public:
    ChromiumWindow(FileOwner process, fs::path profile) : _process(std::move(process)), _profile(std::move(profile)) {}

    ~ChromiumWindow() override {
        // The page was told to close its window; a browser that stays is ended.
        if (WaitForSingleObject(_process.get(), 3000) != platform::win32::WIN_WAIT_OBJECT_0) {
            TerminateProcess(_process.get(), 1);
            WaitForSingleObject(_process.get(), 3000);
        }
        // Helpers of the browser may still hold files a moment after it ended.
        for (int attempt = 0; attempt < 10; ++attempt) {
            std::error_code ignored;
            fs::remove_all(_profile, ignored);
            if (!fs::exists(_profile, ignored)) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }

    bool closed() override { return WaitForSingleObject(_process.get(), 0) == platform::win32::WIN_WAIT_OBJECT_0; }

private:
    FileOwner _process;  // a process handle (never INVALID_HANDLE_VALUE once made)
    fs::path _profile;
};

std::unique_ptr<OpenedWindow> openChromiumWindow(const std::string& browser, const std::string& address) {
    const fs::path profile = makeProfileFolder();
    std::string commandLine = util::quotedArgument(browser);
    for (const std::string& argument :
         {"--app=" + address, "--user-data-dir=" + profile.string(), std::string("--no-first-run"),
          std::string("--no-default-browser-check"), std::string("--disable-background-networking"),
          std::string("--disable-component-update"), std::string("--disable-sync"),
          // The page's poll must go on while the window is hidden.
          std::string("--disable-background-timer-throttling"), std::string("--disable-renderer-backgrounding"),
          std::string("--disable-backgrounding-occluded-windows")})
        commandLine += " " + util::quotedArgument(argument);
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started{};
    if (!CreateProcessA(browser.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &started)) {
        std::error_code ignored;
        fs::remove_all(profile, ignored);
        throw WindowHostException("The window's browser " + browser + " could not be started.");
    }
    CloseHandle(started.hThread);
    return std::make_unique<ChromiumWindow>(FileOwner(started.hProcess), profile);
}

}  // namespace

WindowOpening windowOpeningFromEnvironment() {
    // A Windows session has its desktop.
    return chooseWindowOpening(variable(WINDOW_VARIABLE), true, defaultBrowser());
}

std::unique_ptr<OpenedWindow> openAppWindow(const std::string& browser, const std::string& address) {
    if (chromiumFamily(browser)) return openChromiumWindow(browser, address);
    // ShellExecute answers a value above 32 on success.
    const auto answer =
        reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, "open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (answer <= 32) throw WindowHostException("The window's browser " + browser + " could not be started.");
    return nullptr;
}

}  // namespace com::quorvex::products::tamblix::window
