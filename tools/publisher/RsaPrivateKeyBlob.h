#pragma once
// The CryptoAPI private-key BLOB (PRIVATEKEYBLOB) of an RSA key and its PKCS #1
// RSAPrivateKey DER, each made from the other. The blob, all fields little-endian:
//   BLOBHEADER  bType (7), bVersion (2), reserved (2 bytes), aiKeyAlg (4 bytes)
//   RSAPUBKEY   magic ("RSA2"), bitlen, pubexp (4 bytes each)
//   modulus, then prime1, prime2, exponent1, exponent2, coefficient, then
//   privateExponent: the modulus and the private exponent of bitlen / 8 bytes,
//   the five others of half that, rounded up, least significant byte first.

#include <optional>
#include <vector>

namespace publisher {

// The RSAPrivateKey of a blob as the provider exports it; nothing for a blob
// that is not an RSA private key in the layout above.
std::optional<std::vector<char>> rsaPrivateKeyOfBlob(const std::vector<char>& blob);

// The blob of an RSAPrivateKey, as a signature key (CALG_RSA_SIGN); nothing for
// DER that is no two-prime RSAPrivateKey, or whose numbers do not fit the layout
// (a public exponent above 32 bits, a prime or a CRT value longer than half the
// modulus). The key's bit length is its modulus's length in whole bytes.
std::optional<std::vector<char>> blobOfRsaPrivateKey(const std::vector<char>& rsaPrivateKey);

}  // namespace publisher
