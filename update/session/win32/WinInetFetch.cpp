// Windows only: the fetch of one address over WinINet, on a transfer's own thread.
#include "update/session/win32/WinInetFetch.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <thread>
#include <utility>

#include "update/session/HttpStatus.h"
#include "update/session/ProxyChoice.h"
#include "update/session/win32/WinInetErrors.h"

namespace windows::internet::win32 {

namespace {

constexpr const char* AGENT = "Microsoft Internet Browser";
constexpr int MOST_REDIRECTS = 10;
constexpr DWORD READ_PIECE = 16 * 1024;
// Binary transfer; redirects are followed here so that each target is checked;
// what the server has now, never a cached copy, so that an update check sees a new
// edition at once; no dialogs and no cookies.
constexpr DWORD OPEN_FLAGS = INTERNET_FLAG_TRANSFER_BINARY | INTERNET_FLAG_NO_AUTO_REDIRECT | INTERNET_FLAG_RELOAD |
                             INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE | INTERNET_FLAG_NO_UI |
                             INTERNET_FLAG_NO_COOKIES;
const char* const NOT_FETCHED = "Only http and https addresses are fetched.";

// "http" or "https" for an address of those schemes, else "".
std::string fetchedScheme(const std::string& url) {
    std::string lower = url.substr(0, 8);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower.rfind("http://", 0) == 0) return "http";
    if (lower.rfind("https://", 0) == 0) return "https";
    return "";
}

std::string hostOf(const std::string& url) {
    char host[INTERNET_MAX_HOST_NAME_LENGTH + 1] = {};
    URL_COMPONENTSA parts{};
    parts.dwStructSize = sizeof parts;
    parts.lpszHostName = host;
    parts.dwHostNameLength = sizeof host;
    if (!InternetCrackUrlA(url.c_str(), 0, 0, &parts)) return "";
    return host;
}

bool isRedirect(DWORD status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// A text header of the answer; false when it has none.
bool headerOf(HINTERNET request, DWORD which, std::string& value) {
    std::vector<char> buffer(256);
    for (;;) {
        DWORD length = static_cast<DWORD>(buffer.size());
        DWORD index = 0;
        if (HttpQueryInfoA(request, which, buffer.data(), &length, &index)) {
            value.assign(buffer.data(), length);
            return true;
        }
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return false;
        buffer.resize(length + 1);
    }
}

void setTimeout(HINTERNET handle, DWORD option, long seconds) {
    DWORD milliseconds = static_cast<DWORD>(seconds) * 1000;
    InternetSetOptionA(handle, option, &milliseconds, sizeof milliseconds);
}

}  // namespace

void Fetch::stop() {
    HINTERNET root = nullptr;
    {
        std::lock_guard<std::mutex> hold(lock);
        stopped = true;
        root = std::exchange(session, nullptr);
        changed.notify_all();
    }
    // Closing the root handle closes every handle made from it and ends a call
    // blocked on one of them. Wine's WinINet closes only once that call returns by
    // itself, so the close runs on a thread of its own: the one who stops never waits.
    if (root != nullptr) std::thread([root] { InternetCloseHandle(root); }).detach();
}

bool Fetch::_isStopped() {
    std::lock_guard<std::mutex> hold(lock);
    return stopped;
}

void Fetch::_close(HINTERNET request) {
    std::lock_guard<std::mutex> hold(lock);
    if (session == nullptr) return;  // closed with its children by stop()
    if (request != nullptr) InternetCloseHandle(request);
    InternetCloseHandle(std::exchange(session, nullptr));
}

TransferEnd Fetch::_failed(const std::string& text) {
    std::lock_guard<std::mutex> hold(lock);
    if (stopped) return TransferEnd::INTERRUPTED;
    failure = text;
    return TransferEnd::FAILED;
}

TransferEnd Fetch::_failedCall() { return _failed(winInetErrorText(GetLastError())); }

void Fetch::run() {
    TransferEnd result = TransferEnd::FAILED;
    if (fetchedScheme(url).empty()) {
        result = _failed(NOT_FETCHED);
    } else if (!_openSession()) {
        result = _failedCall();
    } else {
        HINTERNET request = nullptr;
        result = _openFollowingRedirects(request);
        if (result == TransferEnd::COMPLETE) result = _readBody(request);
        _close(request);
    }
    std::lock_guard<std::mutex> hold(lock);
    end = result;
    finished = true;
    changed.notify_all();
}

bool Fetch::_openSession() {
    const std::string proxy = proxyFor(settings.proxy, fetchedScheme(url), hostOf(url));
    HINTERNET opened = proxy.empty() ? InternetOpenA(AGENT, INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0)
                                     : InternetOpenA(AGENT, INTERNET_OPEN_TYPE_PROXY, proxy.c_str(), "", 0);
    if (opened == nullptr) return false;
    setTimeout(opened, INTERNET_OPTION_CONNECT_TIMEOUT, settings.connectTimeoutSeconds);
    setTimeout(opened, INTERNET_OPTION_SEND_TIMEOUT, settings.stallTimeoutSeconds);
    setTimeout(opened, INTERNET_OPTION_RECEIVE_TIMEOUT, settings.stallTimeoutSeconds);
    std::lock_guard<std::mutex> hold(lock);
    if (stopped) {
        InternetCloseHandle(opened);
        SetLastError(ERROR_INTERNET_OPERATION_CANCELLED);
        return false;
    }
    session = opened;
    return true;
}

TransferEnd Fetch::_openFollowingRedirects(HINTERNET& request) {
    std::string address = url;
    for (int redirects = 0;; ++redirects) {
        HINTERNET root;
        {
            std::lock_guard<std::mutex> hold(lock);
            if (stopped) return TransferEnd::INTERRUPTED;
            root = session;
        }
        request = InternetOpenUrlA(root, address.c_str(), nullptr, 0, OPEN_FLAGS, 1);
        if (request == nullptr) return _failedCall();
        DWORD status = 0;
        DWORD length = sizeof status;
        if (!HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &length, nullptr))
            return _failedCall();
        if (isErrorStatus(status)) return _failed(errorStatusText(static_cast<long>(status)));
        std::string location;
        if (!isRedirect(status) || !headerOf(request, HTTP_QUERY_LOCATION, location)) return TransferEnd::COMPLETE;
        if (redirects == MOST_REDIRECTS) return _failed("The server redirected the request too often.");
        char target[INTERNET_MAX_URL_LENGTH + 1] = {};
        DWORD targetLength = sizeof target;
        if (!InternetCombineUrlA(address.c_str(), location.c_str(), target, &targetLength, ICU_NO_ENCODE))
            return _failedCall();
        address = target;
        if (fetchedScheme(address).empty()) return _failed(NOT_FETCHED);
        std::lock_guard<std::mutex> hold(lock);
        if (stopped) return TransferEnd::INTERRUPTED;
        InternetCloseHandle(std::exchange(request, nullptr));
    }
}

TransferEnd Fetch::_readBody(HINTERNET request) {
    std::string declared;
    unsigned long long expected = 0;
    const bool known = headerOf(request, HTTP_QUERY_CONTENT_LENGTH, declared);
    if (known) {
        expected = std::strtoull(declared.c_str(), nullptr, 10);
        if (expected > bodyLimit) return TransferEnd::TOO_LARGE;
        std::lock_guard<std::mutex> hold(lock);
        lengthDeclared = true;
        declaredLength = static_cast<std::size_t>(expected);
    }
    unsigned long long received = 0;
    for (;;) {
        // A read waits until it has all the bytes it asks for, so it asks for no
        // more than have arrived: a server that pauses still delivers what it sent.
        DWORD available = 0;
        if (!InternetQueryDataAvailable(request, &available, 0, 0)) return _failedCall();
        if (available == 0) break;
        std::vector<char> piece(std::min(available, READ_PIECE));
        DWORD count = 0;
        if (!InternetReadFile(request, piece.data(), static_cast<DWORD>(piece.size()), &count)) return _failedCall();
        if (count == 0) break;
        received += count;
        if (received > bodyLimit) return TransferEnd::TOO_LARGE;
        piece.resize(count);
        std::lock_guard<std::mutex> hold(lock);
        if (stopped) return TransferEnd::INTERRUPTED;
        pieces.push_back(std::move(piece));
        changed.notify_all();
    }
    // A connection that ends before the announced length is a broken transfer, not a body.
    if (known && received < expected) return _failed("The connection closed before the whole answer arrived.");
    return TransferEnd::COMPLETE;
}

}  // namespace windows::internet::win32
