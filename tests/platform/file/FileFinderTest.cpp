/*
 * Walks of the file finder over a small tree in a prefix. The RecordingVisitor writes each visit
 * as "folder|name", or as "folder|!code" for a failed step, and its answer function lets a test
 * choose GO_ON, STOP_LISTING or FAIL for each entry. named() drops the "." and ".." visits that
 * the full visits list keeps. The tests fix the order of the walk, which is depth-first and sorted
 * without regard to case, along with how stops, failures, links and pseudo file systems are
 * handled.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/failure/SystemErrors.h"
#include "platform/file/FileExceptions.h"
#include "platform/file/FileFinderImpl.h"
#include "tests/platform/file/FakeFileCalls.h"
#include "tests/platform/file/RecordingVisitor.h"
#include "tests/platform/file/PrefixFixture.h"

using namespace platform::file;
using file_tests::thrownText;
namespace winerror = platform::winerror;

namespace {

using file_tests::RecordingVisitor;

// Every PrefixWalk test starts from this tree: a/a1.txt, a/sub/s.txt, B.txt and c/c1.txt below
// drive_c.
class PrefixWalk : public file_tests::PrefixFixture {
protected:
    void SetUp() override {
        PrefixFixture::SetUp();
        file("a/a1.txt", "1");
        file("a/sub/s.txt", "s");
        file("B.txt", "b");
        file("c/c1.txt", "c");
    }
};

// B.txt sorts between a and c because case is ignored. Each folder is walked right after its own
// entry, before the next sibling.
TEST_F(PrefixWalk, WalksDepthFirstInWindowsOrderFromTheFirstEntryOfADriveRoot) {
    RecordingVisitor visitor;
    services().fileFinder().find("c:", true, visitor);
    EXPECT_EQ(visitor.visits, (std::vector<std::string>{
                                  "c:|a",  // a root lists no "." entries: its first entry is a folder
                                  "c:\\a|.", "c:\\a|..", "c:\\a|a1.txt", "c:\\a|sub",
                                  "c:\\a\\sub|.", "c:\\a\\sub|..", "c:\\a\\sub|s.txt",
                                  "c:|B.txt", "c:|c",
                                  "c:\\c|.", "c:\\c|..", "c:\\c|c1.txt",
                              }));
    // afterFirst runs parallel to visits: it is false for the first entry of a listing and true
    // for every later one.
    EXPECT_FALSE(visitor.afterFirst[0]);
    EXPECT_FALSE(visitor.afterFirst[1]);  // "." of c:\a
    EXPECT_TRUE(visitor.afterFirst[2]);

    // A walk that is not recursive lists only C:\A's own entries and keeps the case of the start
    // the caller gave.
    RecordingVisitor flat;
    services().fileFinder().find("C:\\A", false, flat);
    EXPECT_EQ(flat.named(), (std::vector<std::string>{"C:\\A|a1.txt", "C:\\A|sub"}));
}

// The names start with accented capital and small letters, so the order is checked for letters
// outside ASCII.
TEST_F(PrefixWalk, ListsNamesBeyondAsciiWithCaseIgnored) {
    for (const char* name : {"\xc3\x89" "b", "\xc3\xa9" "a", "Z", "\xc3\xa9" "A", "e"})
        file(std::string("names/") + name);
    RecordingVisitor visitor;
    services().fileFinder().find("c:\\names", false, visitor);
    // Éb and éa sort by their letters after É; the two names that differ in case only, byte-wise.
    EXPECT_EQ(visitor.named(), (std::vector<std::string>{"c:\\names|e", "c:\\names|Z", "c:\\names|\xc3\xa9" "A",
                                                          "c:\\names|\xc3\xa9" "a", "c:\\names|\xc3\x89" "b"}));
}

// Stopping at a1.txt ends the c:\a listing before sub is reached, yet the root listing goes on
// with B.txt and c.
TEST_F(PrefixWalk, StoppingAListingEndsOnlyThatDirectory) {
    RecordingVisitor visitor;
    visitor.answer = [](const FindRecord& entry, bool) {
        return entry.fileName == "a1.txt" ? FileFinderVisitor::STOP_LISTING : FileFinderVisitor::GO_ON;
    };
    services().fileFinder().find("c:", true, visitor);
    EXPECT_EQ(visitor.named(), (std::vector<std::string>{"c:|a", "c:\\a|a1.txt", "c:|B.txt", "c:|c", "c:\\c|c1.txt"}));
}

// The start folder is missing, so the visitor only ever sees the failure "!3", PATH_NOT_FOUND.
// thrownText gives "" when nothing is thrown, so only the FAIL answer yields the message.
TEST_F(PrefixWalk, AFolderThatCannotBeListedFailsOnlyWhenTheVisitorSaysSo) {
    const struct {
        int answer;
        bool throws;
    } cases[] = {{FileFinderVisitor::FAIL, true}, {FileFinderVisitor::STOP_LISTING, false}, {FileFinderVisitor::GO_ON, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        RecordingVisitor visitor;
        visitor.answer = [&](const FindRecord&, bool) { return c.answer; };
        const std::string text = thrownText<windows::file::FileFinderException>(
            [&] { services().fileFinder().find("c:\\missing", true, visitor); });
        EXPECT_EQ(visitor.visits, std::vector<std::string>{"c:\\missing|!3"});
        EXPECT_EQ(text, c.throws ? "Error when using the FindFirstFile system call. \nThe error occured when opening a "
                                   "find file handle. Initial file/folder: c:\\missing\n\n" +
                                       SystemErrors::map(winerror::PATH_NOT_FOUND)
                                 : "");
    }
}

// The links up to c:, self to c:\c and toA to c:\a all lead back into the tree. s.txt counted once
// shows that each target is walked only once.
TEST_F(PrefixWalk, LinksBackUpTheTreeAreNotWalkedAgain) {
    std::filesystem::create_symlink("..", driveC / "a" / "up");
    std::filesystem::create_symlink(".", driveC / "c" / "self");
    std::filesystem::create_symlink(driveC / "a", driveC / "c" / "toA");
    RecordingVisitor visitor;
    services().fileFinder().find("c:", true, visitor);
    const auto visits = visitor.named();
    EXPECT_EQ(std::count(visits.begin(), visits.end(), "c:\\a\\sub|s.txt"), 1);
    // Each link is listed as a folder, but what it leads to is walked once.
    EXPECT_NE(std::find(visits.begin(), visits.end(), "c:\\a|up"), visits.end());
    EXPECT_NE(std::find(visits.begin(), visits.end(), "c:\\c|toA"), visits.end());
    // Nothing is listed below toA, because c:\a was already walked.
    EXPECT_EQ(std::find(visits.begin(), visits.end(), "c:\\c\\toA|a1.txt"), visits.end());
}

// /proc is entered as a folder, but it lists only its "." entry once and no named entries.
TEST_F(PrefixWalk, APseudoFileSystemListsAsAnEmptyFolder) {
    std::filesystem::create_symlink("/proc", driveC / "c" / "proc");
    RecordingVisitor visitor;
    services().fileFinder().find("c:\\c", true, visitor);
    EXPECT_EQ(visitor.named(), (std::vector<std::string>{"c:\\c|c1.txt", "c:\\c|proc"}));
    EXPECT_EQ(std::count(visitor.visits.begin(), visitor.visits.end(), "c:\\c\\proc|."), 1);
}

}  // namespace
