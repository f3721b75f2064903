#pragma once
// Windows only: the file calls over kernel32, with Windows paths as they are.

#include "platform/file/FileCalls.h"

namespace platform::win32 {

class Win32FileCalls : public platform::file::FileCalls {
public:
    std::uint32_t getFileAttributes(const std::string& path) override;
    bool deleteFile(const std::string& path) override;
    bool createDirectory(const std::string& path) override;
    // The listing knows its folder's volume and file index, so a walk that comes
    // back through a junction is not repeated.
    std::unique_ptr<platform::file::FindHandle> findFirstFile(const std::string& pattern,
                                                              platform::file::FindRecord& entry) override;
    // A folder is refused (5), as opening it for reading is on Windows.
    void openForReading(std::ifstream& stream, const std::string& path, std::ios::openmode mode) override;
    std::unique_ptr<platform::file::FileReplacement> replaceFile(const std::string& path,
                                                                 std::ios::openmode mode) override;
    // 38 (end of file) when the stream ran out of bytes, else 30 (read fault).
    void streamFailed(const std::ios& stream) override;
};

}  // namespace platform::win32
