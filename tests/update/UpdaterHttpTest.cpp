// The updater against a real HTTP server on 127.0.0.1 through the libcurl
// sessions: the servers an update must survive, each leaving the installed pair.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/file/memory/MemoryFileSystem.h"
#include "platform/xml/ComInitializer.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TempDir.h"
#include "tests/update/UpdateFixture.h"
#include "update/TamblixUpdateImpl.h"
#include "update/UpdateLimits.h"
#include "update/compression/ContainerSizeField.h"
#include "update/compression/ZlibUncompressionStream.h"
#include "update/install/DefinitionsInstall.h"
#include "update/session/InternetSessionFactoryImpl.h"
#include "update/signature/MsCheckSignature.h"

namespace {

using namespace com::quorvex::products::tamblix;
using namespace update_testing;

// result stays -1 when update threw; failure stays empty when it returned.
struct Outcome {
    int result = -1;
    std::string failure;
};

class UpdaterOverHttp : public testing::Test {
protected:
    // Each test starts with a known installed pair; installedPairUntouched compares against
    // exactly these two strings.
    void SetUp() override {
        files.addFile(install::INSTALLED_DEFINITIONS, "old definitions");
        files.addFile(install::INSTALLED_SIGNATURE, "old signature");
    }

    Outcome run() {
        Outcome outcome;
        try {
            // The installed counter passed is 5; describe uses "6" by default, so the description
            // is newer unless a case says otherwise.
            outcome.result = updater.update(server.url("/update.xml"), 5, files, uncompressor, publicKey());
        } catch (const exceptions::Exception& e) {
            outcome.failure = e.getMessage();
        }
        return outcome;
    }

    // The description names these mirrors (paths on the server, or full addresses).
    void describe(const std::vector<std::string>& mirrors, const std::string& counter = "6") {
        std::vector<std::string> urls;
        // A mirror starting with '/' is a path on this server and is turned into a full address;
        // anything else, such as the closed-port address, is used as given.
        for (const std::string& mirror : mirrors) urls.push_back(mirror[0] == '/' ? server.url(mirror) : mirror);
        server.serve("/update.xml", descriptionText(counter, {{"tamblix-definition", "100", urls}}));
    }

    void publish(const std::string& folder, const Edition& edition) {
        // The signature is served in the same folder as the container; the tests that break or
        // hold "/a/definitions-sig.xml" depend on that location.
        server.serve(folder + "/definitions.xml.tam", textOf(edition.container));
        server.serve(folder + "/definitions-sig.xml", textOf(edition.signature));
    }

    // The run installed the edition, and only its pair is in the system folder.
    void expectInstalled(const Outcome& outcome, const Edition& edition) {
        EXPECT_EQ(outcome.failure, "");
        EXPECT_EQ(outcome.result, TamblixUpdate::UPDATED);
        EXPECT_EQ(files.files[install::INSTALLED_DEFINITIONS], textOf(edition.container));
        EXPECT_EQ(files.files[install::INSTALLED_SIGNATURE], textOf(edition.signature));
        // Exactly two files means the run left nothing else in the file system, such as temporary
        // files.
        EXPECT_EQ(files.files.size(), 2u);
    }

    bool installedPairUntouched() {
        return files.files[install::INSTALLED_DEFINITIONS] == "old definitions" &&
               files.files[install::INSTALLED_SIGNATURE] == "old signature" && files.files.size() == 2;
    }

    testing_support::TempDir scratch;
    // scratch is declared before inScratch, which uses its path, and the working directory stays
    // set for the test's lifetime.
    testing_support::WorkingDirectory inScratch{scratch.path()};
    testing_support::LoopbackHttpServer server;
    platform::file::memory::MemoryFileSystem files;
    windows::internet::InternetSessionFactoryImpl sessions;
    encryption::pki::MsCheckSignature checker;
    compression::ZlibUncompressionStream uncompressor;
    // updater is declared last because its constructor receives references to sessions, files and
    // checker, so those must be constructed first.
    TamblixUpdateImpl updater{sessions, files, checker};
};

TEST_F(UpdaterOverHttp, InstallsFromTheThirdMirrorWhenTwoFail) {
    const Edition edition = signedEdition(6);
    const std::string closed = "http://127.0.0.1:" + std::to_string(testing_support::closedLoopbackPort()) +
                               "/a/definitions.xml.tam";
    // The second mirror breaks off partway through; the first mirror refuses connections.
    server.breakOff("/b/definitions.xml.tam", 100000, 3000);
    publish("/c", edition);
    describe({closed, "/b/definitions.xml.tam", "/c/definitions.xml.tam"});
    const Outcome outcome = run();
    expectInstalled(outcome, edition);
}

// An error page is that mirror's failed download, however it is ordered among the
// mirrors: the run goes on with the next one.
TEST_F(UpdaterOverHttp, MirrorsAnsweringAnErrorStatusAreFailedDownloads) {
    const Edition edition = signedEdition(6);
    server.serve("/a/definitions.xml.tam", "<html>Not Found</html>", 404, "text/html");
    server.serve("/b/definitions.xml.tam", "<html>Service Unavailable</html>", 503, "text/html");
    publish("/c", edition);
    describe({"/a/definitions.xml.tam", "/b/definitions.xml.tam", "/c/definitions.xml.tam"});
    const Outcome outcome = run();
    expectInstalled(outcome, edition);

    // Every mirror answering an error: each one is tried once and named in the log.
    server.serve("/c/definitions.xml.tam", "<html>Internal Server Error</html>", 500, "text/html");
    const Outcome failed = run();
    EXPECT_EQ(failed.result, -1);
    ASSERT_EQ(failed.failure.rfind("Could not update the definition file. Error log:\n", 0), 0u) << failed.failure;
    for (const auto& [path, status] :
         {std::pair{"/a/definitions.xml.tam", 404}, std::pair{"/b/definitions.xml.tam", 503},
          std::pair{"/c/definitions.xml.tam", 500}}) {
        SCOPED_TRACE(path);
        EXPECT_NE(failed.failure.find("Error connecting or downloading data from: " + server.url(path) +
                                      "\nSystem error message: The server answered with the error status " +
                                      std::to_string(status) + ".\n"),
                  std::string::npos)
            << failed.failure;
    }
    EXPECT_EQ(files.files[install::INSTALLED_DEFINITIONS], textOf(edition.container));
}

// Bodies far past what the updater takes of a description and of definitions,
// but with an end: WinINet reads the rest of a body whose request it closes.
constexpr std::uint64_t ENDLESS = 8u << 20;
// ENDLESS is 8 << 20 bytes; ENDLESS_DEFINITIONS overruns DEFINITIONS_LIMIT by the same 8 MiB.
constexpr std::uint64_t ENDLESS_DEFINITIONS = std::uint64_t{DEFINITIONS_LIMIT} + (8u << 20);

TEST_F(UpdaterOverHttp, HostileServersLeaveTheInstalledPair) {
    const Edition good = signedEdition(6);
    Edition hugeField = good;
    // The container's size field is set to 0xFFFFFFFF, while the data behind it stays unchanged.
    compression::writeSizeField(0xFFFFFFFFu, hugeField.container.data());
    Edition truncated = good;
    // The last 10 bytes are removed, so the compressed stream ends early.
    truncated.container.resize(truncated.container.size() - 10);
    struct Case {
        const char* name;
        std::function<void()> serve;
        int result;
        std::string failureStart;
    };
    const std::vector<Case> cases = {
        {"equal counter", [&] { describe({"/a/definitions.xml.tam"}, "5"); }, TamblixUpdate::NOT_UPDATED, ""},
        {"a 404 page", [&] { server.serve("/update.xml", "<html>Not Found</html>", 404, "text/html"); }, -1,
         "Error updating the database.\nCInternetException* e:\nError connecting or downloading data from: " +
             server.url("/update.xml") + "\nSystem error message: The server answered with the error status 404."},
        {"a description with an error status and the document as its body",
         [&] {
             describe({"/a/definitions.xml.tam"});
             // The body is a valid description, but status 500 must still fail the run.
             server.serve("/update.xml",
                          descriptionText("6", {{"tamblix-definition", "100", {server.url("/a/definitions.xml.tam")}}}),
                          500);
         },
         -1, "Error updating the database.\n"},
        {"an endless description", [&] { server.endless("/update.xml", ENDLESS); }, -1,
         "Error updating the database.\n"},
        {"a description redirected to a local file", [&] { server.redirect("/update.xml", "file:///etc/passwd"); }, -1,
         "Error updating the database.\n"},
        {"a mirror redirected to a local file",
         [&] {
             describe({"/a/definitions.xml.tam"});
             server.redirect("/a/definitions.xml.tam", "file:///etc/passwd");
         },
         -1, "Could not update the definition file. Error log:\n"},
        {"an endless definition",
         [&] {
             describe({"/a/definitions.xml.tam"});
             server.endless("/a/definitions.xml.tam", ENDLESS_DEFINITIONS);
         },
         -1, "Could not update the definition file. Error log:\n"},
        {"a server dying in the middle of the signature",
         [&] {
             describe({"/a/definitions.xml.tam"});
             publish("/a", good);
             server.breakOff("/a/definitions-sig.xml", 5000, 100);
         },
         -1, "Could not update the definition file. Error log:\n"},
        {"a signature by another key",
         [&] {
             describe({"/a/definitions.xml.tam"});
             publish("/a", signedEdition(definitionsText(6), strangerKey()));
         },
         -1, "The signature did not match the definition file. \n"},
        {"an own counter not above the installed one",
         [&] {
             describe({"/a/definitions.xml.tam"});
             publish("/a", signedEdition(5));
         },
         -1, "Problems updating. The downloaded definition has an update number smaller or equal to the current.\n"},
        {"a size field of 4 GB",
         [&] {
             describe({"/a/definitions.xml.tam"});
             publish("/a", hugeField);
         },
         -1, "Error updating database. Problems uncompressing the downloaded definition file.\n"},
        {"a truncated container",
         [&] {
             describe({"/a/definitions.xml.tam"});
             publish("/a", truncated);
         },
         -1, "Error updating database. Problems uncompressing the downloaded definition file.\n"},
    };
    // The cases run in order on one server and one file system; after every case, including
    // NOT_UPDATED, the installed pair must be unchanged.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.serve();
        const Outcome outcome = run();
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(outcome.failure.rfind(c.failureStart, 0), 0u) << outcome.failure;
        EXPECT_TRUE(installedPairUntouched());
    }
}

// A server that accepts and never answers, at each download of a run: a cancel
// ends the run at once, as cancelled, with nothing saved.
TEST_F(UpdaterOverHttp, ACancelEndsADownloadFromAServerThatNeverAnswers) {
    // The download held in turn: the description, then the container, then the signature.
    for (const std::string held : {"/update.xml", "/a/definitions.xml.tam", "/a/definitions-sig.xml"}) {
        SCOPED_TRACE(held);
        // A new server for each iteration, so a request held in an earlier iteration cannot block
        // this one.
        testing_support::LoopbackHttpServer fresh;
        const auto url = [&](const std::string& path) { return fresh.url(path); };
        const Edition edition = signedEdition(6);
        fresh.serve("/update.xml",
                    descriptionText("6", {{"tamblix-definition", "100", {url("/a/definitions.xml.tam")}}}));
        fresh.serve("/a/definitions.xml.tam", textOf(edition.container));
        fresh.serve("/a/definitions-sig.xml", textOf(edition.signature));
        fresh.hold(held);
        Outcome outcome;
        std::thread worker([&] {
            // The run reads XML on this worker thread, so COM is initialized here for the thread's
            // lifetime.
            const windows::com::ComInitializer com;  // the run reads XML on this thread
            try {
                outcome.result = updater.update(url("/update.xml"), 5, files, uncompressor, publicKey());
            } catch (const exceptions::Exception& e) {
                outcome.failure = e.getMessage();
            }
        });
        // The cancel is sent only once the server has the request, so the run is blocked inside
        // that download.
        ASSERT_TRUE(fresh.waitForRequest(held));
        updater.cancel();
        worker.join();
        // A cancel is returned as CANCELLED, not thrown, so the failure text stays empty.
        EXPECT_EQ(outcome.failure, "");
        EXPECT_EQ(outcome.result, TamblixUpdate::CANCELLED);
        EXPECT_TRUE(installedPairUntouched());
    }
}

}  // namespace
