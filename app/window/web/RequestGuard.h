#pragma once
// Who may drive the window: only the page this process opened. The first
// address carries a one-time secret, exchanged for a random cookie (HttpOnly,
// SameSite=Strict, named after the port so that two windows never share one);
// every later request must carry that cookie. Every request must come from the
// loopback address and name the server exactly as 127.0.0.1:<port> in its Host
// header (no other name, so a rebound name is refused), and a request that may
// change something (any method but GET and HEAD) must come from the page's own
// origin. A refused request changes nothing.

#include <atomic>
#include <string>

namespace com::quorvex::products::tamblix::window {

struct RequestFacts {
    std::string method;
    std::string target;  // as sent: path and query
    std::string host;
    std::string origin;   // empty when the request has none
    std::string cookies;  // the Cookie header
    std::string remoteAddress;
};

class RequestGuard {
public:
    enum class Verdict { ALLOW, REDEEM, REFUSE };

    // secret and token are random texts of letters and digits.
    RequestGuard(int port, std::string secret, std::string token);

    // REDEEM: the secret's request, the first and only one; answer it with
    // setCookie() and send the page to "/".
    Verdict check(const RequestFacts& request);

    std::string firstAddress() const;
    std::string origin() const { return _origin; }
    std::string setCookie() const;

private:
    bool hasCookie(const std::string& cookies) const;

    std::string _origin;
    std::string _host;
    std::string _secretTarget;
    std::string _cookieName;
    std::string _token;
    std::atomic<bool> _redeemed{false};
};

// A random text of 2 * bytes hexadecimal digits from the system's secure source.
std::string randomToken(unsigned bytes);

}  // namespace com::quorvex::products::tamblix::window
