#pragma once
// Windows only: the one door to <windows.h> and the other Win32 headers. Every
// win32/ implementation file includes this header and no Win32 header of its own.
//
// The portable layers name some numbers of the Win32 interface as constants of
// their own, with the same names and values (platform::file::MAX_PATH,
// FILE_ATTRIBUTE_DIRECTORY, DRIVE_FIXED, ...). The Win32 headers define those
// names as macros, which would rewrite the portable declarations; so this header
// keeps each macro's value under platform::win32 (for the implementations to
// check theirs against) and then removes the macro. Win32 code uses the portable
// constants.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif

// clang-format off
#include <windows.h>
#include <bcrypt.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>
// clang-format on

#include <cstddef>
#include <cstdint>

namespace platform::win32 {

constexpr std::size_t WIN_MAX_PATH = MAX_PATH;
constexpr std::uint32_t WIN_FILE_ATTRIBUTE_READONLY = FILE_ATTRIBUTE_READONLY;
constexpr std::uint32_t WIN_FILE_ATTRIBUTE_HIDDEN = FILE_ATTRIBUTE_HIDDEN;
constexpr std::uint32_t WIN_FILE_ATTRIBUTE_SYSTEM = FILE_ATTRIBUTE_SYSTEM;
constexpr std::uint32_t WIN_FILE_ATTRIBUTE_DIRECTORY = FILE_ATTRIBUTE_DIRECTORY;
constexpr std::uint32_t WIN_FILE_ATTRIBUTE_ARCHIVE = FILE_ATTRIBUTE_ARCHIVE;
constexpr std::uint32_t WIN_FILE_ATTRIBUTE_REPARSE_POINT = FILE_ATTRIBUTE_REPARSE_POINT;
constexpr std::uint32_t WIN_INVALID_FILE_ATTRIBUTES = INVALID_FILE_ATTRIBUTES;
constexpr int WIN_DRIVE_UNKNOWN = DRIVE_UNKNOWN;
constexpr int WIN_DRIVE_NO_ROOT_DIR = DRIVE_NO_ROOT_DIR;
constexpr int WIN_DRIVE_REMOVABLE = DRIVE_REMOVABLE;
constexpr int WIN_DRIVE_FIXED = DRIVE_FIXED;
constexpr int WIN_DRIVE_REMOTE = DRIVE_REMOTE;
constexpr int WIN_DRIVE_CDROM = DRIVE_CDROM;
constexpr int WIN_DRIVE_RAMDISK = DRIVE_RAMDISK;
constexpr std::uint32_t WIN_VER_PLATFORM_WIN32_WINDOWS = VER_PLATFORM_WIN32_WINDOWS;
constexpr std::uint32_t WIN_VER_PLATFORM_WIN32_NT = VER_PLATFORM_WIN32_NT;
constexpr int WIN_CSIDL_PERSONAL = CSIDL_PERSONAL;
constexpr int WIN_CSIDL_FLAG_CREATE = CSIDL_FLAG_CREATE;
constexpr DWORD WIN_WAIT_OBJECT_0 = WAIT_OBJECT_0;
constexpr DWORD WIN_WAIT_FAILED = WAIT_FAILED;
constexpr int WIN_NTE_BAD_KEY = static_cast<int>(NTE_BAD_KEY);
constexpr int WIN_NTE_BAD_LEN = static_cast<int>(NTE_BAD_LEN);
constexpr int WIN_NTE_BAD_DATA = static_cast<int>(NTE_BAD_DATA);
constexpr int WIN_NTE_BAD_SIGNATURE = static_cast<int>(NTE_BAD_SIGNATURE);
constexpr int WIN_NTE_BAD_VER = static_cast<int>(NTE_BAD_VER);
constexpr int WIN_NTE_BAD_ALGID = static_cast<int>(NTE_BAD_ALGID);
constexpr int WIN_NTE_BAD_TYPE = static_cast<int>(NTE_BAD_TYPE);
constexpr int WIN_NTE_NO_MEMORY = static_cast<int>(NTE_NO_MEMORY);
constexpr int WIN_NTE_FAIL = static_cast<int>(NTE_FAIL);

}  // namespace platform::win32

#undef MAX_PATH
#undef FILE_ATTRIBUTE_READONLY
#undef FILE_ATTRIBUTE_HIDDEN
#undef FILE_ATTRIBUTE_SYSTEM
#undef FILE_ATTRIBUTE_DIRECTORY
#undef FILE_ATTRIBUTE_ARCHIVE
#undef FILE_ATTRIBUTE_REPARSE_POINT
#undef INVALID_FILE_ATTRIBUTES
#undef DRIVE_UNKNOWN
#undef DRIVE_NO_ROOT_DIR
#undef DRIVE_REMOVABLE
#undef DRIVE_FIXED
#undef DRIVE_REMOTE
#undef DRIVE_CDROM
#undef DRIVE_RAMDISK
#undef VER_PLATFORM_WIN32_WINDOWS
#undef VER_PLATFORM_WIN32_NT
#undef CSIDL_PERSONAL
#undef CSIDL_FLAG_CREATE
#undef WAIT_OBJECT_0
#undef WAIT_FAILED
#undef NTE_BAD_KEY
#undef NTE_BAD_LEN
#undef NTE_BAD_DATA
#undef NTE_BAD_SIGNATURE
#undef NTE_BAD_VER
#undef NTE_BAD_ALGID
#undef NTE_BAD_TYPE
#undef NTE_NO_MEMORY
#undef NTE_FAIL
