/*
 * Checks md5Hex on standard messages and on three bytes holding zeros and 0xff. Then it feeds
 * Md5Hasher in pieces through begin and end pointers, including an empty range, and compares with
 * the digest of the whole. Taking a digest also resets the hasher, so the next update starts a new
 * message.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/plugins/Md5Hasher.h"

namespace {

using com::quorvex::products::tamblix::Md5Hasher;
using com::quorvex::products::tamblix::md5Hex;

// Passes the size, so embedded zero bytes are hashed too.
std::string hexOf(const std::string& text) { return md5Hex(text.data(), text.size()); }

TEST(Md5Hasher, GivesTheDigestsOfTheStandardMessages) {
    const struct {
        std::string message;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {std::string("\0\xff\0", 3), "b2b237a1bbd9c57b93b952c24e7936a8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(hexOf(c.message), c.digest);
    }
}

TEST(Md5Hasher, PiecesGiveTheDigestOfTheWholeAndTheDigestEndsTheMessage) {
    const std::string text = "12345678901234567890123456789012345678901234567890123456789012345678901234567890";
    Md5Hasher hasher;
    hasher.update(text.data(), text.data() + 7);
    hasher.update(text.data() + 7, text.data() + 7);
    hasher.update(text.data() + 7, text.data() + text.size());
    const auto raw = hasher.digest();
    // The first and last bytes of the raw digest match the hex 57…7a given above for the 80-digit
    // message.
    EXPECT_EQ(raw[0], 0x57);
    EXPECT_EQ(raw[15], 0x7a);
    // The next message starts from nothing.
    hasher.update(text.data(), text.data() + 3);
    EXPECT_EQ(hasher.hexDigest(), hexOf("123"));
    // With no update since the last hexDigest, the result is the digest of the empty message.
    EXPECT_EQ(hasher.hexDigest(), hexOf(""));
}

}  // namespace
