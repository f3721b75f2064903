#pragma once
// The publisher's private key as a file: PEM text ("-----BEGIN PRIVATE KEY-----", a
// PKCS #8 PrivateKeyInfo of an RSA key, unencrypted), the same bytes whichever
// platform's provider made the key, so that a key made on one platform signs on the
// other. The RSA key itself is carried as its PKCS #1 RSAPrivateKey DER, which each
// provider encodes and decodes on its own.

#include <string>
#include <vector>

namespace publisher {

enum class PemKeyRead {
    RSA,      // the key's RSAPrivateKey DER was read
    NOT_PEM,  // no PEM private key (missing armour, bad Base64, broken or encrypted PrivateKeyInfo)
    NOT_RSA,  // a PrivateKeyInfo of another algorithm
};

// Reads "PRIVATE KEY" (PKCS #8) and also "RSA PRIVATE KEY" (PKCS #1) armour; text
// around the armour is ignored, as OpenSSL ignores it.
PemKeyRead readRsaPrivateKeyPem(const std::string& pem, std::vector<char>& rsaPrivateKeyDer);

// The PKCS #8 PEM of an RSAPrivateKey DER: 64 Base64 characters a line, each line
// ended by a line feed, as OpenSSL writes it.
std::string writeRsaPrivateKeyPem(const std::vector<char>& rsaPrivateKeyDer);

}  // namespace publisher
