#include <gtest/gtest.h>

#include <set>

#include "platform/failure/LastError.h"
#include "platform/failure/SystemErrors.h"
#include "platform/failure/win32/WindowsApi.h"

namespace {

// The system's own text of a code, as FormatMessageA gives it.
std::string systemText(DWORD code) {
    char buffer[1024] = {};
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                                        0x400, buffer, sizeof buffer, nullptr);
    return std::string(buffer, length);
}

// The codes the layers report have texts of the system, ended by "\r\n", framed
// unchanged; each code its own.
TEST(Win32ErrorTexts, FrameTheSystemText) {
    const int codes[] = {2, 3, 5, 18, 123, 183, 259};
    std::set<std::string> seen;
    for (int code : codes) {
        SCOPED_TRACE(code);
        const std::string text = systemText(static_cast<DWORD>(code));
        ASSERT_TRUE(text.size() > 2 && text.ends_with("\r\n"));
        EXPECT_EQ(SystemErrors::map(code), "System error message: " + text);
        EXPECT_TRUE(seen.insert(text).second);
    }
}

// The last error is the thread's Win32 one, both ways.
TEST(Win32ErrorTexts, LastErrorIsTheSystemsOwn) {
    EXPECT_FALSE(DeleteFileA("C:\\tamblix-no-such-folder\\no-such-file"));
    EXPECT_EQ(platform::getLastError(), ERROR_PATH_NOT_FOUND);
    platform::setLastError(ERROR_ACCESS_DENIED);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

}  // namespace
