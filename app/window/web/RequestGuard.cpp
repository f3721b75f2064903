/*
 * Judges each request against values fixed from the port, and makes the random texts behind the
 * secret and cookie. check() applies the loopback, Host and origin rules first, then redeems the
 * secret target once, and otherwise lets hasCookie decide.
 */
#include "app/window/web/RequestGuard.h"

#include "app/window/web/SystemRandom.h"

namespace com::quorvex::products::tamblix::window {

namespace {

// Compares without stopping at the first difference.
bool sameText(const std::string& a, const std::string& b) {
    // Unequal lengths return early; equal ones are compared over every byte whatever the first
    // difference.
    if (a.size() != b.size()) return false;
    unsigned char difference = 0;
    for (std::size_t i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

// Strips spaces only, as left by the "; " between cookies; empty or all-space text gives "".
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

RequestGuard::RequestGuard(int port, std::string secret, std::string token)
    : _origin("http://127.0.0.1:" + std::to_string(port)),
      _host("127.0.0.1:" + std::to_string(port)),
      _secretTarget("/?" + std::move(secret)),
      _cookieName("tamblix-window-" + std::to_string(port)),
      _token(std::move(token)) {}

RequestGuard::Verdict RequestGuard::check(const RequestFacts& request) {
    if (request.remoteAddress != "127.0.0.1" || request.host != _host) return Verdict::REFUSE;
    const bool reading = request.method == "GET" || request.method == "HEAD";
    if (!reading && request.origin != _origin) return Verdict::REFUSE;
    if (!request.origin.empty() && request.origin != _origin) return Verdict::REFUSE;
    // exchange(true) lets just one GET or HEAD of the secret redeem, even when two race on
    // different threads; every later one is refused.
    if (request.target == _secretTarget)
        return reading && !_redeemed.exchange(true) ? Verdict::REDEEM : Verdict::REFUSE;
    return hasCookie(request.cookies) ? Verdict::ALLOW : Verdict::REFUSE;
}

bool RequestGuard::hasCookie(const std::string& cookies) const {
    bool found = false;
    std::size_t at = 0;
    // Every ;-separated pair is examined; a pair counts only when the text before its first =
    // equals the cookie name exactly and the rest equals the token.
    while (at <= cookies.size()) {
        const auto end = std::min(cookies.find(';', at), cookies.size());
        const std::string pair = trimmed(cookies.substr(at, end - at));
        const auto equals = pair.find('=');
        if (equals != std::string::npos && pair.compare(0, equals, _cookieName) == 0 &&
            sameText(pair.substr(equals + 1), _token))
            found = true;
        at = end + 1;
    }
    return found;
}

std::string RequestGuard::firstAddress() const { return _origin + _secretTarget; }

std::string RequestGuard::setCookie() const {
    return _cookieName + "=" + _token + "; Path=/; HttpOnly; SameSite=Strict";
}

// High nibble first: the byte 0x3A gives "3a".
std::string randomToken(unsigned bytes) {
    const std::vector<unsigned char> random = systemRandomBytes(bytes);
    static const char* const DIGITS = "0123456789abcdef";
    std::string text;
    for (const unsigned char byte : random) {
        text += DIGITS[byte >> 4];
        text += DIGITS[byte & 0xF];
    }
    return text;
}

}  // namespace com::quorvex::products::tamblix::window
