// The window's event map and its click handlers. The map is the one table both
// onClick and eventBindings() read, so a host that must decide the default action
// before the handler runs gets the answer the handler gives.

#include <sstream>

#include "app/window/CsarvaneDlg.h"

namespace com::quorvex::products::tamblix::window {

namespace {
constexpr ClickResult CONTINUE = ClickResult::CONTINUE;
constexpr ClickResult CANCEL = ClickResult::CANCEL;

bool hasClass(const std::string& classNames, const std::string& wanted) {
    std::istringstream names(classNames);
    std::string name;
    while (names >> name)
        if (name == wanted) return true;
    return false;
}
}  // namespace

// The ..._EMPH ids are the em elements around the access-key letters inside the
// links: a click on the letter has the em element as its source.
const std::vector<CsarvaneDlg::EventEntry>& CsarvaneDlg::_eventMap() {
    using W = CsarvaneDlg;
    using C = const ElementClick&;
    // clang-format off
    static const std::vector<EventEntry> map = {
        {{"ButtonOK"}, false, CONTINUE, [](W& w, C) { w.onOK(); }},
        {{"ButtonCancel"}, false, CONTINUE, [](W& w, C) { w.onCancel(); }},
        {{"DUMP_HTML_CODE"}, false, CANCEL, [](W&, C) {}},
        {{"SCAN", "SCAN_EMPH"}, false, CANCEL, [](W& w, C) { w._onScan(); }},
        {{"UPDATE", "UPDATE_EMPH"}, false, CANCEL, [](W& w, C) { w._engine.update(); }},
        {{"HOME_TAB", "HOME_TAB_EMPH"}, false, CANCEL, [](W& w, C) { w._selectTab(HOME_TAB); }},
        {{"UPDATES_TAB", "UPDATES_TAB_EMPH"}, false, CANCEL, [](W& w, C) { w._selectTab(UPDATES_TAB); }},
        {{"SETTINGS_TAB", "SETTINGS_TAB_EMPH"}, false, CANCEL, [](W& w, C) { w._selectTab(SETTINGS_TAB); }},
        {{"ABOUT_TAB", "ABOUT_TAB_EMPH"}, false, CANCEL, [](W& w, C) { w._selectTab(ABOUT_TAB); }},
        {{"DONE", "DONE2", "DONE_EMPH", "DONE2_EMPH"}, false, CANCEL, [](W& w, C) { w._onDone(); }},
        {{"SELECT_ALL_REGISTRY_CHECK", "SELECT_ALL_REGISTRY_CHECK_EMPH"}, false, CONTINUE,
         [](W& w, C) { w._onSelectAllRegistryItems(); }},
        {{"SELECT_ALL_HOSTS_CHECK", "SELECT_ALL_HOSTS_CHECK_EMPH"}, false, CONTINUE,
         [](W& w, C) { w._onSelectAllHostsItems(); }},
        {{"SELECT_ALL_FILES_CHECK", "SELECT_ALL_FILES_CHECK_EMPH"}, false, CONTINUE,
         [](W& w, C) { w._onSelectAllFilesItems(); }},
        {{"FIX_SELECTED_ITEMS", "FIX2_SELECTED_ITEMS", "FIX_SELECTED_ITEMS_EMPH", "FIX2_SELECTED_ITEMS_EMPH"}, false,
         CANCEL, [](W& w, C) { w._onFixSelectedItems(); }},
        {{"CANCEL_ENGINE", "CANCEL_ENGINE_EMPH"}, false, CANCEL, [](W& w, C) { w._engine.cancel(); }},
        {{"SWITCH_REGISTRY_VIEW"}, false, CANCEL, [](W& w, C) { w._switchDetails(w._registryDetailsShown); }},
        {{"SWITCH_HOSTS_VIEW"}, false, CANCEL, [](W& w, C) { w._switchDetails(w._hostsDetailsShown); }},
        {{"FIXCHECKBOX"}, true, CONTINUE, [](W& w, C click) { w._onFixCheckBox(click); }},
    };
    // clang-format on
    return map;
}

const CsarvaneDlg::EventEntry* CsarvaneDlg::_findEntry(const ElementClick& click) {
    for (const EventEntry& entry : _eventMap())
        if (!entry.isClass)
            for (const std::string& name : entry.names)
                if (name == click.id) return &entry;
    for (const EventEntry& entry : _eventMap())
        if (entry.isClass)
            for (const std::string& name : entry.names)
                if (hasClass(click.className, name)) return &entry;
    return nullptr;
}

ClickResult CsarvaneDlg::onClick(const ElementClick& click) {
    const EventEntry* entry = _findEntry(click);
    if (entry == nullptr) return CONTINUE;  // not the window's: the element does what it does
    entry->handler(*this, click);
    return entry->result;
}

std::vector<EventBinding> CsarvaneDlg::eventBindings() const {
    std::vector<EventBinding> bindings;
    for (const EventEntry& entry : _eventMap())
        for (const std::string& name : entry.names) bindings.push_back(EventBinding{name, entry.isClass, entry.result});
    return bindings;
}

// Tabs change only while the engine is idle; elsewhere the page of the running
// or finished work stays.
void CsarvaneDlg::_selectTab(int tab) {
    const int state = _engine.getState();
    if (state != ENGINE_READY && state != ENGINE_UPDATE_FINISHED_UPDATED) return;
    _currentTab = tab;
    _refresh();
}

// A scan started from the update-finished page shows the Home tab.
void CsarvaneDlg::_onScan() {
    _selectTab(HOME_TAB);
    _engine.scan();
}

// Back to the home page; the next tables start with no select-all box checked.
void CsarvaneDlg::_onDone() {
    _selectAllStates.clear();
    _engine.finish();
}

void CsarvaneDlg::_onSelectAllRegistryItems() {
    _guard("OnSelectAllRegistryItems(IHTMLElement *pElement)", 464,
           [this] { _selectAll("SELECT_ALL_REGISTRY_CHECK", &TamblixEngine::selectAllRegistry); });
}

void CsarvaneDlg::_onSelectAllHostsItems() {
    _guard("OnSelectAllHostsItems(IHTMLElement *pElement)", 485,
           [this] { _selectAll("SELECT_ALL_HOSTS_CHECK", &TamblixEngine::selectAllHosts); });
}

void CsarvaneDlg::_onSelectAllFilesItems() {
    _guard("OnSelectAllFilesItems(IHTMLElement *pElement)", 506,
           [this] { _selectAll("SELECT_ALL_FILES_CHECK", &TamblixEngine::selectAllFiles); });
}

// The selection is in the engine already, forwarded click by click.
void CsarvaneDlg::_onFixSelectedItems() {
    _guard("OnFixSelectedItems(IHTMLElement *pElement)", 522, [this] { _engine.fix(); });
}

// A row's checkbox: the engine keeps the choice in its record, and the browser
// keeps the box as clicked; nothing is rendered.
void CsarvaneDlg::_onFixCheckBox(const ElementClick& click) {
    _engine.setSelected(ModificationSelection{click.id, click.checked});
}

void CsarvaneDlg::_selectAll(const std::string& checkBoxId, void (TamblixEngine::*selectAll)(bool)) {
    _updateData(true);
    (_engine.*selectAll)(_selectAllStates[checkBoxId] != 0);
    _refresh();  // every row checkbox of the table follows
}

void CsarvaneDlg::_switchDetails(bool& shown) {
    _updateData(true);  // the select-all checkboxes survive the render
    shown = !shown;
    _refresh();
}

}  // namespace com::quorvex::products::tamblix::window
