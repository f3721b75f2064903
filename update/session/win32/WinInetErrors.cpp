// Windows only: the texts of WinINet's failures.
#include "update/session/win32/WinInetErrors.h"

#include <vector>

namespace windows::internet::win32 {

namespace {

std::string messageOf(DWORD code) {
    char buffer[1024] = {};
    const DWORD flags = FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_MAX_WIDTH_MASK;
    // WinINet's own codes are in wininet.dll's message table, so that is tried first and the
    // system table only when it gives no text.
    DWORD length = FormatMessageA(flags | FORMAT_MESSAGE_FROM_HMODULE, GetModuleHandleA("wininet.dll"), code, 0, buffer,
                                  sizeof buffer, nullptr);
    if (length == 0)
        length = FormatMessageA(flags | FORMAT_MESSAGE_FROM_SYSTEM, nullptr, code, 0, buffer, sizeof buffer, nullptr);
    std::string text(buffer, length);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\n')) text.pop_back();
    if (text.empty()) text = "WinINet error " + std::to_string(code) + ".";
    return text;
}

}  // namespace

std::string winInetErrorText(DWORD code) {
    std::string text = messageOf(code);
    if (code != ERROR_INTERNET_EXTENDED_ERROR) return text;
    DWORD detail = 0;
    DWORD length = 0;
    // A first call with no buffer only reports the length of the server's extended answer.
    InternetGetLastResponseInfoA(&detail, nullptr, &length);
    if (length == 0) return text;
    // One byte beyond the reported length, room for the terminating null.
    std::vector<char> answer(length + 1);
    if (InternetGetLastResponseInfoA(&detail, answer.data(), &length)) text += " " + std::string(answer.data(), length);
    return text;
}

}  // namespace windows::internet::win32
