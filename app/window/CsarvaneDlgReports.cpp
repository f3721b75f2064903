// The window's failure boxes. Neither lets anything out: a report that cannot be
// built or shown is dropped, so that a guarded handler always carries on.

#include "app/window/CsarvaneDlg.h"
#include "engine/FrameworkInfo.h"
#include "platform/failure/LastError.h"
#include "platform/failure/SystemErrors.h"

namespace com::quorvex::products::tamblix::window {

std::string CsarvaneDlg::_reportHead(const std::string& opening) {
    return opening + " Please contact " + supportContact() + " and include this message.\n" + _engine.getProductName() +
           " v" + _engine.getProductVersion() + "\n" + "Tamblix Framework " + " v" + frameworkVersion() + "\n";
}

void CsarvaneDlg::reportException(const exceptions::Exception& e, const std::string& method, const char* file,
                                  int line) {
    try {
        _messages.showError(_reportHead("An unexpected Exception occured.") + e.getMessage() + "\nMethod: " + method +
                            "\n" + file + ":" + std::to_string(line));
    } catch (...) {
    }
}

void CsarvaneDlg::reportUnexpected(const std::string& method, const char* file, int line) {
    // Read before anything else can overwrite it.
    const std::string systemText = SystemErrors::map(platform::getLastError());
    try {
        _messages.showError(_reportHead("An unexpected ... exception occured.") + "Method: " + method + "\n" + file +
                            ":" + std::to_string(line) + "\n" + systemText);
    } catch (...) {
    }
}

}  // namespace com::quorvex::products::tamblix::window
