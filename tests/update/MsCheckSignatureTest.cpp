/*
 * Checks MsCheckSignature.check, which takes a key blob, data and a signature, against fixtures
 * made by a real CryptoAPI provider and against edited copies of them. A check ends in one of
 * three ways: it returns true; it returns false with NTE_BAD_SIGNATURE as the thread's last error;
 * or it throws a SignatureException whose message names the failed call, the blob size and the
 * mapped system error. The platform provider and the emulation answer some inputs differently, so
 * PLATFORM_PROVIDER selects the expected outcome for each case, and LAST_ERROR_SURVIVES_THROW
 * decides whether the last error is checked after a throw. Every helper builds a new checker and
 * new streams for each check; only the threaded test shares one checker.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/failure/LastError.h"
#include "platform/failure/SystemErrors.h"
#include "platform/file/TestStreamImpl.h"
#include "tests/support/TempDir.h"
#include "update/signature/MsCheckSignature.h"
#include "update/signature/SignatureException.h"

namespace {

using Bytes = std::vector<char>;
using encryption::pki::MsCheckSignature;
using encryption::pki::SignatureException;
namespace winerror = platform::winerror;

Bytes fixture(const std::string& name) {
    const std::string text = testing_support::readFile(std::string(TAMBLIX_CRYPTOAPI_FIXTURES) + "/" + name);
    return Bytes(text.begin(), text.end());
}

// The key, data and signature that a real CryptoAPI provider made.
struct CryptoApiFixture {
    // 148 bytes of key: the 20-byte header (as the "headers without modulus" case shows) followed
    // by the 128-byte modulus of a 1024-bit key. The 128-byte signature matches the modulus
    // length.
    Bytes key = fixture("publickey-1024.dat");
    Bytes data = fixture("signed-1024.xml");
    Bytes signature = fixture("signature-1024.bin");
};

// A new checker and new streams for every call, so no state carries over from one check to the
// next.
bool check(const Bytes& key, const Bytes& data, const Bytes& signature) {
    platform::file::TestStreamImpl keyStream(key);
    platform::file::TestStreamImpl signatureStream(signature);
    return MsCheckSignature().check(keyStream, data, signatureStream);
}

// "no exception" is returned when check returned at all, whether it returned true or false.
std::string checkFailure(const Bytes& key, const Bytes& data, const Bytes& signature) {
    try {
        check(key, data, signature);
    } catch (const SignatureException& e) {
        return e.getMessage();
    }
    return "no exception";
}

// The exact message expected when the key import fails; blobSize is the length of the key bytes
// that were passed in, not a size read from the blob.
std::string importFailure(std::size_t blobSize, int code) {
    return "Error during call to 'CryptImportKey' in MsCreateSignature.check. Could not import the public key. "
           "Public Key blob size is: " +
           std::to_string(blobSize) + " bytes.\n" + SystemErrors::map(code);
}

// Where the two providers answer differently: OpenSSL's emulation on a Wine prefix
// checks a key blob strictly; the platform's provider (rsaenh) has codes of its own,
// takes some blobs the emulation refuses and refuses a signature above the modulus.
const bool PLATFORM_PROVIDER = std::string(TAMBLIX_PLATFORM_NAME) == "win32";
// On Windows the unwinding of a C++ exception may reset the thread's last error, so
// a refusal's code is checked in its message there (which ends in the code's text).
const bool LAST_ERROR_SURVIVES_THROW = !PLATFORM_PROVIDER;

// What a check ends in: VALID and MISMATCH return, REFUSED throws; code is the
// thread's last error afterwards.
struct Outcome {
    enum Kind { VALID, MISMATCH, REFUSED } kind;
    int code;
};

Outcome outcomeOf(const Bytes& key, const Bytes& data, const Bytes& signature, std::string& message) {
    // The last error is cleared first, so a code seen afterwards was set by this check.
    platform::setLastError(0);
    message.clear();
    try {
        const bool valid = check(key, data, signature);
        return {valid ? Outcome::VALID : Outcome::MISMATCH, platform::getLastError()};
    } catch (const SignatureException& e) {
        message = e.getMessage();
        return {Outcome::REFUSED, platform::getLastError()};
    }
}

// Writes a 32-bit field least significant byte first, as the blob header stores it; for example,
// 2048 becomes 00 08 00 00.
void putLittleEndian(Bytes& blob, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) blob[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

TEST(MsCheckSignature, AcceptsTheSignatureOfARealCryptoApiProvider) {
    const CryptoApiFixture f;
    ASSERT_EQ(f.key.size(), 148u);
    ASSERT_EQ(f.signature.size(), 128u);
    EXPECT_TRUE(check(f.key, f.data, f.signature));
}

TEST(MsCheckSignature, AKeyForExchangeVerifiesAsWell) {
    CryptoApiFixture f;
    // Rewrites the algorithm field at byte offset 4; a key-exchange RSA key must still verify the
    // same signature.
    putLittleEndian(f.key, 4, 0xA400);  // CALG_RSA_KEYX
    EXPECT_TRUE(check(f.key, f.data, f.signature));
}

// Every edit must make check return false rather than throw, with NTE_BAD_SIGNATURE as the last
// error; this includes empty data and an empty signature.
TEST(MsCheckSignature, AnyChangeOfDataOrSignatureIsAMismatch) {
    const CryptoApiFixture f;
    auto changedData = [&](const std::function<void(Bytes&)>& change) {
        Bytes copy = f.data;
        change(copy);
        return copy;
    };
    auto changedSignature = [&](const std::function<void(Bytes&)>& change) {
        Bytes copy = f.signature;
        change(copy);
        return copy;
    };
    const struct {
        const char* name;
        Bytes data;
        Bytes signature;
    } cases[] = {
        {"first data byte changed", changedData([](Bytes& b) { b[0] ^= 1; }), f.signature},
        {"a middle data byte changed", changedData([](Bytes& b) { b[b.size() / 2] ^= 0x20; }), f.signature},
        {"final line feed made a carriage return and line feed",
         changedData([](Bytes& b) { b.insert(b.end() - 1, '\r'); }), f.signature},
        {"a byte appended", changedData([](Bytes& b) { b.push_back(' '); }), f.signature},
        {"last byte removed", changedData([](Bytes& b) { b.pop_back(); }), f.signature},
        {"no data", {}, f.signature},
        {"signature most significant byte first", f.data,
         changedSignature([](Bytes& b) { std::reverse(b.begin(), b.end()); })},
        {"a signature byte changed", f.data, changedSignature([](Bytes& b) { b[5] ^= 0x40; })},
        {"signature one byte short", f.data, changedSignature([](Bytes& b) { b.pop_back(); })},
        {"signature one byte long", f.data, changedSignature([](Bytes& b) { b.push_back(0); })},
        {"no signature", f.data, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::setLastError(0);
        EXPECT_FALSE(check(f.key, c.data, c.signature));
        EXPECT_EQ(platform::getLastError(), winerror::NTE_BAD_SIGNATURE);
    }
}

TEST(MsCheckSignature, ASignatureAboveTheModulusNeverVerifies) {
    const CryptoApiFixture f;
    std::string message;
    // 128 bytes of 0xFF is a number above any 1024-bit modulus.
    const Outcome outcome = outcomeOf(f.key, f.data, Bytes(128, '\xFF'), message);
    if (PLATFORM_PROVIDER) {
        EXPECT_EQ(outcome.kind, Outcome::REFUSED);
        EXPECT_EQ(message,
                  "Error during call to 'CryptVerifySignature' in MsCreateSignature.check. Could not verify the "
                  "signature.\n" +
                      SystemErrors::map(winerror::NTE_FAIL));
    } else {
        EXPECT_EQ(outcome.kind, Outcome::MISMATCH);
    }
    // The emulation's code is checked here; the platform provider's code is checked through the
    // message text above.
    if (!PLATFORM_PROVIDER) {
        EXPECT_EQ(outcome.code, winerror::NTE_BAD_SIGNATURE);
    }
}

TEST(MsCheckSignature, EmptyKeyFailsTheImportNamingItsSize) {
    const CryptoApiFixture f;
    // The two providers refuse an empty blob with different codes.
    const int code = PLATFORM_PROVIDER ? winerror::INVALID_PARAMETER : winerror::NTE_BAD_DATA;
    const std::string message = checkFailure({}, f.data, f.signature);
    const std::string tail = "Public Key blob size is: 0 bytes.\n" + SystemErrors::map(code);
    // The tail is compared first so that a wrong size or code shows up in that shorter comparison
    // before the full message is checked.
    ASSERT_GE(message.size(), tail.size());
    EXPECT_EQ(message.substr(message.size() - tail.size()), tail);
    EXPECT_EQ(message, importFailure(0, code));
    // On Windows the throw may reset the last error, so there the code is checked only through the
    // message.
    if (LAST_ERROR_SURVIVES_THROW) {
        EXPECT_EQ(platform::getLastError(), code);
    }
}

TEST(MsCheckSignature, MalformedKeyBlobsAreRefusedOrNeverVerify) {
    const CryptoApiFixture f;
    auto changed = [&](const std::function<void(Bytes&)>& change) {
        Bytes copy = f.key;
        change(copy);
        return copy;
    };
    using namespace winerror;
    constexpr auto REFUSED = Outcome::REFUSED;
    constexpr auto MISMATCH = Outcome::MISMATCH;
    const Outcome badData{REFUSED, NTE_BAD_DATA};
    const Outcome badKey{REFUSED, NTE_BAD_KEY};
    const Outcome mismatch{MISMATCH, NTE_BAD_SIGNATURE};
    // Each case is an edit to the fixture key with the outcome expected from the emulation and
    // from the platform provider. Going by the case names, byte 0 is the blob type, byte 1 the
    // version, offset 4 the algorithm, byte 11 the end of the magic, offset 12 the bit length and
    // offset 16 the exponent.
    const struct {
        const char* name;
        Bytes blob;
        Outcome emulation;
        Outcome provider;
    } cases[] = {
        {"shorter than its headers", Bytes(f.key.begin(), f.key.begin() + 19), badData, badData},
        {"headers without modulus", Bytes(f.key.begin(), f.key.begin() + 20), badData, badData},
        {"modulus one byte short", changed([](Bytes& b) { b.pop_back(); }), badData, badData},
        // The provider reads the modulus the header announces and ignores the rest.
        {"one byte too many", changed([](Bytes& b) { b.push_back(0); }), badData, {Outcome::VALID, SUCCESS}},
        {"bit length of a larger key", changed([](Bytes& b) { putLittleEndian(b, 12, 2048); }), badData, badData},
        {"bit length that wraps a 32-bit size", changed([](Bytes& b) { putLittleEndian(b, 12, 0xFFFFFF60u); }), badKey,
         badData},
        {"a private key blob", changed([](Bytes& b) { b[0] = 0x07; }), {REFUSED, NTE_BAD_TYPE}, badData},
        {"a simple blob",
         changed([](Bytes& b) { b[0] = 0x01; }),
         {REFUSED, NTE_BAD_TYPE},
         {REFUSED, static_cast<int>(0x80090015u)}},  // NTE_BAD_PUBLIC_KEY
        {"blob version 1", changed([](Bytes& b) { b[1] = 1; }), {REFUSED, NTE_BAD_VER}, badData},
        {"a DSS key",
         changed([](Bytes& b) { putLittleEndian(b, 4, 0x2200); }),
         {REFUSED, NTE_BAD_ALGID},
         {REFUSED, NTE_BAD_ALGID}},
        {"magic of a private key", changed([](Bytes& b) { b[11] = '2'; }), badKey, badData},
        {"zero bit length", changed([](Bytes& b) { putLittleEndian(b, 12, 0); }), badKey, mismatch},
        {"bit length not whole bytes", changed([](Bytes& b) { putLittleEndian(b, 12, 1023); }), badKey, badData},
        {"exponent zero", changed([](Bytes& b) { putLittleEndian(b, 16, 0); }), badKey, mismatch},
        {"exponent one", changed([](Bytes& b) { putLittleEndian(b, 16, 1); }), badKey, mismatch},
        {"even exponent", changed([](Bytes& b) { putLittleEndian(b, 16, 65536); }), badKey, mismatch},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only one of the two columns applies to a given build.
        const Outcome expected = PLATFORM_PROVIDER ? c.provider : c.emulation;
        std::string message;
        const Outcome outcome = outcomeOf(c.blob, f.data, f.signature, message);
        EXPECT_EQ(outcome.kind, expected.kind);
        // For a refusal, the code is compared only where the last error survives the throw.
        if (expected.kind != REFUSED || LAST_ERROR_SURVIVES_THROW) {
            EXPECT_EQ(outcome.code, expected.code);
        }
        if (expected.kind == REFUSED) {
            // The message must give the size of the edited blob, for example 19 or 147.
            EXPECT_EQ(message, importFailure(c.blob.size(), expected.code));
        }
    }
}

// The main thread and the worker may verify at the same time; each thread keeps
// its own last error.
TEST(MsCheckSignature, ThreadsCheckAtOnceWithOneCheckerAndTheirOwnLastError) {
    const CryptoApiFixture f;
    MsCheckSignature checker;
    int valid = 0;
    int refused = 0;
    std::thread verifying([&] {
        for (int i = 0; i < 50; ++i) {
            platform::file::TestStreamImpl key(f.key);
            platform::file::TestStreamImpl signature(f.signature);
            platform::setLastError(0);
            if (checker.check(key, f.data, signature) && platform::getLastError() == 0) ++valid;
        }
    });
    std::thread failing([&] {
        const Bytes empty;
        for (int i = 0; i < 50; ++i) {
            platform::file::TestStreamImpl key(empty);
            platform::file::TestStreamImpl signature(f.signature);
            try {
                checker.check(key, f.data, signature);
            } catch (const SignatureException& e) {
                if (e.getMessage().find("Public Key blob size is: 0 bytes.") != std::string::npos) ++refused;
            }
        }
    });
    verifying.join();
    failing.join();
    EXPECT_EQ(valid, 50);
    EXPECT_EQ(refused, 50);
}

}  // namespace
