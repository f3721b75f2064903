#pragma once
// Windows only: the download session's door to WinINet.

#include "platform/failure/win32/WindowsApi.h"
// clang-format off
#include <wininet.h>
// clang-format on
