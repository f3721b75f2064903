#pragma once
// The product's main job with its window: the page builder, the web host with
// its message display, the window's logic over them, the modal run, and the
// teardown in reverse order (the window first: it stops listening to the
// engine, which waits for a running worker).

#include <functional>
#include <iosfwd>
#include <memory>

#include "app/MessageDisplay.h"
#include "app/Startup.h"
#include "app/pages/HtmlPageBuilder.h"
#include "app/window/WindowHost.h"
#include "app/window/web/WebWindowHost.h"
#include "app/window/web/WindowOpening.h"

namespace com::quorvex::products::tamblix::window {

// What the window's logic is made of.
struct WindowParts {
    StartedProduct& product;
    HtmlPageBuilder& pageBuilder;
    WindowHost& host;
    MessageDisplay& display;
};

// Makes the window's logic (the product's CsarvaneDlg) over its parts.
using MakeWindow = std::function<std::unique_ptr<WindowEvents>(WindowParts&)>;

struct WebWindowSettings {
    WindowOpening opening;
    // Where the one line "Window: <first address>" goes, flushed.
    std::ostream* out = nullptr;
    HostTimings timings;
};

// Returns the main job's exit code, 0.
int runWebWindow(StartedProduct& product, const WebWindowSettings& settings, const MakeWindow& makeWindow);

}  // namespace com::quorvex::products::tamblix::window
