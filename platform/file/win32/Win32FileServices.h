#pragma once
// Windows only: every file service over the Win32 calls. The services live as
// long as this object.

#include "platform/file/FileServices.h"
#include "platform/file/win32/Win32DriveCalls.h"
#include "platform/file/win32/Win32FileCalls.h"
#include "platform/file/win32/Win32FolderCalls.h"

namespace platform::win32 {

// The Win32 calls, made before the services that use them (a base, so that it is
// built first).
class Win32Calls {
protected:
    Win32FileCalls _fileCalls;
    Win32DriveCalls _driveCalls;
    Win32FolderCalls _folderCalls;
};

class Win32FileServices : private Win32Calls, public platform::file::FileServices {
public:
    Win32FileServices() : FileServices(Win32Calls::_fileCalls, Win32Calls::_driveCalls, Win32Calls::_folderCalls) {}
};

}  // namespace platform::win32
