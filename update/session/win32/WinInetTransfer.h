#pragma once
// Windows only: one transfer of one address through WinINet. The blocking WinINet
// calls run on a thread of the transfer's own, which hands the body over piece by
// piece; the caller's thread feeds the sink and waits for pieces or a wake-up, so
// that interrupt() ends run() at once even where WinINet would go on waiting (Wine's
// does not give up a blocked receive when its handle is closed). interrupt() also
// closes the transfer's internet handle, which ends a blocked open or read where
// WinINet allows; the transfer's thread then ends by itself.

#include <cstddef>
#include <memory>
#include <string>
#include <thread>

#include "update/session/SessionTransfer.h"

namespace windows::internet::win32 {

struct Fetch;

class WinInetTransfer : public Transfer {
public:
    WinInetTransfer(const std::string& url, const SessionSettings& settings, std::size_t bodyLimit, BodySink& sink);
    ~WinInetTransfer() override;
    WinInetTransfer(const WinInetTransfer&) = delete;
    WinInetTransfer& operator=(const WinInetTransfer&) = delete;

    TransferEnd run() override;
    const std::string& failureText() const override { return _failure; }
    void interrupt() override;

private:
    const std::shared_ptr<Fetch> _fetch;
    BodySink& _sink;
    std::string _failure;
    std::thread _fetching;
};

}  // namespace windows::internet::win32
