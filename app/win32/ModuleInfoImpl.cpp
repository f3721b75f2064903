// Windows only: the program file's path through kernel32.
#include "app/win32/ModuleInfoImpl.h"

#include <vector>

#include "platform/failure/LastError.h"
#include "platform/failure/SystemErrors.h"
#include "platform/failure/win32/WindowsApi.h"
#include "platform/file/FileExceptions.h"

namespace com::quorvex::products::tamblix {

std::string ModuleInfoImpl::getModuleFileName() {
    // A path longer than the buffer comes back cut and with ERROR_INSUFFICIENT_BUFFER:
    // the buffer grows until the whole path fits.
    std::vector<char> buffer(platform::win32::WIN_MAX_PATH + 1);
    for (;;) {
        const DWORD size = ::GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (size == 0) {
            throw windows::file::ModuleException("Could not get the module filename: " +
                                                 SystemErrors::map(platform::getLastError()));
        }
        if (size < buffer.size()) return std::string(buffer.data(), size);
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace com::quorvex::products::tamblix
