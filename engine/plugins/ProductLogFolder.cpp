/*
 * Builds the path of the product's log folder and clears stray temporaries from it.
 * removeLogFolderTemporaries asks for the documents folder without creating it and passes a filter
 * of log and undo names to the leftover remover. locate asks with the create flag and remembers
 * the result for path().
 */
#include "engine/plugins/ProductLogFolder.h"

#include "platform/failure/Exception.h"
#include "platform/file/FolderQueries.h"
#include "platform/file/LeftoverTemporaries.h"
#include "platform/util/StringHelper.h"

namespace com::quorvex::products::tamblix {

std::string productLogFolder(const std::string& documents, const std::string& productName) {
    // Joined with a backslash: documents "C:\Docs" and product "Tamblix" give "C:\Docs\My Tamblix
    // Logs".
    return documents + "\\My " + productName + " Logs";
}

namespace {

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A fix log ("<date and time>.txt", FixLog.h) or an undo file ("undo from <date
// and time>.reg", RegistryUndoFile.h).
bool isLogFolderFile(const std::string& name) {
    const std::string lower = util::StringHelper::toLower(name);
    // Compared in lower case, so "log.TXT" and "Undo From x.REG" both match; rfind at position 0
    // is a prefix test.
    return endsWith(lower, ".txt") || (lower.rfind("undo from ", 0) == 0 && endsWith(lower, ".reg"));
}

}  // namespace

int removeLogFolderTemporaries(platform::file::FolderCalls& folders, platform::file::FileFinder& finder,
                               platform::file::FileRemover& remover, const std::string& productName) {
    std::string documents;
    try {
        documents = platform::file::getFolderPath(folders, platform::file::CSIDL_PERSONAL);
    } catch (const exceptions::Exception&) {
        return 0;  // no documents folder: no log folder either
    }
    return platform::file::removeLeftoverTemporaries(finder, remover, productLogFolder(documents, productName),
                                                     isLogFolderFile);
}

std::string ProductLogFolder::locate(const std::string& productName) {
    // Unlike the removal, a missing documents folder is created here, and a failure throws instead
    // of returning.
    const std::string documents =
        platform::file::getFolderPath(_folders, platform::file::CSIDL_PERSONAL | platform::file::CSIDL_FLAG_CREATE);
    _path = productLogFolder(documents, productName);
    return _path;
}

}  // namespace com::quorvex::products::tamblix
