#include "tests/support/LoopbackHttpServer.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

// httplib brings the sockets of the platform (and starts Winsock on Windows).
#include <httplib.h>

namespace testing_support {

namespace {

// Each write is at most 64 KiB, so a large declared size is sent in several pieces rather than one
// buffer.
constexpr std::size_t PIECE = 64 * 1024;

using Answer = std::function<void(const httplib::Request&, httplib::Response&)>;

}  // namespace

// Handlers capture a raw pointer to this State; it stays valid because the server object owns it
// until after the thread is joined.
struct LoopbackHttpServer::State {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    mutable std::mutex lock;
    mutable std::condition_variable changed;
    std::map<std::string, int> requests;
    std::map<std::string, std::string> agents;
    bool released = false;
    // The answers by path. The server reads them on its threads, so they are
    // looked up under the lock instead of being registered with the server.
    std::map<std::string, Answer> answers;

    // Replaces any earlier answer for the same path; it may be called while requests are being
    // served.
    void answer(const std::string& path, Answer answer) {
        std::lock_guard<std::mutex> hold(lock);
        answers[path] = std::move(answer);
    }
    // The answer is copied out under the lock and run after the lock is dropped. The hold and
    // stall answers take the same non-recursive mutex to wait, so running them under it would
    // deadlock.
    void dispatch(const httplib::Request& request, httplib::Response& response) {
        Answer found;
        {
            std::lock_guard<std::mutex> hold(lock);
            const auto entry = answers.find(request.path);
            if (entry != answers.end()) found = entry->second;
        }
        // The request is counted before its answer runs, so a held request already shows in
        // requestCount and wakes waitForRequest.
        count(request);
        if (found) {
            found(request, response);
        } else {
            // A path with no registered answer gets a 404.
            response.status = 404;
            response.set_content("not served", "text/plain");
        }
    }

    void count(const httplib::Request& request) {
        std::lock_guard<std::mutex> hold(lock);
        ++requests[request.path];
        agents[request.path] = request.get_header_value("User-Agent");
        // Wakes waitForRequest, whose predicate reads requests.
        changed.notify_all();
    }
    bool isReleased() {
        std::lock_guard<std::mutex> hold(lock);
        return released;
    }
};

LoopbackHttpServer::LoopbackHttpServer() : _state(std::make_unique<State>()) {
    // Idle keep-alive connections are closed after one second.
    _state->server.set_keep_alive_timeout(1);
    // The pattern matches every path; choosing the answer is left to dispatch.
    _state->server.Get(".*", [state = _state.get()](const httplib::Request& request, httplib::Response& response) {
        state->dispatch(request, response);
    });
    // The port is picked by the system; a failed bind returns a non-positive port.
    _state->port = _state->server.bind_to_any_port("127.0.0.1");
    if (_state->port <= 0) throw std::runtime_error("the loopback server cannot listen");
    // listen_after_bind blocks serving until stop() is called.
    _state->thread = std::thread([state = _state.get()] { state->server.listen_after_bind(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    release();
    // listen_after_bind may not have begun yet; stop() only ends a running server.
    while (!_state->server.is_running() && _state->thread.joinable())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // This comes after release(), so the hold and stall handlers have already been woken and can
    // return.
    _state->server.stop();
    _state->thread.join();
}

int LoopbackHttpServer::port() const { return _state->port; }

std::string LoopbackHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(_state->port) + path;
}

void LoopbackHttpServer::serve(const std::string& path, const std::string& body, int status,
                               const std::string& contentType) {
    // The body, status and type are captured by value, so the answer keeps them after serve
    // returns.
    _state->answer(path, [body, status, contentType](const httplib::Request&,
                                                                                 httplib::Response& response) {
        response.status = status;
        response.set_content(body, contentType.c_str());
    });
}

void LoopbackHttpServer::redirect(const std::string& path, const std::string& location, int status) {
    _state->answer(path, [location, status](const httplib::Request&,
                                                                        httplib::Response& response) {
        // set_redirect sets both the Location header and the status.
        response.set_redirect(location, status);
    });
}

// Waits under the shared lock until released; a held path asked for after release() is answered at
// once, since the predicate is already true.
void LoopbackHttpServer::hold(const std::string& path) {
    _state->answer(path, [state = _state.get()](const httplib::Request&, httplib::Response& response) {
        std::unique_lock<std::mutex> lock(state->lock);
        state->changed.wait(lock, [state] { return state->released; });
        response.status = 200;
    });
}

void LoopbackHttpServer::breakOff(const std::string& path, std::size_t declaredSize, std::size_t sentSize) {
    _state->answer(path, [declaredSize, sentSize](const httplib::Request&,
                                                                              httplib::Response& response) {
        // The response announces declaredSize as its length, and httplib calls the provider with
        // growing offsets until that many bytes have been written.
        response.set_content_provider(
            declaredSize, "application/octet-stream",
            [sentSize](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                // Returning false aborts the response. E.g. with declaredSize 1000 and sentSize
                // 300, the first call writes 300 zeros and the next call, at offset 300, ends the
                // connection short.
                if (offset >= sentSize) return false;
                // The piece is the smallest of what httplib asked for, what is left before
                // sentSize, and PIECE.
                const std::string zeros(std::min({length, sentSize - offset, PIECE}), '\0');
                return sink.write(zeros.data(), zeros.size());
            });
    });
}

void LoopbackHttpServer::stall(const std::string& path, std::size_t declaredSize, std::size_t sentSize) {
    _state->answer(path, [state = _state.get(), declaredSize, sentSize](const httplib::Request&,
                                                                          httplib::Response& response) {
        response.set_content_provider(
            declaredSize, "application/octet-stream",
            [state, sentSize](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                // Once sentSize bytes are out, the provider blocks until release() and then ends
                // the connection, without sending any more.
                if (offset >= sentSize) {
                    std::unique_lock<std::mutex> lock(state->lock);
                    state->changed.wait(lock, [state] { return state->released; });
                    return false;
                }
                const std::string zeros(std::min({length, sentSize - offset, PIECE}), '\0');
                return sink.write(zeros.data(), zeros.size());
            });
    });
}

void LoopbackHttpServer::endless(const std::string& path, std::uint64_t upTo) {
    _state->answer(path, [state = _state.get(), upTo](const httplib::Request&, httplib::Response& response) {
        response.set_chunked_content_provider(
            "application/octet-stream", [state, upTo](std::size_t offset, httplib::DataSink& sink) {
                // The released flag is checked first, so release() or the destructor ends even an
                // unlimited body.
                if (state->isReleased()) return false;
                if (offset >= upTo) {
                    // Reaching upTo closes the chunked body properly instead of aborting it.
                    sink.done();
                    return true;
                }
                // The difference is taken in 64 bits and is at most PIECE, so the cast cannot
                // truncate; with the default upTo every piece is PIECE bytes.
                const std::string zeros(static_cast<std::size_t>(std::min<std::uint64_t>(PIECE, upTo - offset)), '\0');
                return sink.write(zeros.data(), zeros.size());
            });
    });
}

int LoopbackHttpServer::requestCount(const std::string& path) const {
    std::lock_guard<std::mutex> hold(_state->lock);
    const auto found = _state->requests.find(path);
    return found == _state->requests.end() ? 0 : found->second;
}

bool LoopbackHttpServer::waitForRequest(const std::string& path, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(_state->lock);
    // The predicate is checked before waiting, so a request that has already arrived returns true
    // at once; at timeout the predicate's value is returned.
    return _state->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                    [this, &path] { return _state->requests.count(path) != 0; });
}

std::string LoopbackHttpServer::lastAgent(const std::string& path) const {
    std::lock_guard<std::mutex> hold(_state->lock);
    const auto found = _state->agents.find(path);
    return found == _state->agents.end() ? "" : found->second;
}

// The flag is never reset, so every later hold or stall answer also returns without waiting.
void LoopbackHttpServer::release() {
    std::lock_guard<std::mutex> hold(_state->lock);
    _state->released = true;
    _state->changed.notify_all();
}

// Binds a socket to port 0 so the system assigns a free loopback port, reads that port back, and
// closes the socket, so nothing listens there.
int closedLoopbackPort() {
    const auto socket = ::socket(AF_INET, SOCK_STREAM, 0);
    if (socket == INVALID_SOCKET) throw std::runtime_error("no socket for a closed port");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    // getsockname overwrites the address with the bound one, including the assigned port.
    const bool bound = ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
                       ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) == 0;
#ifdef _WIN32
    ::closesocket(socket);
#else
    ::close(socket);
#endif
    // The socket is closed whether or not binding succeeded, before this throw.
    if (!bound) throw std::runtime_error("no closed port");
    // The port comes back in network byte order.
    return ntohs(address.sin_port);
}

}  // namespace testing_support
