/*
 * Implements the zip reader on minizip. Each public method builds a MinizipArchive for the call
 * from _source and the path, and walkMembers steps through the central directory with
 * unzGoToNextFile. getFileInfo collects the entries, and loadFromZip finds one member by a
 * case-insensitive name. readMembers reads each wanted member while the walk stands on it, and
 * reports a member's read failure to the visitor instead of throwing. The method name passed along
 * decides which method's texts a failure carries.
 */
#include "platform/zip/ZipReaderImpl.h"

#include <unzip.h>

#include "platform/zip/MinizipArchive.h"

namespace com::quorvex::products::tamblix {

namespace {

std::string code(int result) { return std::to_string(result); }

// Calls each(entry) for every member in central-directory order; listing
// failures throw the texts of method.
template <class Each>
void walkMembers(const MinizipArchive& archive, const std::string& zipPath, const std::string& method, Each each) {
    // Appended to every listing failure; for example, method "getFileInfo" gives ". Method:
    // 'getFileInfo'.".
    const std::string tail = ". Method: '" + method + "'.";
    unsigned long count = 0;
    if (const int result = archive.memberCount(count); result != UNZ_OK)
        throw ZipReaderException("Error getting file info from zip file '" + zipPath +
                                 "' using 'unzGetGlobalInfo'. Error code: " + code(result) + tail);
    for (unsigned long i = 0; i < count; ++i) {
        ZipEntry entry;
        if (const int result = archive.currentEntry(entry); result != UNZ_OK)
            throw ZipReaderException("Error while getting file info from '" + zipPath +
                                     "' using  'unzGetCurrentFileInfo'. Error code: " + code(result) + tail);
        // The archive is still positioned on this member while each runs, so a callback can read
        // the current member's bytes.
        each(entry);
        // Stops before stepping past the last member: a count of 3 calls unzGoToNextFile only
        // twice. Stepping past the end would return minizip's non-OK end-of-list code and throw. A
        // count of 0 never enters the loop.
        if (i + 1 == count) break;
        if (const int result = unzGoToNextFile(archive.handle()); result != UNZ_OK)
            throw ZipReaderException("Error moving to next file in '" + zipPath +
                                     "' using 'unzGoToNextFile'. Error code: " + code(result) + tail);
    }
}

}  // namespace

std::vector<ZipEntry> ZipReaderImpl::getFileInfo(const std::string& zipPath) {
    const MinizipArchive archive(_source, zipPath, "getFileInfo");
    std::vector<ZipEntry> entries;
    walkMembers(archive, zipPath, "getFileInfo", [&](const ZipEntry& entry) { entries.push_back(entry); });
    return entries;
}

std::vector<char> ZipReaderImpl::loadFromZip(const std::string& zipPath, const std::string& memberName) {
    const std::string method = "loadFromZip";
    const MinizipArchive archive(_source, zipPath, method);
    const std::string notFound = "File '" + memberName + "' not found in '" + zipPath + "'. Method: '" + method + "'.";
    // Case 2: names compare without regard to case, as on Windows.
    if (archive.handle() == nullptr || unzLocateFile(archive.handle(), memberName.c_str(), 2) != UNZ_OK)
        throw ZipReaderException(notFound);
    ZipEntry entry;
    if (archive.currentEntry(entry) != UNZ_OK) throw ZipReaderException(notFound);
    // The entry carries the name as the caller asked for it, not as it is stored, into
    // readCurrent.
    entry.name = memberName;
    std::vector<char> bytes;
    archive.readCurrent(bytes, entry, zipPath, method);
    return bytes;
}

// One walk does what getFileInfo and a loadFromZip per member do, and its texts
// say so: opening and listing fail with getFileInfo's, reading a member with
// loadFromZip's.
void ZipReaderImpl::readMembers(const std::string& zipPath, ZipMemberVisitor& visitor) {
    const MinizipArchive archive(_source, zipPath, "getFileInfo");
    walkMembers(archive, zipPath, "getFileInfo", [&](const ZipEntry& entry) {
        if (!visitor.wants(entry)) return;
        try {
            // _buffer is a member reused for every wanted member, which is why the visitor's bytes
            // are valid only during its read call.
            archive.readCurrent(_buffer, entry, zipPath, "loadFromZip");
        } catch (const ZipReaderException& failure) {
            // Only member read failures go to the visitor and the walk continues. Listing failures
            // from walkMembers still propagate out of readMembers.
            visitor.failed(entry, failure);
            return;
        }
        visitor.read(entry, _buffer.data(), _buffer.size());
    });
}

}  // namespace com::quorvex::products::tamblix
