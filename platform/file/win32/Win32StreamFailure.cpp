// Windows only: stream failures with the Win32 code of their cause.
#include "platform/file/win32/Win32StreamFailure.h"

#include <ios>
#include <system_error>

#include "platform/failure/LastError.h"

namespace platform::win32 {

void failStream(const std::string& what, unsigned long win32Error) {
    const int code = static_cast<int>(win32Error);
    // The failure's text comes from the system too, which may set the last
    // error anew: it is set after.
    std::ios_base::failure failure(what, std::error_code(code, std::system_category()));
    platform::setLastError(code);
    throw failure;
}

}  // namespace platform::win32
