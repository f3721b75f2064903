// The window's renders: when the body is rebuilt, what goes into it, the style
// sheet, and the notifications that come from the engine's worker.

#include <fstream>
#include <sstream>
#include <thread>

#include "tests/app/window/WindowFixture.h"

namespace window_testing {
namespace {

std::string assertionLog() {
    std::ifstream in("assertion.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(WindowTest, TheBodyIsRebuiltWhenTheChangeCounterMovedOrStillStandsAtZero) {
    struct Case {
        const char* what;
        unsigned renderedAt;
        unsigned now;
        bool notified;
        bool renders;
    };
    const Case cases[] = {
        {"moved, with the engine's notification", 5, 6, true, true},
        {"moved, without a notification", 5, 6, false, true},
        {"not moved, without a notification", 5, 5, false, false},
        {"not moved, notified all the same", 5, 5, true, true},
        {"no state change yet", 0, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine.changeCounter = c.renderedAt;
        openWindow();
        const int before = host.renders;
        engine.state = ENGINE_UPDATE_FAILED;
        engine.errorMessage = "The server did not answer";
        engine.changeCounter = c.now;
        if (c.notified) engine.notifyObservers();
        window->onUpdate();
        EXPECT_EQ(host.renders - before, c.renders ? 1 : 0);
        if (c.renders) {
            EXPECT_EQ(host.body, expectedPage());
        }
        window.reset();
        engine.state = ENGINE_READY;
        host.refreshesQueued = 0;
    }
}

TEST_F(WindowTest, ThePageIsBuiltFromEveryValueOfTheEngineAndTheWindow) {
    fillResults();
    engine.statusText = "Scanning c:\\windows";
    engine.errorMessage = "Disk <full>";
    engine.updateProgress = 42;
    engine.logFilePath = "c:\\users\\me\\Documents\\log.txt";
    engine.results.fixProblems = {"could not remove c:\\bad1.exe"};
    engine.results.scanProblems = {"could not read HKLM\\Software"};
    struct Case {
        int state;
        const char* tab;  // the tab clicked while ready, or null
        int shownTab;
    };
    const Case cases[] = {
        {ENGINE_READY, nullptr, HOME_TAB},
        {ENGINE_READY, "UPDATES_TAB", UPDATES_TAB},
        {ENGINE_READY, "SETTINGS_TAB", SETTINGS_TAB},
        {ENGINE_READY, "ABOUT_TAB", ABOUT_TAB},
        {ENGINE_SCANNING, nullptr, HOME_TAB},
        {ENGINE_SCAN_FINISHED, nullptr, HOME_TAB},
        {ENGINE_SCAN_FAILED, nullptr, HOME_TAB},
        {ENGINE_SCAN_CANCELLED, nullptr, HOME_TAB},
        {ENGINE_FIXING, nullptr, HOME_TAB},
        {ENGINE_FIX_FINISHED, nullptr, HOME_TAB},
        {ENGINE_FIX_FAILED, nullptr, HOME_TAB},
        {ENGINE_UPDATING, nullptr, HOME_TAB},
        {ENGINE_UPDATE_FINISHED_UPDATED, nullptr, HOME_TAB},
        {ENGINE_UPDATE_FINISHED_NOT_UPDATED, nullptr, HOME_TAB},
        {ENGINE_UPDATE_FAILED, nullptr, HOME_TAB},
        {ENGINE_UPDATE_CANCELLED, nullptr, HOME_TAB},
    };
    openWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.state) + (c.tab ? std::string(" ") + c.tab : ""));
        engine.state = ENGINE_READY;
        window->onClick(ElementClick{c.tab ? c.tab : "HOME_TAB", "", false});
        changeState(c.state);
        runRefreshes();
        EXPECT_EQ(host.body, expectedPage(c.shownTab));
    }
    // The images are the files beside the program, at the addresses the host serves them under.
    ASSERT_GE(host.addressesAsked.size(), 2u);
    EXPECT_EQ(host.addressesAsked[0], "c:\\Program Files\\Demo\\\\system\\banner.gif");
    EXPECT_EQ(host.addressesAsked[1], "c:\\Program Files\\Demo\\\\system\\newwindow.gif");
}

// The definitions' message is stored with placeholders; the page of a finished
// scan shows the scan's figures in their place.
TEST_F(WindowTest, TheScanFinishedMessageShowsTheScansFigures) {
    fillResults();
    engine.scanFinishedMessage = "<p>The scan found %FOUND_ERRORS% registry problems in %SCAN_TIME%.</p>";
    engine.scanFigures = {{"%FOUND_ERRORS%", "4"}, {"%SCAN_TIME%", "1 minutes and 2 seconds"}};
    openWindow();
    changeState(ENGINE_SCAN_FINISHED);
    runRefreshes();
    EXPECT_NE(host.body.find("<p>The scan found 4 registry problems in 1 minutes and 2 seconds.</p>"),
              std::string::npos);
    EXPECT_EQ(host.body.find("%FOUND_ERRORS%"), std::string::npos);
}

TEST_F(WindowTest, TheDetailsSwitchesTurnOverAndKeepTheSelectAllBoxes) {
    fillResults();
    engine.state = ENGINE_SCAN_FINISHED;
    engine.changeCounter = 3;
    openWindow();
    host.tick(HOSTS_CHECK, 1);
    EXPECT_EQ(window->onClick(ElementClick{"SWITCH_REGISTRY_VIEW", "", false}), ClickResult::CANCEL);
    runRefreshes();
    EXPECT_EQ(host.body, expectedPage(HOME_TAB, true, false));
    EXPECT_EQ(host.checkBoxes[HOSTS_CHECK], 1);
    window->onClick(ElementClick{"SWITCH_HOSTS_VIEW", "", false});
    runRefreshes();
    EXPECT_EQ(host.body, expectedPage(HOME_TAB, true, true));
    window->onClick(ElementClick{"SWITCH_REGISTRY_VIEW", "", false});
    runRefreshes();
    EXPECT_EQ(host.body, expectedPage(HOME_TAB, false, true));
    EXPECT_EQ(host.checkBoxes[HOSTS_CHECK], 1);
    EXPECT_TRUE(engine.calls.empty());
}

TEST_F(WindowTest, TheStyleSheetIsPutOnceWhenItsElementExists) {
    engine.styleSheet = "body { color: #123; }";
    engine.changeCounter = 2;

    // The element is there from the first exchange on.
    openWindow();
    window->onUpdate();
    changeState(ENGINE_SCANNING);
    runRefreshes();
    EXPECT_EQ(host.sheets, std::vector<std::string>{"body { color: #123; }"});
    window.reset();

    // The document is still loading: nothing yet, then once it is there.
    host.sheets.clear();
    host.styleElement = false;
    openWindow();
    EXPECT_TRUE(host.sheets.empty());
    host.styleElement = true;
    window->onUpdate();
    window->onUpdate();
    EXPECT_EQ(host.sheets.size(), 1u);
}

TEST_F(WindowTest, AStyleElementWithoutASheetIsAnAssertionAndIsTriedAgain) {
    const std::string before = assertionLog();
    host.sheetRefused = true;
    openWindow();
    const std::string report = assertionLog().substr(before.size());
    EXPECT_NE(report.find("Assertion failed. Message: sheetTaken\n"), std::string::npos) << report;
    EXPECT_TRUE(display.boxes.empty());
    EXPECT_EQ(host.body, expectedPage());  // the page itself is there

    host.sheetRefused = false;
    window->onUpdate();
    EXPECT_EQ(host.sheets.size(), 1u);
}

// A reload of the page (which the window's keys do not cause, but the browser
// may) gives a new document with the skeleton's empty body and no style.
TEST_F(WindowTest, AReloadedDocumentIsRenderedAndStyledAgain) {
    fillResults();
    engine.styleSheet = "p { margin: 0; }";
    engine.state = ENGINE_SCAN_FINISHED;
    engine.changeCounter = 9;
    openWindow();
    host.tick(FILES_CHECK, 1);
    window->onClick(ElementClick{FILES_CHECK, "", true});
    runRefreshes();
    ASSERT_EQ(host.sheets.size(), 1u);

    host.body.clear();
    host.checkBoxes.clear();
    window->onDocumentComplete();
    EXPECT_EQ(host.body, expectedPage());
    EXPECT_EQ(host.sheets.size(), 2u);
    EXPECT_EQ(host.checkBoxes[FILES_CHECK], 1);

    // The first load of a document is only an exchange like any other.
    const int renders = host.renders;
    window->onUpdate();
    EXPECT_EQ(host.renders, renders);
    EXPECT_EQ(host.sheets.size(), 2u);
}

// The engine notifies from its worker with its lock held: the window may only
// note that its page is stale and queue a refresh; the render waits for the
// window thread.
TEST_F(WindowTest, ANotificationFromTheWorkerOnlyQueuesARefresh) {
    engine.state = ENGINE_SCANNING;
    engine.statusText = "Scanning";
    engine.changeCounter = 4;
    openWindow();
    // What the next render must show; the counter has not moved, so only the
    // notifications can make the window render it.
    fillResults();
    engine.state = ENGINE_SCAN_FINISHED;
    const int posted = host.refreshesPosted;

    constexpr int NOTIFICATIONS = 2000;
    std::thread worker([this] {
        for (int i = 0; i < NOTIFICATIONS; ++i) engine.notifyObservers();
    });
    // The window thread goes on taking its messages meanwhile.
    for (int i = 0; i < 100; ++i) window->onUpdate();
    worker.join();

    EXPECT_EQ(host.refreshesPosted - posted, NOTIFICATIONS);
    EXPECT_FALSE(host.usedOffWindowThread);
    runRefreshes();
    EXPECT_EQ(host.body, expectedPage());
}

TEST_F(WindowTest, AClosedWindowHearsNoMoreOfTheEngine) {
    openWindow();
    window.reset();
    const int posted = host.refreshesPosted;
    engine.notifyObservers();
    EXPECT_EQ(host.refreshesPosted, posted);
}

}  // namespace
}  // namespace window_testing
