// Windows only: key pairs, digests and signatures over CryptoAPI's RSA/AES provider.
#include "tools/publisher/KeyPair.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/failure/SystemErrors.h"
#include "tools/publisher/KeyChecks.h"
#include "tools/publisher/PrivateKeyPem.h"
#include "tools/publisher/RsaPrivateKeyBlob.h"
#include "update/signature/SignatureException.h"
// After the portable headers: <wincrypt.h> names some of their constants as macros.
#include "update/signature/win32/CryptoOwners.h"

namespace publisher {

namespace {

using namespace encryption::pki::win32;
using encryption::pki::SignatureException;

// BLOBHEADER, then RSAPUBKEY: magic, bitlen, pubexp.
constexpr std::size_t BIT_LENGTH_OFFSET = 12;
// The provider takes its lengths as DWORD; data is hashed in pieces of this size.
constexpr std::size_t HASH_PIECE = 1u << 30;

// Throws with the text, then the system text of the provider's code for the call
// that just failed.
[[noreturn]] void fail(const std::string& what) {
    const int code = static_cast<int>(GetLastError());
    throw SignatureException(what + "\n" + SystemErrors::map(code));
}

// Bytes of a private key, wiped before they are freed.
struct Secret {
    std::vector<char> bytes;
    ~Secret() {
        if (!bytes.empty()) SecureZeroMemory(bytes.data(), bytes.size());
    }
};

ContextOwner acquireContext() {
    HCRYPTPROV acquired = 0;
    if (!CryptAcquireContextA(&acquired, nullptr, MS_ENH_RSA_AES_PROV_A, PROV_RSA_AES, CRYPT_VERIFYCONTEXT))
        fail("Could not open the RSA provider.");
    return ContextOwner(acquired);
}

std::vector<char> exportKey(HCRYPTKEY key, DWORD type, const std::string& failure) {
    DWORD length = 0;
    if (!CryptExportKey(key, 0, type, 0, nullptr, &length)) fail(failure);
    std::vector<char> blob(length);
    if (!CryptExportKey(key, 0, type, 0, reinterpret_cast<BYTE*>(blob.data()), &length)) fail(failure);
    blob.resize(length);
    return blob;
}

int bitLengthOf(const std::vector<char>& blob) {
    DWORD bits = 0;
    CopyMemory(&bits, blob.data() + BIT_LENGTH_OFFSET, sizeof bits);
    return bits > 0x7fffffff ? -1 : static_cast<int>(bits);
}

std::vector<char> rsaPrivateKeyOf(const std::string& pem) {
    std::vector<char> der;
    switch (readRsaPrivateKeyPem(pem, der)) {
        case PemKeyRead::RSA: return der;
        case PemKeyRead::NOT_RSA: throw SignatureException(NOT_AN_RSA_KEY);
        case PemKeyRead::NOT_PEM: break;
    }
    throw SignatureException(NOT_A_PEM_KEY);
}

HashOwner sha1Of(const ContextOwner& context, const std::vector<char>& data) {
    HCRYPTHASH created = 0;
    if (!CryptCreateHash(context.get(), CALG_SHA1, 0, 0, &created)) fail("Could not prepare the SHA-1 digest.");
    HashOwner hash(created);
    for (std::size_t done = 0; done < data.size();) {
        const std::size_t piece = std::min(HASH_PIECE, data.size() - done);
        if (!CryptHashData(hash.get(), reinterpret_cast<const BYTE*>(data.data() + done), static_cast<DWORD>(piece), 0))
            fail("Could not calculate the SHA-1 digest.");
        done += piece;
    }
    return hash;
}

}  // namespace

KeyPair generateKeyPair(int bits) {
    checkNewKeyBits(bits);
    const ContextOwner context = acquireContext();
    HCRYPTKEY generated = 0;
    if (!CryptGenKey(context.get(), CALG_RSA_SIGN, (static_cast<DWORD>(bits) << 16) | CRYPT_EXPORTABLE, &generated))
        fail("Could not generate the RSA key pair.");
    const KeyOwner key(generated);
    KeyPair pair;
    pair.publicKeyBlob = exportKey(key.get(), PUBLICKEYBLOB, "Could not write the public key.");
    const char* const writeFailed = "Could not write the private key.";
    const Secret privateBlob{exportKey(key.get(), PRIVATEKEYBLOB, writeFailed)};
    auto der = rsaPrivateKeyOfBlob(privateBlob.bytes);
    if (!der) {
        SetLastError(static_cast<DWORD>(platform::win32::WIN_NTE_BAD_DATA));
        fail(writeFailed);
    }
    const Secret wiped{std::move(*der)};
    pair.privateKeyPem = writeRsaPrivateKeyPem(wiped.bytes);
    return pair;
}

std::vector<char> sha1Digest(const std::vector<char>& data) {
    const ContextOwner context = acquireContext();
    const HashOwner hash = sha1Of(context, data);
    std::vector<char> digest(20);
    DWORD length = static_cast<DWORD>(digest.size());
    if (!CryptGetHashParam(hash.get(), HP_HASHVAL, reinterpret_cast<BYTE*>(digest.data()), &length, 0))
        fail("Could not calculate the SHA-1 digest.");
    digest.resize(length);
    return digest;
}

std::vector<char> signSha1(const std::string& privateKeyPem, const std::vector<char>& data) {
    const Secret der{rsaPrivateKeyOf(privateKeyPem)};
    auto decoded = blobOfRsaPrivateKey(der.bytes);
    if (!decoded) throw SignatureException(NOT_A_PEM_KEY);
    const Secret blob{std::move(*decoded)};
    const std::string refusal = privateKeyBitsRefusal(bitLengthOf(blob.bytes));
    if (!refusal.empty()) throw SignatureException(refusal);

    // Declared in the order of the steps, so that they are released in reverse.
    const ContextOwner context = acquireContext();
    HCRYPTKEY imported = 0;
    if (!CryptImportKey(context.get(), reinterpret_cast<const BYTE*>(blob.bytes.data()),
                        static_cast<DWORD>(blob.bytes.size()), 0, 0, &imported))
        fail("Could not read the private key.");
    const KeyOwner key(imported);
    const HashOwner hash = sha1Of(context, data);
    DWORD length = 0;
    if (!CryptSignHashA(hash.get(), AT_SIGNATURE, nullptr, 0, nullptr, &length)) fail("Could not sign the data.");
    std::vector<char> signature(length);
    if (!CryptSignHashA(hash.get(), AT_SIGNATURE, nullptr, 0, reinterpret_cast<BYTE*>(signature.data()), &length))
        fail("Could not sign the data.");
    signature.resize(length);
    return signature;
}

}  // namespace publisher
