// Windows only: MD5 over the platform's CryptoAPI provider.
#include "engine/plugins/Md5Hasher.h"

#include <algorithm>

#include "platform/failure/Exception.h"
#include "platform/failure/SystemErrors.h"
#include "update/signature/win32/CryptoOwners.h"

namespace com::quorvex::products::tamblix {

namespace {

using namespace encryption::pki::win32;

// CryptHashData takes at most a DWORD of bytes at once.
constexpr std::size_t LARGEST_PIECE = 1u << 30;

[[noreturn]] void fail(const std::string& call) {
    const int code = static_cast<int>(GetLastError());
    throw exceptions::RuntimeException("Error during call to '" + call + "'. Could not compute an MD5 digest.\n" +
                                       SystemErrors::map(code));
}

}  // namespace

// The provider's context lives with the hasher; the hash object lives from the
// first update of a message to its digest.
struct Md5Hasher::Context {
    ContextOwner provider;
    HashOwner hash;
};

Md5Hasher::Md5Hasher() : _context(std::make_unique<Context>()) {
    if (!acquireVerifyContext(_context->provider)) fail("CryptAcquireContext");
}

Md5Hasher::~Md5Hasher() = default;

void Md5Hasher::update(const char* first, const char* last) {
    if (!_context->hash.valid()) {
        HCRYPTHASH created = 0;
        if (!CryptCreateHash(_context->provider.get(), CALG_MD5, 0, 0, &created)) fail("CryptCreateHash");
        _context->hash.reset(created);
    }
    while (last > first) {
        const std::size_t piece = std::min(static_cast<std::size_t>(last - first), LARGEST_PIECE);
        if (!CryptHashData(_context->hash.get(), reinterpret_cast<const BYTE*>(first), static_cast<DWORD>(piece), 0))
            fail("CryptHashData");
        first += piece;
    }
}

std::array<unsigned char, 16> Md5Hasher::digest() {
    if (!_context->hash.valid()) update(nullptr, nullptr);
    std::array<unsigned char, 16> bytes{};
    DWORD length = static_cast<DWORD>(bytes.size());
    const bool read = CryptGetHashParam(_context->hash.get(), HP_HASHVAL, bytes.data(), &length, 0) != 0;
    _context->hash.reset();
    if (!read || length != bytes.size()) fail("CryptGetHashParam");
    return bytes;
}

}  // namespace com::quorvex::products::tamblix
