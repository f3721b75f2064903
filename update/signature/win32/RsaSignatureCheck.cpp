// Windows only: the signature check over the platform's CryptoAPI provider.
#include "update/signature/RsaSignatureCheck.h"

#include <string>

#include "platform/failure/LastError.h"
#include "platform/failure/SystemErrors.h"
#include "update/signature/SignatureCheckTexts.h"
#include "update/signature/SignatureException.h"
#include "update/signature/win32/CryptoOwners.h"

namespace encryption::pki {

namespace {

using namespace win32;

// Throws with the text of the provider's code for the call that just failed.
[[noreturn]] void fail(const std::string& message) {
    const int code = static_cast<int>(GetLastError());
    throw SignatureException(message + "\n" + SystemErrors::map(code));
}

const BYTE* bytesOf(const std::vector<char>& buffer) {
    static const BYTE nothing = 0;
    return buffer.empty() ? &nothing : reinterpret_cast<const BYTE*>(buffer.data());
}

// The provider takes lengths as DWORD; nothing the program checks comes near it.
DWORD lengthOf(const std::vector<char>& buffer, const std::string& message) {
    if (buffer.size() > MAXDWORD) {
        SetLastError(ERROR_INVALID_PARAMETER);
        fail(message);
    }
    return static_cast<DWORD>(buffer.size());
}

}  // namespace

bool checkRsaSha1Signature(const std::vector<char>& publicKeyBlob, const std::vector<char>& data,
                           const std::vector<char>& signature) {
    // Declared in the order of the steps, so that they are released in reverse:
    // the hash, then the key, then the context.
    ContextOwner context;
    if (!acquireVerifyContext(context)) fail(CONTEXT_FAILED);

    const std::string importFailed = IMPORT_FAILED + std::to_string(publicKeyBlob.size()) + " bytes.";
    HCRYPTKEY imported = 0;
    if (!CryptImportKey(context.get(), bytesOf(publicKeyBlob), lengthOf(publicKeyBlob, importFailed), 0, 0, &imported))
        fail(importFailed);
    const KeyOwner key(imported);

    HCRYPTHASH created = 0;
    if (!CryptCreateHash(context.get(), CALG_SHA1, 0, 0, &created)) fail(HASH_FAILED);
    const HashOwner hash(created);
    if (!CryptHashData(hash.get(), bytesOf(data), lengthOf(data, HASH_DATA_FAILED), 0)) fail(HASH_DATA_FAILED);

    if (CryptVerifySignatureA(hash.get(), bytesOf(signature), lengthOf(signature, VERIFY_FAILED), key.get(), nullptr,
                              0))
        return true;
    const DWORD refusal = GetLastError();
    if (refusal == static_cast<DWORD>(platform::winerror::NTE_BAD_SIGNATURE)) {
        platform::setLastError(static_cast<int>(refusal));
        return false;
    }
    fail(VERIFY_FAILED);
}

}  // namespace encryption::pki
