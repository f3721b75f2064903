#pragma once
// Every file service, made together over one platform's calls (start-up keeps
// one of these and hands the services on). The calls are the platform's: each
// platform's holder owns them and must keep them alive as long as this object.

#include <memory>
#include <string>

#include "platform/file/CurrentDirectoryImpl.h"
#include "platform/file/DirectoryCreatorImpl.h"
#include "platform/file/DriveServicesImpl.h"
#include "platform/file/FileFinderImpl.h"
#include "platform/file/FileQueriesImpl.h"
#include "platform/file/FileReaderImpl.h"
#include "platform/file/FileWriterImpl.h"
#include "platform/file/IStream.h"

namespace platform::file {

class FileServices {
public:
    FileServices(FileCalls& fileCalls, DriveCalls& driveCalls, FolderCalls& folderCalls);
    FileServices(const FileServices&) = delete;
    FileServices& operator=(const FileServices&) = delete;

    FileReader& fileReader() { return _fileReader; }
    FileWriter& fileWriter() { return _fileWriter; }
    FileExistsQuery& fileExistsQuery() { return _fileExists; }
    FileRemover& fileRemover() { return _fileRemover; }
    DirectoryExistsQuery& directoryExistsQuery() { return _directoryExists; }
    DriveTypeQuery& driveTypeQuery() { return _driveType; }
    FileFinder& fileFinder() { return _fileFinder; }
    DriveEnumerator& driveEnumerator() { return _driveEnumerator; }
    DirectoryCreator& directoryCreator() { return _directoryCreator; }
    CurrentDirectory& currentDirectory() { return _currentDirectory; }
    // For the folder queries (getFolderPath, getSystemDirectory, getWindowsDirectory).
    FolderCalls& folders() { return _folderCalls; }
    // The file calls the services are built on, for readers of their own (archives).
    FileCalls& fileCalls() { return _fileCalls; }

    // An IFStreamImpl over the file (openMode as the stream library's, combined
    // with input); throws io::file::IStreamException.
    std::unique_ptr<IStream> openStream(const std::string& path, int openMode);

private:
    FileCalls& _fileCalls;
    FolderCalls& _folderCalls;
    CurrentDirectoryImpl _currentDirectory;
    FileReaderImpl _fileReader;
    FileWriterImpl _fileWriter;
    FileExistsQueryImpl _fileExists;
    FileRemoverImpl _fileRemover;
    DirectoryExistsQueryImpl _directoryExists;
    DriveTypeQueryImpl _driveType;
    FileFinderImpl _fileFinder;
    DriveEnumeratorImpl _driveEnumerator;
    DirectoryCreatorImpl _directoryCreator;
};

}  // namespace platform::file
