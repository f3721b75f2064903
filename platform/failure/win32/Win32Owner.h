#pragma once
// Windows only: the move-only owner of a Win32 handle, released with its own call
// when the owner goes. Traits name the handle type, its invalid value and its
// release call (true on success).

#include <utility>

#include "platform/failure/win32/WindowsApi.h"

namespace platform::win32 {

template <class Traits>
class Win32Owner {
public:
    using Handle = typename Traits::Handle;

    Win32Owner() = default;
    explicit Win32Owner(Handle handle) : _handle(handle) {}
    Win32Owner(Win32Owner&& other) noexcept : _handle(other.release()) {}
    Win32Owner& operator=(Win32Owner&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    Win32Owner(const Win32Owner&) = delete;
    Win32Owner& operator=(const Win32Owner&) = delete;
    ~Win32Owner() { reset(); }

    Handle get() const { return _handle; }
    bool valid() const { return _handle != Traits::invalid(); }
    Handle release() { return std::exchange(_handle, Traits::invalid()); }
    void reset(Handle handle = Traits::invalid()) {
        if (valid()) Traits::release(_handle);
        _handle = handle;
    }
    // Releases now; false (last error set) when the release failed.
    bool close() { return !valid() || Traits::release(release()); }

private:
    Handle _handle = Traits::invalid();
};

// A file, event or thread handle (CreateFile answers INVALID_HANDLE_VALUE).
struct FileHandleTraits {
    using Handle = HANDLE;
    static Handle invalid() { return INVALID_HANDLE_VALUE; }
    static bool release(Handle handle) { return CloseHandle(handle) != 0; }
};

// A listing of FindFirstFile.
struct FindHandleTraits {
    using Handle = HANDLE;
    static Handle invalid() { return INVALID_HANDLE_VALUE; }
    static bool release(Handle handle) { return FindClose(handle) != 0; }
};

using FileOwner = Win32Owner<FileHandleTraits>;
using FindOwner = Win32Owner<FindHandleTraits>;

}  // namespace platform::win32
