/*
 * Tests of the directory services that a prefix fixture builds over a scratch tree: making
 * directories, setting and reading the current directory, the existence query, and the system and
 * documents folders. Each test first lays out drives, folders and registry answers with the
 * fixture helpers and only then calls services(). The services are made at their first use, so
 * anything set after that call has no effect on them. Windows paths are checked against the host
 * tree below driveC. Failures are checked by the full thrown text, which ends with the mapped
 * system message of the expected code.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/failure/SystemErrors.h"
#include "platform/file/DirectoryCreatorImpl.h"
#include "platform/file/FileExceptions.h"
#include "platform/file/FolderQueries.h"
#include "tests/platform/file/FakeFileCalls.h"
#include "tests/platform/file/PrefixFixture.h"

using namespace platform::file;
using file_tests::thrownText;
namespace winerror = platform::winerror;

namespace {

class Directories : public file_tests::PrefixFixture {};

// The existing folder is matched without regard to case, so "C:\NEW" finds "New". An existing file
// of that name also counts as done. Only a missing parent fails, and its text carries
// PATH_NOT_FOUND.
TEST_F(Directories, CreateDirectoryTakesAnExistingEntryAsDone) {
    file("taken.txt", "x");
    auto& creator = services().directoryCreator();
    creator.createDirectory("c:\\New");
    EXPECT_TRUE(std::filesystem::is_directory(driveC / "New"));
    EXPECT_NO_THROW(creator.createDirectory("C:\\NEW"));
    EXPECT_NO_THROW(creator.createDirectory("c:\\taken.txt"));
    EXPECT_EQ(thrownText<windows::file::CouldNotCreateDirectoryException>(
                  [&] { creator.createDirectory("c:\\no\\x"); }),
              "Could not create the directory: 'c:\\no\\x'. " + SystemErrors::map(winerror::PATH_NOT_FOUND));
}

// The folder is made as lowercase "users" so that the check below can prove "Users" in the path
// reused it instead of making a second folder that differs only in case.
TEST_F(Directories, CreateDirectoryPathMakesEveryMissingPieceAndReusesExistingOnes) {
    folder("users");
    auto& creator = services().directoryCreator();
    creator.createDirectoryPath("c:\\Users\\Alice\\My App Logs\\");
    EXPECT_TRUE(std::filesystem::is_directory(driveC / "users" / "Alice" / "My App Logs"));
    EXPECT_FALSE(std::filesystem::exists(driveC / "Users"));

    // From here on the process's working directory is users/Alice, and both the rooted and the
    // relative paths below are resolved against it.
    testing_support::WorkingDirectory inside(folder("users/Alice"));
    creator.createDirectoryPath("\\top\\inner");  // from the root of the working directory's drive
    EXPECT_TRUE(std::filesystem::is_directory(driveC / "top" / "inner"));
    creator.createDirectoryPath("relative\\more");
    EXPECT_TRUE(std::filesystem::is_directory(driveC / "users" / "Alice" / "relative" / "more"));
}

// Drive z: is mapped to the host root "/", so every host folder, the scratch tree included, also
// has a Z: path. The restore object keeps the process's starting working directory.
TEST_F(Directories, CurrentDirectoryRoundTrips) {
    drive("z:", "/");
    folder("App/sub");
    file("App/file.txt", "x");
    testing_support::WorkingDirectory restore(std::filesystem::current_path());
    auto& current = services().currentDirectory();
    const struct {
        const char* set;
        const char* expected;
    } cases[] = {
        {"C:\\APP\\", "C:\\App\\"},
        {".\\SUB", "C:\\App\\sub\\"},
        {"..\\..", "C:\\"},  // a root keeps its one backslash
        {"c:app", "C:\\App\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        current.setCurrentDirectory(c.set);
        EXPECT_EQ(current.getCurrentDirectory(), c.expected);
    }
    // Setting the directory really moves the host process into drive_c/App.
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(driveC / "App"));

    // Outside drive_c the longest drive target that holds the folder is z:'s.
    const auto outside = std::filesystem::canonical(scratch.path());
    // The host working directory is moved straight to the scratch folder, which lies outside
    // drive_c. For example, /tmp/abc is then reported as "Z:\tmp\abc\".
    std::filesystem::current_path(outside);
    std::string expected = "Z:";
    for (const auto& name : outside.relative_path()) expected += "\\" + name.string();
    EXPECT_EQ(current.getCurrentDirectory(), expected + "\\");
    // The same folder reached through Z: is reported under C:, because c:'s target drive_c is the
    // longer one that holds it.
    current.setCurrentDirectory(expected + "\\prefix\\drive_c\\App");
    EXPECT_EQ(current.getCurrentDirectory(), "C:\\App\\");

    // A missing last piece gives FILE_NOT_FOUND, a missing parent gives PATH_NOT_FOUND, and a file
    // in place of a folder gives the DIRECTORY code.
    const struct {
        const char* set;
        int error;
    } failures[] = {{"c:\\missing", winerror::FILE_NOT_FOUND},
                    {"c:\\missing\\deeper", winerror::PATH_NOT_FOUND},
                    {"c:\\App\\file.txt", winerror::DIRECTORY}};
    for (const auto& f : failures) {
        SCOPED_TRACE(f.set);
        EXPECT_EQ(thrownText<windows::file::SetCurrentDirectoryException>([&] { current.setCurrentDirectory(f.set); }),
                  std::string("Could not set the directory, ") + f.set + ", to the current directory.\n\n" +
                      SystemErrors::map(f.error));
    }
    // None of the failed sets moved the current directory.
    EXPECT_EQ(current.getCurrentDirectory(), "C:\\App\\");
}

TEST_F(Directories, AFolderThatNoDriveMapsHasWinesUnixForm) {
    testing_support::WorkingDirectory inside(scratch.path());
    std::string expected = "\\\\?\\unix";
    for (const auto& name : std::filesystem::canonical(scratch.path()).relative_path()) expected += "\\" + name.string();
    EXPECT_EQ(currentDirectory(), expected + "\\");
    EXPECT_TRUE(services().directoryExistsQuery().directoryExists(".\\prefix\\DRIVE_C"));
    EXPECT_TRUE(services().directoryExistsQuery().directoryExists(expected + "\\prefix"));
}

TEST_F(Directories, SystemFoldersAreWines) {
    EXPECT_EQ(getSystemDirectory(services().folders()), "C:\\windows\\system32\\");
    EXPECT_EQ(getWindowsDirectory(services().folders()), "C:\\windows\\");
}

// The tests set $USER, so SetUp saves its value or its absence, and TearDown puts back exactly
// that.
class DocumentsFolder : public file_tests::PrefixFixture {
protected:
    void SetUp() override {
        PrefixFixture::SetUp();
        const char* user = std::getenv("USER");
        _user = user ? std::optional<std::string>(user) : std::nullopt;
    }
    void TearDown() override {
        if (_user) ::setenv("USER", _user->c_str(), 1);
        else ::unsetenv("USER");
    }
    // The id is a CSIDL value that may carry CSIDL_FLAG_CREATE.
    std::string documents(int id) { return getFolderPath(services().folders(), id); }

private:
    std::optional<std::string> _user;
};

// The registry answer is used only because useRegistry is set before services() first runs. The
// result takes the case found on disk and has no trailing backslash.
TEST_F(DocumentsFolder, IsTheRegistrysFolderWhenItNamesOne) {
    folder("users/Alice/Documents");
    useRegistry = true;
    registry.documents = "c:\\USERS\\alice\\documents";
    EXPECT_EQ(documents(CSIDL_PERSONAL), "C:\\users\\Alice\\Documents");
}

// When $USER has a profile folder, that folder is the one used.
TEST_F(DocumentsFolder, IsTheUsersFolderInDriveC) {
    folder("users/Public");
    folder("users/bob/Documents");
    folder("users/carol");
    ::setenv("USER", "bob", 1);
    EXPECT_EQ(documents(CSIDL_PERSONAL), "C:\\users\\bob\\Documents");

    // Without a folder of $USER, the one profile folder but Public is the user's.
    std::filesystem::remove_all(driveC / "users" / "bob");
    ::setenv("USER", "nobody-here", 1);
    // Once bob is gone, carol is the only profile besides Public, so it is chosen even though
    // $USER names nobody.
    EXPECT_EQ(documents(CSIDL_PERSONAL), "C:\\users\\carol\\Documents");
    EXPECT_FALSE(std::filesystem::exists(driveC / "users" / "carol" / "Documents")) << "5 creates nothing";
    // With CSIDL_FLAG_CREATE the Documents folder is made.
    EXPECT_EQ(documents(CSIDL_PERSONAL | CSIDL_FLAG_CREATE), "C:\\users\\carol\\Documents");
    EXPECT_TRUE(std::filesystem::is_directory(driveC / "users" / "carol" / "Documents"));

    // With two candidates $USER decides, and 0x8005 makes its profile.
    folder("users/dave");
    // 0x8005 is CSIDL_PERSONAL with CSIDL_FLAG_CREATE. carol and dave now both qualify, so $USER's
    // name is used, and that profile's Documents folder is made even though it did not exist.
    EXPECT_EQ(documents(0x8005), "C:\\users\\nobody-here\\Documents");
    EXPECT_TRUE(std::filesystem::is_directory(driveC / "users" / "nobody-here" / "Documents"));
}

// 0x1a, 26 in the text, is not one of the ids the folder service answers, so it fails with
// INVALID_PARAMETER.
TEST_F(DocumentsFolder, OtherFoldersAreRefused) {
    EXPECT_EQ(thrownText<windows::info::GetFolderPathException>([&] { documents(0x1a); }),
              "Error when getting a folder path.\nFolder path id: 26\n" + SystemErrors::map(winerror::INVALID_PARAMETER));
}

}  // namespace
