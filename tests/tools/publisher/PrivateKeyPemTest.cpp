#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/file/TestStreamImpl.h"
#include "tests/support/TempDir.h"
#include "tools/publisher/Der.h"
#include "tools/publisher/KeyChecks.h"
#include "tools/publisher/KeyPair.h"
#include "tools/publisher/PrivateKeyPem.h"
#include "tools/publisher/RsaPrivateKeyBlob.h"
#include "update/signature/Base64.h"
#include "update/signature/MsCheckSignature.h"
#include "update/signature/SignatureException.h"
#include "update/signature/XmlSignature.h"

namespace {

using Bytes = std::vector<char>;
using publisher::PemKeyRead;

const std::string FIXTURES = TAMBLIX_PUBLISHER_FIXTURES;

std::string fixture(const std::string& name) { return testing_support::readFile(FIXTURES + "/" + name); }
Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// The bytes between a PEM's armour lines.
std::string derOf(const std::string& pem) {
    std::string body;
    for (std::size_t line = pem.find('\n') + 1; pem.compare(line, 5, "-----") != 0; line = pem.find('\n', line) + 1)
        body += pem.substr(line, pem.find('\n', line) - line);
    Bytes der;
    encryption::pki::decodeBase64(body, der);
    return std::string(der.begin(), der.end());
}

std::string armoured(const std::string& label, const std::string& der) {
    const std::string body = encryption::pki::encodeBase64(bytesOf(der));
    std::string pem = "-----BEGIN " + label + "-----\n";
    for (std::size_t line = 0; line < body.size(); line += 64) pem += body.substr(line, 64) + "\n";
    return pem + "-----END " + label + "-----\n";
}

// The keys that each platform's provider made with `tamblix-publisher keygen` (and the
// signature the Linux side made of signed.xml with each) sign the same bytes here:
// PKCS #1 v1.5 signatures are the same whoever computes them.
TEST(PublisherKeys, KeysMadeOnEitherPlatformSignTheSameBytesAndTheEngineAcceptsThem) {
    const Bytes data = bytesOf(fixture("signed.xml"));
    for (const std::string maker : {"linux", "windows"}) {
        SCOPED_TRACE(maker);
        const std::string pem = fixture(maker + "-1024.pem");
        const Bytes signature = publisher::signSha1(pem, data);

        Bytes digest;
        Bytes expected;
        ASSERT_TRUE(encryption::pki::XmlSignature().parse(fixture(maker + "-1024-sig.xml"), digest, expected));
        EXPECT_EQ(signature, expected);
        EXPECT_EQ(digest, publisher::sha1Digest(data));

        platform::file::TestStreamImpl key(bytesOf(fixture(maker + "-1024.dat")));
        platform::file::TestStreamImpl value(signature);
        EXPECT_TRUE(encryption::pki::MsCheckSignature().check(key, data, value));

        // The key file is exactly what either platform writes for the key.
        Bytes der;
        ASSERT_EQ(publisher::readRsaPrivateKeyPem(pem, der), PemKeyRead::RSA);
        EXPECT_EQ(publisher::writeRsaPrivateKeyPem(der), pem);
    }
    // A key this platform makes now is written in the same form.
    const std::string made = publisher::generateKeyPair(1024).privateKeyPem;
    Bytes der;
    ASSERT_EQ(publisher::readRsaPrivateKeyPem(made, der), PemKeyRead::RSA);
    EXPECT_EQ(publisher::writeRsaPrivateKeyPem(der), made);
}

TEST(PublisherKeys, KeyFilesThatCannotSignAreRefusedWithTheSameTextOnEveryPlatform) {
    const std::string pem = fixture("linux-1024.pem");
    const std::string info = derOf(pem);
    const struct {
        const char* name;
        std::string pem;
        PemKeyRead read;
        std::string text;
    } cases[] = {
        {"nothing", "", PemKeyRead::NOT_PEM, publisher::NOT_A_PEM_KEY},
        {"no armour", "not a key", PemKeyRead::NOT_PEM, publisher::NOT_A_PEM_KEY},
        {"no end line", pem.substr(0, pem.find("-----END")), PemKeyRead::NOT_PEM, publisher::NOT_A_PEM_KEY},
        {"a character outside Base64", "-----BEGIN PRIVATE KEY-----\nMII*\n-----END PRIVATE KEY-----\n",
         PemKeyRead::NOT_PEM, publisher::NOT_A_PEM_KEY},
        {"the key info cut short", armoured("PRIVATE KEY", info.substr(0, info.size() - 1)), PemKeyRead::NOT_PEM,
         publisher::NOT_A_PEM_KEY},
        {"a byte after the key info", armoured("PRIVATE KEY", info + '\0'), PemKeyRead::NOT_PEM,
         publisher::NOT_A_PEM_KEY},
        {"an elliptic curve key", fixture("ec-private.pem"), PemKeyRead::NOT_RSA, publisher::NOT_AN_RSA_KEY},
        {"a 512-bit RSA key", fixture("rsa-512.pem"), PemKeyRead::RSA, publisher::privateKeyBitsRefusal(512)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes der;
        EXPECT_EQ(publisher::readRsaPrivateKeyPem(c.pem, der), c.read);
        try {
            publisher::signSha1(c.pem, {'a'});
            ADD_FAILURE() << "signed";
        } catch (const encryption::pki::SignatureException& e) {
            EXPECT_EQ(e.getMessage().rfind(c.text, 0), 0u) << e.getMessage();
        }
    }
}

TEST(PublisherKeys, ReadsThePkcs1FormOfAnRsaKeyAsWell) {
    const std::string pem = fixture("linux-1024.pem");
    Bytes pkcs8;
    ASSERT_EQ(publisher::readRsaPrivateKeyPem(pem, pkcs8), PemKeyRead::RSA);
    const std::string pkcs1 = armoured("RSA PRIVATE KEY", std::string(pkcs8.begin(), pkcs8.end()));
    Bytes der;
    EXPECT_EQ(publisher::readRsaPrivateKeyPem("a comment before\n" + pkcs1, der), PemKeyRead::RSA);
    EXPECT_EQ(der, pkcs8);
    EXPECT_EQ(publisher::signSha1(pkcs1, {'a'}), publisher::signSha1(pem, {'a'}));
}

}  // namespace

namespace {

using publisher::der::INTEGER;
using publisher::der::SEQUENCE;
using publisher::der::write;

std::string integer(const std::string& bigEndian) { return write(INTEGER, bigEndian); }

// An RSAPrivateKey of the numbers n, e, d, p, q, dp, dq, qinv (big-endian contents).
Bytes rsaPrivateKey(const std::string& version, const std::vector<std::string>& numbers) {
    std::string fields = integer(version);
    for (const std::string& number : numbers) fields += integer(number);
    return bytesOf(write(SEQUENCE, fields));
}

// The provider's blob is made from the key file and the key file from the blob,
// without losing a byte: keys of both platforms, and of a size whose primes are
// longer than a quarter of the modulus's bits in whole bytes.
TEST(PublisherKeys, PrivateKeyBlobsCarryTheWholeKeyBothWays) {
    std::vector<std::string> pems = {fixture("linux-1024.pem"), fixture("windows-1024.pem")};
    pems.push_back(publisher::generateKeyPair(1032).privateKeyPem);
    for (const std::string& pem : pems) {
        Bytes der;
        ASSERT_EQ(publisher::readRsaPrivateKeyPem(pem, der), PemKeyRead::RSA);
        const auto blob = publisher::blobOfRsaPrivateKey(der);
        ASSERT_TRUE(blob);
        EXPECT_EQ(publisher::rsaPrivateKeyOfBlob(*blob), der);
    }
    // n = 0xc101 (two bytes), so each of the five half-length numbers has one byte.
    const std::vector<std::string> small = {
        std::string("\x00\xc1\x01", 3), "\x03", "\x01\x02", "\x7f", "\x05", "\x06", "\x07", "\x08"};
    const Bytes key = rsaPrivateKey(std::string(1, '\0'), small);
    const auto blob = publisher::blobOfRsaPrivateKey(key);
    ASSERT_TRUE(blob);
    EXPECT_EQ(blob->size(), 20u + 2 * 2 + 5 * 1);
    EXPECT_EQ(publisher::rsaPrivateKeyOfBlob(*blob), key);

    auto with = [&](std::size_t index, const std::string& number) {
        std::vector<std::string> numbers = small;
        numbers[index] = number;
        return rsaPrivateKey(std::string(1, '\0'), numbers);
    };
    const struct {
        const char* name;
        Bytes key;
    } refused[] = {
        {"another version", rsaPrivateKey("\x01", small)},
        {"a number missing", rsaPrivateKey(std::string(1, '\0'), {small.begin(), small.end() - 1})},
        {"a public exponent above 32 bits", with(1, std::string("\x01\x00\x00\x00\x01", 5))},
        {"a prime longer than half the modulus", with(3, "\x01\x02")},
        {"a negative number", with(4, "\x80")},
        {"cut short", Bytes(key.begin(), key.end() - 1)},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(publisher::blobOfRsaPrivateKey(c.key));
    }
}

}  // namespace
