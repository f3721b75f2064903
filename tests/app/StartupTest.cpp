/*
 * Drives startProduct end to end on a scratch prefix written by the demo-prefix tool. The
 * product's packed and plain definitions carry different names, so each run shows which files were
 * read. start builds settings whose TestMachine reports a fixed program path, wraps the test's job
 * so Seen records what it observed, and restores the working directory afterwards;
 * RecordingDisplay collects every message. StartupUpdateTest adds a loopback server offering a
 * newer signed definitions pair to the engine's updater. The last test runs the web window host
 * and plays its page over HTTP.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <chrono>
#include <functional>
#include <thread>
#include <memory>
#include <string>
#include <vector>

#include <httplib.h>

#include <condition_variable>
#include <mutex>

#include "app/Startup.h"
#include "app/prefix/PrefixMachine.h"
#include "app/window/web/WebWindowRun.h"
#include "engine/EngineStates.h"
#include "engine/FrameworkInfo.h"
#include "platform/registry/RegistryConstants.h"
#include "platform/registry/RegistryExceptions.h"
#include "platform/registry/prefix/RegistryServiceImpl.h"
#include "tests/engine/definitions/ProductFixture.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TempDir.h"
#include "tools/demo-prefix/DemoPrefix.h"

namespace {

using namespace com::quorvex::products::tamblix;
using namespace testing_support;
namespace fs = std::filesystem;

// The caption of every failure before definitions are loaded, when no product name is known yet.
const std::string DEFAULT_CAPTION = "Tamblix Derivate Application - Product name not set yet Error";

struct Shown {
    std::string caption;
    std::string text;
    unsigned style;
};

// The owner argument is ignored here: these tests compare only caption, text and style.
struct RecordingDisplay : MessageDisplay {
    std::vector<Shown> shown;
    void show(const std::string& caption, const std::string& text, unsigned style, void*) override {
        shown.push_back({caption, text, style});
    }
};

// The program file is where the test says, as the platform would name it.
struct FixedModuleInfo : ModuleInfo {
    std::string path;
    std::string getModuleFileName() override { return path; }
};

// Only the module info is overridden, so the program file name comes from the test. Everything
// else PrefixMachine does acts on the scratch prefix.
class TestMachine : public PrefixMachine {
public:
    TestMachine(const fs::path& prefix, const std::string& modulePath)
        : PrefixMachine(platform::prefix::WinePrefix(prefix)) {
        // Copied when the machine is built. Because start makes a new machine per call, changing
        // the fixture's modulePath before start takes effect.
        _module.path = modulePath;
    }
    ModuleInfo& moduleInfo() override { return _module; }

private:
    FixedModuleInfo _module;
};

// What the main job saw.
struct Seen {
    bool ran = false;
    std::string productName;
    std::string programFolder;
    fs::path workingDirectory;
    bool debug = false;
};

// A demo prefix with a product in C:\Program Files\Demo Product: its compressed
// files name the product "Packed", its plain ones "Plain".
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override { makeProduct(); }

    // Safe to call again per case: remove_all first drops anything a previous case spoiled or
    // added, and then the whole product is written anew.
    void makeProduct() {
        prefix = scratch.path() / "prefix";
        fs::remove_all(prefix);
        tools::writeDemoPrefix(prefix, "demo");
        programFolder = prefix / "drive_c" / "Program Files" / "Demo Product";
        // Packed definitions carry the "Packed" values and permanent ones the "Permanent" values.
        // The plain debug definitions written next carry "Plain", so the tests see "Packed name"
        // or "Plain name".
        writeProduct(programFolder, definitionsDocument(productValues("Packed")),
                     definitionsDocument(productValues("Permanent")));
        const std::string plain = definitionsDocument(productValues("Plain"));
        scratch.write("prefix/drive_c/Program Files/Demo Product/system/definitions.xml", plain);
    }

    int start(const std::string& commandLine, const MainJob& job = {}) {
        StartupSettings settings;
        settings.commandLine = commandLine;
        // A fresh machine for every start, since the settings hand it over as a unique_ptr; it
        // captures modulePath as it is at that moment.
        settings.makeMachine = [this] { return std::make_unique<TestMachine>(prefix, modulePath); };
        // Differs from the 0 and 1 the jobs return, so a failed start cannot be mistaken for a
        // job's own result.
        settings.failureExitCode = 3;
        // Runs only once start-up has loaded the product, so seen.ran stays false for every start
        // that fails before the job. Without a job it returns 0.
        const MainJob recording = [&](StartedProduct& product) {
            seen.ran = true;
            seen.productName = product.engine.getProductName();
            seen.programFolder = product.programFolder;
            seen.workingDirectory = fs::current_path();
            seen.debug = product.debug;
            return job ? job(product) : 0;
        };
        // Start-up changes the working directory; the test's own comes back.
        const WorkingDirectory back(fs::current_path());
        return startProduct(settings, display, recording);
    }

    fs::path system(const std::string& name) const { return programFolder / "system" / name; }
    // Truncates, so the file holds exactly the given bytes.
    void replace(const std::string& name, const std::vector<char>& bytes) const {
        std::ofstream(system(name), std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
    }
    // The one message shown, which must be an error.
    Shown onlyError() {
        EXPECT_EQ(display.shown.size(), 1u);
        // With nothing shown, returns an empty Shown so callers' comparisons fail instead of
        // indexing past the end.
        if (display.shown.empty()) return {};
        EXPECT_EQ(display.shown[0].style, MESSAGE_STYLE_ERROR);
        return display.shown[0];
    }

    TempDir scratch;
    fs::path prefix;
    fs::path programFolder;
    std::string modulePath = "C:\\Program Files\\Demo Product\\tamblix.exe";
    RecordingDisplay display;
    Seen seen;
};

TEST_F(StartupTest, OnlyTheSingleWordDebugSelectsThePlainFiles) {
    struct Case {
        const char* commandLine;
        bool debug;
    };
    // Only exactly one argument spelled "debug" in lower case selects debug, after quotes and
    // surrounding blanks are removed. "DEBUG", "Debug", two arguments or an extra word all keep
    // normal mode.
    const Case cases[] = {
        {"tamblix.exe", false},
        {"tamblix.exe debug", true},
        {"tamblix.exe DEBUG", false},
        {"tamblix.exe Debug", false},
        {"tamblix.exe debug debug", false},
        {"tamblix.exe debug now", false},
        {"tamblix.exe \"debug\"", true},
        {"\"C:\\Program Files\\Demo Product\\tamblix.exe\" debug", true},
        {"\"C:\\Program Files\\Demo Product\\tamblix.exe\"", false},
        {"tamblix.exe   debug  ", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.commandLine);
        // Reset per case; the display is not cleared, but it must stay empty through every case,
        // since none of them may fail.
        seen = Seen();
        EXPECT_EQ(start(c.commandLine), 0);
        EXPECT_TRUE(display.shown.empty());
        EXPECT_EQ(seen.debug, c.debug);
        EXPECT_EQ(seen.productName, c.debug ? "Plain name" : "Packed name");
    }
}

TEST_F(StartupTest, TheProgramFolderBecomesTheWorkingDirectoryWithQuotesRemoved) {
    // A module path in quotes as well: the program folder must come out without them and end in a
    // backslash.
    modulePath = "\"C:\\Program Files\\Demo Product\\tamblix.exe\"";
    EXPECT_EQ(start("\"C:\\Program Files\\Demo Product\\tamblix.exe\" debug"), 0);
    EXPECT_TRUE(seen.ran);
    EXPECT_TRUE(seen.debug);
    EXPECT_EQ(seen.programFolder, "C:\\Program Files\\Demo Product\\");
    // Compared canonically because the working directory is the real folder inside the prefix for
    // the Windows path.
    EXPECT_EQ(fs::canonical(seen.workingDirectory), fs::canonical(programFolder));
    EXPECT_EQ(seen.productName, "Plain name");
}

TEST_F(StartupTest, TheSignatureFileMustExistInDebugModeToo) {
    // Debug mode reads the plain definitions but still needs the signature file.
    fs::remove(system("definitions-sig.xml"));
    EXPECT_EQ(start("tamblix.exe debug"), 3);
    EXPECT_FALSE(seen.ran);
    const Shown error = onlyError();
    EXPECT_EQ(error.caption, DEFAULT_CAPTION);
    EXPECT_EQ(error.text.rfind("An exception occured: ", 0), 0u) << error.text;
    EXPECT_NE(error.text.find("definitions-sig.xml"), std::string::npos) << error.text;
}

TEST_F(StartupTest, TheMissingPublicKeyIsReportedFirst) {
    // With all four files gone, the error names only the key and never "definitions", so the key
    // is checked before any definitions file.
    for (const char* name : {"publickey.dat", "definitions.xml.tam", "permanent-definitions.xml.tam",
                             "definitions-sig.xml"})
        fs::remove(system(name));
    EXPECT_EQ(start("tamblix.exe"), 3);
    EXPECT_FALSE(seen.ran);
    const Shown error = onlyError();
    EXPECT_EQ(error.caption, DEFAULT_CAPTION);
    EXPECT_EQ(error.text.rfind("An exception occured: ", 0), 0u) << error.text;
    EXPECT_NE(error.text.find("publickey.dat"), std::string::npos) << error.text;
    EXPECT_EQ(error.text.find("definitions"), std::string::npos) << error.text;
}

TEST_F(StartupTest, ASignatureMismatchIsOneErrorWithTheDefaultCaption) {
    const std::string other = definitionsDocument(productValues("Forged"));
    // The forged document is packed in place of the definitions while the old signature stays. The
    // text then reports the key blob size, the forged XML size and a signature size of 128.
    replace("definitions.xml.tam", packed(other));
    EXPECT_EQ(start("tamblix.exe"), 3);
    EXPECT_FALSE(seen.ran);
    const Shown error = onlyError();
    EXPECT_EQ(error.caption, DEFAULT_CAPTION);
    EXPECT_EQ(error.text, "An exception occured: The signature did not match the signed data. Public key size: " +
                              std::to_string(testKeys().publicKeyBlob.size()) +
                              ". XML data size: " + std::to_string(other.size()) + ". Signature size: 128.");
}

TEST_F(StartupTest, FailuresOfPreparationAndTheirTexts) {
    struct Case {
        const char* what;
        std::function<void()> spoil;
        std::string commandLine;
        std::string text;  // the whole text, or its beginning when it ends in "..."
    };
    // The start of every failed value lookup; the missing element's name follows the final slash.
    const std::string lookup = "An exception occured: Could not get the value in the xml file(s) for the following "
                               "path: //tamblix-definition/derivate-product-info/";
    const Case cases[] = {
        {"malformed plain definitions",
         [&] { scratch.write("prefix/drive_c/Program Files/Demo Product/system/definitions.xml", "<tamblix-definition>"); },
         "tamblix.exe debug",
         "An exception occured when reading or parsing the XML file: Error when loading the XML document from the "
         "memory.\n\n..."},
        {"no name in either document",
         [&] {
             scratch.write("prefix/drive_c/Program Files/Demo Product/system/definitions.xml",
                           definitionsDocument(without(productValues("Plain"), "name")));
             scratch.write("prefix/drive_c/Program Files/Demo Product/system/permanent-definitions.xml",
                           documentWithoutProductInformation());
         },
         "tamblix.exe debug", lookup + "name"},
        {"an unmatched quote", [] {}, "\"C:\\Program Files\\tamblix.exe debug",
         // The converter shows the command line with the blank it appends to end the last token.
         "An exception occured: Unmatched \" found when parsing command line: \"C:\\Program Files\\tamblix.exe debug "},
        {"a container that is none", [&] { replace("permanent-definitions.xml.tam", bytesOf("no")); },
         "tamblix.exe",
         "An exception occured: Error decompressing data in 'ZlibUncompressionStream::uncompress'.\nThe compressed "
         "data size is too small.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case rebuilds the product and clears what the previous case shown and saw, so a
        // spoil never carries over.
        makeProduct();
        display.shown.clear();
        seen = Seen();
        c.spoil();
        EXPECT_EQ(start(c.commandLine), 3);
        EXPECT_FALSE(seen.ran);
        const Shown error = onlyError();
        EXPECT_EQ(error.caption, DEFAULT_CAPTION);
        // A text ending in "..." is a prefix. For "abc...", only "abc" is compared, and the error
        // must also be longer than those 3 characters.
        if (c.text.size() > 3 && c.text.compare(c.text.size() - 3, 3, "...") == 0) {
            const std::string start = c.text.substr(0, c.text.size() - 3);
            EXPECT_EQ(error.text.substr(0, start.size()), start);
            EXPECT_GT(error.text.size(), start.size());
        } else {
            EXPECT_EQ(error.text, c.text);
        }
    }
}

TEST_F(StartupTest, FailuresAfterLoadingCarryTheProductsName) {
    // Thrown by the job after the definitions are loaded, so the caption already carries the
    // product's name.
    EXPECT_EQ(start("tamblix.exe", [](StartedProduct&) -> int {
                  throw windows::registry::RegistryException("The window position could not be read.");
              }),
              3);
    EXPECT_EQ(onlyError().caption, "Packed name Error");
    EXPECT_EQ(display.shown[0].text, "An exception occured: The window position could not be read.");

    display.shown.clear();
    // A thrown value that is no exception class gets the unexpected-failure text, still under the
    // product's caption.
    EXPECT_EQ(start("tamblix.exe", [](StartedProduct&) -> int { throw 42; }), 3);
    const Shown error = onlyError();
    EXPECT_EQ(error.caption, "Packed name Error");
    EXPECT_EQ(error.text, "An unexpected exception occured. Please contact " + supportContact() +
                              " and include this message.\nTamblix Framework  v0.048a\n");
}

TEST_F(StartupTest, TheVendorKeyIsMadeAndHoldsTheSettings) {
    // Writes and reads back one setting and returns 1 if the value did not survive, so exit code 0
    // proves the settings key works.
    const auto settingsRoundTrip = [](StartedProduct& product) {
        product.settings.setInt("WindowLeft", 120);
        return product.settings.getInt("WindowLeft") == 120 ? 0 : 1;
    };
    EXPECT_EQ(start("tamblix.exe", settingsRoundTrip), 0);
    // Again, with the key already there.
    EXPECT_EQ(start("tamblix.exe", settingsRoundTrip), 0);
    EXPECT_TRUE(display.shown.empty());

    // A separate registry service on the same prefix confirms the key was saved to the prefix, not
    // just held by the product's run.
    windows::registry::RegistryServiceImpl registry{platform::prefix::WinePrefix(prefix)};
    const auto key = registry.openKey(windows::registry::ROOT_CURRENT_USER, "Software\\Tamblix",
                                      windows::registry::ACCESS_READ);
    EXPECT_EQ(key->getFullName(), "HKEY_CURRENT_USER\\Software\\Tamblix");
}

// What writes killed halfway leave: the temporaries of the product's own files,
// in the system folder and in the log folder, go at the next start before the
// definitions are read; every other file stays, however much it looks like one.
TEST_F(StartupTest, TheNextStartRemovesTheTemporariesOfKilledWritesAndNothingElse) {
    // The log folder lies under the demo user's documents and is named after the loaded product,
    // here "Packed name".
    const fs::path logs = prefix / "drive_c" / "users" / "demo" / "Documents" / "My Packed name Logs";
    fs::create_directories(logs);
    fs::create_directories(system("older"));
    // Removed: a dot, the name of a product file (definitions, signature, their .new spares, the
    // install journal, a log .txt or an undo .reg), a dot, exactly eight lower-case hex digits and
    // ".tmp". The file name's case does not matter, as ".Definitions.XML.tam" shows.
    const std::vector<fs::path> leftovers = {
        system(".definitions.xml.tam.0123abcd.tmp"),         system(".definitions-sig.xml.89abcdef.tmp"),
        system(".definitions.xml.tam.new.00000000.tmp"),     system(".definitions-sig.xml.new.ffffffff.tmp"),
        system(".definitions-install.journal.5a5a5a5a.tmp"), system(".Definitions.XML.tam.deadbeef.tmp"),
        logs / ".2007-03-05 14.07.09.txt.0123abcd.tmp",      logs / ".undo from 2007-03-05 14-07-09.reg.fedcba98.tmp"};
    // Kept: temporaries of the key and permanent definitions, suffixes with upper-case or seven
    // digits, no suffix, no leading dot, a trailing ".old", files in subfolders or the program
    // folder, and log names outside the patterns.
    const std::vector<fs::path> kept = {system(".publickey.dat.0123abcd.tmp"),
                                        system(".permanent-definitions.xml.tam.0123abcd.tmp"),
                                        system(".definitions.xml.tam.tmp"),
                                        system(".definitions.xml.tam.0123ABCD.tmp"),
                                        system(".definitions.xml.tam.0123abc.tmp"),
                                        system("definitions.xml.tam.0123abcd.tmp"),
                                        system(".definitions.xml.tam.0123abcd.tmp.old"),
                                        system("older") / ".definitions.xml.tam.0123abcd.tmp",
                                        programFolder / ".definitions.xml.tam.0123abcd.tmp",
                                        logs / "2007-03-05 14.07.09.txt",
                                        logs / ".report.doc.0123abcd.tmp",
                                        logs / ".undo.reg.0123abcd.tmp"};
    for (const auto& paths : {leftovers, kept})
        for (const fs::path& path : paths) std::ofstream(path) << "part of a file";

    EXPECT_EQ(start("tamblix.exe"), 0);
    EXPECT_TRUE(display.shown.empty());
    for (const fs::path& path : leftovers) EXPECT_FALSE(fs::exists(path)) << path;
    for (const fs::path& path : kept) EXPECT_TRUE(fs::exists(path)) << path;
}

// An update as the product runs it: start-up's own updater and sessions against a
// loopback server, then the next start in normal mode.
class StartupUpdateTest : public StartupTest {
protected:
    // Product values with the update-url entry pointed at the test server.
    static std::vector<ProductValue> valuesAt(const std::string& tag, const std::string& counter,
                                              const std::string& updateUrl) {
        std::vector<ProductValue> values = productValues(tag, counter);
        for (ProductValue& value : values)
            if (value.key == "tamblix-update-url") value.text = updateUrl;
        return values;
    }

    void SetUp() override {
        StartupTest::SetUp();
        // Both the packed and the plain definitions are rewritten at counter 7 with this
        // description address, so either mode updates from the same server.
        const std::string description = server.url("/update.xml");
        writeProduct(programFolder, definitionsDocument(valuesAt("Packed", "7", description)),
                     definitionsDocument(productValues("Permanent")));
        scratch.write("prefix/drive_c/Program Files/Demo Product/system/definitions.xml",
                      definitionsDocument(valuesAt("Plain", "7", description)));
        // Counter 8, one above the installed 7, which matches the update-counter in the
        // description below.
        newer = definitionsDocument(valuesAt("Newer", "8", description));
        const std::vector<char> container = packed(newer);
        server.serve("/d/definitions.xml.tam", std::string(container.begin(), container.end()));
        server.serve("/d/definitions-sig.xml", signatureDocument(newer, testKeys().privateKeyPem));
        // The description lists one definitions item whose size is the packed container's size and
        // whose url is the served container.
        server.serve("/update.xml", "<tamblix-update><derivate-product-info><update-counter>8</update-counter><items>"
                                    "<item type=\"tamblix-definition\" size=\"" +
                                        std::to_string(container.size()) + "\"><url>" +
                                        server.url("/d/definitions.xml.tam") +
                                        "</url></item></items></derivate-product-info></tamblix-update>");
    }

    struct Updated {
        int state = -1;
        std::string error;
        std::string productName;
        int counter = 0;
    };

    // Starts the product, runs one update and waits for its end state.
    Updated update(const std::string& commandLine, bool cancelAtOnce = false) {
        Updated updated;
        const int code = start(commandLine, [&](StartedProduct& product) {
            product.engine.update();
            if (cancelAtOnce) product.engine.cancel();
            // Polls every 10 ms for at most 6000 rounds, about 60 s, while the engine is still
            // ready or updating.
            for (int i = 0; i < 6000 && (product.engine.getState() == ENGINE_READY ||
                                         product.engine.getState() == ENGINE_UPDATING);
                 ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            product.engine.removeObserver(nullptr);  // waits for the worker
            // Taken only after the worker is done, so the state, name and counter are final.
            updated = {product.engine.getState(), product.engine.getErrorMessage(), product.engine.getProductName(),
                       product.engine.getDefinitionsVersion()};
            return 0;
        });
        EXPECT_EQ(code, 0);
        return updated;
    }

    testing_support::LoopbackHttpServer server;
    std::string newer;
};

TEST_F(StartupUpdateTest, BothModesInstallTheSignedPairAndTakeItAtOnce) {
    // Each mode starts from a rebuilt product at counter 7 with fresh served files, so the second
    // run does not find the first's update already installed.
    for (const char* commandLine : {"tamblix.exe", "tamblix.exe debug"}) {
        SCOPED_TRACE(commandLine);
        makeProduct();
        SetUp();
        const Updated updated = update(commandLine);
        EXPECT_EQ(updated.error, "");
        EXPECT_EQ(updated.state, ENGINE_UPDATE_FINISHED_UPDATED);
        EXPECT_EQ(updated.productName, "Newer name");
        EXPECT_EQ(updated.counter, 8);
        // The next start in normal mode finds the new pair whole and verified.
        display.shown.clear();
        // Normal mode must read the newly installed packed pair and verify it, with the install
        // journal gone.
        EXPECT_EQ(start("tamblix.exe"), 0);
        EXPECT_EQ(seen.productName, "Newer name");
        EXPECT_TRUE(display.shown.empty());
        EXPECT_FALSE(fs::exists(system("definitions-install.journal")));
    }
}

TEST_F(StartupUpdateTest, ACancelRightAfterTheStartEndsTheUpdateWithNothingSaved) {
    // The cancel follows update() at once. The state must be cancelled, and the next start still
    // reads "Packed name", so nothing was installed.
    server.hold("/update.xml");
    const Updated updated = update("tamblix.exe", true);
    EXPECT_EQ(updated.state, ENGINE_UPDATE_CANCELLED);
    EXPECT_EQ(updated.productName, "Packed name");
    EXPECT_EQ(start("tamblix.exe"), 0);
    EXPECT_EQ(seen.productName, "Packed name");
}

TEST_F(StartupUpdateTest, AnInstallStoppedAfterItsJournalIsFinishedByTheNextStart) {
    // What an install that was killed after its journal leaves: the new pair's
    // spares, the journal, and the installed definitions already replaced.
    const std::vector<char> container = packed(newer);
    const std::string signature = signatureDocument(newer, testKeys().privateKeyPem);
    replace("definitions.xml.tam.new", container);
    replace("definitions-sig.xml.new", bytesOf(signature));
    replace("definitions.xml.tam", container);
    // The journal holds a header line, the container's size and the signature's size, one per
    // line. From it the next start completes the install and removes both spares and the journal.
    replace("definitions-install.journal", bytesOf("Tamblix definitions install\n" + std::to_string(container.size()) +
                                                   "\n" + std::to_string(signature.size()) + "\n"));
    EXPECT_EQ(start("tamblix.exe"), 0);
    EXPECT_EQ(seen.productName, "Newer name");
    for (const char* spare : {"definitions.xml.tam.new", "definitions-sig.xml.new", "definitions-install.journal"})
        EXPECT_FALSE(fs::exists(system(spare))) << spare;
}

// What the program prints on its standard output, read while it runs.
class PrintedLines : public std::streambuf {
public:
    // The first line printed and flushed; empty after the bound.
    std::string firstLine() {
        std::unique_lock<std::mutex> guard(_lock);
        // Waits at most 10 seconds for a line feed. sync wakes the wait after each flush, and the
        // predicate checks the text again.
        _flushed.wait_for(guard, std::chrono::seconds(10), [&] { return _text.find('\n') != std::string::npos; });
        return _text.substr(0, _text.find('\n'));
    }
    std::string all() {
        const std::lock_guard<std::mutex> guard(_lock);
        return _text;
    }

protected:
    // No put area is ever set, so every character written comes through here one by one, appended
    // under the lock.
    int overflow(int c) override {
        const std::lock_guard<std::mutex> guard(_lock);
        if (c != EOF) _text += static_cast<char>(c);
        return c;
    }
    int sync() override {
        // Called on each flush of the stream; the waiter then checks for a complete line.
        _flushed.notify_all();
        return 0;
    }

private:
    std::mutex _lock;
    std::condition_variable _flushed;
    std::string _text;
};

// The window's logic as the product's main job makes it; the page closes it.
struct ClosingWindow : window::WindowEvents {
    explicit ClosingWindow(window::WindowParts& parts) : parts(parts) {
        // The page address of the key file, taken from the host when the window is built, so the
        // test can fetch it.
        keyAddress = parts.host.fileAddress(".\\system\\publickey.dat");
    }
    // The window goes first: its host is still there.
    ~ClosingWindow() override { parts.host.postRefresh(); }
    bool onInitDialog() override { return true; }
    void onDocumentComplete() override {}
    int onUpdate() override { return 1; }
    window::ClickResult onClick(const window::ElementClick&) override { return window::ClickResult::CONTINUE; }
    std::vector<window::EventBinding> eventBindings() const override { return {}; }
    void onOK() override {}
    // Ending the dialog from here is what lets runWebWindow return and the job finish.
    void onCancel() override { parts.host.endDialog(); }
    bool isSwallowedKey(unsigned) const override { return false; }
    void onSysCommand(unsigned) override {}

    window::WindowParts& parts;
    std::string keyAddress;
};

TEST_F(StartupTest, TheMainJobRunsTheWindowInTheWebHostAndPrintsItsAddressOnce) {
    PrintedLines printed;
    std::ostream out(&printed);
    std::string keyAddress;
    window::WebWindowSettings settings;
    // The host writes its address line to out, and the timings keep the waits short.
    settings.opening = window::chooseWindowOpening("address", true, "/usr/bin/chromium");
    settings.out = &out;
    settings.timings = {std::chrono::milliseconds(200), std::chrono::seconds(60), std::chrono::seconds(60),
                        std::chrono::milliseconds(100)};
    int exitCode = -1;
    std::mutex madeLock;
    // The product runs on its own thread because the job blocks until the page ends the window;
    // this thread plays the page.
    std::thread product([&] {
        exitCode = start("tamblix.exe", [&](StartedProduct& started) {
            return window::runWebWindow(started, settings, [&](window::WindowParts& parts) {
                auto made = std::make_unique<ClosingWindow>(parts);
                const std::lock_guard<std::mutex> guard(madeLock);
                keyAddress = made->keyAddress;
                return made;
            });
        });
    });
    // Blocks until the host has printed and flushed its address line.
    const std::string line = printed.firstLine();
    // Window: http://127.0.0.1:<port>/?<secret>
    const std::string start = "Window: http://127.0.0.1:";
    ASSERT_EQ(line.rfind(start, 0), 0u) << line;
    const auto query = line.find("/?");
    ASSERT_NE(query, std::string::npos) << line;
    // The port is the text between the fixed start and "/?", and must be all digits.
    const std::string port = line.substr(start.size(), query - start.size());
    EXPECT_EQ(port.find_first_not_of("0123456789"), std::string::npos) << line;
    EXPECT_GT(line.size(), query + 2) << line;
    httplib::Client page("127.0.0.1", std::stoi(port));
    // Fetching the path with its query gives the session cookie that every later request sends.
    const auto redeemed = page.Get(line.substr(query).c_str());
    ASSERT_TRUE(redeemed);
    const std::string setCookie = redeemed->get_header_value("Set-Cookie");
    // Only the cookie's name=value part before the first ';' is sent back, with an Origin naming
    // the same host and port.
    const httplib::Headers headers = {{"Cookie", setCookie.substr(0, setCookie.find(';'))},
                                      {"Origin", "http://127.0.0.1:" + port}};
    EXPECT_EQ(page.Post("/hello", headers, httplib::Params{{"sw", "800"}})->status, 204);
    {
        // The lock makes the factory's write of keyAddress visible here before it is used.
        const std::lock_guard<std::mutex> guard(madeLock);
        const auto key = page.Get(keyAddress.c_str(), headers);
        ASSERT_TRUE(key);
        EXPECT_EQ(key->status, 200);
        std::ifstream file(system("publickey.dat"), std::ios::binary);
        // The served body must equal the key file's bytes exactly.
        EXPECT_EQ(key->body, std::string(std::istreambuf_iterator<char>(file), {}));
    }
    // The product thread is joined right after this post, so the window must end on it; exit code
    // 0 is the job's result.
    EXPECT_EQ(page.Post("/key", headers, httplib::Params{{"n", "27"}})->status, 204);
    product.join();
    EXPECT_EQ(exitCode, 0);
    // The address line is printed exactly once and nothing else follows it.
    EXPECT_EQ(printed.all(), line + "\n");
    EXPECT_TRUE(display.shown.empty());
}

}  // namespace
