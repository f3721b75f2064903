/*
 * Implements the window as a served page. The constructor registers the document and script;
 * doModal opens the page and loops on the window queue, handing each input to dispatch on the
 * calling thread and checking every TICK between inputs whether the page is lost or the browser
 * ended before loading. Setters keep the host's own copy where the window reads state back, then
 * push the change. runPageDialog runs a nested loop on the same queue until the page answers.
 */
#include "app/window/web/WebWindowHost.h"

#include <iostream>

#include "app/JsonText.h"
#include "app/resources/Resources.h"
#include "app/window/web/WebPageResources.h"
#include "app/window/web/WindowHostException.h"
#include "engine/FrameworkInfo.h"

namespace com::quorvex::products::tamblix::window {

namespace {

using Clock = std::chrono::steady_clock;

// How often the window thread looks at the page's contact while nothing comes.
constexpr std::chrono::milliseconds TICK{50};

constexpr unsigned VK_RETURN = 0x0D;
constexpr unsigned VK_ESCAPE = 0x1B;

// The checkboxes a save exchange reads; the page reports them with each click.
const char* const SELECT_ALL_IDS[] = {"SELECT_ALL_REGISTRY_CHECK", "SELECT_ALL_HOSTS_CHECK", "SELECT_ALL_FILES_CHECK"};

// A comma goes in only once json holds more than "[", so two bindings give [{..},{..}]; cancel is
// true only for ClickResult::CANCEL.
std::string bindingsJson(const std::vector<EventBinding>& bindings) {
    std::string json = "[";
    for (const EventBinding& binding : bindings) {
        if (json.size() > 1) json += ",";
        json += "{\"name\":" + jsonString(binding.name) + ",\"isClass\":" + (binding.isClass ? "true" : "false") +
                ",\"cancel\":" + (binding.result == ClickResult::CANCEL ? "true" : "false") + "}";
    }
    return json + "]";
}

std::string swallowedKeysJson(const WindowEvents& events) {
    std::string json = "[";
    for (unsigned key = 0; key < 256; ++key)
        if (events.isSwallowedKey(key)) json += (json.size() > 1 ? "," : "") + std::to_string(key);
    return json + "]";
}

// The last part of a Windows path, with only the letters a page address keeps plainly.
std::string plainName(const std::string& path) {
    // With no separator find_last_of gives npos, which wraps to 0 when 1 is added, so the whole
    // text stays; "C:\img\my pic.gif" gives "my_pic.gif".
    std::string name = path.substr(path.find_last_of("\\/") + 1);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_') c = '_';
    return name;
}

// The extension after the last dot decides, in any letter case: "Logo.PNG" gives image/png, and a
// name with no dot gives application/octet-stream.
std::string contentTypeOf(const std::string& name) {
    const auto dot = name.find_last_of('.');
    std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == "gif") return "image/gif";
    if (extension == "png") return "image/png";
    if (extension == "jpg" || extension == "jpeg") return "image/jpeg";
    if (extension == "ico") return "image/x-icon";
    if (extension == "bmp") return "image/bmp";
    return "application/octet-stream";
}

}  // namespace

WebWindowHost::WebWindowHost(platform::file::FileReader& files, OpenWindow open, HostTimings timings)
    : _files(files), _open(std::move(open)), _timings(timings), _server(_pushes, _queue, timings.pollHold) {
    _server.serve("/", pageDocument(skeletonDocument()), "text/html; charset=utf-8");
    _server.serve("/window.js", windowScript(), "text/javascript; charset=utf-8");
}

WebWindowHost::~WebWindowHost() {
    _server.stop();
    _opened.reset();
}

int WebWindowHost::doModal(WindowEvents& events) {
    _events = &events;
    // Bindings are set before start(), so a page's first poll already finds them in the whole
    // state.
    _pushes.setBindings(bindingsJson(events.eventBindings()), swallowedKeysJson(events));
    _server.start();
    if (_open) _opened = _open(_server.firstAddress());
    _running = true;
    while (!_ended) {
        if (const auto input = _queue.next(TICK)) dispatch(*input, false);
        // A handler may have called endDialog; leaving here keeps a finished run from treating a
        // later loss as a cancel.
        if (_ended) break;
        if (pageLost()) {
            events.onCancel();
            _ended = true;
        } else if (!_server.contact().loaded && _opened && _opened->closed()) {
            _running = false;
            _server.stop();
            throw WindowHostException("The browser of the window ended before it showed the window's page.");
        }
    }
    _running = false;
    // The close push goes only to a page still there, and the wait for its delivery is bounded by
    // closeDelivery.
    if (_server.contact().loaded && !pageLost()) {
        _pushes.closeWindow();
        _pushes.waitDelivered(_timings.closeDelivery);
    }
    _server.stop();
    _opened.reset();
    return 0;
}

// A loaded page is lost when its watched browser ended, when a /bye is older than goneGrace, or
// when nothing came for over lossAfter; with the defaults, 6.5 s of silence is enough.
bool WebWindowHost::pageLost() {
    const PageContact contact = _server.contact();
    if (!contact.loaded) return false;
    if (_opened && _opened->closed()) return true;
    const auto now = Clock::now();
    if (contact.goneSince && now - *contact.goneSince > _timings.goneGrace) return true;
    return now - contact.lastSeen > _timings.lossAfter;
}

// The first switch handles inputs that must not be dropped even under a page dialog; only the rest
// reach the second.
void WebWindowHost::dispatch(const PageInput& input, bool inDialog) {
    using Kind = PageInput::Kind;
    switch (input.kind) {
        case Kind::REFRESH: _events->onUpdate(); return;
        case Kind::LOADED:
            _geometry = input.geometry;
            if (!_initialised) {
                _initialised = true;
                _events->onInitDialog();
            }
            _events->onDocumentComplete();
            return;
        case Kind::GEOMETRY: _geometry = input.geometry; return;
        case Kind::DIALOG_CLOSED:
            // A close for an older dialog id does not end the current one.
            if (input.number == _openDialog) _openDialog = 0;
            return;
        default: break;
    }
    if (inDialog) return;  // the window takes no input while its modal box is open
    switch (input.kind) {
        case Kind::CLICK:
            // The select-all states are replaced by this click's report, so a box the page did not
            // send reads 0 afterward.
            for (const char* id : SELECT_ALL_IDS) _checks.erase(id);
            for (const auto& [id, checked] : input.selectAll) _checks[id] = checked;
            _events->onClick(input.click);
            return;
        case Kind::KEY:
            if (input.number == VK_ESCAPE) _events->onCancel();
            if (input.number == VK_RETURN) _events->onOK();
            return;
        case Kind::SYSCOMMAND: _events->onSysCommand(input.number); return;
        default: return;
    }
}

void WebWindowHost::runPageDialog(const std::string& kind, const std::string& caption, const std::string& text) {
    if (!_running || _ended || !_server.contact().loaded || pageLost()) return;
    _openDialog = ++_dialogs;
    _pushes.openDialog(_openDialog, kind, caption, text);
    // dispatch runs with inDialog true, so loads and frames are still taken while clicks and keys
    // are dropped.
    while (_openDialog != 0 && !_ended && !pageLost())
        if (const auto input = _queue.next(TICK)) dispatch(*input, true);
    _openDialog = 0;
    _pushes.closeDialog();
}

void WebWindowHost::showMessage(const std::string& caption, const std::string& text) {
    std::cerr << caption << '\n' << text << (text.empty() || text.back() != '\n' ? "\n" : "") << std::flush;
    runPageDialog("message", caption, text);
}

void WebWindowHost::showAboutBox() {
    runPageDialog("about", "About sarvane", "sarvane Version 1.0\nTamblix Framework v" + frameworkVersion());
}

void WebWindowHost::setBodyHtml(const std::string& html) { _pushes.body(html); }

int WebWindowHost::getCheckBox(const std::string& id) {
    const auto found = _checks.find(id);
    return found == _checks.end() ? 0 : found->second;
}

// Any non-zero value is kept as 1 here, while the push gets the value as given.
void WebWindowHost::setCheckBox(const std::string& id, int checked) {
    _checks[id] = checked ? 1 : 0;
    _pushes.check(id, checked);
}

bool WebWindowHost::hasStyleElement() { return _server.contact().loaded; }

void WebWindowHost::putStyleSheetText(const std::string& cssText) {
    if (!hasStyleElement()) throw WindowHostException("The window's document has no style sheet yet.");
    _pushes.style(cssText);
}

std::string WebWindowHost::fileAddress(const std::string& path) {
    const auto known = _addresses.find(path);
    if (known != _addresses.end()) return known->second;
    const std::string name = plainName(path);
    // Numbered by how many addresses came before, so the first is /file/1/<name> and two paths
    // with the same plain name stay apart.
    const std::string address = "/file/" + std::to_string(_addresses.size() + 1) + "/" + name;
    std::optional<std::string> bytes;
    try {
        const std::vector<char> content = _files.readFile(path, 0);
        bytes.emplace(content.begin(), content.end());
    } catch (const exceptions::Exception&) {
        // Not there: the page shows a missing image, as a browser would.
    }
    // An unreadable file still gets its address, served as nullopt, so requests for it get 404.
    _server.serve(address, std::move(bytes), contentTypeOf(name));
    _addresses[path] = address;
    return address;
}

void WebWindowHost::setWindowText(const std::string& title) { _pushes.title(title); }

bool WebWindowHost::setIcons(const std::string& iconFile) {
    std::vector<char> icon;
    try {
        icon = _files.readFile(iconFile, 0);
    } catch (const exceptions::Exception&) {
        return false;
    }
    if (icon.empty()) return false;
    _server.serve("/favicon.ico", std::string(icon.begin(), icon.end()), "image/x-icon");
    _pushes.icon();
    return true;
}

void WebWindowHost::moveWindow(const WindowRect& rect) {
    _geometry.rect = rect;
    _pushes.move(rect);
}

}  // namespace com::quorvex::products::tamblix::window
