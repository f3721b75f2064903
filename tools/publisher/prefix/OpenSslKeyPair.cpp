// Linux only: key pairs, digests and signatures over OpenSSL.
#include "tools/publisher/KeyPair.h"

#include <algorithm>

#include <openssl/bio.h>
#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/pem.h>

#include "tools/publisher/KeyChecks.h"
#include "tools/publisher/PrivateKeyPem.h"
#include "update/signature/PublicKeyBlob.h"
#include "update/signature/SignatureException.h"
#include "update/signature/prefix/OpenSslOwners.h"

namespace publisher {

namespace {

using namespace encryption::pki;
using BioOwner = OpenSslOwner<BIO, BIO_free_all>;

// The failure text with OpenSSL's own reason, which also empties its error queue.
[[noreturn]] void fail(const std::string& what) {
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    std::string text = what;
    if (code != 0) {
        char reason[256];
        ERR_error_string_n(code, reason, sizeof reason);
        text += " (" + std::string(reason) + ")";
    }
    throw SignatureException(text);
}

std::vector<char> publicKeyBlobOf(EVP_PKEY& key, int bits) {
    BIGNUM* modulus = nullptr;
    BIGNUM* exponent = nullptr;
    if (!EVP_PKEY_get_bn_param(&key, OSSL_PKEY_PARAM_RSA_N, &modulus)) fail("Could not read the key's modulus.");
    BignumOwner modulusOwner(modulus);
    if (!EVP_PKEY_get_bn_param(&key, OSSL_PKEY_PARAM_RSA_E, &exponent)) fail("Could not read the key's exponent.");
    BignumOwner exponentOwner(exponent);

    RsaPublicKey blob;
    blob.algorithm = CALG_RSA_SIGN;
    blob.bitLength = static_cast<std::uint32_t>(bits);
    blob.exponent = static_cast<std::uint32_t>(BN_get_word(exponent));
    blob.modulus.resize(static_cast<std::size_t>(bits / 8));
    if (BN_bn2lebinpad(modulus, blob.modulus.data(), static_cast<int>(blob.modulus.size())) < 0)
        fail("Could not write the key's modulus.");
    return writePublicKeyBlob(blob);
}

}  // namespace

KeyPair generateKeyPair(int bits) {
    checkNewKeyBits(bits);
    PkeyContextOwner context(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
    if (!context || EVP_PKEY_keygen_init(context.get()) <= 0 ||
        EVP_PKEY_CTX_set_rsa_keygen_bits(context.get(), bits) <= 0)
        fail("Could not prepare the RSA key generation.");
    EVP_PKEY* generated = nullptr;
    if (EVP_PKEY_generate(context.get(), &generated) <= 0) fail("Could not generate the RSA key pair.");
    PkeyOwner key(generated);

    BioOwner pem(BIO_new(BIO_s_mem()));
    if (!pem || !PEM_write_bio_PrivateKey(pem.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr))
        fail("Could not write the private key.");
    char* text = nullptr;
    const long length = BIO_get_mem_data(pem.get(), &text);
    KeyPair pair;
    pair.privateKeyPem.assign(text, static_cast<std::size_t>(length));
    pair.publicKeyBlob = publicKeyBlobOf(*key, bits);
    return pair;
}

std::vector<char> sha1Digest(const std::vector<char>& data) {
    std::vector<char> digest(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    if (!EVP_Digest(data.data(), data.size(), reinterpret_cast<unsigned char*>(digest.data()), &length, EVP_sha1(),
                    nullptr))
        fail("Could not calculate the SHA-1 digest.");
    digest.resize(length);
    return digest;
}

std::vector<char> signSha1(const std::string& privateKeyPem, const std::vector<char>& data) {
    // The PEM is read as on Windows, so that both take and refuse the same files.
    std::vector<char> der;
    const PemKeyRead read = readRsaPrivateKeyPem(privateKeyPem, der);
    if (read == PemKeyRead::NOT_RSA) throw SignatureException(NOT_AN_RSA_KEY);
    if (read != PemKeyRead::RSA) throw SignatureException(NOT_A_PEM_KEY);
    const auto* cursor = reinterpret_cast<const unsigned char*>(der.data());
    PkeyOwner key(d2i_PrivateKey(EVP_PKEY_RSA, nullptr, &cursor, static_cast<long>(der.size())));
    OPENSSL_cleanse(der.data(), der.size());
    if (!key) fail(NOT_A_PEM_KEY);
    const std::string refusal = privateKeyBitsRefusal(EVP_PKEY_get_bits(key.get()));
    if (!refusal.empty()) fail(refusal);

    DigestContextOwner context(EVP_MD_CTX_new());
    if (!context || EVP_DigestSignInit_ex(context.get(), nullptr, "SHA1", nullptr, nullptr, key.get(), nullptr) <= 0)
        fail("Could not prepare the signature.");
    std::size_t length = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    if (EVP_DigestSign(context.get(), nullptr, &length, bytes, data.size()) <= 0) fail("Could not sign the data.");
    std::vector<unsigned char> signature(length);
    if (EVP_DigestSign(context.get(), signature.data(), &length, bytes, data.size()) <= 0)
        fail("Could not sign the data.");
    signature.resize(length);
    return std::vector<char>(signature.rbegin(), signature.rend());
}

}  // namespace publisher
