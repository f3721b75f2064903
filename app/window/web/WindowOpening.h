#pragma once
// How the window's page is shown: in a browser this process opens (Linux: an
// app-mode Chromium window; Windows: the user's default browser, in an app window
// when it is of the Chromium family), or only by printing its address for a
// browser the user (or a test) points at it.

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
    std::string browser;  // the browser's program, for APP
};

// The variable's value decides; without one (or empty), an app window where a
// display and a browser are there, else the address. Throws
// WindowHostException for another value, or for "app" without a browser.
WindowOpening chooseWindowOpening(const std::optional<std::string>& variable, bool display, const std::string& browser);

// The same from this process's environment: the variable; on Linux DISPLAY or
// WAYLAND_DISPLAY, and /usr/bin/chromium or chromium on PATH; on Windows the
// desktop, and the program that opens http addresses.
WindowOpening windowOpeningFromEnvironment();

// Opens the page at address in browser. A Chromium browser gets an app-mode
// window with a fresh profile folder in the user's temporary folder, removed
// when the window is, and returns it to be watched; another browser (Windows)
// is handed the address and returns null: the page's goodbye or its silence
// then closes the window. Throws WindowHostException when the browser cannot
// be started.
std::unique_ptr<OpenedWindow> openAppWindow(const std::string& browser, const std::string& address);

}  // namespace com::quorvex::products::tamblix::window
