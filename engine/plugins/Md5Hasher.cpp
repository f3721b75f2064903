/*
 * Formats the 16-byte digest as 32 lowercase hex characters, high nibble first (byte 0x3c gives
 * "3c"), and md5Hex hashes one buffer in a single call.
 */
#include "engine/plugins/Md5Hasher.h"

namespace com::quorvex::products::tamblix {

std::string Md5Hasher::hexDigest() {
    static const char DIGITS[] = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : digest()) {
        text += DIGITS[byte >> 4];
        text += DIGITS[byte & 0xF];
    }
    return text;
}

std::string md5Hex(const char* bytes, std::size_t size) {
    Md5Hasher hasher;
    hasher.update(bytes, bytes + size);
    return hasher.hexDigest();
}

}  // namespace com::quorvex::products::tamblix
