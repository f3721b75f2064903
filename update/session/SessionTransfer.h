#pragma once
// One transfer of one address, as each platform's internet client makes it: it
// hands the body to a sink as it arrives and can be woken from another thread at
// any moment (connecting, waiting for the answer or reading the body).

#include <cstddef>
#include <memory>
#include <string>

#include "update/session/SessionSettings.h"

namespace windows::internet {

// Takes the body as it arrives; false ends the transfer.
class BodySink {
public:
    // Before the first piece of a body whose answer declares its length (never
    // more than the transfer's limit).
    virtual void announce(std::size_t declaredLength) = 0;
    virtual bool accept(const char* data, std::size_t size) = 0;

protected:
    ~BodySink() = default;
};

enum class TransferEnd { COMPLETE, INTERRUPTED, FAILED, TOO_LARGE };

class Transfer {
public:
    virtual ~Transfer() = default;
    // Runs the transfer to its end. An exception thrown by the sink is passed on.
    virtual TransferEnd run() = 0;
    // The client's text of the failure after FAILED.
    virtual const std::string& failureText() const = 0;
    // From any thread: makes run() end as soon as it can, in INTERRUPTED.
    virtual void interrupt() = 0;
};

// The platform's transfer of url: only http and https are fetched, redirects
// included; a body declared or found longer than bodyLimit ends in TOO_LARGE; an
// answer with an error status ends in FAILED with errorStatusText (HttpStatus.h).
std::unique_ptr<Transfer> makeTransfer(const std::string& url, const SessionSettings& settings, std::size_t bodyLimit,
                                       BodySink& sink);

}  // namespace windows::internet
