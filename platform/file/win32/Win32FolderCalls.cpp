// Windows only: the folder calls over kernel32 and shell32.
#include "platform/file/win32/Win32FolderCalls.h"

#include <vector>

#include "platform/failure/LastError.h"
#include "platform/failure/win32/WindowsApi.h"
#include "platform/file/FindRecord.h"

namespace platform::win32 {

// The portable constants must equal the Windows ones because getFolderPath hands its folder id and
// create flag to SHGetFolderPathA unchanged, and getVersion copies dwPlatformId out as it is.
static_assert(platform::file::CSIDL_PERSONAL == WIN_CSIDL_PERSONAL);
static_assert(platform::file::CSIDL_FLAG_CREATE == WIN_CSIDL_FLAG_CREATE);
static_assert(platform::file::VER_PLATFORM_WIN32_NT == WIN_VER_PLATFORM_WIN32_NT);

namespace {

// Calls ask(buffer, size), which answers the length written, 0 on failure, or
// the size needed when the buffer is too small.
template <class Ask>
bool askGrowing(Ask ask, std::string& path) {
    // The first buffer has room for MAX_PATH characters and the terminator.
    std::vector<char> buffer(platform::file::MAX_PATH + 1);
    // There are at most four calls: if each answer still asks for more than the buffer was last
    // grown to, the last error becomes ERROR_INSUFFICIENT_BUFFER and false is returned.
    for (int attempt = 0; attempt < 4; ++attempt) {
        const UINT length = ask(buffer.data(), static_cast<UINT>(buffer.size()));
        if (length == 0) return false;
        // An answer below the buffer's size is the length copied, and one at or above it is the
        // size needed. E.g. with 261 chars and an answer of 300, the buffer grows to 301, and a
        // next answer of 300 or less fits.
        if (length < buffer.size()) {
            path.assign(buffer.data(), length);
            return true;
        }
        buffer.resize(length + 1);
    }
    platform::setLastError(ERROR_INSUFFICIENT_BUFFER);
    return false;
}

}  // namespace

bool Win32FolderCalls::getCurrentDirectory(std::string& path) {
    // GetCurrentDirectoryA takes the size before the buffer and answers a DWORD, so the lambda
    // swaps the arguments and casts to the UINT that askGrowing compares.
    return askGrowing([](char* buffer, UINT size) { return static_cast<UINT>(GetCurrentDirectoryA(size, buffer)); },
                      path);
}

bool Win32FolderCalls::setCurrentDirectory(const std::string& path) { return SetCurrentDirectoryA(path.c_str()) != 0; }

bool Win32FolderCalls::getSystemDirectory(std::string& path) {
    return askGrowing([](char* buffer, UINT size) { return GetSystemDirectoryA(buffer, size); }, path);
}

bool Win32FolderCalls::getWindowsDirectory(std::string& path) {
    return askGrowing([](char* buffer, UINT size) { return GetWindowsDirectoryA(buffer, size); }, path);
}

bool Win32FolderCalls::getVersion(platform::file::SystemVersion& version) {
    OSVERSIONINFOA info{};
    // GetVersionExA needs the structure's size filled in before the call.
    info.dwOSVersionInfoSize = sizeof info;
    if (!GetVersionExA(&info)) return false;
    version.platformId = info.dwPlatformId;
    version.major = info.dwMajorVersion;
    version.minor = info.dwMinorVersion;
    return true;
}

bool Win32FolderCalls::getFolderPath(int folder, bool create, std::string& path) {
    // SHGetFolderPathA writes at most MAX_PATH characters.
    char buffer[platform::file::MAX_PATH + 1] = {};
    // With create set, CSIDL_FLAG_CREATE is ORed into the folder id passed to the system.
    const int id = folder | (create ? platform::file::CSIDL_FLAG_CREATE : 0);
    const HRESULT result = SHGetFolderPathA(nullptr, id, nullptr, SHGFP_TYPE_CURRENT, buffer);
    if (result != S_OK) {
        // An HRESULT of the Win32 facility gives back the Win32 code inside it; any other HRESULT
        // is stored whole as an int.
        platform::setLastError(HRESULT_FACILITY(result) == FACILITY_WIN32 ? HRESULT_CODE(result)
                                                                          : static_cast<int>(result));
        return false;
    }
    path = buffer;
    return true;
}

}  // namespace platform::win32
