/*
 * Exercises the Win32 file services over the fixture's scratch folder. It covers existence queries
 * and removal, the order of the recursive file walk and how a visitor's answers steer it,
 * directory creation, the working directory, and the system's folders and drives. Error cases
 * compare the whole exception text, built from the layer's message and SystemErrors::map of the
 * expected code. The local RecordingVisitor keeps only named entries, so the walk can be checked
 * by position.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/failure/LastError.h"
#include "platform/failure/SystemErrors.h"
#include "platform/file/FileExceptions.h"
#include "platform/file/FolderQueries.h"
#include "tests/platform/file/win32/Win32FileFixture.h"

using namespace platform::file;
using file_tests::thrownText;

namespace {

class Win32FileSystem : public file_tests::Win32FileFixture {};

TEST_F(Win32FileSystem, QueriesAnswerForFilesFoldersAndMissingEntries) {
    const std::string a = file("a.txt", "a");
    const std::string sub = folder("sub");
    // An upper-case name still finds the file. A name with a bar, or one under a missing folder,
    // is neither file nor folder, and the queries answer false instead of throwing.
    const struct {
        std::string path;
        bool fileExists;
        bool directoryExists;
    } cases[] = {
        {a, true, false},
        {path("A.TXT"), true, false},
        {sub, false, true},
        {path("missing.txt"), false, false},
        {path("missing/x.txt"), false, false},
        {path("bad|name"), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(services.fileExistsQuery().fileExists(c.path), c.fileExists);
        EXPECT_EQ(services.directoryExistsQuery().directoryExists(c.path), c.directoryExists);
    }
    services.fileRemover().removeFile(a);
    EXPECT_FALSE(services.fileExistsQuery().fileExists(a));
    // Removing a file that is already gone does not throw.
    EXPECT_NO_THROW(services.fileRemover().removeFile(a));
    // DeleteFile on a folder fails with ACCESS_DENIED, which the layer reports.
    EXPECT_EQ(thrownText<io::filesystem::RemoveFileException>([&] { services.fileRemover().removeFile(sub); }),
              "Couldn't delete the file '" + sub + "' file using the 'DeleteFile' system call.\n" +
                  SystemErrors::map(platform::winerror::ACCESS_DENIED));
}

// Records "directory|name" for each named entry, in the order visited.
struct RecordingVisitor : FileFinderVisitor {
    std::vector<std::string> visits;
    // The name at which visit returns STOP_LISTING, ending the listing that entry appears in.
    std::string stopAt;
    int visit(const FindRecord& entry, bool, bool failed, const std::string& directory) override {
        // Failed steps and the . and .. entries are passed over with GO_ON, so visits holds only
        // real names.
        if (failed || entry.fileName == "." || entry.fileName == "..") return GO_ON;
        visits.push_back(directory + "|" + entry.fileName);
        return entry.fileName == stopAt ? STOP_LISTING : GO_ON;
    }
};

// Depth-first: each subfolder's entries come right after the subfolder's own,
// before the next entry of its parent. The order within a folder is the file
// system's.
TEST_F(Win32FileSystem, WalksDepthFirstAndAStopEndsOnlyItsListing) {
    file("a/a1.txt");
    file("a/sub/s.txt");
    file("b.txt");
    file("c/c1.txt");
    RecordingVisitor visitor;
    services.fileFinder().find(path(), true, visitor);
    const std::string root = path();
    std::map<std::string, std::size_t> at;
    for (std::size_t i = 0; i < visitor.visits.size(); ++i) at[visitor.visits[i]] = i;
    // Seven names: a, a1.txt, sub, s.txt, b.txt, c and c1.txt, each visited once.
    ASSERT_EQ(at.size(), 7u);
    EXPECT_EQ(at[root + "\\a\\sub|s.txt"], at[root + "\\a|sub"] + 1);
    EXPECT_EQ(at[root + "\\c|c1.txt"], at[root + "|c"] + 1);
    // The subtree under a holds three entries after a itself, so a1.txt sits at most three places
    // later; with sub listed first, the order is a, sub, s.txt, a1.txt.
    EXPECT_LT(at[root + "\\a|a1.txt"], at[root + "|a"] + 4);

    RecordingVisitor stopping;
    stopping.stopAt = "sub";
    file("a/sub2/t.txt");
    // sub2 is added before this walk. The check relies on sub being listed before sub2, so that
    // STOP_LISTING at sub ends the listing of folder a before sub2 is reached.
    services.fileFinder().find(path(), true, stopping);
    // Entries inside sub2 carry \sub2 in their directory part, so this checks that the walk never
    // went into sub2.
    for (const auto& v : stopping.visits) EXPECT_EQ(v.find("\\sub2"), std::string::npos) << v;
    // The root's listing goes on after the stop, so b.txt is still visited.
    EXPECT_NE(std::find(stopping.visits.begin(), stopping.visits.end(), root + "|b.txt"), stopping.visits.end());
}

TEST_F(Win32FileSystem, AFolderThatCannotBeListedFailsOnlyWhenTheVisitorSaysSo) {
    struct Failing : FileFinderVisitor {
        // Returning FAIL on a failed step is what makes find throw.
        int visit(const FindRecord&, bool, bool failed, const std::string&) override { return failed ? FAIL : GO_ON; }
    } failing;
    const std::string missing = path("missing");
    // The missing folder fails at FindFirstFile with PATH_NOT_FOUND.
    EXPECT_EQ(
        thrownText<windows::file::FileFinderException>([&] { services.fileFinder().find(missing, true, failing); }),
        "Error when using the FindFirstFile system call. \nThe error occured when opening a find file handle. "
        "Initial file/folder: " +
            missing + "\n\n" + SystemErrors::map(platform::winerror::PATH_NOT_FOUND));
    RecordingVisitor goOn;
    // A visitor that answers GO_ON to the failure lets find return normally.
    EXPECT_NO_THROW(services.fileFinder().find(missing, true, goOn));
}

TEST_F(Win32FileSystem, DirectoriesAreCreatedPieceByPieceAndTheWorkingDirectoryRoundTrips) {
    const std::string deep = path("x\\y\\z");
    // All three levels, x, y and z, are created in one call.
    services.directoryCreator().createDirectoryPath(deep);
    EXPECT_TRUE(services.directoryExistsQuery().directoryExists(deep));
    // Creating a folder that already exists is not an error.
    EXPECT_NO_THROW(services.directoryCreator().createDirectory(deep));
    // A path below a plain file cannot be created, and the call gives PATH_NOT_FOUND.
    const std::string blocked = file("plain.txt") + "\\below";
    EXPECT_EQ(
        thrownText<windows::file::CouldNotCreateDirectoryException>(
            [&] { services.directoryCreator().createDirectory(blocked); }),
        "Could not create the directory: '" + blocked + "'. " + SystemErrors::map(platform::winerror::PATH_NOT_FOUND));

    auto& current = services.currentDirectory();
    const std::string before = current.getCurrentDirectory();
    current.setCurrentDirectory(deep);
    // The working directory is reported with a trailing backslash.
    EXPECT_EQ(current.getCurrentDirectory(), deep + "\\");
    // The process-wide working directory is put back, so later steps and tests start where they
    // did and the scratch folder is not left current.
    current.setCurrentDirectory(before);
    const std::string missing = path("missing");
    // Setting a missing folder as the working directory is reported with FILE_NOT_FOUND.
    EXPECT_EQ(thrownText<windows::file::SetCurrentDirectoryException>([&] { current.setCurrentDirectory(missing); }),
              "Could not set the directory, " + missing + ", to the current directory.\n\n" +
                  SystemErrors::map(platform::winerror::FILE_NOT_FOUND));
}

TEST_F(Win32FileSystem, SystemFoldersDocumentsAndFixedDrivesAreTheSystems) {
    const std::string system = getSystemDirectory(services.folders());
    const std::string windows = getWindowsDirectory(services.folders());
    // The system and Windows folders end in a backslash, while the documents folder below does
    // not.
    EXPECT_TRUE(system.ends_with("\\") && windows.ends_with("\\"));
    EXPECT_TRUE(system.starts_with(windows)) << system << " " << windows;
    EXPECT_TRUE(services.directoryExistsQuery().directoryExists(system));
    const std::string documents = getFolderPath(services.folders(), CSIDL_PERSONAL | CSIDL_FLAG_CREATE);
    EXPECT_FALSE(documents.ends_with("\\"));
    EXPECT_TRUE(services.directoryExistsQuery().directoryExists(documents)) << documents;
    // 0x7fff is not a folder id the system knows. The text shows it in decimal as 32767, and only
    // its start is compared because the system's message follows.
    EXPECT_EQ(thrownText<windows::info::GetFolderPathException>([&] {
                  getFolderPath(services.folders(), 0x7fff);
              }).rfind("Error when getting a folder path.\nFolder path id: 32767\nSystem error message: ", 0),
              0u);

    const auto fixed = services.driveEnumerator().enumerateDrives(DRIVE_FIXED);
    EXPECT_NE(std::find(fixed.begin(), fixed.end(), "c:"), fixed.end());
    // Each drive is queried as its root, with a backslash appended, and must report DRIVE_FIXED.
    for (const auto& drive : fixed) EXPECT_EQ(services.driveTypeQuery().getDriveType(drive + "\\"), DRIVE_FIXED);
}

}  // namespace
