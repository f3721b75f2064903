#pragma once
// Windows only: move-only owners of CryptoAPI handles (provider contexts, keys,
// hashes), each released with its own function.

#include "platform/failure/win32/WindowsApi.h"
// clang-format off
#include <wincrypt.h>
// clang-format on

namespace encryption::pki::win32 {

template <class Handle, void (*Release)(Handle)>
class CryptoOwner {
public:
    CryptoOwner() = default;
    ~CryptoOwner() { _release(); }
    CryptoOwner(CryptoOwner&& other) noexcept : _handle(other._handle) { other._handle = 0; }
    CryptoOwner& operator=(CryptoOwner&& other) noexcept {
        if (this != &other) {
            _release();
            _handle = other._handle;
            other._handle = 0;
        }
        return *this;
    }
    CryptoOwner(const CryptoOwner&) = delete;
    CryptoOwner& operator=(const CryptoOwner&) = delete;

    Handle get() const { return _handle; }
    // Where a call that makes a handle puts it; the owner must be empty.
    Handle* receive() { return &_handle; }

private:
    void _release() {
        if (_handle != 0) Release(_handle);
    }

    Handle _handle = 0;
};

inline void releaseContext(HCRYPTPROV context) { CryptReleaseContext(context, 0); }
inline void destroyKey(HCRYPTKEY key) { CryptDestroyKey(key); }
inline void destroyHash(HCRYPTHASH hash) { CryptDestroyHash(hash); }

using ContextOwner = CryptoOwner<HCRYPTPROV, releaseContext>;
using KeyOwner = CryptoOwner<HCRYPTKEY, destroyKey>;
using HashOwner = CryptoOwner<HCRYPTHASH, destroyHash>;

// A verification-only context of the "Microsoft Base Cryptographic Provider v1.0"
// (PROV_RSA_FULL, no key container); false with the thread's last error set when
// the provider refuses.
inline bool acquireVerifyContext(ContextOwner& context) {
    return CryptAcquireContextA(context.receive(), nullptr, MS_DEF_PROV_A, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT) != 0;
}

}  // namespace encryption::pki::win32
