/*
 * Tests of the file writer on a prefix: replacing, appending and creating files, keeping links,
 * and leaving the old file whole when opening, writing or the final rename fails. The
 * partial-write test runs the writer in a forked child whose file size is limited. Two tests drive
 * PrefixFileCalls::replaceFile directly so they can act between write and commit. namesIn is how
 * every test proves that no temporary file is left beside the target.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "platform/failure/LastError.h"
#include "platform/failure/SystemErrors.h"
#include "platform/file/FileExceptions.h"
#include "platform/file/FileReplacement.h"
#include "platform/file/prefix/PrefixFileCalls.h"
#include "tests/platform/file/PrefixFixture.h"

using file_tests::thrownText;
namespace winerror = platform::winerror;

namespace {

// Turns text into the byte vector the writer takes.
std::vector<char> bytes(const std::string& text) { return {text.begin(), text.end()}; }

// The names are sorted so that the comparisons do not depend on the order in which the directory
// is read.
std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

class FileWrite : public file_tests::PrefixFixture {
protected:
    void SetUp() override {
        PrefixFixture::SetUp();
        // Hosts is given mode 0640 so the test can show that a replaced file keeps its
        // permissions.
        file("etc/Hosts", "old content");
        ::chmod((driveC / "etc" / "Hosts").c_str(), 0640);
    }

    // Only this start of a failure text is fixed. What follows "C++ exception: " is not compared,
    // so the tests check a prefix of the message.
    std::string startOf(const std::string& message, const std::string& path, int error) {
        return message + "\nFilename: '" + path + "'\nCurrent Working Directory: " + currentDirectory() + "\n" +
               SystemErrors::map(error) + "\nC++ exception: ";
    }
};

// An openMode of 0 replaces the file and std::ios::app appends to it. The Hosts cases run in order
// on one file: "new", then "new and more", then empty.
TEST_F(FileWrite, ReplacesAppendsAndCreatesFiles) {
    auto& writer = services().fileWriter();
    const struct {
        const char* path;
        const char* data;
        int openMode;
        const char* file;
        const char* expected;
    } cases[] = {
        {"c:\\etc\\HOSTS", "new", 0, "etc/Hosts", "new"},
        {"c:\\etc\\hosts", " and more", std::ios::app, "etc/Hosts", "new and more"},
        {"c:\\etc\\hosts", "", 0, "etc/Hosts", ""},  // no bytes empty the file
        {"c:\\etc\\NewFile.txt", "", 0, "etc/NewFile.txt", ""},
        {"c:\\etc\\appended.txt", "first", std::ios::app, "etc/appended.txt", "first"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        writer.writeFile(c.path, bytes(c.data), c.openMode);
        EXPECT_EQ(content(c.file), c.expected);
    }
    // The HOSTS and hosts spellings all reached the existing Hosts, and no temporary file remains.
    EXPECT_EQ(namesIn(driveC / "etc"), (std::vector<std::string>{"Hosts", "NewFile.txt", "appended.txt"}));
    struct stat info;
    ASSERT_EQ(::stat((driveC / "etc" / "Hosts").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u) << "the new content keeps the file's permissions";
}

// A symbolic link stays and the file it ends at is replaced; a hard-linked file
// is written in place, so that its other name shows the new content too.
TEST_F(FileWrite, LinkedFilesKeepTheirLinks) {
    const struct {
        const char* label;
        void (*link)(const std::filesystem::path& real, const std::filesystem::path& name);
        bool sameInode;  // a hard-linked file is written in place
    } cases[] = {
        {"symbolic link", [](const auto&, const auto& name) { std::filesystem::create_symlink("../real/hosts.txt", name); },
         false},
        {"hard link", [](const auto& real, const auto& name) { std::filesystem::create_hard_link(real, name); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case makes the real file afresh with the content "old".
        const auto real = file("real/hosts.txt", "old");
        const auto name = driveC / "etc" / "hosts.lnk";
        c.link(real, name);
        struct stat before {};
        ::stat(real.c_str(), &before);
        services().fileWriter().writeFile("c:\\etc\\hosts.lnk", bytes("new"));
        struct stat after {};
        ::stat(real.c_str(), &after);
        EXPECT_EQ(std::filesystem::is_symlink(name), !c.sameInode);
        EXPECT_EQ(content("real/hosts.txt"), "new");
        EXPECT_EQ(content("etc/hosts.lnk"), "new");
        // Only a hard-linked file is written in place and keeps its inode. The symbolic link's
        // target is replaced by a new file.
        EXPECT_EQ(after.st_ino == before.st_ino, c.sameInode);
        EXPECT_EQ(namesIn(driveC / "real"), std::vector<std::string>{"hosts.txt"});
        EXPECT_EQ(namesIn(driveC / "etc"), (std::vector<std::string>{"Hosts", "hosts.lnk"}));
        // The link is removed so that the next case can make its own link under the same name.
        std::filesystem::remove(name);
    }
}

TEST_F(FileWrite, AFileThatCannotBeOpenedIsLeftAsItWas) {
    auto& writer = services().fileWriter();
    // An empty name fails before any file call, with a fixed short text.
    EXPECT_EQ(thrownText<io::filesystem::SaveFileException>([&] { writer.writeFile("", bytes("x")); }),
              "Cannot open file. No filename specified.");
    const std::string openFailure = "An error occurred when trying to open the file for writing.";
    const struct {
        const char* path;
        int error;
    } cases[] = {
        {"c:\\nowhere\\hosts", winerror::PATH_NOT_FOUND},
        {"c:\\etc", winerror::ACCESS_DENIED},
        {"c:\\etc\\ho*sts", winerror::INVALID_NAME},
    };
    // A missing folder, a folder as the target and a wildcard in the name each fail at open with
    // their own code.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string text =
            thrownText<io::filesystem::SaveFileException>([&] { writer.writeFile(c.path, bytes("x")); });
        const std::string start = startOf(openFailure, c.path, c.error);
        EXPECT_EQ(text.substr(0, start.size()), start);
        EXPECT_GT(text.size(), start.size());
    }
    // After all the failures Hosts still has its content and no temporary file is left.
    EXPECT_EQ(content("etc/Hosts"), "old content");
    EXPECT_EQ(namesIn(driveC / "etc"), std::vector<std::string>{"Hosts"});
}

// The write runs in a child whose files may not grow past 64 KiB, so it fails
// half-way as on a full disk; the child reports by its exit code. A file with a
// second name, written in place, must come out as whole as one that is renamed over.
TEST_F(FileWrite, AWriteThatFailsHalfWayLeavesTheOldContentAndNoTemporaryFile) {
    auto& writer = services().fileWriter();
    const std::string expectedStart =
        startOf("An error occurred when trying to write the file.", "c:\\etc\\hosts", winerror::DISK_FULL);
    // 1 MiB is far past the 64 KiB limit, so the write fails part-way through.
    const std::vector<char> large(1 << 20, 'x');
    for (const bool hardLinked : {false, true}) {
        SCOPED_TRACE(hardLinked ? "hard-linked" : "single name");
        // Only the second iteration adds the second name, so the in-place path is tested as well.
        if (hardLinked) std::filesystem::create_hard_link(driveC / "etc" / "Hosts", driveC / "etc" / "second");
        // The write runs in a child so that the size limit and the ignored signal do not affect
        // the test process.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // With SIGXFSZ ignored, writing past the limit makes the write call fail instead of
            // killing the child.
            std::signal(SIGXFSZ, SIG_IGN);
            const struct rlimit limit{65536, 65536};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            // The code stays 1 if the write succeeds.
            int code = 1;
            try {
                writer.writeFile("c:\\etc\\hosts", large);
            } catch (const io::filesystem::SaveFileException& e) {
                code = e.getMessage().compare(0, expectedStart.size(), expectedStart) == 0 ? 0 : 2;
            } catch (...) {
                code = 3;
            }
            ::_exit(code);
        }
        int status = 0;
        // The parent waits for the child and then reads the result from its exit status.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "1: no failure, 2: another text, 3: another exception";
        EXPECT_EQ(content("etc/Hosts"), "old content");
        const auto names = hardLinked ? std::vector<std::string>{"Hosts", "second"} : std::vector<std::string>{"Hosts"};
        EXPECT_EQ(namesIn(driveC / "etc"), names);
    }
}

// The last step fails when the target turned into a folder meanwhile: the
// temporary file goes, the folder stays as it is.
TEST_F(FileWrite, AReplacementThatCannotTakeThePlaceOfTheFileLeavesNoTrace) {
    // The calls are made directly so the test can change the target between writing and commit.
    const platform::prefix::PathResolver resolver(prefix());
    platform::prefix::PrefixFileCalls calls(resolver);
    {
        auto replacement = calls.replaceFile("c:\\etc\\hosts", std::ios::out | std::ios::binary);
        replacement->write("new", 3);
        std::filesystem::remove(driveC / "etc" / "Hosts");
        // Hosts becomes a folder holding a file just before commit, so the replacement cannot take
        // its place.
        file("etc/Hosts/inside.txt", "kept");
        EXPECT_THROW(replacement->commit(), std::ios_base::failure);
        EXPECT_NE(platform::getLastError(), winerror::SUCCESS);
    }
    // The replacement is destroyed at the end of the block, and by then its temporary file is
    // gone.
    EXPECT_EQ(namesIn(driveC / "etc"), std::vector<std::string>{"Hosts"});
    EXPECT_EQ(content("etc/Hosts/inside.txt"), "kept");
}

// The temporary that a replacement in progress keeps beside its file is known by
// its name, as the file's; no other name is taken for one.
TEST_F(FileWrite, TheTemporaryOfAReplacementIsKnownByItsNameAlone) {
    const platform::prefix::PathResolver resolver(prefix());
    platform::prefix::PrefixFileCalls calls(resolver);
    {
        auto replacement = calls.replaceFile("c:\\etc\\hosts", std::ios::out | std::ios::binary);
        replacement->write("new", 3);
        const auto names = namesIn(driveC / "etc");
        // While the replacement is open, exactly one entry besides Hosts exists, and that is its
        // temporary file.
        ASSERT_EQ(names.size(), 2u);
        const std::string temporary = names[0] == "Hosts" ? names[1] : names[0];
        EXPECT_EQ(platform::file::replacedNameOf(temporary), "Hosts") << temporary;
    }
    // These names are all refused. Together with the accepted ones they show the form: a dot, a
    // non-empty name, a dot, exactly eight lowercase hex digits, then ".tmp" at the end.
    const char* others[] = {"Hosts",
                            ".Hosts",
                            ".Hosts.tmp",
                            ".Hosts.0123abc.tmp",
                            ".Hosts.0123abcde.tmp",
                            ".Hosts.0123ABCD.tmp",
                            ".Hosts.0123abcg.tmp",
                            "Hosts.0123abcd.tmp",
                            ".Hosts.0123abcd.tmp.old",
                            ".Hosts-0123abcd.tmp",
                            "..0123abcd.tmp",
                            "~Hosts.123.tmp"};
    for (const char* name : others) EXPECT_EQ(platform::file::replacedNameOf(name), "") << name;
    // The name may itself hold dots and ".tmp"; only the final eight-digit part and ".tmp" are
    // stripped.
    EXPECT_EQ(platform::file::replacedNameOf(".a.b.tmp.0123abcd.tmp"), "a.b.tmp");
}

}  // namespace
