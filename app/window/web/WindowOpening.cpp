/*
 * Decides how the window's page is shown from the window variable, whether a display exists, and
 * the browser that was found. An explicit value wins and is checked. Without one, APP needs both a
 * display and a browser. Example: no variable, display true and browser "/usr/bin/chromium" give
 * APP with that browser.
 */
#include "app/window/web/WindowOpening.h"

#include "app/window/web/WindowHostException.h"

namespace com::quorvex::products::tamblix::window {

WindowOpening chooseWindowOpening(const std::optional<std::string>& variable, bool display,
                                  const std::string& browser) {
    // An unset variable and an empty one both fall through to the automatic choice below.
    const std::string mode = variable.value_or("");
    if (mode == "address") return {WindowMode::ADDRESS, ""};
    if (mode == "app") {
        if (browser.empty())
            throw WindowHostException(std::string(WINDOW_VARIABLE) +
                                      " is 'app' but no Chromium browser was found for the window.");
        return {WindowMode::APP, browser};
    }
    if (!mode.empty())
        throw WindowHostException(std::string(WINDOW_VARIABLE) + " must be 'app' or 'address', not '" + mode + "'.");
    if (display && !browser.empty()) return {WindowMode::APP, browser};
    return {WindowMode::ADDRESS, ""};
}

}  // namespace com::quorvex::products::tamblix::window
