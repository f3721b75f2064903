/*
 * Runs the product's window as a web page. It builds a page builder, a web host whose opener
 * prints each address it is given and opens an app window only in APP mode, and a message display
 * over that host. It hands these parts to makeWindow and runs the host modally. Locals are
 * destroyed in reverse order, so the window goes before the display, host and builder.
 */
#include "app/window/web/WebWindowRun.h"

#include <ostream>

#include "app/pages/HtmlPageBuilderImpl.h"
#include "app/window/web/PageMessageDisplay.h"

namespace com::quorvex::products::tamblix::window {

int runWebWindow(StartedProduct& product, const WebWindowSettings& settings, const MakeWindow& makeWindow) {
    HtmlPageBuilderImpl pageBuilder;
    const WindowOpening opening = settings.opening;
    std::ostream* out = settings.out;
    WebWindowHost host(
        product.fileReader,
        [opening, out](const std::string& address) -> std::unique_ptr<OpenedWindow> {
            if (out) *out << "Window: " << address << std::endl;
            if (opening.mode == WindowMode::APP) return openAppWindow(opening.browser, address);
            return nullptr;
        },
        settings.timings);
    PageMessageDisplay display(host);
    WindowParts parts{product, pageBuilder, host, display};
    const std::unique_ptr<WindowEvents> window = makeWindow(parts);
    // Blocks until the host's modal run ends; the exit code is 0 whatever happened inside.
    host.doModal(*window);
    return 0;
}

}  // namespace com::quorvex::products::tamblix::window
