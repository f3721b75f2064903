// Win32 threads under ThreadImpl, started through the C runtime (_beginthreadex);
// only Windows-specific code belongs in this file.
#include "platform/thread/NativeThread.h"

#include <process.h>

#include <cstdint>

#include "platform/failure/LastError.h"
#include "platform/failure/win32/WindowsApi.h"

namespace platform::thread {

static_assert(WAIT_OBJECT_0 == static_cast<int>(platform::win32::WIN_WAIT_OBJECT_0));

struct NativeThread {
    HANDLE handle;
};

namespace {

// The new thread's first steps: it publishes its id before its procedure runs,
// so that the starter (and the procedure itself) can ask isCurrentThread at once.
struct StartBlock {
    ThreadProcedure procedure;
    void* argument;
    unsigned long* id;
    HANDLE published;  // an event the new thread sets after writing its id
};

unsigned __stdcall threadEntry(void* raw) {
    auto* block = static_cast<StartBlock*>(raw);
    const ThreadProcedure procedure = block->procedure;
    void* const argument = block->argument;
    *block->id = GetCurrentThreadId();
    SetEvent(block->published);  // the block may be gone from here on
    return procedure(argument);
}

// An event handle closed when its owner goes.
class Event {
public:
    Event() : _handle(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}
    ~Event() {
        if (_handle) CloseHandle(_handle);
    }
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    HANDLE get() const { return _handle; }

private:
    HANDLE _handle;
};

}  // namespace

NativeThread* startNativeThread(ThreadProcedure procedure, void* argument, unsigned long* id) {
    Event published;
    if (!published.get()) return nullptr;
    StartBlock block{procedure, argument, id, published.get()};
    const std::uintptr_t handle = _beginthreadex(nullptr, 0, threadEntry, &block, 0, nullptr);
    if (handle == 0) {
        // _beginthreadex reports through errno; the thread could not be made.
        if (GetLastError() == 0) setLastError(winerror::NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    WaitForSingleObject(published.get(), INFINITE);
    return new NativeThread{reinterpret_cast<HANDLE>(handle)};
}

int waitNativeThread(NativeThread* thread) {
    if (!thread) {
        setLastError(winerror::INVALID_HANDLE);
        return WAIT_FAILED;
    }
    return WaitForSingleObject(thread->handle, INFINITE) == platform::win32::WIN_WAIT_OBJECT_0 ? WAIT_OBJECT_0
                                                                                               : WAIT_FAILED;
}

unsigned nativeExitCode(const NativeThread* thread) {
    DWORD code = 0;
    if (!thread || !GetExitCodeThread(thread->handle, &code)) return 0;
    return code;
}

bool closeNativeThread(NativeThread* thread) {
    if (!thread) {
        setLastError(winerror::INVALID_HANDLE);
        return false;
    }
    const bool closed = CloseHandle(thread->handle) != 0;
    delete thread;
    return closed;
}

unsigned long currentNativeThreadId() { return GetCurrentThreadId(); }

}  // namespace platform::thread
