// Windows only: Ctrl+C and Ctrl+Break through the console's control handler. The
// system calls the handler on a thread of its own, so the callback runs there;
// removing the watcher waits for a callback under way.
#include "app/cli/InterruptWatcher.h"

#include <mutex>
#include <system_error>

#include "platform/failure/win32/WindowsApi.h"

namespace com::quorvex::products::tamblix::cli {

namespace {

std::mutex watcherLock;
std::function<void()>* watcherCallback = nullptr;  // the one watcher's, under watcherLock

BOOL WINAPI onControl(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
    const std::lock_guard<std::mutex> hold(watcherLock);
    if (!watcherCallback) return FALSE;
    (*watcherCallback)();
    return TRUE;
}

}  // namespace

class InterruptWatcher::Platform {
public:
    explicit Platform(std::function<void()> onInterrupt) : _onInterrupt(std::move(onInterrupt)) {
        {
            const std::lock_guard<std::mutex> hold(watcherLock);
            watcherCallback = &_onInterrupt;
        }
        if (!::SetConsoleCtrlHandler(onControl, TRUE)) {
            const DWORD error = ::GetLastError();
            _forget();
            throw std::system_error(static_cast<int>(error), std::system_category(), "SetConsoleCtrlHandler");
        }
    }

    ~Platform() {
        ::SetConsoleCtrlHandler(onControl, FALSE);
        _forget();
    }

private:
    static void _forget() {
        const std::lock_guard<std::mutex> hold(watcherLock);
        watcherCallback = nullptr;
    }

    std::function<void()> _onInterrupt;
};

InterruptWatcher::InterruptWatcher(std::function<void()> onInterrupt)
    : _platform(std::make_unique<Platform>(std::move(onInterrupt))) {}

InterruptWatcher::~InterruptWatcher() = default;

bool standardErrorIsTerminal() {
    DWORD mode = 0;
    return ::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

}  // namespace com::quorvex::products::tamblix::cli
