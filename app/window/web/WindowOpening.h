#pragma once
// How the window's page is shown: in an app-mode Chromium window, or only by
// printing its address for a browser the user (or a test) points at it.

#include <memory>
#include <optional>
#include <string>

#include "app/window/web/WebWindowHost.h"

namespace com::quorvex::products::tamblix::window {

// The environment variable that chooses: "app" or "address".
constexpr const char* WINDOW_VARIABLE = "TAMBLIX_WINDOW";

enum class WindowMode { APP, ADDRESS };

struct WindowOpening {
    WindowMode mode = WindowMode::ADDRESS;
    std::string browser;  // the Chromium program, for APP
};

// The variable's value decides; without one (or empty), an app window where a
// display and a browser are there, else the address. Throws
// WindowHostException for another value, or for "app" without a browser.
WindowOpening chooseWindowOpening(const std::optional<std::string>& variable, bool display, const std::string& browser);

// The same from this process's environment: the variable, DISPLAY or
// WAYLAND_DISPLAY, and /usr/bin/chromium or chromium on PATH.
WindowOpening windowOpeningFromEnvironment();

// Opens an app-mode window of browser on address, with a fresh profile folder
// in the user's temporary folder that is removed when the window is.
std::unique_ptr<OpenedWindow> openAppWindow(const std::string& browser, const std::string& address);

}  // namespace com::quorvex::products::tamblix::window
