#pragma once
// Windows only: the texts of WinINet's failures.

#include <string>

#include "update/session/win32/WinInet.h"

namespace windows::internet::win32 {

// WinINet's own text of code (or the system's), with the server's extended answer
// where WinINet has one; line ends become blanks.
std::string winInetErrorText(DWORD code);

}  // namespace windows::internet::win32
