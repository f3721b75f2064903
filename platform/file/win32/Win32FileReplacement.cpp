// Windows only: replacing a file's content through a temporary file.
#include "platform/file/win32/Win32FileReplacement.h"

#include <cctype>
#include <random>
#include <system_error>
#include <vector>

#include "platform/failure/win32/WindowsApi.h"
#include "platform/file/win32/OwnerOnlySecurity.h"
#include "platform/file/win32/Win32StreamFailure.h"

namespace platform::win32 {

namespace {

// Shared by write and commit; PLACE_FAILED is used only when the move onto the target fails.
const char* const SAVE_FAILED = "The new content could not be saved on the disk";
const char* const PLACE_FAILED = "The new content could not take the place of the file";

// "c:\saves\game.sav" gives "c:\saves\", "d:game.sav" gives "d:", and a bare "game.sav" gives "",
// so its temporary file lands in the current folder.
std::string folderOf(const std::string& path) {
    const auto cut = path.find_last_of("\\/");
    if (cut != std::string::npos) return path.substr(0, cut + 1);
    if (path.size() >= 2 && path[1] == ':') return path.substr(0, 2);
    return "";
}

// "c:\saves\game.sav" gives "game.sav".
std::string nameOf(const std::string& path) { return path.substr(folderOf(path).size()); }

// A temporary file is "~" + the file's name + "." + 1 to TEMPORARY_DIGITS decimal
// digits + TEMPORARY_END.
constexpr std::size_t TEMPORARY_DIGITS = 9;
// Also read by replacedNameOf, which recognises these names.
constexpr const char* TEMPORARY_END = ".tmp";

// A new file beside the target that no one else has.
FileOwner createTemporary(const std::string& target, std::string& temporary, SECURITY_ATTRIBUTES* security) {
    // Seeded anew on each call, so names differ between calls and between processes.
    std::random_device seed;
    std::mt19937_64 random(seed());
    // Up to 100 names are tried; only a name already taken leads to another try, while any other
    // failure returns at once with its last error.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // With the draw 42, "c:\saves\game.sav" gives "c:\saves\~game.sav.42.tmp"; the modulo
        // keeps 1 to 9 digits, matching TEMPORARY_DIGITS.
        temporary =
            folderOf(target) + "~" + nameOf(target) + "." + std::to_string(random() % 1000000000) + TEMPORARY_END;
        // CREATE_NEW makes a file only where none exists, share mode 0 keeps any other handle out
        // while it is open, and security is applied at creation.
        FileOwner file(CreateFileA(temporary.c_str(), GENERIC_READ | GENERIC_WRITE, 0, security, CREATE_NEW,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file.valid() || GetLastError() != ERROR_FILE_EXISTS) return file;
    }
    return FileOwner();
}

bool writeAll(HANDLE file, const char* data, std::size_t size) {
    while (size > 0) {
        // Pieces of at most 0x40000000 bytes fit a DWORD; each loop advances by the bytes actually
        // written, so a short write is resumed.
        const DWORD piece = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!WriteFile(file, data, piece, &written, nullptr)) return false;
        data += written;
        size -= written;
    }
    return true;
}

}  // namespace

std::unique_ptr<Win32FileReplacement> Win32FileReplacement::begin(const std::string& path, std::ios::openmode mode,
                                                                  SECURITY_ATTRIBUTES* security) {
    // Checked before the temporary file is made, so a refusal leaves nothing behind; a missing
    // file is normal (a new file), while any other error, such as a missing folder, throws.
    const DWORD attributes = GetFileAttributesA(path.c_str());
    const bool exists = attributes != WIN_INVALID_FILE_ATTRIBUTES;
    if (!exists) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND) failStream("The file cannot be written", error);
    } else if (attributes & (WIN_FILE_ATTRIBUTE_DIRECTORY | WIN_FILE_ATTRIBUTE_READONLY)) {
        failStream("The file cannot be written", ERROR_ACCESS_DENIED);
    }
    std::string temporary;
    FileOwner file = createTemporary(path, temporary, security);
    if (!file.valid()) failStream("No temporary file could be made beside the file", GetLastError());
    std::unique_ptr<Win32FileReplacement> replacement(
        new Win32FileReplacement(path, temporary, std::move(file), exists));
    // Only in append mode with an existing target is the old content copied first; otherwise the
    // file starts empty. If the copy throws, the unique_ptr's destructor deletes the temporary
    // file.
    if ((mode & std::ios::app) && exists) replacement->_copyFrom(path);
    return replacement;
}

Win32FileReplacement::Win32FileReplacement(std::string target, std::string temporary, FileOwner file, bool targetExists)
    : _target(std::move(target)),
      _temporary(std::move(temporary)),
      _file(std::move(file)),
      _targetExists(targetExists) {}

Win32FileReplacement::~Win32FileReplacement() {
    // After commit the temporary name is the target's content and must not be deleted.
    if (_committed) return;
    const DWORD kept = GetLastError();
    // The handle, opened without sharing, is closed before the delete so it cannot block it.
    _file.reset();
    DeleteFileA(_temporary.c_str());
    // Restored so that cleanup during unwinding does not overwrite the error the failure set.
    SetLastError(kept);
}

void Win32FileReplacement::_copyFrom(const std::string& oldFile) {
    FileOwner source(CreateFileA(oldFile.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!source.valid()) failStream("The old content cannot be read", GetLastError());
    // A 64 KiB buffer; a read of 0 bytes marks the end of the old file.
    std::vector<char> buffer(1 << 16);
    for (;;) {
        DWORD read = 0;
        if (!ReadFile(source.get(), buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr))
            failStream("The old content cannot be read", GetLastError());
        if (read == 0) return;
        write(buffer.data(), read);
    }
}

void Win32FileReplacement::write(const char* data, std::size_t size) {
    if (!writeAll(_file.get(), data, size)) failStream(SAVE_FAILED, GetLastError());
}

void Win32FileReplacement::commit() {
    // Flushed and closed before the move, so the content is on the disk before it takes the
    // target's place.
    if (!FlushFileBuffers(_file.get())) failStream(SAVE_FAILED, GetLastError());
    if (!_file.close()) failStream(SAVE_FAILED, GetLastError());
    // The new file takes the old one's attributes (hidden, system, ...). It takes
    // the old one's place with MoveFileExA rather than ReplaceFileA, which leaves
    // a temporary file of its own in the folder when it fails (Wine's does).
    if (_targetExists) {
        // The attributes are read at commit time; a target that has vanished meanwhile is moved
        // onto without them.
        const DWORD attributes = GetFileAttributesA(_target.c_str());
        if (attributes != WIN_INVALID_FILE_ATTRIBUTES && !SetFileAttributesA(_temporary.c_str(), attributes))
            failStream(SAVE_FAILED, GetLastError());
    }
    // Both names are in the same folder; MOVEFILE_WRITE_THROUGH returns only once the move is on
    // the disk.
    const bool placed =
        MoveFileExA(_temporary.c_str(), _target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    if (!placed) failStream(PLACE_FAILED, GetLastError());
    // Set only after the move, so every earlier failure still lets the destructor remove the
    // temporary file.
    _committed = true;
}

}  // namespace platform::win32

namespace platform::file {

std::error_code replaceFile(const std::string& nativePath, std::string_view content, NewPermissions permissions) {
    // A file for its owner alone gets a DACL of its own from the start; any other
    // file the folder's inherited security.
    platform::win32::OwnerOnlySecurity ownerOnly;
    // Null leaves the new file with the default security inherited from its folder.
    SECURITY_ATTRIBUTES* security = nullptr;
    if (permissions == NewPermissions::OWNER_ONLY) {
        // A failure here returns the Windows error before any file is made.
        if (!ownerOnly.prepare()) return std::error_code(static_cast<int>(GetLastError()), std::system_category());
        security = ownerOnly.attributes();
    }
    try {
        // Opened with std::ios::out only, so content always replaces the file and never appends.
        auto replacement = platform::win32::Win32FileReplacement::begin(nativePath, std::ios::out, security);
        replacement->write(content.data(), content.size());
        replacement->commit();
        return {};
    } catch (const std::ios_base::failure& failure) {
        // The failure's own code: the thread's last error may have been set anew
        // while the exception was thrown (under Wine it is then 0, a success).
        if (failure.code()) return failure.code();
        // No code on the failure falls back to a generic I/O error rather than success.
        return std::make_error_code(std::errc::io_error);
    }
}

// The reverse of the temporary naming: "~game.sav.42.tmp" gives "game.sav", and any other name
// gives "".
std::string replacedNameOf(const std::string& fileName) {
    const std::string end = platform::win32::TEMPORARY_END;
    // The shortest temporary name is "~", one name character, ".", one digit and ".tmp", 8
    // characters in all.
    if (fileName.size() < 1 + 1 + 1 + 1 + end.size() || fileName[0] != '~') return "";
    if (fileName.compare(fileName.size() - end.size(), end.size(), end) != 0) return "";
    const std::size_t digitsEnd = fileName.size() - end.size();
    std::size_t digits = 0;
    while (digits < digitsEnd && std::isdigit(static_cast<unsigned char>(fileName[digitsEnd - 1 - digits]))) ++digits;
    const std::size_t dot = digitsEnd - digits - 1;
    // dot < 2 demands at least one name character after "~": "~a.7.tmp" has digitsEnd 4, one
    // digit, dot 2, and gives "a".
    if (digits == 0 || digits > platform::win32::TEMPORARY_DIGITS || dot < 2 || fileName[dot] != '.') return "";
    return fileName.substr(1, dot - 1);
}

// The same refusals as begin, without making anything: a missing file is replaceable, a folder or
// read-only file is not.
std::error_code checkReplaceable(const std::string& nativePath) {
    const DWORD attributes = GetFileAttributesA(nativePath.c_str());
    if (attributes == platform::win32::WIN_INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND) return {};
        return std::error_code(static_cast<int>(error), std::system_category());
    }
    if (attributes & (platform::win32::WIN_FILE_ATTRIBUTE_DIRECTORY | platform::win32::WIN_FILE_ATTRIBUTE_READONLY))
        return std::error_code(ERROR_ACCESS_DENIED, std::system_category());
    return {};
}

}  // namespace platform::file
