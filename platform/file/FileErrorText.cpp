/*
 * Builds the exception texts of the file services from a message, the file name, the working
 * directory, the system error text of the last error and a detail. Both builders read the last
 * error before asking for the directory, so that query cannot replace the code being reported.
 * restoreLastError lets a catch handler put back a code carried by a std::ios_base::failure before
 * a text is built.
 */
#include "platform/file/FileErrorText.h"

#include <system_error>

#include "platform/failure/Exception.h"
#include "platform/failure/LastError.h"
#include "platform/failure/SystemErrors.h"

namespace platform::file {

const char* const NO_DETAIL = "None.";

namespace {

// Turns a failed directory query into part of the text, so building an error text does not throw
// exceptions::Exception from that query.
std::string workingDirectoryText(CurrentDirectory& currentDirectory) {
    try {
        return currentDirectory.getCurrentDirectory();
    } catch (const exceptions::Exception& e) {
        return "Couldn't get the current directory. Exception: " + e.getMessage();
    }
}

}  // namespace

void restoreLastError(const std::ios_base::failure& failure) {
    // Only a system-category code is a platform code; codes of other categories leave the last
    // error as it is.
    if (failure.code().category() == std::system_category()) platform::setLastError(failure.code().value());
}

std::string fileErrorText(const std::string& message, const std::string& fileName,
                          CurrentDirectory& currentDirectory, const std::string& detail) {
    const int error = platform::getLastError();
    const std::string directory = workingDirectoryText(currentDirectory);
    return message + "\nFilename: '" + fileName + "'" + "\nCurrent Working Directory: " + directory + "\n" +
           SystemErrors::map(error) + "\nC++ exception: " + detail;
}

std::string streamErrorText(const std::string& message, const std::string& fileName,
                            CurrentDirectory& currentDirectory, const std::string& detail) {
    const int error = platform::getLastError();
    const std::string directory = workingDirectoryText(currentDirectory);
    // Differs from fileErrorText only in form: the directory and detail are quoted and sentences
    // end with periods.
    return message + "\nFilename: '" + fileName + "'.\nCurrent working directory: '" + directory + "'.\n" +
           SystemErrors::map(error) + "\nC++ exception: '" + detail + "'.";
}

}  // namespace platform::file
