// Linux only: the window's page in an app-mode Chromium window, a child process
// of this one with a profile folder of its own.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "app/window/web/WindowHostException.h"
#include "app/window/web/WindowOpening.h"

// The process's environment, handed unchanged to the browser child by posix_spawn.
extern char** environ;

namespace com::quorvex::products::tamblix::window {

namespace {

namespace fs = std::filesystem;

// Keeps an unset variable (nullopt) apart from one that is set but empty.
std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

// Needs execute permission and rejects directories, which can carry the execute bit too.
bool executable(const std::string& path) { return ::access(path.c_str(), X_OK) == 0 && !fs::is_directory(path); }

// Prefers /usr/bin/chromium, then tries each PATH entry in order; an empty result means no browser
// was found.
std::string findChromium() {
    if (executable("/usr/bin/chromium")) return "/usr/bin/chromium";
    const std::string path = variable("PATH").value_or("");
    std::size_t at = 0;
    // Using <= also visits the piece after a trailing colon. Example: PATH "/a::/b" yields "/a",
    // "" (skipped) and "/b", and at ends at 7, past size 6.
    while (at <= path.size()) {
        const auto end = std::min(path.find(':', at), path.size());
        const std::string folder = path.substr(at, end - at);
        if (!folder.empty() && executable(folder + "/chromium")) return folder + "/chromium";
        at = end + 1;
    }
    return "";
}

fs::path makeProfileFolder() {
    const fs::path base = variable("TMPDIR").value_or("/tmp");
    // mkdtemp replaces the six X's in place with a unique suffix and creates the folder; pattern
    // then holds the made path.
    std::string pattern = (base / "tamblix-window-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw WindowHostException("The window's browser profile folder could not be made in " + base.string() + ".");
    return pattern;
}

// The browser process and its profile folder.
class ChromiumWindow : public OpenedWindow {
public:
    ChromiumWindow(pid_t pid, fs::path profile) : _pid(pid), _profile(std::move(profile)) {}

    // Escalates from waiting for the browser to exit, to SIGTERM, to SIGKILL, with 3 seconds for
    // each step, so the child is reaped before its profile folder is removed if it ends within
    // those limits.
    ~ChromiumWindow() override {
        // The page was told to close its window; a browser that stays is ended.
        if (!waitFor(std::chrono::seconds(3))) {
            ::kill(_pid, SIGTERM);
            if (!waitFor(std::chrono::seconds(3))) {
                ::kill(_pid, SIGKILL);
                waitFor(std::chrono::seconds(3));
            }
        }
        // Helpers of the browser may still write a moment after it ended.
        for (int attempt = 0; attempt < 10; ++attempt) {
            std::error_code ignored;
            // Up to 10 tries, 100 ms apart; errors are ignored, so a folder that cannot be removed
            // is left behind without a report.
            fs::remove_all(_profile, ignored);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (!fs::exists(_profile, ignored)) break;
        }
    }

    // Polls without blocking. Once waitpid has reaped the child, the result is cached, because a
    // second waitpid on the reaped pid would no longer report it.
    bool closed() override {
        if (_ended) return true;
        int status = 0;
        _ended = ::waitpid(_pid, &status, WNOHANG) == _pid;
        return _ended;
    }

private:
    // Polls closed() every 20 ms until the child is reaped or the limit passes; returns false on
    // timeout.
    bool waitFor(std::chrono::seconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!closed()) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

    pid_t _pid;
    fs::path _profile;
    // Set once waitpid has reaped the child.
    bool _ended = false;
};

// Owns the spawn file actions so they are destroyed on every path, including the throw after a
// failed spawn; copying is deleted because two copies would destroy the same actions twice.
class SpawnActions {
public:
    SpawnActions() { ::posix_spawn_file_actions_init(&_actions); }
    ~SpawnActions() { ::posix_spawn_file_actions_destroy(&_actions); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    posix_spawn_file_actions_t* get() { return &_actions; }

private:
    posix_spawn_file_actions_t _actions;
};

}  // namespace

WindowOpening windowOpeningFromEnvironment() {
    // A display counts only when DISPLAY or WAYLAND_DISPLAY is set and not empty.
    const bool display = !variable("DISPLAY").value_or("").empty() || !variable("WAYLAND_DISPLAY").value_or("").empty();
    return chooseWindowOpening(variable(WINDOW_VARIABLE), display, findChromium());
}

std::unique_ptr<OpenedWindow> openAppWindow(const std::string& browser, const std::string& address) {
    // Made first so its path can go on the command line; it is removed again if the spawn fails.
    const fs::path profile = makeProfileFolder();
    std::vector<std::string> arguments = {browser, "--app=" + address, "--user-data-dir=" + profile.string(),
                                          "--no-first-run", "--no-default-browser-check",
                                          "--disable-background-networking", "--disable-component-update",
                                          "--disable-sync", "--disable-quic",
                                          // The page's poll must go on while the window is hidden.
                                          "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
                                          "--disable-backgrounding-occluded-windows"};
    // Chromium refuses to start for root with its sandbox on.
    if (::geteuid() == 0) arguments.push_back("--no-sandbox");
    std::vector<char*> argv;
    // argv points into the strings of arguments, so arguments must outlive posix_spawn; the list
    // ends with the null pointer exec expects.
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    // The program's standard output carries only the window's address line.
    SpawnActions actions;
    ::posix_spawn_file_actions_addopen(actions.get(), 0, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_addopen(actions.get(), 1, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addopen(actions.get(), 2, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addclosefrom_np(actions.get(), 3);
    pid_t pid = 0;
    // posix_spawn returns an error number instead of setting errno, and it does not search PATH,
    // so browser must be a path.
    const int failure = ::posix_spawn(&pid, browser.c_str(), actions.get(), nullptr, argv.data(), environ);
    if (failure != 0) {
        std::error_code ignored;
        fs::remove_all(profile, ignored);
        throw WindowHostException("The window's browser " + browser + " could not be started.");
    }
    // The window takes over the child and its folder; its destructor ends the one and removes the
    // other.
    return std::make_unique<ChromiumWindow>(pid, profile);
}

}  // namespace com::quorvex::products::tamblix::window
