#pragma once
// Windows only: the drive calls over kernel32 (GetLogicalDrives, GetDriveTypeA).

#include "platform/file/DriveCalls.h"

namespace platform::win32 {

class Win32DriveCalls : public platform::file::DriveCalls {
public:
    std::uint32_t getLogicalDrives() override;
    // GetDriveTypeA needs the root's final backslash: "c:" is asked as "c:\".
    int getDriveType(const std::string& rootPath) override;
};

}  // namespace platform::win32
