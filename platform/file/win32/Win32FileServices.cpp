// Windows only: the file services over the Win32 calls, wired together.
#include "platform/file/win32/Win32FileServices.h"

#include "platform/file/IFStreamImpl.h"

namespace platform::win32 {

// _fileReader and _fileWriter share the one _currentDirectory built over _folderCalls; every other
// service is given only the file calls or the drive calls.
Win32FileServices::Win32FileServices()
    : _currentDirectory(_folderCalls),
      _fileReader(_fileCalls, _currentDirectory),
      _fileWriter(_fileCalls, _currentDirectory),
      _fileExists(_fileCalls),
      _fileRemover(_fileCalls),
      _directoryExists(_fileCalls),
      _driveType(_driveCalls),
      _fileFinder(_fileCalls),
      _driveEnumerator(_driveCalls),
      _directoryCreator(_fileCalls) {}

// Each call builds a new IFStreamImpl over the same file calls and current directory as the reader
// and writer, passing path and openMode through unchanged; the caller alone owns it.
std::unique_ptr<platform::file::IStream> Win32FileServices::openStream(const std::string& path, int openMode) {
    return std::make_unique<platform::file::IFStreamImpl>(_fileCalls, _currentDirectory, path, openMode);
}

}  // namespace platform::win32
