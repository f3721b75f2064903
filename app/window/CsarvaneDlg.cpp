#include "app/window/CsarvaneDlg.h"

#include "app/window/WindowPosition.h"
#include "platform/registry/RegistryExceptions.h"

namespace com::quorvex::products::tamblix::window {

namespace {
// The name under which the window's handlers report their failures.
constexpr const char* SOURCE = "sarvaneDlg";
constexpr const char* ICON_FILE = ".\\system\\icon.ico";
// Keys that would reload the document from the program: F5 and the browser's refresh key.
constexpr unsigned VK_F5 = 0x74;
constexpr unsigned VK_BROWSER_REFRESH = 0xA8;
}  // namespace

CsarvaneDlg::CsarvaneDlg(TamblixEngine& engine, const std::string& programDirectory, HtmlPageBuilder& pageBuilder,
                         util::tinyconfig::TinyConfig& settings, WindowHost& host, MessageDisplay& display)
    : _engine(engine),
      _programDirectory(programDirectory),
      _pageBuilder(pageBuilder),
      _settings(settings),
      _host(host),
      _messages(display),
      _stateListener(*this) {
    _messages.setProductName("Tamblix");
}

CsarvaneDlg::~CsarvaneDlg() {
    _guard("~CsarvaneDlg()", 132, [this] { _engine.removeObserver(&_stateListener); });
}

void CsarvaneDlg::StateListener::onNotify(Observable*) {
    _window._lastRenderedCounter.store(0);
    _window._host.postRefresh();
}

bool CsarvaneDlg::onInitDialog() {
    _guard("OnInitDialog()", 321, [this] {
        _host.setIcons(ICON_FILE);
        _host.setWindowText(_engine.getProductName());
        restoreWindowPosition(_host, _settings);
        _engine.addObserver(&_stateListener);
        _refresh();  // the first render
    });
    return true;
}

// Enter does nothing: the page's links are the window's commands.
void CsarvaneDlg::onOK() {}

void CsarvaneDlg::onCancel() {
    _engine.cancel();
    try {
        saveWindowPosition(_host, _settings);
    } catch (const util::tinyconfig::TinyConfigException&) {
        // A position that cannot be remembered must not keep the window open.
    }
    _host.endDialog();
}

bool CsarvaneDlg::isSwallowedKey(unsigned virtualKey) const {
    return virtualKey == VK_F5 || virtualKey == VK_BROWSER_REFRESH;
}

void CsarvaneDlg::onSysCommand(unsigned id) {
    _guard("OnSysCommand(UINT nID, LPARAM lParam)", 345, [this, id] {
        if ((id & 0xFFF0) != IDM_ABOUTBOX) return;
        _host.showAboutBox();
        _refresh();
    });
}

void CsarvaneDlg::_guard(const char* method, int line, const std::function<void()>& body) noexcept {
    try {
        body();
    } catch (const exceptions::Exception& e) {
        reportException(e, method, SOURCE, line);
    } catch (...) {
        reportUnexpected(method, SOURCE, line);
    }
}

}  // namespace com::quorvex::products::tamblix::window
