// Linux only: the signature check over OpenSSL.
#include "update/signature/RsaSignatureCheck.h"

#include <algorithm>
#include <string>

#include <openssl/core_names.h>
#include <openssl/err.h>

#include "platform/failure/LastError.h"
#include "platform/failure/SystemErrors.h"
#include "update/signature/PublicKeyBlob.h"
#include "update/signature/SignatureCheckTexts.h"
#include "update/signature/SignatureException.h"
#include "update/signature/prefix/OpenSslOwners.h"

namespace encryption::pki {

namespace {

using namespace platform::winerror;

// Stores the step's code as the thread's last error, then throws with the message followed by the
// text that SystemErrors maps from that code, so each failing step can pick its own code.
[[noreturn]] void fail(const std::string& message, int code) {
    platform::setLastError(code);
    throw SignatureException(message + "\n" + SystemErrors::map(platform::getLastError()));
}

// Leaves OpenSSL's error queue of this thread empty on every way out.
struct ErrorQueueCleaner {
    // Runs last among the function's locals because the cleaner is declared first, so errors
    // queued by any step, or by releasing the owners, are cleared.
    ~ErrorQueueCleaner() { ERR_clear_error(); }
};

PkeyOwner importKey(EVP_PKEY_CTX& context, const std::vector<char>& blob, RsaPublicKey& key) {
    const std::string failure = IMPORT_FAILED + std::to_string(blob.size()) + " bytes.";
    // A nonzero refusal from readPublicKeyBlob is thrown as that same code.
    const int refusal = readPublicKeyBlob(blob, key);
    if (refusal != SUCCESS) fail(failure, refusal);

    // The modulus is read least significant byte first, so the bytes {0x01, 0x02} give 0x0201.
    BignumOwner modulus(BN_lebin2bn(key.modulus.data(), static_cast<int>(key.modulus.size()), nullptr));
    BignumOwner exponent(BN_new());
    ParamBuilderOwner builder(OSSL_PARAM_BLD_new());
    // Every failed allocation or build step here is reported as NTE_NO_MEMORY.
    if (!modulus || !exponent || !builder || !BN_set_word(exponent.get(), key.exponent)) fail(failure, NTE_NO_MEMORY);
    if (!OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_RSA_N, modulus.get()) ||
        !OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_RSA_E, exponent.get()))
        fail(failure, NTE_NO_MEMORY);
    ParamsOwner params(OSSL_PARAM_BLD_to_param(builder.get()));
    if (!params) fail(failure, NTE_NO_MEMORY);

    EVP_PKEY* imported = nullptr;
    // OpenSSL refusing the parameters as a public RSA key is reported as NTE_BAD_KEY.
    if (EVP_PKEY_fromdata_init(&context) <= 0 ||
        EVP_PKEY_fromdata(&context, &imported, EVP_PKEY_PUBLIC_KEY, params.get()) <= 0)
        fail(failure, NTE_BAD_KEY);
    return PkeyOwner(imported);
}

}  // namespace

bool checkRsaSha1Signature(const std::vector<char>& publicKeyBlob, const std::vector<char>& data,
                           const std::vector<char>& signature) {
    ErrorQueueCleaner cleaner;
    // Declared in the order of the steps, so that they are released in reverse:
    // the hash, then the key, then the context.
    PkeyContextOwner context(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
    if (!context) fail(CONTEXT_FAILED, NTE_FAIL);

    RsaPublicKey key;
    // The key's modulus stays in use after the import, because its length is the only signature
    // length that can match.
    PkeyOwner publicKey = importKey(*context, publicKeyBlob, key);

    DigestContextOwner hash(EVP_MD_CTX_new());
    if (!hash || EVP_DigestVerifyInit_ex(hash.get(), nullptr, "SHA1", nullptr, nullptr, publicKey.get(), nullptr) <= 0)
        fail(HASH_FAILED, NTE_FAIL);

    static const unsigned char nothing = 0;
    // An empty vector may give no valid address, so a static byte stands in while the length stays
    // zero.
    const auto* bytes = data.empty() ? &nothing : reinterpret_cast<const unsigned char*>(data.data());
    if (EVP_DigestVerifyUpdate(hash.get(), bytes, data.size()) <= 0) fail(HASH_DATA_FAILED, NTE_FAIL);

    // A signature of any other length than the modulus cannot match.
    if (signature.size() != key.modulus.size()) {
        // A mismatch of length is reported like a refused signature, with NTE_BAD_SIGNATURE and no
        // exception.
        platform::setLastError(NTE_BAD_SIGNATURE);
        return false;
    }
    // The signature comes least significant byte first, like the modulus, so it is reversed for
    // OpenSSL: {0x01, 0x02, 0x03} becomes {0x03, 0x02, 0x01}.
    std::vector<unsigned char> mostSignificantFirst(signature.rbegin(), signature.rend());
    const int verified = EVP_DigestVerifyFinal(hash.get(), mostSignificantFirst.data(), mostSignificantFirst.size());
    if (verified == 1) return true;
    // A zero result means the signature does not match, while a negative one is an error and
    // throws.
    if (verified == 0) {
        platform::setLastError(NTE_BAD_SIGNATURE);
        return false;
    }
    fail(VERIFY_FAILED, NTE_FAIL);
}

}  // namespace encryption::pki
