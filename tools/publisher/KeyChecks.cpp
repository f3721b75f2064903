/*
 * Holds the key-size rule that keygen and signing share: 1024 bits up to the engine's
 * LARGEST_KEY_BITS, in whole bytes. Keygen throws when the rule fails, while signing returns a
 * refusal text.
 */
#include "tools/publisher/KeyChecks.h"

#include "tools/publisher/KeyPair.h"
#include "update/signature/PublicKeyBlob.h"
#include "update/signature/SignatureException.h"

namespace publisher {

namespace {

bool takenByTheEngine(int bits) {
    // For example, 2048 passes, 1028 fails as not a multiple of 8, and 1016 fails as too small.
    return bits >= SMALLEST_KEY_BITS && bits <= static_cast<int>(encryption::pki::LARGEST_KEY_BITS) && bits % 8 == 0;
}

std::string smallest() { return std::to_string(SMALLEST_KEY_BITS); }
std::string largest() { return std::to_string(encryption::pki::LARGEST_KEY_BITS); }

}  // namespace

void checkNewKeyBits(int bits) {
    if (!takenByTheEngine(bits))
        throw encryption::pki::SignatureException("The key size must be a multiple of 8 from " + smallest() + " to " +
                                                  largest() + " bits, not " + std::to_string(bits) + ".");
}

std::string privateKeyBitsRefusal(int bits) {
    // An empty string means the key is taken.
    if (takenByTheEngine(bits)) return "";
    return "The private key has " + std::to_string(bits) +
           " bits; the engine takes keys of a multiple of 8 bits from " + smallest() + " to " + largest() + ".";
}

}  // namespace publisher
