#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/file/TestStreamImpl.h"
#include "tools/publisher/KeyPair.h"
#include "update/signature/MsCheckSignature.h"
#include "update/signature/PublicKeyBlob.h"
#include "update/signature/SignatureException.h"

namespace {

using Bytes = std::vector<char>;

bool engineAccepts(const Bytes& blob, const Bytes& data, const Bytes& signature) {
    platform::file::TestStreamImpl key(blob);
    platform::file::TestStreamImpl value(signature);
    return encryption::pki::MsCheckSignature().check(key, data, value);
}

TEST(PublisherKeys, SignaturesOfEveryKeySizeVerifyWithTheEnginesCheck) {
    const Bytes data = {'<', 'x', '/', '>', '\n'};
    for (const int bits : {1024, 1032, 2048}) {
        SCOPED_TRACE(bits);
        const publisher::KeyPair pair = publisher::generateKeyPair(bits);
        encryption::pki::RsaPublicKey key;
        ASSERT_EQ(encryption::pki::readPublicKeyBlob(pair.publicKeyBlob, key), 0);
        EXPECT_EQ(key.algorithm, encryption::pki::CALG_RSA_SIGN);
        EXPECT_EQ(key.bitLength, static_cast<unsigned>(bits));
        EXPECT_EQ(key.exponent, 65537u);
        EXPECT_EQ(pair.privateKeyPem.rfind("-----BEGIN PRIVATE KEY-----\n", 0), 0u);

        const Bytes signature = publisher::signSha1(pair.privateKeyPem, data);
        ASSERT_EQ(signature.size(), static_cast<std::size_t>(bits / 8));
        EXPECT_TRUE(engineAccepts(pair.publicKeyBlob, data, signature));
        EXPECT_FALSE(engineAccepts(pair.publicKeyBlob, Bytes(data.begin(), data.end() - 1), signature));
        // One bit of the least significant byte: still a number below the modulus,
        // which every provider checks (above it, CryptoAPI's fails the call).
        Bytes altered = signature;
        altered[0] = static_cast<char>(altered[0] ^ 1);
        EXPECT_FALSE(engineAccepts(pair.publicKeyBlob, data, altered));
    }
}

TEST(PublisherKeys, SignatureOfAnotherKeyDoesNotVerify) {
    const Bytes data = {'a'};
    const publisher::KeyPair mine = publisher::generateKeyPair(1024);
    const publisher::KeyPair other = publisher::generateKeyPair(1024);
    EXPECT_FALSE(engineAccepts(mine.publicKeyBlob, data, publisher::signSha1(other.privateKeyPem, data)));
}

TEST(PublisherKeys, DigestIsTheSha1OfTheData) {
    const std::string abc = "abc";
    const Bytes digest = publisher::sha1Digest(Bytes(abc.begin(), abc.end()));
    const unsigned char expected[] = {0xa9, 0x99, 0x3e, 0x36, 0x47, 0x06, 0x81, 0x6a, 0xba, 0x3e,
                                      0x25, 0x71, 0x78, 0x50, 0xc2, 0x6c, 0x9c, 0xd0, 0xd8, 0x9d};
    EXPECT_EQ(digest, Bytes(std::begin(expected), std::end(expected)));
}

TEST(PublisherKeys, RefusesKeySizesTheEngineCannotTakeAndKeysThatAreNotRsaPem) {
    for (const int bits : {0, 512, 1020, 1025, 16392}) {
        SCOPED_TRACE(bits);
        EXPECT_THROW(publisher::generateKeyPair(bits), encryption::pki::SignatureException);
    }
    EXPECT_THROW(publisher::signSha1("not a key", {'a'}), encryption::pki::SignatureException);
    EXPECT_THROW(publisher::signSha1("", {'a'}), encryption::pki::SignatureException);
}

}  // namespace
