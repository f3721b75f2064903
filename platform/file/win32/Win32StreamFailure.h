#pragma once
// Windows only: how the Win32 file calls report a failure to the portable
// services: as the stream library's own failure, with the Win32 code of the
// cause as the last error.

#include <string>

namespace platform::win32 {

// Sets the last error and raises the stream library's failure.
[[noreturn]] void failStream(const std::string& what, unsigned long win32Error);

}  // namespace platform::win32
