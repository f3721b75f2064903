// The data exchange between the window and its document, and the page it renders.

#include "app/window/CsarvaneDlg.h"
#include "engine/FrameworkInfo.h"
#include "platform/failure/Assertion.h"

namespace com::quorvex::products::tamblix::window {

namespace {
const char* const SELECT_ALL_IDS[] = {"SELECT_ALL_REGISTRY_CHECK", "SELECT_ALL_HOSTS_CHECK", "SELECT_ALL_FILES_CHECK"};
}  // namespace

int CsarvaneDlg::onUpdate() {
    _updateData(false);
    return 1;
}

void CsarvaneDlg::onDocumentComplete() {
    if (_documentLoaded) {
        // A reloaded document is a new one, with the skeleton's empty body and no
        // style: render into it whether or not the engine has moved.
        _lastRenderedCounter.store(0);
        _styleApplied = false;
    }
    _documentLoaded = true;
    _updateData(false);
}

void CsarvaneDlg::_updateData(bool save) {
    _guard("DoDataExchange(CDataExchange* pDX)", 238,
           [this, save] { save ? _saveSelectAllStates() : _loadDocument(); });
}

void CsarvaneDlg::_saveSelectAllStates() {
    for (const char* id : SELECT_ALL_IDS) _selectAllStates[id] = _host.getCheckBox(id);
}

void CsarvaneDlg::_loadDocument() {
    // A notification sets the last render to 0, so any moved counter renders; a
    // counter still at 0 (no state change yet) always renders.
    const unsigned counter = _engine.getChangeCounter();
    if (counter > _lastRenderedCounter.load() || counter == 0) {
        _host.setBodyHtml(_getHtml());
        _lastRenderedCounter.store(counter);
    }
    if (!_styleApplied) _applyStyle();
    // The body was replaced: the select-all checkboxes come back as they were.
    for (const char* id : SELECT_ALL_IDS) _host.setCheckBox(id, _selectAllStates[id]);
}

void CsarvaneDlg::_applyStyle() {
    if (!_host.hasStyleElement()) return;  // still loading: the next load exchange tries again
    bool sheetTaken = true;
    try {
        _host.putStyleSheetText(_engine.getStyleSheet());
    } catch (const exceptions::Exception&) {
        sheetTaken = false;
    }
    TAMBLIX_ASSERT(sheetTaken);
    _styleApplied = sheetTaken;
}

std::string CsarvaneDlg::_getHtml() {
    std::string page;
    _guard("getHtml()", 692, [this, &page] {
        const int state = _engine.getState();
        const std::string bannerAddress = _host.fileAddress(_programDirectory + "\\system\\banner.gif");
        const std::string iconAddress = _host.fileAddress(_programDirectory + "\\system\\newwindow.gif");
        // The definitions' message names the scan's figures by placeholders; a
        // finished scan has them to give.
        std::string scanFinishedText = _engine.getScanFinishedMessage();
        if (state == ENGINE_SCAN_FINISHED) _engine.expandScanMessage(scanFinishedText);
        page = _pageBuilder.buildPage(
            _currentTab, state, _engine.getStatusText(), _engine.getProductName(), &_engine.getScanResults(),
            _engine.getProductUrl(), bannerAddress, iconAddress, _engine.getUpdateProgress(), _engine.getErrorMessage(),
            _engine.getProductVersion(), frameworkVersion(), _engine.getPublisher(), _engine.getAuthor(),
            _engine.getDefinitionsVersion(), _engine.getDefinitionsDate(), _engine.getIntroductionMessage(),
            scanFinishedText, _engine.getLogFilePath(), _engine.getManualUpdateUrl(), _engine.getTroubleshootUrl(),
            _engine.getVariantUrl(), _registryDetailsShown, _hostsDetailsShown, &_engine.getFixProblems(),
            &_engine.getScanProblems());
    });
    return page;
}

}  // namespace com::quorvex::products::tamblix::window
