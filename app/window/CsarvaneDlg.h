#pragma once
// The product's only window: its document shows the page of the engine's
// current state, and clicks on the page's elements become engine operations, a
// change of tab or of a details switch. The window owns none of the engine's
// data; it listens to the engine, and each notification queues a render on the
// window thread, which rebuilds the whole body when the engine's change counter
// has moved. It remembers the three select-all checkboxes across renders and
// its position per screen resolution in the settings store.
//
// The guarded handlers report a failure of their body in a message box (product
// name "Tamblix") and carry on as if the body had ended.

#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/MessageDisplay.h"
#include "app/MessageNotifier.h"
#include "app/pages/HtmlPageBuilder.h"
#include "app/window/WindowHost.h"
#include "engine/TamblixEngine.h"
#include "platform/failure/Exception.h"
#include "platform/registry/TinyConfig.h"

namespace com::quorvex::products::tamblix::window {

// The system menu's About command.
constexpr unsigned IDM_ABOUTBOX = 0x10;

class CsarvaneDlg : public WindowEvents {
public:
    // Nothing is owned; everything must outlive the window. programDirectory ends
    // in a backslash (or is empty).
    CsarvaneDlg(TamblixEngine& engine, const std::string& programDirectory, HtmlPageBuilder& pageBuilder,
                util::tinyconfig::TinyConfig& settings, WindowHost& host, MessageDisplay& display);
    // Stops listening to the engine, which first waits for a running worker.
    ~CsarvaneDlg() override;
    CsarvaneDlg(const CsarvaneDlg&) = delete;
    CsarvaneDlg& operator=(const CsarvaneDlg&) = delete;

    bool onInitDialog() override;
    void onDocumentComplete() override;
    int onUpdate() override;
    ClickResult onClick(const ElementClick& click) override;
    std::vector<EventBinding> eventBindings() const override;
    void onOK() override;
    // Cancels the engine's work, remembers the position and ends the modal run,
    // even when the settings store refuses the position.
    void onCancel() override;
    bool isSwallowedKey(unsigned virtualKey) const override;
    // Only the About command (IDM_ABOUTBOX) is the window's; the host gives every
    // other system command the platform's default handling.
    void onSysCommand(unsigned id) override;

    // The failure boxes of the guarded handlers.
    void reportException(const exceptions::Exception& e, const std::string& method, const char* file, int line);
    void reportUnexpected(const std::string& method, const char* file, int line);

private:
    // Hears the engine, on whatever thread it notifies from and with the engine's
    // lock held: it forgets the last render and queues a refresh, nothing more.
    class StateListener : public Observer {
    public:
        explicit StateListener(CsarvaneDlg& window) : _window(window) {}
        void onNotify(Observable* source) override;

    private:
        CsarvaneDlg& _window;
    };

    // One line of the event map: the ids (or the class) it binds, what the click
    // leaves to the element, and the handler.
    struct EventEntry {
        std::vector<std::string> names;
        bool isClass;
        ClickResult result;
        void (*handler)(CsarvaneDlg& window, const ElementClick& click);
    };
    static const std::vector<EventEntry>& _eventMap();
    static const EventEntry* _findEntry(const ElementClick& click);

    // Runs body; a failure becomes the failure box of method at line.
    void _guard(const char* method, int line, const std::function<void()>& body) noexcept;
    std::string _reportHead(const std::string& opening);

    // The data exchange: save reads the document into the window, load renders
    // the window into the document.
    void _updateData(bool save);
    void _saveSelectAllStates();
    void _loadDocument();
    void _applyStyle();
    std::string _getHtml();
    void _refresh() { _stateListener.onNotify(&_engine); }

    // The click handlers.
    void _onScan();
    void _onDone();
    void _onSelectAllRegistryItems();
    void _onSelectAllHostsItems();
    void _onSelectAllFilesItems();
    void _onFixSelectedItems();
    void _onFixCheckBox(const ElementClick& click);
    void _selectTab(int tab);
    void _selectAll(const std::string& checkBoxId, void (TamblixEngine::*selectAll)(bool));
    void _switchDetails(bool& shown);

    TamblixEngine& _engine;
    std::string _programDirectory;
    HtmlPageBuilder& _pageBuilder;
    util::tinyconfig::TinyConfig& _settings;
    WindowHost& _host;
    MessageNotifier _messages;
    StateListener _stateListener;
    // The last checked state (0 or 1) of each select-all checkbox, by element id.
    std::map<std::string, int> _selectAllStates;
    int _currentTab = HOME_TAB;
    bool _registryDetailsShown = false;
    bool _hostsDetailsShown = false;
    // The change counter at the last render; 0 makes the next load exchange render.
    std::atomic<unsigned> _lastRenderedCounter{0};
    bool _styleApplied = false;
    // Whether a document has finished loading before: a later one is a reload.
    bool _documentLoaded = false;
};

}  // namespace com::quorvex::products::tamblix::window
