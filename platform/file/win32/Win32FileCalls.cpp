// Windows only: the file calls over kernel32.
#include "platform/file/win32/Win32FileCalls.h"

#include "platform/failure/LastError.h"
#include "platform/failure/win32/Win32Owner.h"
#include "platform/failure/win32/WindowsApi.h"
#include "platform/file/win32/Win32FileReplacement.h"
#include "platform/file/win32/Win32StreamFailure.h"

namespace platform::win32 {

using namespace platform::file;

// The attribute and length values from kernel32 are passed on unmapped, so the shared constants
// must match the Windows ones.
static_assert(platform::file::MAX_PATH == WIN_MAX_PATH);
static_assert(platform::file::INVALID_FILE_ATTRIBUTES == WIN_INVALID_FILE_ATTRIBUTES);
static_assert(platform::file::FILE_ATTRIBUTE_DIRECTORY == WIN_FILE_ATTRIBUTE_DIRECTORY);
static_assert(platform::file::FILE_ATTRIBUTE_READONLY == WIN_FILE_ATTRIBUTE_READONLY);
static_assert(platform::file::FILE_ATTRIBUTE_REPARSE_POINT == WIN_FILE_ATTRIBUTE_REPARSE_POINT);

namespace {

// FileTime takes the low half first, then the high half, as FILETIME stores them.
FileTime fileTimeOf(const FILETIME& time) { return {time.dwLowDateTime, time.dwHighDateTime}; }

FindRecord recordOf(const WIN32_FIND_DATAA& data) {
    FindRecord record;
    record.fileAttributes = data.dwFileAttributes;
    record.creationTime = fileTimeOf(data.ftCreationTime);
    record.lastAccessTime = fileTimeOf(data.ftLastAccessTime);
    record.lastWriteTime = fileTimeOf(data.ftLastWriteTime);
    record.fileSizeHigh = data.nFileSizeHigh;
    record.fileSizeLow = data.nFileSizeLow;
    record.fileName = data.cFileName;
    record.alternateFileName = data.cAlternateFileName;
    return record;
}

// The folder part of "folder\pattern" ("." for a bare pattern, "c:" for "c:*").
std::string folderOfPattern(const std::string& pattern) {
    // "c:\games\*.sav" gives "c:\games\", keeping the separator so the root "c:\" stays a root.
    const auto cut = pattern.find_last_of("\\/");
    if (cut != std::string::npos) return pattern.substr(0, cut + 1);
    if (pattern.size() >= 2 && pattern[1] == ':') return pattern.substr(0, 2);
    return ".";
}

// Volume serial number and file index of a folder; nullopt where it cannot be opened.
std::optional<DirectoryIdentity> identityOf(const std::string& folder) {
    // Asking must not change the last error the walk reads after FindFirstFile.
    const DWORD kept = GetLastError();
    // Access 0 opens the folder for its metadata only, FILE_FLAG_BACKUP_SEMANTICS is what lets
    // CreateFileA open a folder, and full sharing keeps others from being blocked.
    FileOwner handle(CreateFileA(folder.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    std::optional<DirectoryIdentity> identity;
    // The 64-bit index joins the two halves: high 1 and low 2 give 0x100000002.
    if (handle.valid() && GetFileInformationByHandle(handle.get(), &info))
        identity = DirectoryIdentity{info.dwVolumeSerialNumber,
                                     (std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
    SetLastError(kept);
    return identity;
}

// Keeps the search handle together with the identity of the folder taken when the search began.
class Win32FindHandle : public FindHandle {
public:
    Win32FindHandle(FindOwner handle, std::optional<DirectoryIdentity> identity)
        : _handle(std::move(handle)), _identity(identity) {}

    bool findNext(FindRecord& entry) override {
        WIN32_FIND_DATAA data{};
        // False both at the end of the listing and on an error; the caller tells them apart by the
        // last error FindNextFileA leaves, such as ERROR_NO_MORE_FILES.
        if (!FindNextFileA(_handle.get(), &data)) return false;
        entry = recordOf(data);
        return true;
    }
    std::optional<DirectoryIdentity> directory() const override { return _identity; }

private:
    FindOwner _handle;
    std::optional<DirectoryIdentity> _identity;
};

}  // namespace

std::uint32_t Win32FileCalls::getFileAttributes(const std::string& path) { return GetFileAttributesA(path.c_str()); }

bool Win32FileCalls::deleteFile(const std::string& path) { return DeleteFileA(path.c_str()) != 0; }

bool Win32FileCalls::createDirectory(const std::string& path) { return CreateDirectoryA(path.c_str(), nullptr) != 0; }

std::unique_ptr<FindHandle> Win32FileCalls::findFirstFile(const std::string& pattern, FindRecord& entry) {
    WIN32_FIND_DATAA data{};
    FindOwner handle(FindFirstFileA(pattern.c_str(), &data));
    // Null, with FindFirstFileA's last error still set, when nothing matches or the folder cannot
    // be searched.
    if (!handle.valid()) return nullptr;
    entry = recordOf(data);
    // A folder that cannot be opened still yields a working handle, only without an identity.
    const auto identity = identityOf(folderOfPattern(pattern));
    // Cleared so a caller that reads the last error after a good first find sees success.
    SetLastError(ERROR_SUCCESS);
    return std::make_unique<Win32FindHandle>(std::move(handle), identity);
}

void Win32FileCalls::openForReading(std::ifstream& stream, const std::string& path, std::ios::openmode mode) {
    // Asked before the stream opens, so a missing file reports the Windows error and a folder is
    // refused whatever the stream would do with it.
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == WIN_INVALID_FILE_ATTRIBUTES) failStream("The file cannot be opened", GetLastError());
    if (attributes & WIN_FILE_ATTRIBUTE_DIRECTORY) failStream("A folder cannot be read as a file", ERROR_ACCESS_DENIED);
    // The stream's exceptions are masked during open so that a failure is reported by failStream
    // with a Windows code; the mask is put back after a successful open.
    const auto mask = stream.exceptions();
    stream.exceptions(std::ios::goodbit);
    // Cleared so an open that fails without setting any error reads as 0 and falls back to
    // ERROR_OPEN_FAILED.
    SetLastError(ERROR_SUCCESS);
    stream.open(path, mode | std::ios::in);
    if (!stream.is_open()) {
        const DWORD error = GetLastError();
        failStream("The file cannot be opened", error ? error : ERROR_OPEN_FAILED);
    }
    stream.exceptions(mask);
}

std::unique_ptr<FileReplacement> Win32FileCalls::replaceFile(const std::string& path, std::ios::openmode mode) {
    return Win32FileReplacement::begin(path, mode);
}

void Win32FileCalls::streamFailed(const std::ios& stream) {
    // End of file is told apart from every other failure by the stream's eof flag alone.
    platform::setLastError(stream.eof() ? ERROR_HANDLE_EOF : ERROR_READ_FAULT);
}

}  // namespace platform::win32
