#pragma once
// Windows only: the folder calls over kernel32 and shell32. Paths of any length
// the system gives are answered whole: the buffers grow to what the call asks for.

#include "platform/file/FolderCalls.h"

namespace platform::win32 {

class Win32FolderCalls : public platform::file::FolderCalls {
public:
    bool getCurrentDirectory(std::string& path) override;
    bool setCurrentDirectory(const std::string& path) override;
    bool getSystemDirectory(std::string& path) override;
    bool getWindowsDirectory(std::string& path) override;
    bool getVersion(platform::file::SystemVersion& version) override;
    // SHGetFolderPathA's failure (an HRESULT) becomes the last error: its Win32
    // code where it carries one, else the HRESULT itself.
    bool getFolderPath(int folder, bool create, std::string& path) override;
};

}  // namespace platform::win32
