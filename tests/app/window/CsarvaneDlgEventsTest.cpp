// Clicks on the page: what each element id and class does, the tabs, the
// select-all boxes and the row checkboxes.

#include <set>

#include "tests/app/window/WindowFixture.h"

namespace window_testing {
namespace {

// One row of the click table: before each of its ids is clicked the engine is put in state, and
// the click must leave exactly calls in the engine's log and return result.
struct ClickCase {
    std::vector<std::string> ids;  // the link's id first, then every id bound with it
    int state;
    std::vector<std::string> calls;
    ClickResult result;
};

// Every id of the event map, each with the ids that share its handler.
const ClickCase CLICKS[] = {
    {{"SCAN", "SCAN_EMPH"}, ENGINE_READY, {"scan"}, ClickResult::CANCEL},
    {{"UPDATE", "UPDATE_EMPH"}, ENGINE_READY, {"update"}, ClickResult::CANCEL},
    {{"DONE", "DONE2", "DONE_EMPH", "DONE2_EMPH"}, ENGINE_SCAN_FINISHED, {"finish"}, ClickResult::CANCEL},
    {{"FIX_SELECTED_ITEMS", "FIX2_SELECTED_ITEMS", "FIX_SELECTED_ITEMS_EMPH", "FIX2_SELECTED_ITEMS_EMPH"},
     ENGINE_SCAN_FINISHED,
     {"fix"},
     ClickResult::CANCEL},
    {{"CANCEL_ENGINE", "CANCEL_ENGINE_EMPH"}, ENGINE_SCANNING, {"cancel"}, ClickResult::CANCEL},
    {{"SELECT_ALL_REGISTRY_CHECK", "SELECT_ALL_REGISTRY_CHECK_EMPH"},
     ENGINE_SCAN_FINISHED,
     {"selectAllRegistry 0"},
     ClickResult::CONTINUE},
    {{"SELECT_ALL_HOSTS_CHECK", "SELECT_ALL_HOSTS_CHECK_EMPH"},
     ENGINE_SCAN_FINISHED,
     {"selectAllHosts 0"},
     ClickResult::CONTINUE},
    {{"SELECT_ALL_FILES_CHECK", "SELECT_ALL_FILES_CHECK_EMPH"},
     ENGINE_SCAN_FINISHED,
     {"selectAllFiles 0"},
     ClickResult::CONTINUE},
    {{"HOME_TAB", "HOME_TAB_EMPH"}, ENGINE_READY, {}, ClickResult::CANCEL},
    {{"UPDATES_TAB", "UPDATES_TAB_EMPH"}, ENGINE_READY, {}, ClickResult::CANCEL},
    {{"SETTINGS_TAB", "SETTINGS_TAB_EMPH"}, ENGINE_READY, {}, ClickResult::CANCEL},
    {{"ABOUT_TAB", "ABOUT_TAB_EMPH"}, ENGINE_READY, {}, ClickResult::CANCEL},
    {{"SWITCH_REGISTRY_VIEW"}, ENGINE_SCAN_FINISHED, {}, ClickResult::CANCEL},
    {{"SWITCH_HOSTS_VIEW"}, ENGINE_SCAN_FINISHED, {}, ClickResult::CANCEL},
    {{"DUMP_HTML_CODE"}, ENGINE_READY, {}, ClickResult::CANCEL},
    {{"ButtonOK"}, ENGINE_READY, {}, ClickResult::CONTINUE},
    {{"ButtonCancel"}, ENGINE_SCANNING, {"cancel"}, ClickResult::CONTINUE},
};

// The em letter of a link does what the link does; the host's table gives the
// same answer as the click.
TEST_F(WindowTest, EveryBoundIdDoesItsLinksWork) {
    fillResults();
    openWindow();
    // Read once after the window opened; each clicked id is looked up in this list, and the loop
    // after the clicks checks the list the other way round.
    const std::vector<EventBinding> bindings = window->eventBindings();
    std::set<std::string> covered;
    for (const ClickCase& c : CLICKS) {
        for (const std::string& id : c.ids) {
            SCOPED_TRACE(id);
            covered.insert(id);
            engine.calls.clear();
            engine.state = c.state;
            // The click's own answer and, below, the answer the binding declares must both equal
            // the row's result, so the host's table and the handler cannot disagree.
            EXPECT_EQ(window->onClick(ElementClick{id, "", false}), c.result);
            EXPECT_EQ(engine.calls, c.calls);
            // At least one binding must name this id as an id, not a class; each binding that does
            // must declare the row's result.
            bool bound = false;
            for (const EventBinding& b : bindings)
                if (b.name == id && !b.isClass) {
                    bound = true;
                    EXPECT_EQ(b.result, c.result);
                }
            EXPECT_TRUE(bound);
        }
    }
    // The other way round: the only class binding is FIXCHECKBOX, answering CONTINUE, and every id
    // binding must be an id clicked above, so a binding added without a row fails here.
    for (const EventBinding& b : bindings) {
        SCOPED_TRACE(b.name);
        if (b.isClass) {
            EXPECT_EQ(b.name, "FIXCHECKBOX");
            EXPECT_EQ(b.result, ClickResult::CONTINUE);
        } else {
            EXPECT_EQ(covered.count(b.name), 1u);
        }
    }
}

// Lowercase scan differs from SCAN only in case, and FIXCHECKBOXES merely starts with FIXCHECKBOX;
// neither matches, so, like the unbound id and class, each click returns CONTINUE, calls nothing
// and posts no refresh.
TEST_F(WindowTest, AClickTheWindowDoesNotBindKeepsItsDefaultAction) {
    openWindow();
    const int posted = host.refreshesPosted;
    for (const ElementClick& click : {ElementClick{"bannerlink", "", false}, ElementClick{"", "new-window", false},
                                      ElementClick{"scan", "", false}, ElementClick{"", "FIXCHECKBOXES", false}}) {
        SCOPED_TRACE(click.id + "/" + click.className);
        EXPECT_EQ(window->onClick(click), ClickResult::CONTINUE);
    }
    EXPECT_TRUE(engine.calls.empty());
    EXPECT_EQ(host.refreshesPosted, posted);
}

// The tab rule: only the idle states change the tab; the busy pages stay as
// they are, and the tab is still the old one when the engine is idle again.
TEST_F(WindowTest, TabsChangeOnlyWhileTheEngineIsIdle) {
    // Walks every integer state from ENGINE_READY to ENGINE_UPDATE_CANCELLED, with a fresh window
    // for each, reset at the end so the next one starts from its default tab.
    for (int state = ENGINE_READY; state <= ENGINE_UPDATE_CANCELLED; ++state) {
        SCOPED_TRACE(state);
        // Only these two states count as idle for the tab rule.
        const bool idle = state == ENGINE_READY || state == ENGINE_UPDATE_FINISHED_UPDATED;
        engine.state = state;
        openWindow();
        const int posted = host.refreshesPosted;
        EXPECT_EQ(window->onClick(ElementClick{"UPDATES_TAB_EMPH", "", false}), ClickResult::CANCEL);
        EXPECT_EQ(host.refreshesPosted - posted, idle ? 1 : 0);
        // Going back to ready and rendering shows whether the click stuck: the updates tab after
        // an idle click, the home tab otherwise.
        changeState(ENGINE_READY);
        runRefreshes();
        EXPECT_EQ(host.body, expectedPage(idle ? UPDATES_TAB : HOME_TAB));
        window.reset();
    }
}

// The about tab is chosen on the idle updated page, then a scan is started; once ready again the
// page shows the home tab, so the scan dropped the chosen tab.
TEST_F(WindowTest, AScanStartedFromTheUpdatedPageReturnsToTheHomeTab) {
    engine.state = ENGINE_UPDATE_FINISHED_UPDATED;
    openWindow();
    window->onClick(ElementClick{"ABOUT_TAB", "", false});
    window->onClick(ElementClick{"SCAN", "", false});
    EXPECT_EQ(engine.calls, std::vector<std::string>{"scan"});
    changeState(ENGINE_READY);
    runRefreshes();
    EXPECT_EQ(host.body, expectedPage(HOME_TAB));
}

// Finds the element with this id, takes the text from the <input before it to the /> after it and
// looks for " checked " with a space on each side; an absent id gives false, as the npos test runs
// before substr.
bool rowChecked(const std::string& body, const std::string& id) {
    const auto at = body.find("id=\"" + id + "\"");
    const auto start = body.rfind("<input", at);
    const auto end = body.find("/>", at);
    return at != std::string::npos && body.substr(start, end - start).find(" checked ") != std::string::npos;
}

// For each box: its engine call, the rows of its own table, which must follow it, and rows of the
// other tables, which must stay unchecked.
TEST_F(WindowTest, SelectAllSelectsTheTableAndStaysCheckedAfterTheRender) {
    struct Case {
        const char* checkBox;
        const char* call;
        std::vector<std::string> rows;
        std::vector<std::string> otherRows;
    };
    const Case cases[] = {
        {REGISTRY_CHECK, "selectAllRegistry", {"r1", "r2"}, {"h1", "f2"}},
        {HOSTS_CHECK, "selectAllHosts", {"h1", "h2"}, {"r1", "f1"}},
        {FILES_CHECK, "selectAllFiles", {"f1", "f2"}, {"r2", "h2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.checkBox);
        // Fresh results each case, so rows a previous case selected do not stay checked in the
        // engine.
        engine.results = ScanResults();
        fillResults();
        engine.state = ENGINE_SCAN_FINISHED;
        engine.changeCounter = 3;
        engine.calls.clear();
        openWindow();
        // Ticks and then unticks; host.tick sets the host's box before the click, as the page
        // would, and the click carries the same state, so a tick must send "selectAllRegistry 1"
        // for the registry box.
        for (const int checked : {1, 0}) {
            const int renders = host.renders;
            host.tick(c.checkBox, checked);
            EXPECT_EQ(window->onClick(ElementClick{c.checkBox, "", checked == 1}), ClickResult::CONTINUE);
            EXPECT_EQ(engine.calls.back(), c.call + std::string(checked ? " 1" : " 0"));
            runRefreshes();
            // One render per click, through which the box keeps its state while the other two
            // select-all boxes read 0.
            EXPECT_EQ(host.renders, renders + 1);
            for (const std::string& row : c.rows) EXPECT_EQ(rowChecked(host.body, row), checked == 1) << row;
            for (const std::string& row : c.otherRows) EXPECT_FALSE(rowChecked(host.body, row)) << row;
            EXPECT_EQ(host.checkBoxes[c.checkBox], checked);
            for (const char* other : {REGISTRY_CHECK, HOSTS_CHECK, FILES_CHECK})
                if (other != c.checkBox) {
                    EXPECT_EQ(host.checkBoxes[other], 0) << other;
                }
        }
        window.reset();
    }
}

TEST_F(WindowTest, FinishForgetsTheSelectAllBoxes) {
    fillResults();
    engine.state = ENGINE_SCAN_FINISHED;
    engine.changeCounter = 3;
    openWindow();
    for (const char* id : {REGISTRY_CHECK, HOSTS_CHECK}) {
        host.tick(id, 1);
        window->onClick(ElementClick{id, "", true});
        runRefreshes();
    }
    // Checked before the finish, so the zeros at the end can only come from the finish, not from a
    // tick that never took.
    ASSERT_EQ(host.checkBoxes[REGISTRY_CHECK], 1);

    EXPECT_EQ(window->onClick(ElementClick{"DONE2_EMPH", "", false}), ClickResult::CANCEL);
    EXPECT_EQ(engine.calls.back(), "finish");
    changeState(ENGINE_READY);
    runRefreshes();
    // The next scan's tables start with every select-all box unchecked.
    changeState(ENGINE_SCAN_FINISHED);
    runRefreshes();
    for (const char* id : {REGISTRY_CHECK, HOSTS_CHECK, FILES_CHECK}) EXPECT_EQ(host.checkBoxes[id], 0) << id;
}

// Row checkboxes match by class, also when FIXCHECKBOX is one of several; each click becomes
// "select <id> <0|1>" from the click's own flag, and the page is not rebuilt.
TEST_F(WindowTest, ARowCheckboxIsForwardedWithoutARender) {
    fillResults();
    engine.state = ENGINE_SCAN_FINISHED;
    engine.changeCounter = 3;
    openWindow();
    const int renders = host.renders;
    const int posted = host.refreshesPosted;
    const std::string body = host.body;
    EXPECT_EQ(window->onClick(ElementClick{"h2", "FIXCHECKBOX", true}), ClickResult::CONTINUE);
    EXPECT_EQ(window->onClick(ElementClick{"r1", "odd FIXCHECKBOX", true}), ClickResult::CONTINUE);
    EXPECT_EQ(window->onClick(ElementClick{"r1", "FIXCHECKBOX", false}), ClickResult::CONTINUE);
    EXPECT_EQ(engine.calls, (std::vector<std::string>{"select h2 1", "select r1 1", "select r1 0"}));
    window->onUpdate();
    EXPECT_EQ(host.renders, renders);
    EXPECT_EQ(host.refreshesPosted, posted);
    EXPECT_EQ(host.body, body);
    // The engine holds the choice: the next page shows it.
    changeState(ENGINE_SCAN_FINISHED);
    runRefreshes();
    // r1 was ticked and then unticked, so only h2 shows checked once the engine's state change
    // brings a render.
    EXPECT_TRUE(rowChecked(host.body, "h2"));
    EXPECT_FALSE(rowChecked(host.body, "r1"));
}

}  // namespace
}  // namespace window_testing
