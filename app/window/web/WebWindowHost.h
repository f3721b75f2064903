#pragma once
// The window as a local web page: a WindowHost whose document is a page served
// on 127.0.0.1 and shown by a browser. The host keeps what the window's logic
// reads back (checkbox states, the frame) as the page last reported it, pushes
// every change to the page, and runs the window thread in doModal: every call
// of the window's events happens there, one at a time, while the server's
// threads only queue the page's inputs.
//
// The page loads: onInitDialog the first time (its screen is known by then),
// onDocumentComplete after each load. The page gone (its browser window closed
// or the browser ended, or no request from it for a while) is the close action:
// onCancel, and the modal run ends.

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/window/WindowHost.h"
#include "app/window/web/PageInput.h"
#include "app/window/web/PagePushes.h"
#include "app/window/web/PageServer.h"
#include "app/window/web/WindowQueue.h"
#include "platform/file/FileReader.h"

namespace com::quorvex::products::tamblix::window {

// The browser window showing the page, where the host opened one itself.
class OpenedWindow {
public:
    virtual ~OpenedWindow() = default;
    // The browser has ended.
    virtual bool closed() = 0;
};

// Shows the page at its first address (which holds the one-time secret);
// returns the window to watch, or null where none can be watched.
using OpenWindow = std::function<std::unique_ptr<OpenedWindow>(const std::string& firstAddress)>;

struct HostTimings {
    // How long a poll waits for a push before it is answered empty.
    std::chrono::milliseconds pollHold{2000};
    // No request from a page that had loaded for this long: the page is lost.
    std::chrono::milliseconds lossAfter{6000};
    // After the page said it is going, this long without a new load: closed.
    std::chrono::milliseconds goneGrace{3000};
    // How long the page is given to take the close push before the server stops.
    std::chrono::milliseconds closeDelivery{1000};
};

class WebWindowHost : public WindowHost {
public:
    // files reads the machine's files by their Windows paths; it must outlive the host.
    WebWindowHost(platform::file::FileReader& files, OpenWindow open, HostTimings timings = {});
    ~WebWindowHost() override;
    WebWindowHost(const WebWindowHost&) = delete;
    WebWindowHost& operator=(const WebWindowHost&) = delete;

    // http://127.0.0.1:<port>/?<secret>
    std::string firstAddress() const { return _server.firstAddress(); }

    // Serves the page, opens it, and runs the window thread (the calling one)
    // until endDialog. Returns 0; throws WindowHostException when the browser
    // ended before the page ever loaded.
    int doModal(WindowEvents& events);

    // A message box in the page (and on the error output); returns when the user
    // has closed it, or at once when no page is there to show it.
    void showMessage(const std::string& caption, const std::string& text);

    void setBodyHtml(const std::string& html) override;
    int getCheckBox(const std::string& id) override;
    void setCheckBox(const std::string& id, int checked) override;
    bool hasStyleElement() override;
    void putStyleSheetText(const std::string& cssText) override;
    std::string fileAddress(const std::string& path) override;
    void setWindowText(const std::string& title) override;
    bool setIcons(const std::string& iconFile) override;
    void moveWindow(const WindowRect& rect) override;
    WindowRect getWindowRect() override { return _geometry.rect; }
    bool isIconic() override { return _geometry.iconic; }
    bool isZoomed() override { return _geometry.zoomed; }
    ScreenSize getScreenSize() override { return _geometry.screen; }
    void showAboutBox() override;
    void endDialog() override { _ended = true; }
    void postRefresh() override { _queue.postRefresh(); }

private:
    // inDialog: a page dialog is open, and input to the window is ignored.
    void dispatch(const PageInput& input, bool inDialog);
    void runPageDialog(const std::string& kind, const std::string& caption, const std::string& text);
    bool pageLost();

    platform::file::FileReader& _files;
    OpenWindow _open;
    HostTimings _timings;
    PagePushes _pushes;
    WindowQueue _queue;
    PageServer _server;

    // The window thread's own state.
    WindowEvents* _events = nullptr;
    std::unique_ptr<OpenedWindow> _opened;
    bool _running = false;
    bool _ended = false;
    bool _initialised = false;
    PageGeometry _geometry;
    std::map<std::string, int> _checks;
    std::map<std::string, std::string> _addresses;  // Windows path -> address
    unsigned _dialogs = 0;
    unsigned _openDialog = 0;
};

}  // namespace com::quorvex::products::tamblix::window
