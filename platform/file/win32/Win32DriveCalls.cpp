// Windows only: the drive calls over kernel32.
#include "platform/file/win32/Win32DriveCalls.h"

#include "platform/failure/win32/WindowsApi.h"

namespace platform::win32 {

// getDriveType hands back GetDriveTypeA's value cast to int, with no mapping, so each shared drive
// constant must equal the Windows one.
static_assert(platform::file::DRIVE_UNKNOWN == WIN_DRIVE_UNKNOWN);
static_assert(platform::file::DRIVE_NO_ROOT_DIR == WIN_DRIVE_NO_ROOT_DIR);
static_assert(platform::file::DRIVE_REMOVABLE == WIN_DRIVE_REMOVABLE);
static_assert(platform::file::DRIVE_FIXED == WIN_DRIVE_FIXED);
static_assert(platform::file::DRIVE_REMOTE == WIN_DRIVE_REMOTE);
static_assert(platform::file::DRIVE_CDROM == WIN_DRIVE_CDROM);
static_assert(platform::file::DRIVE_RAMDISK == WIN_DRIVE_RAMDISK);

std::uint32_t Win32DriveCalls::getLogicalDrives() { return GetLogicalDrives(); }

int Win32DriveCalls::getDriveType(const std::string& rootPath) {
    // Only a two-character "x:" gets the backslash; "c:\" or any longer root is passed unchanged.
    const bool bareDrive = rootPath.size() == 2 && rootPath[1] == ':';
    return static_cast<int>(GetDriveTypeA(bareDrive ? (rootPath + "\\").c_str() : rootPath.c_str()));
}

}  // namespace platform::win32
