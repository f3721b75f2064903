#pragma once
// Windows only: what a transfer's own thread does with WinINet, and what it shares
// with the transfer: the pieces of the body, how the fetch ended, and the internet
// handle that a wake-up closes.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "update/session/SessionTransfer.h"
#include "update/session/win32/WinInet.h"

namespace windows::internet::win32 {

struct Fetch {
    Fetch(const std::string& url, const SessionSettings& settings, std::size_t bodyLimit)
        : url(url), settings(settings), bodyLimit(bodyLimit) {}

    // The whole fetch, on the transfer's thread; ends by setting finished.
    void run();
    // From any thread: stops the fetch and closes its root handle.
    void stop();

    const std::string url;
    const SessionSettings settings;
    const std::size_t bodyLimit;

    // Guards everything below.
    std::mutex lock;
    std::condition_variable changed;
    std::deque<std::vector<char>> pieces;
    // The body's length as the answer declares it, set before its first piece.
    bool lengthDeclared = false;
    std::size_t declaredLength = 0;
    bool finished = false;
    bool stopped = false;
    TransferEnd end = TransferEnd::FAILED;
    std::string failure;
    HINTERNET session = nullptr;

private:
    bool _openSession();
    TransferEnd _openFollowingRedirects(HINTERNET& request);
    TransferEnd _readBody(HINTERNET request);
    TransferEnd _failed(const std::string& text);
    TransferEnd _failedCall();
    bool _isStopped();
    void _close(HINTERNET request);
};

}  // namespace windows::internet::win32
