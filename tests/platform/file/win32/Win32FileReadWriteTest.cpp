/*
 * Exercises the Win32 file reader and writer over the fixture's scratch folder. It covers whole
 * and partial reads, failures to open that must carry the system's error code, writes that
 * replace, append or create, and writes that are refused. Expected exception texts are built from
 * the same pieces the layer puts into them, so a change to the message layout shows up here. After
 * the writes, the folder's names are listed to prove that no temporary file is left beside the
 * target.
 */
#include <gtest/gtest.h>

#include "platform/failure/LastError.h"
#include "platform/failure/SystemErrors.h"
#include "platform/failure/win32/Win32Owner.h"
#include "platform/failure/win32/WindowsApi.h"
#include "platform/file/FileExceptions.h"
#include "tests/platform/file/win32/Win32FileFixture.h"

using file_tests::thrownText;
namespace winerror = platform::winerror;

namespace {

std::vector<char> bytes(const std::string& text) { return {text.begin(), text.end()}; }

class Win32ReadWrite : public file_tests::Win32FileFixture {
protected:
    // Builds the leading part of a LoadFileException text, up to where the underlying C++
    // exception's text follows. Open failures compare only this prefix, while the size failure
    // appends "None." to it.
    std::string readerText(const std::string& message, const std::string& path, int error) {
        return message + "\nFilename: '" + path +
               "'\nCurrent Working Directory: " + services.currentDirectory().getCurrentDirectory() + "\n" +
               SystemErrors::map(error) + "\nC++ exception: ";
    }
};

TEST_F(Win32ReadWrite, ReadsWholeFilesAndTheirFirstBytesWithCaseIgnored) {
    file("data/empty.bin");
    const std::string three = file("data/three.bin", "abc");
    auto& reader = services.fileReader();
    // A count of 0 reads the whole file, and an empty file gives no bytes.
    EXPECT_EQ(reader.readFile(path("data/empty.bin"), 0), bytes(""));
    EXPECT_EQ(reader.readFile(three, 0), bytes("abc"));
    // A count of 2 returns only the first two bytes, and the upper-case path reaches the same file
    // because names are matched without case.
    EXPECT_EQ(reader.readFile(path("DATA/THREE.BIN"), 2), bytes("ab"));
    auto stream = services.openStream(three, std::ios::binary);
    EXPECT_EQ(stream->size(), 3);
    EXPECT_EQ(stream->read(0), bytes("abc"));
    // Reading everything leaves the stream at its end.
    EXPECT_TRUE(stream->isEof());
}

// Each failure to open names the system's own code for it.
TEST_F(Win32ReadWrite, OpenFailuresCarryTheSystemsCode) {
    // Opening a folder as a file gives ACCESS_DENIED, and the bar in the last case is a character
    // Windows refuses in names.
    folder("data/folder");
    file("data/three.bin", "abc");
    const struct {
        std::string path;
        int error;
    } cases[] = {
        {path("data/missing.bin"), winerror::FILE_NOT_FOUND},
        {path("nowhere/three.bin"), winerror::PATH_NOT_FOUND},
        {path("data/folder"), winerror::ACCESS_DENIED},
        {path("data/bad|name"), winerror::INVALID_NAME},
    };
    const std::string openFailure = "An error occurred when trying to open the file for reading.";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string text =
            thrownText<io::filesystem::LoadFileException>([&] { services.fileReader().readFile(c.path, 0); });
        const std::string expectedStart = readerText(openFailure, c.path, c.error);
        EXPECT_EQ(text.substr(0, expectedStart.size()), expectedStart);
    }
    // Asking for 5 bytes of a 3-byte file fails without any system call failing, so the code is
    // SUCCESS and the text ends in "None.".
    EXPECT_EQ(thrownText<io::filesystem::LoadFileException>(
                  [&] { services.fileReader().readFile(path("data/three.bin"), 5); }),
              readerText("Tried to read a larger number of bytes from a file that it contained. Tried to read : 5 "
                         "File size: 3",
                         path("data/three.bin"), winerror::SUCCESS) +
                  "None.");
}

TEST_F(Win32ReadWrite, WritesReplaceAppendAndCreateWithNothingLeftBeside) {
    const std::string target = file("out/a.txt", "old content");
    auto& writer = services.fileWriter();
    writer.writeFile(target, bytes("new"));
    EXPECT_EQ(content("out/a.txt"), "new");
    // std::ios::app keeps the old bytes and adds after them, so "new" plus "+more" gives
    // "new+more".
    writer.writeFile(target, bytes("+more"), std::ios::app);
    EXPECT_EQ(content("out/a.txt"), "new+more");
    // An empty write still creates the file.
    writer.writeFile(path("out/b.txt"), bytes(""));
    EXPECT_EQ(content("out/b.txt"), "");
    // Only the two targets remain, so no temporary file was left in the folder.
    EXPECT_EQ(names("out"), (std::vector<std::string>{"a.txt", "b.txt"}));
}

// A file that may not be written, a folder in its place, or a missing folder:
// refused with the system's code, the old file whole, no temporary file left.
TEST_F(Win32ReadWrite, ARefusedWriteLeavesTheOldFileWhole) {
    const std::string readOnly = file("out/locked.txt", "keep me");
    // The read-only attribute is what makes the first case fail with ACCESS_DENIED.
    ASSERT_TRUE(SetFileAttributesA(readOnly.c_str(), platform::file::FILE_ATTRIBUTE_READONLY));
    folder("out/folder");
    const struct {
        std::string path;
        int error;
    } cases[] = {
        {readOnly, winerror::ACCESS_DENIED},
        {path("out/folder"), winerror::ACCESS_DENIED},
        {path("missing/x.txt"), winerror::PATH_NOT_FOUND},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string text = thrownText<io::filesystem::SaveFileException>(
            [&] { services.fileWriter().writeFile(c.path, bytes("new content")); });
        EXPECT_NE(text.find("An error occurred when trying to open the file for writing."), std::string::npos) << text;
        EXPECT_NE(text.find(SystemErrors::map(c.error)), std::string::npos) << text;
    }
    EXPECT_EQ(content("out/locked.txt"), "keep me");
    // The old content survives each refused write, and no extra name appears.
    EXPECT_EQ(names("out"), (std::vector<std::string>{"folder", "locked.txt"}));
    // Clearing the attribute lets the scratch folder be removed, since Windows refuses to delete a
    // read-only file.
    SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// Another program holds the file open without sharing its deletion: the new
// content cannot take its place, and the old file stays as it was.
TEST_F(Win32ReadWrite, AReplacementThatCannotTakeThePlaceLeavesNoTrace) {
    const std::string target = file("out/held.txt", "held content");
    platform::win32::FileOwner held(
        CreateFileA(target.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held.valid());
    const std::string text = thrownText<io::filesystem::SaveFileException>(
        [&] { services.fileWriter().writeFile(target, bytes("new content")); });
    // The failure comes at the write step, not at opening.
    EXPECT_NE(text.find("An error occurred when trying to write the file."), std::string::npos) << text;
    // Closes the handle before the file is read back and the folder listed.
    held.reset();
    EXPECT_EQ(content("out/held.txt"), "held content");
    EXPECT_EQ(names("out"), (std::vector<std::string>{"held.txt"}));
}

}  // namespace
