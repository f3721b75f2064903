// Windows implementation of the error texts: the system's own, from FormatMessageA.
#include "platform/failure/SystemErrors.h"

#include "platform/failure/win32/WindowsApi.h"

namespace {

// The buffer FormatMessageA allocates, released with LocalFree.
class LocalBuffer {
public:
    LocalBuffer() = default;
    ~LocalBuffer() {
        if (_text) LocalFree(_text);
    }
    LocalBuffer(const LocalBuffer&) = delete;
    LocalBuffer& operator=(const LocalBuffer&) = delete;

    char** receiver() { return &_text; }
    const char* text() const { return _text; }

private:
    char* _text = nullptr;
};

}  // namespace

bool platformErrorText(int errorCode, std::string& text) {
    // From the system's table, inserts left as they are, buffer allocated by the
    // call; language 0x400: neutral, the user's default.
    const DWORD flags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ALLOCATE_BUFFER;
    static_assert((FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ALLOCATE_BUFFER) ==
                  0x1300);
    LocalBuffer buffer;
    const DWORD length = FormatMessageA(flags, nullptr, static_cast<DWORD>(errorCode), 0x400,
                                        reinterpret_cast<char*>(buffer.receiver()), 0, nullptr);
    if (length == 0 || !buffer.text()) return false;
    text.assign(buffer.text(), length);
    return true;
}
