/*
 * Sets up a real CsarvaneDlg over an in-memory registry, a settings store on that registry, the
 * engine from StandInEngine, the real page builder, a recording host and a recording message
 * display. Tests change the engine through changeState and then call runRefreshes, which plays the
 * refresh messages the host counted as the window thread would. They then compare the host's body
 * with expectedPage, which feeds a second builder the engine's current values. The host marks any
 * call other than postRefresh that comes from a thread other than the one that built it, and it
 * can be made to throw from one named call.
 */
#pragma once
// The window over stand-ins: a host that keeps a small document (the body, the
// inputs the body holds, the style element) and a frame, and records what it is
// asked; the stand-in engine; the real page builder; the settings store over the
// registry held in memory; a display that keeps the boxes shown.

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/MessageDisplay.h"
#include "app/pages/HtmlPageBuilderImpl.h"
#include "app/window/CsarvaneDlg.h"
#include "engine/FrameworkInfo.h"
#include "platform/failure/Exception.h"
#include "platform/registry/TinyConfig.h"
#include "platform/registry/memory/MemoryRegistryService.h"
#include "tests/app/pages/StandInEngine.h"
#include "tests/platform/registry/RegistryTestText.h"

namespace window_testing {

using namespace com::quorvex::products::tamblix;
using namespace com::quorvex::products::tamblix::window;
using pages_testing::StandInEngine;

// expectedPage appends "\\system\\banner.gif" and "\\system\\newwindow.gif" to this directory, so
// it must be the same directory the window is given in openWindow.
constexpr const char* PROGRAM_DIRECTORY = "c:\\Program Files\\Demo\\";
// These are the ids of the page's three select-all boxes, for use with tick, getCheckBox and
// setCheckBox.
constexpr const char* REGISTRY_CHECK = "SELECT_ALL_REGISTRY_CHECK";
constexpr const char* HOSTS_CHECK = "SELECT_ALL_HOSTS_CHECK";
constexpr const char* FILES_CHECK = "SELECT_ALL_FILES_CHECK";

// Implements WindowHost with public fields that tests read and set directly; document calls act on
// body and checkBoxes, frame calls act on the fields below, and each call except postRefresh goes
// through windowOnly first.
struct StandInHost : WindowHost {
    // The document. An input exists while the body holds its id; a new body
    // brings new inputs, unchecked as the page's select-all boxes are.
    std::string body;
    int renders = 0;
    // Keyed by input id; setBodyHtml empties the map, and getCheckBox reads a missing entry as 0.
    std::map<std::string, int> checkBoxes;
    bool styleElement = true;
    // When set, putStyleSheetText throws instead of appending to sheets.
    bool sheetRefused = false;
    std::vector<std::string> sheets;
    // Every path passed to fileAddress, in call order, with duplicates kept.
    std::vector<std::string> addressesAsked;

    // The frame.
    std::string title;
    std::vector<std::string> iconFiles;
    // getWindowRect keeps returning rect after a move, because moves are only recorded here.
    std::vector<WindowRect> moves;
    // The fields are left, top, right, bottom: 100,50,740,530 is a frame 640 wide and 480 high.
    WindowRect rect{100, 50, 740, 530};
    bool iconic = false;
    bool zoomed = false;
    ScreenSize screen{1024, 768};
    int aboutBoxes = 0;
    int endDialogs = 0;
    // An operation of this name throws exceptions::RuntimeException("host broke").
    std::string failing;

    // Atomic because postRefresh may run on any thread; refreshesPosted only grows, while
    // runRefreshes drains refreshesQueued.
    std::atomic<int> refreshesPosted{0};
    std::atomic<int> refreshesQueued{0};
    // Set when the host is constructed, which happens on the thread that builds the fixture.
    const std::thread::id windowThread = std::this_thread::get_id();
    // Once set, this flag is never cleared.
    std::atomic<bool> usedOffWindowThread{false};

    // The closing quote is part of the match, so "r1" is not found inside id="r10".
    bool holds(const std::string& id) const { return body.find("id=\"" + id + "\"") != std::string::npos; }
    // The user clicks a checkbox: the browser turns it over before the handler runs.
    void tick(const std::string& id, int checked) {
        // A tick on an input the body lacks is ignored, just as setCheckBox ignores it.
        if (holds(id)) checkBoxes[id] = checked;
    }

    void setBodyHtml(const std::string& html) override {
        windowOnly("setBodyHtml");
        body = html;
        // The inputs of the new body start unchecked, so any box that should show as checked has
        // to be set again after the body.
        checkBoxes.clear();
        ++renders;
    }
    int getCheckBox(const std::string& id) override {
        windowOnly("getCheckBox");
        // A held id that was never set reads 0 through the map's default (operator[] inserts the
        // entry); an id the body lacks reads 0 with no entry added.
        return holds(id) ? checkBoxes[id] : 0;
    }
    void setCheckBox(const std::string& id, int checked) override {
        windowOnly("setCheckBox");
        if (holds(id)) checkBoxes[id] = checked;
    }
    bool hasStyleElement() override {
        windowOnly("hasStyleElement");
        return styleElement;
    }
    void putStyleSheetText(const std::string& cssText) override {
        windowOnly("putStyleSheetText");
        // Throwing before the push leaves sheets unchanged when the sheet is refused.
        if (sheetRefused) throw exceptions::RuntimeException("no style sheet");
        sheets.push_back(cssText);
    }
    std::string fileAddress(const std::string& path) override {
        windowOnly("fileAddress");
        addressesAsked.push_back(path);
        // This is the same form expectedPage writes out, so the page the window builds can match
        // the expected page character for character.
        return "http://127.0.0.1:8/file?" + path;
    }
    void setWindowText(const std::string& text) override {
        windowOnly("setWindowText");
        title = text;
    }
    bool setIcons(const std::string& iconFile) override {
        windowOnly("setIcons");
        iconFiles.push_back(iconFile);
        // Always reports success; no file is checked.
        return true;
    }
    void moveWindow(const WindowRect& to) override {
        windowOnly("moveWindow");
        moves.push_back(to);
    }
    WindowRect getWindowRect() override {
        windowOnly("getWindowRect");
        return rect;
    }
    bool isIconic() override {
        windowOnly("isIconic");
        return iconic;
    }
    bool isZoomed() override {
        windowOnly("isZoomed");
        return zoomed;
    }
    ScreenSize getScreenSize() override {
        windowOnly("getScreenSize");
        return screen;
    }
    void showAboutBox() override {
        windowOnly("showAboutBox");
        ++aboutBoxes;
    }
    void endDialog() override {
        windowOnly("endDialog");
        ++endDialogs;
    }
    void postRefresh() override {
        // No windowOnly check here: posting only bumps the two counters, so any thread may do it.
        ++refreshesPosted;
        ++refreshesQueued;
    }

private:
    void windowOnly(const std::string& operation) {
        // The thread is checked first, so an off-thread call is still flagged when it then throws
        // for failing.
        if (std::this_thread::get_id() != windowThread) usedOffWindowThread = true;
        if (operation == failing) throw exceptions::RuntimeException("host broke");
    }
};

struct Box {
    std::string caption;
    std::string text;
    unsigned style;
    void* owner;
};

// Keeps each show call in order and displays nothing.
struct RecordingDisplay : MessageDisplay {
    std::vector<Box> boxes;
    void show(const std::string& caption, const std::string& text, unsigned style, void* owner) override {
        boxes.push_back(Box{caption, text, style, owner});
    }
};

class WindowTest : public ::testing::Test {
protected:
    WindowTest() {
        // Creates the user hive with the Software\Tamblix key, under which the settings store is
        // rooted.
        registry.importHive(windows::registry::tree::HiveId::USER,
                            registry_test::header("REGISTRY\\\\User\\\\S-1-5-21-0-0-0-1000") +
                                registry_test::key("Software\\\\Tamblix"));
    }

    // A window made, its dialog initialised and its document loaded.
    CsarvaneDlg& openWindow() {
        // Replaces any earlier window; engine, builder, settings, host and display are declared
        // before window, so they outlive it.
        window = std::make_unique<CsarvaneDlg>(engine, PROGRAM_DIRECTORY, builder, settings, host, display);
        EXPECT_TRUE(window->onInitDialog());
        window->onDocumentComplete();
        // Runs the refreshes posted while initialising and loading, so the first page is already
        // in body when openWindow returns.
        runRefreshes();
        return *window;
    }

    // The window thread takes the refresh messages queued so far.
    void runRefreshes() {
        // exchange(0) takes the count and resets it in one step, so refreshes posted during
        // onUpdate stay queued for the next call instead of running in this loop.
        for (int n = host.refreshesQueued.exchange(0); n > 0; --n) EXPECT_EQ(window->onUpdate(), 1);
    }

    // What the engine does on a state change: count it and tell its observers.
    void changeState(int state) {
        // The state is set before observers are told, so an observer reading the engine sees the
        // new state.
        engine.state = state;
        ++engine.changeCounter;
        engine.notifyObservers();
    }

    // The page the window should show now, for its tab and details switches.
    std::string expectedPage(int tab = HOME_TAB, bool registryDetails = false, bool hostsDetails = false) {
        // A separate builder, so the expected text does not depend on what the window's own
        // builder was given.
        HtmlPageBuilderImpl own;
        const int state = engine.getState();
        const std::string directory = PROGRAM_DIRECTORY;
        // The arguments must match the window's buildPage call position for position; the two
        // image addresses are written out as host.fileAddress returns them.
        return own.buildPage(tab, state, engine.getStatusText(), engine.getProductName(), &engine.getScanResults(),
                             engine.getProductUrl(), "http://127.0.0.1:8/file?" + directory + "\\system\\banner.gif",
                             "http://127.0.0.1:8/file?" + directory + "\\system\\newwindow.gif",
                             engine.getUpdateProgress(), engine.getErrorMessage(), engine.getProductVersion(),
                             frameworkVersion(), engine.getPublisher(), engine.getAuthor(),
                             engine.getDefinitionsVersion(), engine.getDefinitionsDate(),
                             engine.getIntroductionMessage(), engine.getScanFinishedMessage(), engine.getLogFilePath(),
                             engine.getManualUpdateUrl(), engine.getTroubleshootUrl(), engine.getVariantUrl(),
                             registryDetails, hostsDetails, &engine.getFixProblems(), &engine.getScanProblems());
    }

    // Two suggestions in each table, none selected.
    void fillResults() {
        // For id "2" this gives subkey Software\Old2, group g2, host ads2.example and state ids
        // r2, h2 and f2, so every row in every table has a distinct id.
        for (const char* id : {"1", "2"}) {
            RegistryModification r;
            r.root = 0x80000001u;
            r.subkey = std::string("Software\\Old") + id;
            r.action = RegistryModification::REMOVE_SUBKEY;
            r.description = "Leftover key";
            r.group = std::string("g") + id;
            r.state.id = std::string("r") + id;
            engine.results.registryChanges.push_back(r);
            HostsModification h;
            h.entry.host = std::string("ads") + id + ".example";
            h.entry.address = "127.0.0.1";
            h.description = "Advertising";
            h.state.id = std::string("h") + id;
            engine.results.hostsChanges.push_back(h);
            FileModification f;
            f.path = std::string("c:\\bad") + id + ".exe";
            f.description = "Known bad file";
            f.state.id = std::string("f") + id;
            engine.results.fileChanges.push_back(f);
        }
    }

    windows::registry::memory::MemoryRegistryService registry;
    // Declared after registry because it takes registry at construction, and members are built in
    // declaration order.
    util::tinyconfig::TinyConfigImpl settings{registry, "HKEY_CURRENT_USER\\Software\\Tamblix\\"};
    StandInEngine engine;
    HtmlPageBuilderImpl builder;
    StandInHost host;
    RecordingDisplay display;
    // Declared last so it is destroyed first, before the members it refers to.
    std::unique_ptr<CsarvaneDlg> window;
};

}  // namespace window_testing
