// Windows only: the download of one address over WinINet.
#include "update/session/win32/WinInetTransfer.h"

#include <chrono>
#include <utility>

#include "update/session/win32/WinInetFetch.h"

namespace windows::internet::win32 {

WinInetTransfer::WinInetTransfer(const std::string& url, const SessionSettings& settings, std::size_t bodyLimit,
                                 BodySink& sink)
    : _fetch(std::make_shared<Fetch>(url, settings, bodyLimit)), _sink(sink) {}

WinInetTransfer::~WinInetTransfer() {
    // A fetch that was stopped may still wait in WinINet; it ends by itself and
    // holds what it shares.
    if (_fetching.joinable()) {
        _fetch->stop();
        _fetching.detach();
    }
}

void WinInetTransfer::interrupt() { _fetch->stop(); }

TransferEnd WinInetTransfer::run() {
    _fetching = std::thread([fetch = _fetch] { fetch->run(); });
    // A server that sends nothing for this long fails the transfer here too, as not
    // every WinINet applies its receive timeout to the wait for the answer.
    const auto silence = std::chrono::seconds(_fetch->settings.stallTimeoutSeconds);
    std::unique_lock<std::mutex> hold(_fetch->lock);
    bool announced = false;
    for (;;) {
        const bool woken = _fetch->changed.wait_for(
            hold, silence, [&] { return _fetch->stopped || _fetch->finished || !_fetch->pieces.empty(); });
        if (_fetch->stopped) return TransferEnd::INTERRUPTED;
        if (!woken) {
            _failure = "The server sent nothing for " + std::to_string(silence.count()) + " seconds.";
            hold.unlock();
            _fetch->stop();
            return TransferEnd::FAILED;
        }
        if (!_fetch->pieces.empty()) {
            const std::vector<char> piece = std::move(_fetch->pieces.front());
            _fetch->pieces.pop_front();
            const bool announce = !announced && _fetch->lengthDeclared;
            const std::size_t declared = _fetch->declaredLength;
            announced = true;
            hold.unlock();
            // The sink notifies observers, who may interrupt: never under the lock.
            if (announce) _sink.announce(declared);
            const bool accepted = _sink.accept(piece.data(), piece.size());
            hold.lock();
            if (!accepted) {
                hold.unlock();
                _fetch->stop();
                return TransferEnd::TOO_LARGE;
            }
            continue;
        }
        const TransferEnd end = _fetch->end;
        _failure = _fetch->failure;
        hold.unlock();
        _fetching.join();
        return end;
    }
}

}  // namespace windows::internet::win32

namespace windows::internet {

std::unique_ptr<Transfer> makeTransfer(const std::string& url, const SessionSettings& settings, std::size_t bodyLimit,
                                       BodySink& sink) {
    return std::make_unique<win32::WinInetTransfer>(url, settings, bodyLimit, sink);
}

}  // namespace windows::internet
