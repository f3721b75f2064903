/*
 * Drives TamblixUpdateImpl end to end against an in-memory session factory and an in-memory file
 * system, and checks what each run returns, throws, downloads and leaves on the disk. The Updater
 * fixture puts an old definitions/signature pair on the disk. serve() answers the description
 * address and, for each mirror, its container and its signature. run() and runWith() call update()
 * and turn an exceptions::Exception into the Outcome's failure text. Loops over cases call fresh()
 * before each case, because server answers, recorded URLs and written files otherwise carry over.
 * The cancel tests run the update on a worker thread while the test thread cancels it.
 */
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "platform/file/FileExceptions.h"
#include "platform/file/memory/MemoryFileSystem.h"
#include "platform/xml/ComInitializer.h"
#include "tests/engine/AssertionLog.h"
#include "tests/support/TempDir.h"
#include "tests/update/UpdateFixture.h"
#include "update/TamblixUpdateImpl.h"
#include "update/UpdateLimits.h"
#include "update/compression/ContainerSizeField.h"
#include "update/compression/ZlibUncompressionStream.h"
#include "update/install/DefinitionsInstall.h"
#include "update/session/memory/MemorySessionFactory.h"
#include "update/signature/MsCheckSignature.h"

namespace {

using namespace com::quorvex::products::tamblix;
using namespace update_testing;
namespace memory = windows::internet::memory;

// Every run fetches this address first. The mirrors end in ".xml.tam", and the naming case below
// shows that any other ending ends the run.
const std::string DESCRIPTION = "http://updates.test/update.xml";
const std::string MIRROR_A = "http://a.test/definitions.xml.tam";
const std::string MIRROR_B = "http://b.test/definitions.xml.tam";
const std::string MIRROR_C = "http://c.test/definitions.xml.tam";
// The counter passed to update() as the installed one. A description counter of 5 or 4 leaves the
// run NOT_UPDATED, while 6 lets it download.
constexpr int INSTALLED = 5;

// The failure text the tests expect for a URL the memory server has no answer for. It appears both
// for a missing description and in the per-mirror error log.
std::string failureText(const std::string& url) {
    return "CInternetException* e:\nError connecting or downloading data from: " + url +
           "\nSystem error message: The server name could not be resolved.";
}

// The outcome of one run: its result, or the text of what it threw.
struct Outcome {
    // -1 stands for "update() threw". The case loop compares failure texts only when -1 is
    // expected.
    int result = -1;
    std::string failure;
};

// Each test gets a scratch working directory, a fresh memory disk holding the installed pair, and
// a memory server with no answers.
class Updater : public testing::Test {
protected:
    // Clears the assertion log so that AnItemOfAnotherTypeIsReportedAndSkipped sees only its own
    // message. fresh() calls this again after it resets the files.
    void SetUp() override {
        engine_testing::forgetAssertions();
        files.addFile(install::INSTALLED_DEFINITIONS, "old definitions");
        files.addFile(install::INSTALLED_SIGNATURE, "old signature");
    }

    // The seed goes to the updater; the first test shows that different seeds change which mirror
    // is tried first.
    Outcome run(std::uint32_t seed = 1) {
        TamblixUpdateImpl updater(*server, files, checker, seed);
        return runWith(updater);
    }

    // Takes an updater built by the caller, so a test can cancel it or add observers before the
    // run. Only exceptions::Exception is caught; anything else escapes and fails the test.
    Outcome runWith(TamblixUpdateImpl& updater) {
        Outcome outcome;
        try {
            outcome.result = updater.update(DESCRIPTION, INSTALLED, files, uncompressor, publicKey());
        } catch (const exceptions::Exception& e) {
            outcome.failure = e.getMessage();
        }
        return outcome;
    }

    // Serves the description and one edition at each mirror, with its signature.
    void serve(const std::vector<std::string>& mirrors, const Edition& edition, const std::string& counter = "6") {
        // The description's single item gives the container's byte count as its size. The default
        // counter "6" is one above INSTALLED, so the run goes on to download.
        server->answer(DESCRIPTION, memory::body(descriptionText(counter, {{"tamblix-definition",
                                                                              std::to_string(edition.container.size()),
                                                                              mirrors}})));
        for (const std::string& mirror : mirrors) {
            server->answer(mirror, memory::body(textOf(edition.container)));
            // The signature is answered at the address signatureAddress derives from the mirror,
            // which is where the run looks for it.
            server->answer(TamblixUpdateImpl::signatureAddress(mirror), memory::body(textOf(edition.signature)));
        }
    }

    // A new server and the installed pair alone on the disk.
    void fresh() {
        // A new factory drops all earlier answers and recorded URLs. Updaters must therefore be
        // built after this call, since they hold a reference to *server.
        server = std::make_unique<memory::MemorySessionFactory>();
        // An empty disk; SetUp then writes the installed pair back and clears the assertion log.
        files = platform::file::memory::MemoryFileSystem();
        SetUp();
    }

    // True only if both files keep their old text and no other file exists. A run that leaves a
    // temporary file behind fails this check too.
    bool installedPairUntouched() {
        return files.files[install::INSTALLED_DEFINITIONS] == "old definitions" &&
               files.files[install::INSTALLED_SIGNATURE] == "old signature" && files.files.size() == 2;
    }

    // Members are built in declaration order, so the temporary directory exists before inScratch
    // makes it the working directory for the test's lifetime.
    testing_support::TempDir scratch;
    testing_support::WorkingDirectory inScratch{scratch.path()};
    platform::file::memory::MemoryFileSystem files;
    // Held by pointer so that fresh() can swap in an empty server.
    std::unique_ptr<memory::MemorySessionFactory> server = std::make_unique<memory::MemorySessionFactory>();
    encryption::pki::MsCheckSignature checker;
    compression::ZlibUncompressionStream uncompressor;
};

// Over 12 seeds, only mirror A answers. Every run must still install from A, and across the seeds
// each of the three mirrors must come first at least once.
TEST_F(Updater, InstallsFromTheOneMirrorThatAnswersWhicheverOrderTheyAreTried) {
    const Edition edition = signedEdition(6);
    std::set<std::string> firstTried;
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        fresh();
        serve({MIRROR_A}, edition);
        // Replaces the description that serve() set, listing all three mirrors while only A has
        // answers.
        server->answer(DESCRIPTION,
                        memory::body(descriptionText("6", {{"tamblix-definition", "10", {MIRROR_A, MIRROR_B, MIRROR_C}}})));
        const Outcome outcome = run(seed);
        EXPECT_EQ(outcome.failure, "");
        EXPECT_EQ(outcome.result, TamblixUpdate::UPDATED);
        EXPECT_EQ(files.files[install::INSTALLED_DEFINITIONS], textOf(edition.container));
        EXPECT_EQ(files.files[install::INSTALLED_SIGNATURE], textOf(edition.signature));
        // Nothing of the install stays behind.
        EXPECT_EQ(files.files.size(), 2u);
        const auto urls = server->urls();
        ASSERT_GE(urls.size(), 3u);
        // urls[0] is the description, so urls[1] is the first mirror this seed tried.
        firstTried.insert(urls[1]);
        // The signature is fetched last, only after a container has arrived.
        EXPECT_EQ(urls.back(), "http://a.test/definitions-sig.xml");
    }
    // The order is drawn anew by each client, not fixed for all of them.
    EXPECT_EQ(firstTried.size(), 3u);
}

// A good run makes exactly three requests in this order: description, definitions, signature. Each
// carries its own cap from UpdateLimits.
TEST_F(Updater, EveryDownloadIsBoundedByWhatTheProductAccepts) {
    serve({MIRROR_A}, signedEdition(6));
    ASSERT_EQ(run().result, TamblixUpdate::UPDATED);
    const auto requests = server->requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].bodyLimit, DESCRIPTION_LIMIT);
    EXPECT_EQ(requests[1].bodyLimit, DEFINITIONS_LIMIT);
    EXPECT_EQ(requests[2].bodyLimit, SIGNATURE_LIMIT);
}

// Each case sets up the server differently. None may touch the installed pair, and each must end
// with the expected result or failure text.
TEST_F(Updater, RunsThatInstallNothing) {
    const Edition good = signedEdition(6);
    const Edition notNewer = signedEdition(5);
    // The right counter, but signed with a key other than the one the run checks against.
    const Edition stranger = signedEdition(definitionsText(6), strangerKey());
    Edition hugeField = good;
    // Overwrites the container's size field. A claim of 0xFFFFFFFF bytes makes the uncompressor
    // fail to allocate its buffer.
    compression::writeSizeField(0xFFFFFFFFu, hugeField.container.data());
    Edition smallField = good;
    // A claimed size of 20 bytes is far below the definitions text, so inflating runs past it.
    compression::writeSizeField(20, smallField.container.data());
    Edition truncated = good;
    // Half of the compressed stream, so decompression stops before the end.
    truncated.container.resize(truncated.container.size() / 2);
    // A well-formed, validly signed definition that has no update-counter.
    const Edition noCounter = signedEdition("<tamblix-definition><derivate-product-info/></tamblix-definition>");
    // The NUL is appended as a char. A string built from a single literal would stop at the '\0'.
    const std::string page404 = std::string("<html><body>404 Not Found") + '\0' + "\x01</body></html>";
    // The signature-mismatch text quotes the first 512 bytes of the definitions text.
    const std::string lead = good.text.substr(0, 512);

    struct Case {
        const char* name;
        std::function<void()> serve;
        Outcome expected;
        // Lists the URLs the server must have seen, in the order requested.
        std::vector<std::string> asked = {};  // empty: not checked
    };
    const std::vector<Case> cases = {
        {"the installed counter is the newest", [&] { serve({MIRROR_A}, good, "5"); }, {TamblixUpdate::NOT_UPDATED, ""},
         {DESCRIPTION}},
        {"a counter below the installed one, items not even read",
         [&] { server->answer(DESCRIPTION, memory::body(descriptionText("4", {{"x", "no number", {}}}))); },
         {TamblixUpdate::NOT_UPDATED, ""},
         {DESCRIPTION}},
        {"no description at the address", [] {},
         {-1, "Error updating the database.\n" + failureText(DESCRIPTION)},
         {DESCRIPTION}},
        {"a 404 page, quoted with its control bytes written out",
         [&] { server->answer(DESCRIPTION, memory::body(page404)); },
         {-1, "Problems with the update definition file downloaded from " + DESCRIPTION +
                  ". It is possible that the file is missing or that it contains unexpected data. Response from the "
                  "web server [<html><body>404 Not Found\\x00\\x01</body></html>]"}},
        {"the root tag past the first 1024 bytes",
         [&] { server->answer(DESCRIPTION, memory::body(std::string(1020, ' ') + descriptionText("6", {}))); },
         {-1, "Problems with the update definition file downloaded from " + DESCRIPTION +
                  ". It is possible that the file is missing or that it contains unexpected data. Response from the "
                  "web server [" + std::string(1020, ' ') + "<?xm]"}},
        {"two counters",
         [&] {
             // Inserting a second update-counter makes the counter path match two nodes. The run
             // refuses that and quotes the whole description.
             std::string text = descriptionText("6", {});
             text.insert(text.find("<items>"), "<update-counter>7</update-counter>");
             server->answer(DESCRIPTION, memory::body(text));
         },
         {-1, "Could not get the value in the xml file for the following path: "
              "//tamblix-update/derivate-product-info/update-counter\nResponse from the web server [" +
                  [] {
                      // The same text is rebuilt here, because the expected failure must quote
                      // exactly what was served.
                      std::string text = descriptionText("6", {});
                      text.insert(text.find("<items>"), "<update-counter>7</update-counter>");
                      return text;
                  }() + "]"}},
        {"a description that is not well formed",
         [&] { server->answer(DESCRIPTION, memory::body("<tamblix-update><derivate-product-info>")); },
         {-1, "Error updating database. Problems parsing the xml data in the update file.\n"}},
        {"an item without mirrors",
         [&] { server->answer(DESCRIPTION, memory::body(descriptionText("6", {{"tamblix-definition", "1", {}}}))); },
         {-1, "Could not update the definition file. Error log:\n"},
         {DESCRIPTION}},
        {"every mirror fails", [&] {
             // None of the three mirrors has an answer, so each fails with failureText. The loop
             // checks this case's text separately, because the mirror order depends on the seed.
             server->answer(DESCRIPTION, memory::body(descriptionText("6", {{"tamblix-definition", "1",
                                                                              {MIRROR_A, MIRROR_B, MIRROR_C}}})));
         },
         {-1, ""}},
        {"a mirror without the container's name ends the run",
         [&] {
             // The only mirror lacks the ".xml.tam" ending. The run ends there and asks for
             // nothing after it.
             server->answer(DESCRIPTION, memory::body(descriptionText(
                                              "6", {{"tamblix-definition", "1", {"http://a.test/definitions.zip"}}})));
             server->answer("http://a.test/definitions.zip", memory::body(textOf(good.container)));
         },
         {-1, "Incorrect naming of definition file, it should end with '.xml.tam'The definition file is named: "
              "http://a.test/definitions.zip"},
         {DESCRIPTION, "http://a.test/definitions.zip"}},
        {"a signature by another key", [&] { serve({MIRROR_A}, stranger); },
         {-1, "The signature did not match the definition file. \nThe Xml signature: [" + textOf(stranger.signature) +
                  "]\n\nThe first 512 bytes from the definition file: [" + lead + "]"}},
        {"a signature document without its values",
         [&] {
             // serve() first sets up a good run, then the signature address is re-answered with an
             // empty Signature element.
             serve({MIRROR_A}, good);
             server->answer("http://a.test/definitions-sig.xml", memory::body("<Signature/>"));
         },
         {-1, "Error parsing the detached XmlSignature. The following shows the complete XmlSignature downloaded "
              "from the server: [<Signature/>]"}},
        {"a signed definition not above the installed counter", [&] { serve({MIRROR_A}, notNewer); },
         {-1, "Problems updating. The downloaded definition has an update number smaller or equal to the current.\n"
              "Uncompressed response from the web server [" +
                  notNewer.text.substr(0, 512) + "..]"}},
        {"a signed definition without a counter", [&] { serve({MIRROR_A}, noCounter); },
         {-1, "Could not get the value in the new xml definition file for the following path: "
              "//tamblix-definition/derivate-product-info/update-counter\nUncompressed response from the web server [" +
                  noCounter.text + "..]"}},
        {"a container whose size field claims 4 GB", [&] { serve({MIRROR_A}, hugeField); },
         {-1, "Error updating database. Problems uncompressing the downloaded definition file.\n"
              "Error allocating memory buffer to decompress data.\n"}},
        {"a container that inflates past its size field", [&] { serve({MIRROR_A}, smallField); },
         {-1, "Error updating database. Problems uncompressing the downloaded definition file.\n"}},
        {"a truncated container", [&] { serve({MIRROR_A}, truncated); },
         {-1, "Error updating database. Problems uncompressing the downloaded definition file.\n"}},
        {"a size that is no number",
         [&] {
             // The item's size is not a number; only the presence of "big" in the failure is
             // checked.
             server->answer(DESCRIPTION,
                             memory::body(descriptionText("6", {{"tamblix-definition", "big", {MIRROR_A}}})));
         },
         {-1, "big"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from an empty server and the installed pair alone.
        fresh();
        c.serve();
        const Outcome outcome = run();
        EXPECT_EQ(outcome.result, c.expected.result);
        if (c.expected.result == -1) {
            // The URLs recorded by the server give the order the seed chose, and the expected
            // error log is built in that order.
            if (std::string(c.name) == "every mirror fails") {
                // Each mirror's text once, each followed by a line feed, in the order tried.
                const auto urls = server->urls();
                // The description and three mirrors. No signature is asked for, since no container
                // ever arrived.
                ASSERT_EQ(urls.size(), 4u);
                EXPECT_EQ(outcome.failure, "Could not update the definition file. Error log:\n" + failureText(urls[1]) +
                                               "\n" + failureText(urls[2]) + "\n" + failureText(urls[3]) + "\n");
            } else if (c.expected.failure.back() == '\n' || c.expected.failure == "big") {
                EXPECT_NE(outcome.failure.find(c.expected.failure), std::string::npos) << outcome.failure;
            } else {
                EXPECT_EQ(outcome.failure, c.expected.failure);
            }
        }
        if (!c.asked.empty()) {
            EXPECT_EQ(server->urls(), c.asked);
        }
        // Checked for every case, including the NOT_UPDATED ones.
        EXPECT_TRUE(installedPairUntouched());
    }
}

// An item whose type is not tamblix-definition raises an engine assertion with message "false".
// Its mirror is never fetched, yet the run still reports UPDATED.
TEST_F(Updater, AnItemOfAnotherTypeIsReportedAndSkipped) {
    server->answer(DESCRIPTION, memory::body(descriptionText("6", {{"assertion-report", "1", {MIRROR_A}}})));
    EXPECT_EQ(run().result, TamblixUpdate::UPDATED);
    EXPECT_EQ(engine_testing::assertionMessages(), std::vector<std::string>{"false"});
    EXPECT_EQ(server->urls(), std::vector<std::string>{DESCRIPTION});
    EXPECT_TRUE(installedPairUntouched());
}

TEST_F(Updater, ASaveThatFailsIsTheRunsFailureAndLeavesTheInstalledPair) {
    serve({MIRROR_A}, signedEdition(6));
    // Writes to the memory disk now fail, so the new pair cannot be saved.
    files.failWrites = true;
    const Outcome outcome = run();
    // rfind(..., 0) returns 0 only when the failure starts with this text.
    EXPECT_EQ(outcome.failure.rfind("Error updating database. Could not save the new database on the hard drive.\n", 0),
              0u)
        << outcome.failure;
    EXPECT_TRUE(installedPairUntouched());
}

// A cancel at each download of a run, and after the last of them: the run ends
// as cancelled and nothing is saved.
TEST_F(Updater, ACancelAtAnyDownloadEndsTheRunWithNothingSaved) {
    const Edition edition = signedEdition(6);
    const std::string signature = "http://a.test/definitions-sig.xml";
    struct Case {
        const char* name;
        // The server holds this download until the updater is cancelled.
        std::string blockedUrl;     // blocks until cancelled
        std::string cancelOnChunk;  // cancelled from inside its own download
    } cases[] = {
        {"during the description", DESCRIPTION, ""},
        {"during the definition", MIRROR_A, ""},
        {"during the signature", signature, ""},
        {"in the middle of the definition", "", MIRROR_A},
        {"after the signature arrived", "", signature},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        serve({MIRROR_A}, edition);
        // Replaces the served answer with one that blocks.
        if (!c.blockedUrl.empty()) server->answer(c.blockedUrl, memory::blocking());
        TamblixUpdateImpl updater(*server, files, checker, 1);
        if (!c.cancelOnChunk.empty())
            server->onChunk = [&](const std::string& url, int) {
                if (url == c.cancelOnChunk) updater.cancel();
            };
        Outcome outcome;
        // The run goes on another thread, because the test thread must be free to cancel a blocked
        // download.
        std::thread worker([&] {
            const windows::com::ComInitializer com;  // the run reads XML on this thread
            outcome = runWith(updater);
        });
        if (!c.blockedUrl.empty()) {
            // Waiting until the download is blocked makes the cancel land during the run.
            // TheNextRunIsNotCancelledByAnEarlierCancel shows that a cancel before the run is not
            // kept.
            server->waitUntilBlocked(c.blockedUrl);
            updater.cancel();
        }
        worker.join();
        // A cancelled run returns CANCELLED and throws nothing.
        EXPECT_EQ(outcome.failure, "");
        EXPECT_EQ(outcome.result, TamblixUpdate::CANCELLED);
        EXPECT_TRUE(installedPairUntouched());
    }
}

// A cancel made before update() starts does not carry into the run that follows.
TEST_F(Updater, TheNextRunIsNotCancelledByAnEarlierCancel) {
    serve({MIRROR_A}, signedEdition(6));
    TamblixUpdateImpl updater(*server, files, checker, 1);
    updater.cancel();
    EXPECT_EQ(runWith(updater).result, TamblixUpdate::UPDATED);
}

// The engine passes on a cancel that came before the run could take it when the
// run first notifies; every session the run makes after that is cancelled too.
TEST_F(Updater, ACancelPassedOnAtTheFirstNotificationEndsTheRunBeforeAnyDownload) {
    serve({MIRROR_A}, signedEdition(6));
    TamblixUpdateImpl updater(*server, files, checker, 1);
    // An observer that cancels from inside the run's first notification, which comes before any
    // session is made.
    struct PassesOnACancel : Observer {
        explicit PassesOnACancel(TamblixUpdate& updater) : updater(updater) {}
        void onNotify(Observable*) override { updater.cancel(); }
        TamblixUpdate& updater;
    } passesOn(updater);
    updater.addObserver(&passesOn);
    EXPECT_EQ(runWith(updater).result, TamblixUpdate::CANCELLED);
    // Not one URL was requested.
    EXPECT_TRUE(server->urls().empty());
    EXPECT_TRUE(installedPairUntouched());
}

// Records getProgress() at every notification of the run it observes.
struct ProgressRecorder : Observer {
    explicit ProgressRecorder(TamblixUpdate& updater) : updater(updater) {}
    void onNotify(Observable*) override { seen.push_back(updater.getProgress()); }
    TamblixUpdate& updater;
    std::vector<int> seen;
};

TEST_F(Updater, ProgressFollowsTheDefinitionDownloadOnlyWhenItMoves) {
    // A definitions file of some kilobytes that compresses badly.
    std::string text = definitionsText(6);
    // A fixed seed, so the filler is the same on every run.
    std::uint32_t noise = 7;
    std::string filler;
    // 6000 letters from a fixed recurrence. Put in an XML comment, they keep the compressed
    // container some kilobytes long.
    for (int i = 0; i < 6000; ++i) filler += static_cast<char>('a' + ((noise = noise * 1103515245u + 12345u) >> 27) % 26);
    text.insert(text.find("<modifications/>"), "<!--" + filler + "-->");
    const Edition edition = signedEdition(text);
    serve({MIRROR_A}, edition);
    TamblixUpdateImpl updater(*server, files, checker, 1);
    ProgressRecorder recorder(updater);
    updater.addObserver(&recorder);
    ASSERT_EQ(runWith(updater).result, TamblixUpdate::UPDATED);
    // The run's first notification, then one per percentage that changed.
    ASSERT_GE(recorder.seen.size(), 3u);
    EXPECT_EQ(recorder.seen.front(), 0);
    EXPECT_EQ(recorder.seen.back(), 100);
    // Starting at 2 leaves seen[0] and seen[1] uncompared; from the second notification on, each
    // value must rise above the one before.
    for (std::size_t i = 2; i < recorder.seen.size(); ++i) EXPECT_GT(recorder.seen[i], recorder.seen[i - 1]);
    EXPECT_EQ(updater.getProgress(), 100);
}

// Going by these cases, the signature address puts "-sig" before the first ".xml" and drops only
// the trailing ".tam". The third case shows both rules applying to different parts of the same
// address.
TEST(UpdaterNaming, TheSignatureLiesBesideTheDefinitions) {
    const std::pair<const char*, const char*> cases[] = {
        {"http://a.test/definitions.xml.tam", "http://a.test/definitions-sig.xml"},
        {"http://a.test/x/defs.xml.tam", "http://a.test/x/defs-sig.xml"},
        {"http://a.test/a.xml.tam/b.xml.tam", "http://a.test/a-sig.xml.tam/b.xml"},
    };
    for (const auto& [definition, signature] : cases) {
        SCOPED_TRACE(definition);
        EXPECT_EQ(TamblixUpdateImpl::signatureAddress(definition), signature);
    }
}

}  // namespace
