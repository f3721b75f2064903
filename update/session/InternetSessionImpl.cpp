/*
 * Drives one platform Transfer per download, taking the body through announce and accept into a
 * buffer the session owns. download clears the buffer and counter, registers the transfer under
 * the lock so cancel can interrupt it, runs it, and turns how it ended into the body or an
 * exception. Only the state and the connection pointer are shared with cancel; the byte count is
 * atomic so another thread can poll it.
 */
#include "update/session/InternetSessionImpl.h"

#include <algorithm>
#include <climits>
#include <new>

namespace windows::internet {

namespace {

const std::string INTERNET_FAILURE = "CInternetException* e:\n";
const std::string FILE_FAILURE = "CFileException* e\n";

std::string cancelledText(const std::string& url) { return "Internet connection to " + url + " cancelled."; }

// bytesRead is an int: no body may outgrow it.
std::size_t heldLimit(std::size_t bodyLimit) { return std::min<std::size_t>(bodyLimit, INT_MAX); }

}  // namespace

InternetSessionImpl::InternetSessionImpl(const SessionSettings& settings, std::size_t bodyLimit)
    : _settings(settings), _bodyLimit(heldLimit(bodyLimit)) {}

std::vector<char> InternetSessionImpl::download(const std::string& url) {
    // A new empty vector rather than clear(): capacity 0 is what lets announce reserve for this
    // body, whatever the last download left behind.
    _body = std::vector<char>();
    _bytesRead.store(0);
    const std::unique_ptr<Transfer> transfer = makeTransfer(url, _settings, _bodyLimit, *this);
    _connect(*transfer, url);
    try {
        std::vector<char> body = _fetch(*transfer, url);
        _disconnect();
        return body;
    } catch (...) {
        _disconnect();
        _body = std::vector<char>();
        throw;
    }
}

void InternetSessionImpl::_connect(Transfer& transfer, const std::string& url) {
    std::lock_guard<std::mutex> hold(_lock);
    if (_sessionState == CANCELLED) throw CancelledException(cancelledText(url));
    _sessionState = IDLE;
    _connection = &transfer;
    _sessionState = DOWNLOADING;
}

void InternetSessionImpl::_disconnect() {
    std::lock_guard<std::mutex> hold(_lock);
    _connection = nullptr;
}

std::vector<char> InternetSessionImpl::_fetch(Transfer& transfer, const std::string& url) {
    TransferEnd end;
    try {
        end = transfer.run();
    } catch (const std::bad_alloc&) {
        _fail(FILE_FAILURE, url, "There is not enough memory for the data.");
    }
    switch (end) {
        case TransferEnd::COMPLETE: break;
        case TransferEnd::INTERRUPTED: throw CancelledException(cancelledText(url));
        case TransferEnd::TOO_LARGE:
            _fail(FILE_FAILURE, url, "The data is longer than the " + std::to_string(_bodyLimit) + " bytes allowed.");
        case TransferEnd::FAILED: _fail(INTERNET_FAILURE, url, transfer.failureText());
    }
    // The last, empty read.
    notifyObservers();
    // A body without a declared length lies in a buffer of the limit's length:
    // one much shorter moves to one of its own, which the untouched rest of the
    // old buffer leaves room for.
    if (_body.size() < _body.capacity() / 2) _body.shrink_to_fit();
    return std::move(_body);
}

void InternetSessionImpl::_fail(const std::string& kind, const std::string& url, const std::string& text) {
    {
        std::lock_guard<std::mutex> hold(_lock);
        // A failure that follows a cancel is reported as a cancellation, not as a network failure;
        // otherwise the session goes back to IDLE.
        if (_sessionState == CANCELLED) throw CancelledException(cancelledText(url));
        _sessionState = IDLE;
    }
    throw InternetSessionException(kind + "Error connecting or downloading data from: " + url +
                                   "\nSystem error message: " + text.substr(0, CHUNK));
}

void InternetSessionImpl::announce(std::size_t declaredLength) {
    if (_body.capacity() == 0) _body.reserve(std::min(declaredLength, _bodyLimit));
}

bool InternetSessionImpl::accept(const char* data, std::size_t size) {
    for (std::size_t offset = 0; offset < size; offset += CHUNK) {
        const std::size_t count = std::min(CHUNK, size - offset);
        // The subtraction cannot wrap, since the body never exceeds the limit; false refuses the
        // piece and so ends the transfer.
        if (count > _bodyLimit - _body.size()) return false;
        // Past the declared length, or without one: the one buffer of the limit.
        if (_body.size() + count > _body.capacity()) {
            // A single reallocation to the whole limit, so later pieces never reallocate: with a
            // declared length of 300 and a limit of 4096, an overflowing piece moves the 300 bytes
            // into a 4096-byte buffer.
            std::vector<char> whole;
            whole.reserve(_bodyLimit);
            whole.insert(whole.end(), _body.begin(), _body.end());
            _body.swap(whole);
        }
        _body.insert(_body.end(), data + offset, data + offset + count);
        // Counted and notified per chunk, so a 2500-byte piece tells observers 1024, 2048 and
        // 2500.
        _bytesRead.fetch_add(static_cast<int>(count));
        notifyObservers();
    }
    return true;
}

void InternetSessionImpl::cancel() {
    std::lock_guard<std::mutex> hold(_lock);
    _sessionState = CANCELLED;
    // Reaches only a download between _connect and _disconnect; one not yet connected meets
    // CANCELLED in _connect.
    if (_connection != nullptr) _connection->interrupt();
}

int InternetSessionImpl::getSessionState() {
    std::lock_guard<std::mutex> hold(_lock);
    return _sessionState;
}

}  // namespace windows::internet
