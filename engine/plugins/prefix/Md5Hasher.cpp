// Linux only: MD5 over OpenSSL.
#include "engine/plugins/Md5Hasher.h"

#include <openssl/evp.h>

#include <new>

namespace com::quorvex::products::tamblix {

// Allocates the OpenSSL context once per hasher and reuses it for every message; started records
// whether the current message has been initialised.
struct Md5Hasher::Context {
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    bool started = false;
    ~Context() { EVP_MD_CTX_free(context); }
};

Md5Hasher::Md5Hasher() : _context(std::make_unique<Context>()) {
    if (_context->context == nullptr) throw std::bad_alloc();
}

Md5Hasher::~Md5Hasher() = default;

void Md5Hasher::update(const char* first, const char* last) {
    // The digest starts on the first update of a message, so after digest() clears started the
    // next update begins a new one.
    if (!_context->started) {
        if (EVP_DigestInit_ex(_context->context, EVP_md5(), nullptr) != 1) throw std::bad_alloc();
        _context->started = true;
    }
    if (last > first) EVP_DigestUpdate(_context->context, first, static_cast<std::size_t>(last - first));
}

std::array<unsigned char, 16> Md5Hasher::digest() {
    // A digest with no update first still starts the context and gives the MD5 of empty input.
    if (!_context->started) update(nullptr, nullptr);
    std::array<unsigned char, 16> bytes{};
    unsigned int length = 0;
    EVP_DigestFinal_ex(_context->context, bytes.data(), &length);
    _context->started = false;
    return bytes;
}

}  // namespace com::quorvex::products::tamblix
