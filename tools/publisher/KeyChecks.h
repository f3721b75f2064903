#pragma once
// The key sizes the publisher's tool makes and signs with (those the engine's check
// takes), and the texts of their refusals, the same on every platform.

#include <string>

namespace publisher {

// Throws encryption::pki::SignatureException unless bits is a key size keygen may make.
void checkNewKeyBits(int bits);

// The refusal of a private key of that many bits, or "" when the engine takes it.
std::string privateKeyBitsRefusal(int bits);

inline const std::string NOT_A_PEM_KEY = "Could not read the private key: it is not a PEM private key.";
inline const std::string NOT_AN_RSA_KEY = "The private key is not an RSA key.";

}  // namespace publisher
