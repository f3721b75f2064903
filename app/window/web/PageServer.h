#pragma once
// The window's HTTP server on 127.0.0.1 and a random port. It serves the files
// it was given, answers the page's polls from the pushes, and turns the page's
// posts into inputs on the window queue; its handler threads never call the
// window. Every request first passes the request guard; a refused one gets 403
// and reaches no handler.

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "app/window/web/PagePushes.h"
#include "app/window/web/RequestGuard.h"
#include "app/window/web/WindowQueue.h"

namespace httplib {
class Server;
}

namespace com::quorvex::products::tamblix::window {

// When the page was last heard of.
struct PageContact {
    bool loaded = false;  // a page has loaded at least once
    std::chrono::steady_clock::time_point lastSeen;
    // The page said it is going (closed or reloading) and no page loaded since.
    std::optional<std::chrono::steady_clock::time_point> goneSince;
};

class PageServer {
public:
    // Binds the port at once; serves from start() to stop().
    PageServer(PagePushes& pushes, WindowQueue& queue, std::chrono::milliseconds pollHold);
    ~PageServer();
    PageServer(const PageServer&) = delete;
    PageServer& operator=(const PageServer&) = delete;

    int port() const { return _port; }
    std::string firstAddress() const { return _guard->firstAddress(); }
    std::string origin() const { return _guard->origin(); }

    // Serves bytes under path (GET), replacing what was there; nullopt takes it away.
    void serve(const std::string& path, std::optional<std::string> bytes, const std::string& contentType);

    void start();
    void stop();

    PageContact contact() const;

private:
    void route();
    void seen();

    PagePushes& _pushes;
    WindowQueue& _queue;
    std::chrono::milliseconds _pollHold;
    std::unique_ptr<httplib::Server> _server;
    int _port = 0;
    std::unique_ptr<RequestGuard> _guard;
    std::thread _listener;

    mutable std::mutex _lock;
    std::map<std::string, std::pair<std::string, std::string>> _files;  // path -> bytes, type
    PageContact _contact;
};

}  // namespace com::quorvex::products::tamblix::window
