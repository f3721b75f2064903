#pragma once
// Windows only: the file replacement of platform/file/FileReplacement.h over
// kernel32. The new content goes to a temporary file in the file's folder, is
// flushed, given the old file's attributes, and then takes the file's place with
// MoveFileExA(MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH). A read-only
// file or a folder is refused (5) before anything is written. On failure the old
// file is whole and the temporary file is gone.

#include <memory>
#include <string>

#include "platform/failure/win32/Win32Owner.h"
#include "platform/failure/win32/WindowsApi.h"
#include "platform/file/FileReplacement.h"

namespace platform::win32 {

class Win32FileReplacement : public platform::file::FileReplacement {
public:
    // Starts replacing the file (which need not exist yet); in append mode the old
    // content is copied first. Throws std::ios_base::failure with the last error
    // set, leaving nothing behind. security, when given, is the new file's (the
    // temporary file is made with it and keeps it when it takes the file's place).
    static std::unique_ptr<Win32FileReplacement> begin(const std::string& path, std::ios::openmode mode,
                                                       SECURITY_ATTRIBUTES* security = nullptr);

    ~Win32FileReplacement() override;

    void write(const char* data, std::size_t size) override;
    void commit() override;

private:
    Win32FileReplacement(std::string target, std::string temporary, FileOwner file, bool targetExists);

    void _copyFrom(const std::string& oldFile);

    std::string _target;
    std::string _temporary;
    FileOwner _file;
    bool _targetExists;
    bool _committed = false;
};

}  // namespace platform::win32
