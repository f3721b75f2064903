// tamblix: the product's program. Start-up loads the definitions; its main job
// runs the window (CsarvaneDlg) modally in the web host, shown as
// TAMBLIX_WINDOW chooses ("app" or "address"); the program prints one line,
// "Window: <address>", on its standard output.

#include <iostream>

#include "app/MachineServices.h"
#include "app/Startup.h"
#include "app/window/CsarvaneDlg.h"
#include "app/window/web/WebWindowRun.h"
#include "platform/util/ProcessCommandLine.h"

namespace tamblix = com::quorvex::products::tamblix;
namespace window = com::quorvex::products::tamblix::window;

namespace {

int runWindow(tamblix::StartedProduct& product) {
    window::WebWindowSettings settings;
    settings.opening = window::windowOpeningFromEnvironment();
    settings.out = &std::cout;
    return window::runWebWindow(product, settings, [](window::WindowParts& parts) {
        return std::make_unique<window::CsarvaneDlg>(parts.product.engine, parts.product.programFolder,
                                                     parts.pageBuilder, parts.product.settings, parts.host,
                                                     parts.display);
    });
}

}  // namespace

int main() {
    tamblix::attachToStartingConsole();  // for the address line
    const auto display = tamblix::makeErrorDisplay();
    tamblix::StartupSettings settings;
    settings.commandLine = util::processCommandLine();
    return tamblix::startProduct(settings, *display, runWindow);
}
