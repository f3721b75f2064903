// The file services over one platform's calls, wired together.
#include "platform/file/FileServices.h"

#include "platform/file/IFStreamImpl.h"

namespace platform::file {

// Members are built in their declaration order, so _currentDirectory exists before the reader and
// writer that keep references to it; reordering the header's members would hand them an unbuilt
// object.
FileServices::FileServices(FileCalls& fileCalls, DriveCalls& driveCalls, FolderCalls& folderCalls)
    : _fileCalls(fileCalls),
      _folderCalls(folderCalls),
      _currentDirectory(folderCalls),
      _fileReader(fileCalls, _currentDirectory),
      _fileWriter(fileCalls, _currentDirectory),
      _fileExists(fileCalls),
      _fileRemover(fileCalls),
      _directoryExists(fileCalls),
      _driveType(driveCalls),
      _fileFinder(fileCalls),
      _driveEnumerator(driveCalls),
      _directoryCreator(fileCalls) {}

std::unique_ptr<IStream> FileServices::openStream(const std::string& path, int openMode) {
    // Each call opens a new stream owned by the caller; it keeps references to the services' file
    // calls and current directory, so it must not outlive them.
    return std::make_unique<IFStreamImpl>(_fileCalls, _currentDirectory, path, openMode);
}

}  // namespace platform::file
