#include "app/window/web/PageServer.h"

#include <httplib.h>

#include "app/window/web/WindowHostException.h"

namespace com::quorvex::products::tamblix::window {

namespace {

using Clock = std::chrono::steady_clock;

// Any missing, non-numeric or out-of-range parameter reads as 0, because std::stoi throws and the
// catch returns 0.
int number(const httplib::Request& request, const char* name) {
    try {
        return std::stoi(request.get_param_value(name));
    } catch (const std::exception&) {
        return 0;
    }
}

// Right and bottom are derived from width and height: x=10, y=20, w=300, h=200 gives the rect 10,
// 20, 310, 220.
PageGeometry geometryOf(const httplib::Request& request) {
    PageGeometry geometry;
    geometry.screen = {number(request, "sw"), number(request, "sh")};
    const int left = number(request, "x"), top = number(request, "y");
    geometry.rect = {left, top, left + number(request, "w"), top + number(request, "h")};
    geometry.iconic = number(request, "min") != 0;
    geometry.zoomed = number(request, "max") != 0;
    return geometry;
}

// The select-all checkboxes a save exchange reads: "sa.<id>" for each one present.
std::map<std::string, int> selectAllOf(const httplib::Request& request) {
    // Only the value "1" counts as checked; with a repeated name the last one iterated wins.
    std::map<std::string, int> states;
    for (const auto& [name, value] : request.params)
        if (name.rfind("sa.", 0) == 0) states[name.substr(3)] = value == "1" ? 1 : 0;
    return states;
}

// The select-all states travel with each click so the window thread has them when it handles that
// click.
PageInput clickOf(const httplib::Request& request) {
    PageInput input;
    input.kind = PageInput::Kind::CLICK;
    input.click.id = request.get_param_value("id");
    input.click.className = request.get_param_value("class");
    input.click.checked = request.get_param_value("checked") == "1";
    input.selectAll = selectAllOf(request);
    return input;
}

PageInput numbered(PageInput::Kind kind, const httplib::Request& request) {
    PageInput input;
    input.kind = kind;
    input.number = static_cast<unsigned>(number(request, "n"));
    return input;
}

PageInput withGeometry(PageInput::Kind kind, const httplib::Request& request) {
    PageInput input;
    input.kind = kind;
    input.geometry = geometryOf(request);
    return input;
}

RequestFacts factsOf(const httplib::Request& request) {
    return {request.method,
            request.target,
            request.get_header_value("Host"),
            request.get_header_value("Origin"),
            request.get_header_value("Cookie"),
            request.remote_addr};
}

}  // namespace

// Binding in the constructor fixes the port before the guard is made, since the guard's origin,
// Host and cookie name all contain it; the secret and token are 32 random bytes each.
PageServer::PageServer(PagePushes& pushes, WindowQueue& queue, std::chrono::milliseconds pollHold)
    : _pushes(pushes), _queue(queue), _pollHold(pollHold), _server(std::make_unique<httplib::Server>()) {
    _port = _server->bind_to_any_port("127.0.0.1");
    if (_port <= 0) throw WindowHostException("The window's server could not listen on a port of 127.0.0.1.");
    _guard = std::make_unique<RequestGuard>(_port, randomToken(32), randomToken(32));
    route();
}

PageServer::~PageServer() { stop(); }

// httplib tries the GET routes in the order they were registered, so /poll must come before the
// catch-all pattern.
void PageServer::route() {
    _server->set_default_headers({{"Cache-Control", "no-store"},
                                  {"X-Content-Type-Options", "nosniff"},
                                  {"X-Frame-Options", "DENY"},
                                  {"Referrer-Policy", "no-referrer"}});
    // REDEEM answers the secret address with a 303 that sets the cookie and sends the browser to
    // "/"; REFUSE falls through to the 403 below.
    _server->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        switch (_guard->check(factsOf(request))) {
            case RequestGuard::Verdict::ALLOW: return httplib::Server::HandlerResponse::Unhandled;
            case RequestGuard::Verdict::REDEEM:
                response.status = 303;
                response.set_header("Set-Cookie", _guard->setCookie());
                response.set_header("Location", "/");
                return httplib::Server::HandlerResponse::Handled;
            case RequestGuard::Verdict::REFUSE: break;
        }
        response.status = 403;
        response.set_content("Forbidden\n", "text/plain");
        return httplib::Server::HandlerResponse::Handled;
    });
    _server->Get("/poll", [this](const httplib::Request& request, httplib::Response& response) {
        seen();
        // A missing or bad after stays 0, taken as a page that has applied nothing, so the answer
        // is the whole state; the call can hold this thread up to _pollHold.
        std::uint64_t after = 0;
        try {
            after = std::stoull(request.get_param_value("after"));
        } catch (const std::exception&) {
        }
        response.set_content(_pushes.answerAfter(after, _pollHold), "application/json");
    });
    // Any other GET is an exact path lookup; the lock matters because serve() changes _files from
    // the window thread.
    _server->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        const std::lock_guard<std::mutex> guard(_lock);
        const auto file = _files.find(request.path);
        if (file == _files.end()) {
            response.status = 404;
            return;
        }
        response.set_content(file->second.first, file->second.second.c_str());
    });
    // Every POST marks the page seen, converts the request on the server thread, queues the input
    // for the window thread and answers 204 with no body.
    const auto post = [this](const char* path, auto toInput) {
        _server->Post(path, [this, toInput](const httplib::Request& request, httplib::Response& response) {
            seen();
            _queue.post(toInput(request));
            response.status = 204;
        });
    };
    // A load clears goneSince, so a reload right after /bye cancels the pending close.
    post("/hello", [this](const httplib::Request& request) {
        {
            const std::lock_guard<std::mutex> guard(_lock);
            _contact.loaded = true;
            _contact.goneSince.reset();
        }
        return withGeometry(PageInput::Kind::LOADED, request);
    });
    post("/geometry", [](const httplib::Request& request) { return withGeometry(PageInput::Kind::GEOMETRY, request); });
    // Starts the goneGrace clock that pageLost reads; the geometry still goes to the queue so the
    // last reported frame is kept.
    post("/bye", [this](const httplib::Request& request) {
        {
            const std::lock_guard<std::mutex> guard(_lock);
            _contact.goneSince = Clock::now();
        }
        return withGeometry(PageInput::Kind::GEOMETRY, request);
    });
    post("/click", clickOf);
    post("/key", [](const httplib::Request& request) { return numbered(PageInput::Kind::KEY, request); });
    post("/syscommand", [](const httplib::Request& request) { return numbered(PageInput::Kind::SYSCOMMAND, request); });
    post("/dialog", [](const httplib::Request& request) { return numbered(PageInput::Kind::DIALOG_CLOSED, request); });
}

void PageServer::serve(const std::string& path, std::optional<std::string> bytes, const std::string& contentType) {
    const std::lock_guard<std::mutex> guard(_lock);
    if (bytes)
        _files[path] = {std::move(*bytes), contentType};
    else
        _files.erase(path);
}

void PageServer::start() {
    if (_listener.joinable()) return;
    _listener = std::thread([this] { _server->listen_after_bind(); });
    // The port is bound and listening already; stop() needs the server running.
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!_server->is_running() && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Shutting the pushes first releases polls held in answerAfter before the server stops and the
// listener is joined.
void PageServer::stop() {
    _pushes.shutDown();
    _server->stop();
    if (_listener.joinable()) _listener.join();
}

void PageServer::seen() {
    const std::lock_guard<std::mutex> guard(_lock);
    _contact.lastSeen = Clock::now();
}

// A copy taken under one lock, so loaded, lastSeen and goneSince are read together.
PageContact PageServer::contact() const {
    const std::lock_guard<std::mutex> guard(_lock);
    return _contact;
}

}  // namespace com::quorvex::products::tamblix::window
