#pragma once
// What the main window asks of the platform that hosts its document: the
// document's elements by id, the window's frame, and the window's own message
// queue. The window's logic (CsarvaneDlg) holds every decision; a host only
// carries the operations out. Every operation but postRefresh belongs to the
// window thread, the one thread that runs the window's handlers.

#include <string>
#include <vector>

namespace com::quorvex::products::tamblix::window {

struct WindowRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct ScreenSize {
    int width = 0;
    int height = 0;
};

class WindowHost {
public:
    virtual ~WindowHost() = default;

    // The document's elements. The body is the element "CsarvaneDlg"; a checkbox
    // is an input element by id, its state 0 or 1 (a missing element reads 0 and
    // takes nothing).
    virtual void setBodyHtml(const std::string& html) = 0;
    virtual int getCheckBox(const std::string& id) = 0;
    virtual void setCheckBox(const std::string& id, int checked) = 0;
    // Whether the style element "CsarvaneDlgStyle" exists yet: false while the
    // document is still loading.
    virtual bool hasStyleElement() = 0;
    // Puts the css text into that element's style sheet; throws
    // exceptions::Exception when the element has no sheet to take it.
    virtual void putStyleSheetText(const std::string& cssText) = 0;

    // The address under which the document loads a file of the machine, given
    // by its Windows path ("file:///" + path where the browser reads files itself).
    virtual std::string fileAddress(const std::string& path) = 0;

    // The window's frame.
    virtual void setWindowText(const std::string& title) = 0;
    // The icon file as the window's small and big icon; false where it cannot be
    // loaded (the window keeps the platform's icon).
    virtual bool setIcons(const std::string& iconFile) = 0;
    virtual void moveWindow(const WindowRect& rect) = 0;
    virtual WindowRect getWindowRect() = 0;
    virtual bool isIconic() = 0;
    virtual bool isZoomed() = 0;
    // The primary screen's size in pixels.
    virtual ScreenSize getScreenSize() = 0;

    // The About box, run modally; returns when the user has closed it.
    virtual void showAboutBox() = 0;
    // Ends the modal run once the current handler has returned.
    virtual void endDialog() = 0;

    // Queues the refresh message (WM_USER + 4) for the window thread. Safe from
    // any thread; never waits for the window thread.
    virtual void postRefresh() = 0;
};

// A click as the document reports it: the source element (the innermost element
// clicked, so the em letter of a link is its own source) and, for an input, its
// checked state after the click.
struct ElementClick {
    std::string id;
    std::string className;
    bool checked = false;
};

// What a click handler returns: let the element's default action happen
// (following a link, toggling a checkbox) or suppress it.
enum class ClickResult { CONTINUE, CANCEL };

// One entry of the window's event map: an element id, or an element class.
struct EventBinding {
    std::string name;
    bool isClass = false;
    ClickResult result = ClickResult::CONTINUE;
};

// The window as its host drives it; every call comes on the window thread.
class WindowEvents {
public:
    virtual ~WindowEvents() = default;

    // The document exists (its elements may still be loading); returns true.
    virtual bool onInitDialog() = 0;
    // The document has finished loading (again, after a reload).
    virtual void onDocumentComplete() = 0;
    // The refresh message that postRefresh queued; returns 1.
    virtual int onUpdate() = 0;
    // A click on an element. A host that must decide the default action before
    // the handler runs decides it from eventBindings(), which gives the same answer.
    virtual ClickResult onClick(const ElementClick& click) = 0;
    virtual std::vector<EventBinding> eventBindings() const = 0;
    // Enter, and Escape or the close box.
    virtual void onOK() = 0;
    virtual void onCancel() = 0;
    // A key-down before dispatch; true swallows it. A pure question of the key.
    virtual bool isSwallowedKey(unsigned virtualKey) const = 0;
    // A command of the system menu (its id, as WM_SYSCOMMAND gives it).
    virtual void onSysCommand(unsigned id) = 0;
};

}  // namespace com::quorvex::products::tamblix::window
