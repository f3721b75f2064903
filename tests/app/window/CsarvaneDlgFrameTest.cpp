// The window's frame: start, remembered position, closing, keys, the system
// menu, and the failure boxes of the guarded handlers.

#include <functional>
#include <stdexcept>

#include "platform/failure/LastError.h"
#include "platform/failure/SystemErrors.h"
#include "platform/registry/RegistryExceptions.h"
#include "tests/app/window/WindowFixture.h"

namespace window_testing {
namespace {

// Field by field; the tests compare rectangles only through this.
bool sameRect(const WindowRect& a, const WindowRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Built by hand rather than through openWindow so the state before onInitDialog can be seen:
// construction alone posts no refresh.
TEST_F(WindowTest, TheStartNamesTheWindowAndQueuesTheFirstRender) {
    window = std::make_unique<CsarvaneDlg>(engine, PROGRAM_DIRECTORY, builder, settings, host, display);
    EXPECT_EQ(host.refreshesPosted, 0);
    EXPECT_TRUE(window->onInitDialog());
    EXPECT_EQ(host.title, "Demo Cleaner");
    EXPECT_EQ(host.iconFiles, std::vector<std::string>{".\\system\\icon.ico"});
    // Starting posts exactly one refresh and renders nothing itself; runRefreshes then produces
    // the page.
    EXPECT_EQ(host.refreshesPosted, 1);
    EXPECT_EQ(host.renders, 0);  // the render belongs to the queued message
    runRefreshes();
    EXPECT_EQ(host.body, expectedPage());
    engine.notifyObservers();  // the window listens from now on
    EXPECT_EQ(host.refreshesPosted, 2);
    EXPECT_TRUE(display.boxes.empty());
}

// Positions are kept per screen size under "<width>.<height>." plus x1, y1, x2, y2; the window
// moves only when all four exist for the current size, so 1280x1024, lacking y2, and 1920x1080
// keep the template's position.
TEST_F(WindowTest, ThePositionIsRestoredForTheScreensResolution) {
    settings.setInt("1024.768.x1", -8);
    settings.setInt("1024.768.y1", 20);
    settings.setInt("1024.768.x2", 900);
    settings.setInt("1024.768.y2", 700);
    settings.setInt("1280.1024.x1", 5);
    settings.setInt("1280.1024.y1", 6);
    settings.setInt("1280.1024.x2", 7);
    struct Case {
        const char* what;
        ScreenSize screen;
        bool moves;
    };
    const Case cases[] = {
        {"all four values", {1024, 768}, true},
        {"y2 missing: the template's position", {1280, 1024}, false},
        {"a resolution never seen", {1920, 1080}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared per case so only this opening's move is counted.
        host.moves.clear();
        host.screen = c.screen;
        openWindow();
        ASSERT_EQ(host.moves.size(), c.moves ? 1u : 0u);
        if (c.moves) {
            // The stored rectangle is applied as it is, its negative left edge included.
            EXPECT_TRUE(sameRect(host.moves[0], WindowRect{-8, 20, 900, 700}));
        }
        EXPECT_TRUE(display.boxes.empty());
        window.reset();
    }
}

// Each case closes a scanning window with onCancel: the engine gets one cancel and the dialog ends
// once; the rectangle is written under the current size's keys only when the window is neither
// minimised nor maximised.
TEST_F(WindowTest, ClosingCancelsTheEngineAndRemembersANormalWindowsPosition) {
    struct Case {
        const char* what;
        bool iconic;
        bool zoomed;
        ScreenSize screen;
        bool written;
    };
    const Case cases[] = {
        {"normal", false, false, {1024, 768}, true},
        {"another resolution", false, false, {1280, 1024}, true},
        {"minimised", true, false, {1024, 768}, false},
        {"maximised", false, true, {1024, 768}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new in-memory registry per case, holding only the settings key, so one case's writes
        // cannot answer another case's reads.
        windows::registry::memory::MemoryRegistryService fresh;
        fresh.importHive(windows::registry::tree::HiveId::USER,
                         registry_test::header("REGISTRY\\\\User\\\\S-1-5-21-0-0-0-1000") +
                             registry_test::key("Software\\\\Tamblix"));
        util::tinyconfig::TinyConfigImpl store(fresh, "HKEY_CURRENT_USER\\Software\\Tamblix\\");
        host.iconic = c.iconic;
        host.zoomed = c.zoomed;
        host.screen = c.screen;
        // Reaches past the 1024x768 screen on several sides, yet is stored unchanged.
        host.rect = WindowRect{-4, 10, 1030, 760};
        host.endDialogs = 0;
        engine.calls.clear();
        engine.state = ENGINE_SCANNING;
        CsarvaneDlg closing(engine, PROGRAM_DIRECTORY, builder, store, host, display);
        closing.onInitDialog();
        closing.onCancel();
        EXPECT_EQ(engine.calls, std::vector<std::string>{"cancel"});
        EXPECT_EQ(host.endDialogs, 1);
        const std::string prefix = std::to_string(c.screen.width) + "." + std::to_string(c.screen.height) + ".";
        if (c.written) {
            EXPECT_EQ(store.getInt(prefix + "x1"), -4);
            EXPECT_EQ(store.getInt(prefix + "y1"), 10);
            EXPECT_EQ(store.getInt(prefix + "x2"), 1030);
            EXPECT_EQ(store.getInt(prefix + "y2"), 760);
        } else {
            // Nothing was written, and reading a missing key throws.
            EXPECT_THROW(store.getInt(prefix + "x1"), util::tinyconfig::TinyConfigException);
        }
    }
}

// A settings store that refuses the position must not keep the window open.
TEST_F(WindowTest, APositionTheStoreRefusesStillCloses) {
    openWindow();
    // Made read-only after the window opened, so only the closing write is refused.
    registry.setReadOnly(true);
    EXPECT_EQ(window->onClick(ElementClick{"ButtonCancel", "", false}), ClickResult::CONTINUE);
    EXPECT_EQ(engine.calls, std::vector<std::string>{"cancel"});
    EXPECT_EQ(host.endDialogs, 1);
    EXPECT_TRUE(display.boxes.empty());
}

TEST_F(WindowTest, EnterDoesNothing) {
    openWindow();
    window->onOK();
    EXPECT_TRUE(engine.calls.empty());
    EXPECT_EQ(host.endDialogs, 0);
}

TEST_F(WindowTest, OnlyTheReloadKeysAreSwallowed) {
    openWindow();
    // Two key codes are swallowed; the other four pass on.
    const std::pair<unsigned, bool> keys[] = {{0x74, true},  {0xA8, true},  {0x0D, false},
                                              {0x1B, false}, {0x75, false}, {0x52, false}};
    for (const auto& [key, swallowed] : keys) EXPECT_EQ(window->isSwallowedKey(key), swallowed) << key;
}

TEST_F(WindowTest, TheAboutCommandShowsTheAboutBoxThenRefreshes) {
    openWindow();
    // Each pair is a command and how many about boxes it must show; every box is followed by one
    // posted refresh, and the other commands do neither.
    const std::pair<unsigned, int> commands[] = {{0x10, 1}, {0x13, 1}, {0xF060, 0}, {0xF020, 0}, {0x20, 0}};
    for (const auto& [command, boxes] : commands) {
        SCOPED_TRACE(command);
        host.aboutBoxes = 0;
        const int posted = host.refreshesPosted;
        window->onSysCommand(command);
        EXPECT_EQ(host.aboutBoxes, boxes);
        EXPECT_EQ(host.refreshesPosted - posted, boxes);
    }
}

// The text shared by every failure box: the given opening, a fixed contact sentence, then the
// product and framework lines, each ending in a newline.
std::string head(const std::string& opening) {
    return opening +
           " Please contact support@tamblix.example and include this message.\nDemo Cleaner v1.2\nTamblix Framework  "
           "v0.048a\n";
}

// A page that cannot be built: the body is emptied and one box tells why.
TEST_F(WindowTest, APageThatCannotBeBuiltIsEmptyAndReportedOnce) {
    // Its buildPage only runs the case's fail, which throws; the logic_error is reached only if
    // fail returns.
    struct FailingBuilder : HtmlPageBuilderImpl {
        std::function<void()> fail;
        const std::string& buildPage(const int&, const int&, const std::string&, const std::string&, const ScanResults*,
                                     const std::string&, const std::string&, const std::string&, int,
                                     const std::string&, const std::string&, const std::string&, const std::string&,
                                     const std::string&, int, const std::string&, const std::string&,
                                     const std::string&, const std::string&, const std::string&, const std::string&,
                                     const std::string&, bool, bool, const std::vector<std::string>*,
                                     const std::vector<std::string>*) override {
            fail();
            throw std::logic_error("not reached");
        }
    };
    struct Case {
        const char* what;
        std::function<void()> fail;
        std::string text;
    };
    // The program's own exception type gives the plain opening and its message; any other thrown
    // value gives the "..." opening, no message, and the system's error text last.
    const Case cases[] = {
        {"a failure of the program", [] { throw exceptions::RuntimeException("Could not build the page"); },
         head("An unexpected Exception occured.") + "Could not build the page\nMethod: getHtml()\nsarvaneDlg:692"},
        {"anything else",
         [] {
             // The last error is set just before the throw of a plain int, so the box can end with
             // that error's text.
             platform::setLastError(5);
             throw 42;
         },
         head("An unexpected ... exception occured.") + "Method: getHtml()\nsarvaneDlg:692\n" + SystemErrors::map(5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FailingBuilder failing;
        failing.fail = c.fail;
        display.boxes.clear();
        host.body = "old page";
        // Never given onInitDialog: the failing render comes from onUpdate alone.
        CsarvaneDlg broken(engine, PROGRAM_DIRECTORY, failing, settings, host, display);
        broken.onUpdate();
        // The old body is replaced by an empty one, and the single box is an error box with no
        // owner window.
        EXPECT_EQ(host.body, "");
        ASSERT_EQ(display.boxes.size(), 1u);
        EXPECT_EQ(display.boxes[0].caption, "Tamblix Error");
        EXPECT_EQ(display.boxes[0].style, MESSAGE_STYLE_ERROR);
        EXPECT_EQ(display.boxes[0].owner, nullptr);
        EXPECT_EQ(display.boxes[0].text, c.text);
    }
}

// Each guarded handler names itself, and carries on as if its body had ended.
TEST_F(WindowTest, EachGuardedHandlerReportsItsFailureAndCarriesOn) {
    // Each case makes one engine call or one host operation fail and runs one handler; the box
    // must name that handler after the shared head and the failure's message.
    struct Case {
        const char* engineCall;  // the engine operation that fails, or null
        const char* hostCall;    // the host operation that fails, or null
        std::function<void(CsarvaneDlg&)> act;
        std::string where;
    };
    const Case cases[] = {
        {"fix", nullptr,
         [](CsarvaneDlg& w) {
             // The handler still answers CANCEL, as it would had its body ended normally.
             EXPECT_EQ(w.onClick(ElementClick{"FIX_SELECTED_ITEMS", "", false}), ClickResult::CANCEL);
         },
         "OnFixSelectedItems(IHTMLElement *pElement)\nsarvaneDlg:522"},
        {"selectAllRegistry 0", nullptr,
         [](CsarvaneDlg& w) {
             w.onClick(ElementClick{REGISTRY_CHECK, "", false});
         },
         "OnSelectAllRegistryItems(IHTMLElement *pElement)\nsarvaneDlg:464"},
        {"selectAllHosts 0", nullptr,
         [](CsarvaneDlg& w) {
             w.onClick(ElementClick{HOSTS_CHECK, "", false});
         },
         "OnSelectAllHostsItems(IHTMLElement *pElement)\nsarvaneDlg:485"},
        {"selectAllFiles 0", nullptr,
         [](CsarvaneDlg& w) {
             w.onClick(ElementClick{FILES_CHECK, "", false});
         },
         "OnSelectAllFilesItems(IHTMLElement *pElement)\nsarvaneDlg:506"},
        {nullptr, "showAboutBox", [](CsarvaneDlg& w) { w.onSysCommand(IDM_ABOUTBOX); },
         "OnSysCommand(UINT nID, LPARAM lParam)\nsarvaneDlg:345"},
        {nullptr, "setWindowText", [](CsarvaneDlg& w) { EXPECT_TRUE(w.onInitDialog()); },
         "OnInitDialog()\nsarvaneDlg:321"},
        {nullptr, "setBodyHtml", [](CsarvaneDlg& w) { EXPECT_EQ(w.onUpdate(), 1); },
         "DoDataExchange(CDataExchange* pDX)\nsarvaneDlg:238"},
        {nullptr, "getCheckBox",
         [](CsarvaneDlg& w) {
             // A switch click whose exchange fails is reported under DoDataExchange, and the click
             // still answers CANCEL.
             EXPECT_EQ(w.onClick(ElementClick{"SWITCH_HOSTS_VIEW", "", false}), ClickResult::CANCEL);
         },
         "DoDataExchange(CDataExchange* pDX)\nsarvaneDlg:238"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        display.boxes.clear();
        CsarvaneDlg w(engine, PROGRAM_DIRECTORY, builder, settings, host, display);
        // Throws only for the call the case names; every other engine call goes through.
        engine.onCall = [&](const std::string& call) {
            if (c.engineCall && call == c.engineCall) throw exceptions::RuntimeException("engine broke");
        };
        // An empty name makes no host operation fail.
        host.failing = c.hostCall ? c.hostCall : "";
        c.act(w);
        // Cleared before the checks and before the next case builds its own window.
        host.failing.clear();
        engine.onCall = nullptr;
        ASSERT_EQ(display.boxes.size(), 1u);
        EXPECT_EQ(display.boxes[0].text, head("An unexpected Exception occured.") +
                                             (c.engineCall ? "engine broke" : "host broke") + "\nMethod: " + c.where);
    }
}

// The select-all handler goes on after its exchange failed: the engine is still
// told (with what the window last knew) and the page refreshed.
TEST_F(WindowTest, AFailedExchangeInsideAHandlerIsReportedOnce) {
    openWindow();
    host.failing = "getCheckBox";
    const int posted = host.refreshesPosted;
    window->onClick(ElementClick{REGISTRY_CHECK, "", true});
    // The click says checked, yet the engine is told 0: the value comes from the exchange with the
    // host's box, which failed, so the window's last known value is sent, and the page is still
    // refreshed once.
    EXPECT_EQ(engine.calls, std::vector<std::string>{"selectAllRegistry 0"});
    EXPECT_EQ(host.refreshesPosted - posted, 1);
    ASSERT_EQ(display.boxes.size(), 1u);
    EXPECT_NE(display.boxes[0].text.find("DoDataExchange"), std::string::npos);
}

// removeObserver throws while the window is destroyed; the destructor reports it in a box instead
// of letting it leave, so the block on the next line ends normally.
TEST_F(WindowTest, TheEngineRefusingToLetGoIsReportedByTheDestructor) {
    struct ClingingEngine : StandInEngine {
        void removeObserver(Observer*) override { throw exceptions::RuntimeException("still running"); }
    } clinging;
    { CsarvaneDlg w(clinging, PROGRAM_DIRECTORY, builder, settings, host, display); }
    ASSERT_EQ(display.boxes.size(), 1u);
    EXPECT_EQ(display.boxes[0].text,
              head("An unexpected Exception occured.") + "still running\nMethod: ~CsarvaneDlg()\nsarvaneDlg:132");
}

}  // namespace
}  // namespace window_testing
