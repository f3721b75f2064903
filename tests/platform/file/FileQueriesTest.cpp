/*
 * Tests of the file and directory existence queries and of the file remover over a prefix tree.
 * Paths are Windows paths resolved without regard to case, and each answer is checked against what
 * was laid out below driveC.
 */
#include <gtest/gtest.h>

#include "platform/failure/SystemErrors.h"
#include "platform/file/FileExceptions.h"
#include "platform/file/FileQueriesImpl.h"
#include "tests/platform/file/FakeFileCalls.h"
#include "tests/platform/file/PrefixFixture.h"

using namespace platform::file;
namespace winerror = platform::winerror;

namespace {

class PrefixQueries : public file_tests::PrefixFixture {};

// A trailing backslash still names the folder, and the drive root is a folder. A file used as a
// folder, a wildcard name or a drive with no mapping answers false to both queries.
TEST_F(PrefixQueries, AnswerForFilesFoldersAndMissingEntries) {
    file("windows/notepad.exe", "n");
    const struct {
        const char* path;
        bool file;
        bool directory;
    } cases[] = {
        {"C:\\WINDOWS\\NOTEPAD.EXE", true, false},
        {"c:\\windows", false, true},
        {"c:\\Windows\\", false, true},
        {"c:\\", false, true},
        {"c:\\windows\\missing.exe", false, false},
        {"c:\\missing\\folder\\x", false, false},
        {"c:\\windows\\notepad.exe\\x", false, false},
        {"c:\\what?.exe", false, false},
        {"x:\\nodrive", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(services().fileExistsQuery().fileExists(c.path), c.file);
        EXPECT_EQ(services().directoryExistsQuery().directoryExists(c.path), c.directory);
    }
    // A network path cannot be reached on a prefix, which is no proof of absence.
    EXPECT_TRUE(services().fileExistsQuery().fileExists("\\\\server\\share\\file.txt"));
}

// A name of another case reaches old.log. Removing it a second time is silent. Removing a link
// leaves its target untouched. A folder is refused with ACCESS_DENIED and stays in place.
TEST_F(PrefixQueries, RemoveDeletesFilesAndLinksButNotFolders) {
    file("App/old.log", "x");
    file("App/target.txt", "kept");
    std::filesystem::create_symlink("target.txt", driveC / "App" / "link.txt");
    auto& remover = services().fileRemover();

    remover.removeFile("c:\\app\\OLD.LOG");
    EXPECT_FALSE(std::filesystem::exists(driveC / "App" / "old.log"));
    remover.removeFile("c:\\app\\old.log");  // already gone: no failure

    remover.removeFile("c:\\app\\link.txt");
    EXPECT_FALSE(std::filesystem::is_symlink(driveC / "App" / "link.txt"));
    EXPECT_EQ(content("App/target.txt"), "kept");

    EXPECT_EQ(file_tests::thrownText<io::filesystem::RemoveFileException>([&] { remover.removeFile("c:\\App"); }),
              "Couldn't delete the file 'c:\\App' file using the 'DeleteFile' system call.\n" +
                  SystemErrors::map(winerror::ACCESS_DENIED));
    EXPECT_TRUE(std::filesystem::is_directory(driveC / "App"));
}

}  // namespace
