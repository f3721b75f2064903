#pragma once
// Windows only: the owners of CryptoAPI handles (provider contexts, keys, hashes),
// each released with its own call.

#include "platform/failure/win32/Win32Owner.h"
#include "platform/failure/win32/WindowsApi.h"
// clang-format off
#include <wincrypt.h>
// clang-format on

namespace encryption::pki::win32 {

struct ContextTraits {
    using Handle = HCRYPTPROV;
    static Handle invalid() { return 0; }
    static bool release(Handle context) { return CryptReleaseContext(context, 0) != 0; }
};

struct KeyTraits {
    using Handle = HCRYPTKEY;
    static Handle invalid() { return 0; }
    static bool release(Handle key) { return CryptDestroyKey(key) != 0; }
};

struct HashTraits {
    using Handle = HCRYPTHASH;
    static Handle invalid() { return 0; }
    static bool release(Handle hash) { return CryptDestroyHash(hash) != 0; }
};

using ContextOwner = platform::win32::Win32Owner<ContextTraits>;
using KeyOwner = platform::win32::Win32Owner<KeyTraits>;
using HashOwner = platform::win32::Win32Owner<HashTraits>;

// A verification-only context of the "Microsoft Base Cryptographic Provider v1.0"
// (PROV_RSA_FULL, no key container); false with the thread's last error set when
// the provider refuses.
inline bool acquireVerifyContext(ContextOwner& context) {
    HCRYPTPROV acquired = 0;
    if (!CryptAcquireContextA(&acquired, nullptr, MS_DEF_PROV_A, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT)) return false;
    context.reset(acquired);
    return true;
}

}  // namespace encryption::pki::win32
