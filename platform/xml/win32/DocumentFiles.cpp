// Windows only: document files through the file calls of kernel32.
#include "platform/xml/win32/DocumentFiles.h"

#include "platform/failure/LastError.h"
#include "platform/failure/win32/Win32Owner.h"
#include "platform/xml/win32/WideText.h"

namespace windows::com::xml {

namespace {

// Converts GetLastError's DWORD into the int error codes that both functions return.
int lastError() { return static_cast<int>(GetLastError()); }

using msxml::toWide;

}  // namespace

int readDocumentFile(const std::string& path, std::string& bytes) {
    std::wstring widePath;
    // A path that is not valid UTF-8 gives INVALID_NAME before the file system is touched.
    if (!toWide(path, widePath)) return platform::winerror::INVALID_NAME;
    // Folders open only with FILE_FLAG_BACKUP_SEMANTICS, so they fail here.
    platform::win32::FileOwner file(CreateFileW(widePath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return lastError();
    // Only handles of type FILE_TYPE_DISK are read; character devices, pipes and unknown types are
    // refused with ACCESS_DENIED.
    if (GetFileType(file.get()) != FILE_TYPE_DISK) return platform::winerror::ACCESS_DENIED;
    // bytes is cleared only after the file has opened and passed the type check, so an early
    // failure leaves the caller's string as it was.
    bytes.clear();
    char buffer[65536];
    for (;;) {
        DWORD count = 0;
        if (!ReadFile(file.get(), buffer, sizeof buffer, &count, nullptr)) return lastError();
        // A successful read of zero bytes marks the end of the file; the loop ends only here or on
        // a read error.
        if (count == 0) return platform::winerror::SUCCESS;
        bytes.append(buffer, count);
    }
}

int replaceDocumentFile(const std::string& path, const std::string& bytes) {
    std::wstring target;
    if (!toWide(path, target)) return platform::winerror::INVALID_NAME;
    // The spare name adds the process id, so "a.xml" in process 4242 is written as
    // "a.xml.4242.new"; CREATE_ALWAYS truncates any file left under that name.
    const std::wstring spare = target + L"." + std::to_wstring(GetCurrentProcessId()) + L".new";
    platform::win32::FileOwner file(
        CreateFileW(spare.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return lastError();
    std::size_t written = 0;
    while (written < bytes.size()) {
        // WriteFile takes a DWORD count, so the bytes go out in pieces of at most 2^30; a 3 GiB
        // text takes three calls.
        const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - written, 1u << 30));
        DWORD count = 0;
        // A write that reports zero bytes counts as a failure, since the loop would otherwise
        // never advance.
        if (!WriteFile(file.get(), bytes.data() + written, piece, &count, nullptr) || count == 0) {
            const int error = lastError();
            file.close();
            DeleteFileW(spare.c_str());
            return error;
        }
        written += count;
    }
    // The steps run in order: flush, close, then move. The spare's handle is opened with no
    // sharing, so it must be closed before MoveFileExW can rename it. Any failure deletes the
    // spare and leaves the target unchanged.
    if (!FlushFileBuffers(file.get()) || !file.close() ||
        !MoveFileExW(spare.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const int error = lastError();
        DeleteFileW(spare.c_str());
        return error;
    }
    return platform::winerror::SUCCESS;
}

}  // namespace windows::com::xml
