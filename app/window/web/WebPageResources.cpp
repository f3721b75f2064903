/*
 * Adds the script element for /window.js to a skeleton document: at the start of the line holding
 * "</head>", or at the end when there is none.
 */
#include "app/window/web/WebPageResources.h"

namespace com::quorvex::products::tamblix::window {

std::string pageDocument(const std::string& skeleton) {
    const std::string script = "\t\t<script src=\"/window.js\" defer=\"defer\"></script>\r\n";
    const auto head = skeleton.find("</head>");
    if (head == std::string::npos) return skeleton + script;
    const auto lineStart = skeleton.rfind('\n', head);
    const auto at = lineStart == std::string::npos ? 0 : lineStart + 1;
    return skeleton.substr(0, at) + script + skeleton.substr(at);
}

}  // namespace com::quorvex::products::tamblix::window
