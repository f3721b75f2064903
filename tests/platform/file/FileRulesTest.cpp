// The file services' rules over file calls that answer what a test sets: the
// same on every platform, so they run in the Linux and the Windows build.
#include <gtest/gtest.h>

#include <functional>

#include "platform/failure/LastError.h"
#include "platform/failure/SystemErrors.h"
#include "platform/file/DirectoryCreatorImpl.h"
#include "platform/file/FileExceptions.h"
#include "platform/file/FileFinderImpl.h"
#include "platform/file/FileQueriesImpl.h"
#include "tests/platform/file/FakeFileCalls.h"
#include "tests/platform/file/RecordingVisitor.h"
#include "tests/support/TempDir.h"
#include "tests/support/ThrownText.h"

using namespace platform::file;
namespace winerror = platform::winerror;

namespace {

using testing_support::thrownText;

// Which platform errors mean "not there": the answers of both queries.
TEST(FileQueries, ErrorsThatMeanAbsentAnswerFalseOthersDiffer) {
    // FILE_NOT_FOUND, PATH_NOT_FOUND and INVALID_NAME mean absent to both queries. BAD_PATHNAME is
    // absent only to the file query. For the rest, the file query assumes the file is there and
    // the directory query throws.
    const struct {
        int error;
        bool fileExists;
        bool directoryThrows;  // else false
    } cases[] = {
        {winerror::FILE_NOT_FOUND, false, false}, {winerror::PATH_NOT_FOUND, false, false},
        {winerror::INVALID_NAME, false, false},   {winerror::BAD_PATHNAME, false, true},
        {winerror::ACCESS_DENIED, true, true},    {winerror::BAD_NETPATH, true, true},
        {winerror::NOT_READY, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        // Each case uses fresh fake calls whose one error answers every call.
        file_tests::FakeFileCalls calls;
        calls.error = c.error;
        EXPECT_EQ(FileExistsQueryImpl(calls).fileExists("c:\\x"), c.fileExists);
        DirectoryExistsQueryImpl directories(calls);
        if (c.directoryThrows) {
            EXPECT_EQ(
                thrownText<io::filesystem::ExistsDirException>([&] { directories.directoryExists("c:\\x"); }),
                "An error occured when checking if the directory \" c:\\x\" exists. " + SystemErrors::map(c.error));
        } else {
            EXPECT_FALSE(directories.directoryExists("c:\\x"));
        }
    }
}

// Only FILE_NOT_FOUND is taken as already removed; PATH_NOT_FOUND throws.
TEST(FileQueries, RemovalOfAMissingFileIsNoFailureOtherFailuresThrow) {
    file_tests::FakeFileCalls calls;
    FileRemoverImpl remover(calls);
    calls.error = winerror::FILE_NOT_FOUND;
    EXPECT_NO_THROW(remover.removeFile("c:\\gone.txt"));
    calls.error = winerror::PATH_NOT_FOUND;
    EXPECT_EQ(thrownText<io::filesystem::RemoveFileException>([&] { remover.removeFile("c:\\a\\b.txt"); }),
              "Couldn't delete the file 'c:\\a\\b.txt' file using the 'DeleteFile' system call.\n" +
                  SystemErrors::map(winerror::PATH_NOT_FOUND));
}

using file_tests::RecordingVisitor;

// A successful step with code 0, whose record holds only the name.
file_tests::FakeFileCalls::Step entry(const std::string& name) {
    FindRecord record;
    record.fileName = name;
    return {true, 0, record};
}
// A failing step with the given error and an empty record.
file_tests::FakeFileCalls::Step failure(int error) { return {false, error, {}}; }

// The steps are keyed by the search pattern, the start followed by "\*". The failed step reaches
// the visitor as "!5", ACCESS_DENIED, and with GO_ON the listing continues.
TEST(FileFinder, AFailedNextStepFailsOnlyWhenTheVisitorSaysSo) {
    file_tests::FakeFileCalls calls;
    calls.listings["x\\*"] = {entry("first"), failure(winerror::ACCESS_DENIED), entry("after")};
    RecordingVisitor goOn;
    FileFinderImpl(calls).find("x", true, goOn);
    EXPECT_EQ(goOn.visits, (std::vector<std::string>{"x|first", "x|!5", "x|after"}));

    // The same steps are set again so that the second walk starts from the first entry.
    calls.listings["x\\*"] = {entry("first"), failure(winerror::ACCESS_DENIED), entry("after")};
    RecordingVisitor failing;
    failing.answer = [](const FindRecord&, bool failed) {
        return failed ? FileFinderVisitor::FAIL : FileFinderVisitor::GO_ON;
    };
    EXPECT_EQ(thrownText<windows::file::FileFinderException>([&] { FileFinderImpl(calls).find("x", true, failing); }),
              "Error when enumerating files/folders with FindNextFile. \nEnumerating files in: x\n\n" +
                  SystemErrors::map(winerror::ACCESS_DENIED));
}

TEST(FileFinder, ANextStepThatKeepsFailingEndsTheListing) {
    file_tests::FakeFileCalls calls;
    auto& steps = calls.listings["x\\*"];
    steps.push_back(entry("first"));
    // The failed steps outnumber the limit by 50.
    for (int i = 0; i < FileFinderImpl::MAX_FAILED_STEPS + 50; ++i) steps.push_back(failure(winerror::READ_FAULT));
    RecordingVisitor visitor;
    FileFinderImpl(calls).find("x", true, visitor);
    // One entry and exactly MAX_FAILED_STEPS failures are visited, then the listing ends and the
    // remaining 50 failures are never asked for.
    EXPECT_EQ(visitor.visits.size(), 1u + FileFinderImpl::MAX_FAILED_STEPS);
}

// The assertion reports go to assertion.txt in the working directory, here the scratch folder. The
// long start is "c:\" plus MAX_PATH x's, 263 characters.
TEST(FileFinder, AnEmptyOrTooLongStartIsReportedAndTheWalkGoesOn) {
    testing_support::TempDir scratch;
    testing_support::WorkingDirectory inside(scratch.path());
    file_tests::FakeFileCalls calls;
    RecordingVisitor visitor;
    FileFinderImpl(calls).find("", false, visitor);
    FileFinderImpl(calls).find("c:\\" + std::string(MAX_PATH, 'x'), false, visitor);
    const std::string report = scratch.read("assertion.txt");
    EXPECT_NE(report.find("Assertion failed. Message: startdir != \"\"\n"), std::string::npos);
    EXPECT_NE(report.find("Assertion failed. Message: startdir.size() <= MAX_PATH\n"), std::string::npos);
    // Neither failed assertion stopped the call to the platform.
    EXPECT_EQ(calls.calls.size(), 2u) << "both walks asked the platform";
}

// Every creation answers ALREADY_EXISTS, so the walk goes on through each piece. Doubled
// separators merge, '/' becomes '\', a rooted path starts at "\a", a network path starts at its
// share, and an empty path makes nothing.
TEST(DirectoryCreator, PiecesAreBuiltFromTheStartOfThePath) {
    const struct {
        const char* path;
        std::vector<std::string> created;
    } cases[] = {
        {"c:\\a\\\\b\\", {"c:", "c:\\a", "c:\\a\\b"}},
        {"c:/a/b", {"c:", "c:\\a", "c:\\a\\b"}},
        {"\\a\\b", {"\\a", "\\a\\b"}},
        {"\\\\server\\share\\d", {"\\\\server\\share", "\\\\server\\share\\d"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        file_tests::FakeFileCalls calls;
        calls.error = winerror::ALREADY_EXISTS;
        DirectoryCreatorImpl(calls).createDirectoryPath(c.path);
        EXPECT_EQ(calls.calls, c.created);
    }
}

}  // namespace
