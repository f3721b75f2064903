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
#include <map>
#include <string>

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
    void onCancel() override;
    bool isSwallowedKey(unsigned virtualKey) const override;
    void onSysCommand(unsigned id) override;

    // The failure boxes of the guarded handlers.
    void reportException(const exceptions::Exception& e, const std::string& method, const char* file, int line);
    void reportUnexpected(const std::string& method, const char* file, int line);

private:
    // (members as the window's data model gives them)
};

}  // namespace com::quorvex::products::tamblix::window
