#pragma once
// The temporary files that whole-file writes (FileReplacement.h) of a process
// that was killed leave in a folder. Nothing but the replacement that made one
// ever reads it, and a new write makes a new one, so they only pile up: a
// program removes those of its own files when it starts.

#include <functional>
#include <string>

#include "platform/file/FileFinder.h"
#include "platform/file/FileRemover.h"

namespace platform::file {

// Removes the files of folder (not of its subfolders) that are temporaries of a
// replacement of a file whose name isOurs accepts; never any other file. A folder
// that is missing or cannot be listed, and a file that cannot be removed, stay as
// they are for the next start. Returns how many were removed.
int removeLeftoverTemporaries(FileFinder& finder, FileRemover& remover, const std::string& folder,
                              const std::function<bool(const std::string& replacedName)>& isOurs);

}  // namespace platform::file
