#include "tools/publisher/RsaPrivateKeyBlob.h"

#include <cstdint>
#include <string>

#include "tools/publisher/Der.h"
#include "update/signature/PublicKeyBlob.h"

namespace publisher {

namespace {

constexpr std::uint8_t PRIVATE_KEY_BLOB = 0x07;
constexpr std::uint32_t RSA2_MAGIC = 0x32415352;  // "RSA2"
constexpr std::size_t HEADER_LENGTH = 20;
constexpr std::size_t FIELDS = 8;  // n, e, d, p, q, dp, dq, qinv: the RSAPrivateKey's order

std::uint32_t wordAt(const std::vector<char>& bytes, std::size_t at) {
    std::uint32_t word = 0;
    for (std::size_t i = 0; i < 4; ++i)
        word |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return word;
}

void appendWord(std::vector<char>& bytes, std::uint32_t word) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((word >> (8 * i)) & 0xff));
}

// A DER INTEGER's contents of an unsigned number given least significant byte first.
std::string integerOf(const char* littleEndian, std::size_t length) {
    std::string bigEndian(littleEndian, length);
    std::string(bigEndian.rbegin(), bigEndian.rend()).swap(bigEndian);
    const auto first = bigEndian.find_first_not_of('\0');
    bigEndian.erase(0, first == std::string::npos ? bigEndian.size() : first);
    if (bigEndian.empty() || (static_cast<unsigned char>(bigEndian[0]) & 0x80))
        bigEndian.insert(bigEndian.begin(), '\0');
    return der::write(der::INTEGER, bigEndian);
}

// The unsigned number of a DER INTEGER's contents, least significant byte first
// in length bytes; nothing for a negative number or one that does not fit.
std::optional<std::string> fieldOf(const std::string& contents, std::size_t length) {
    if (contents.empty() || (static_cast<unsigned char>(contents[0]) & 0x80)) return std::nullopt;
    const auto first = contents.find_first_not_of('\0');
    const std::string digits = first == std::string::npos ? "" : contents.substr(first);
    if (digits.size() > length) return std::nullopt;
    std::string field(digits.rbegin(), digits.rend());
    field.resize(length, '\0');
    return field;
}

}  // namespace

std::optional<std::vector<char>> rsaPrivateKeyOfBlob(const std::vector<char>& blob) {
    if (blob.size() < HEADER_LENGTH || blob[0] != static_cast<char>(PRIVATE_KEY_BLOB) || wordAt(blob, 8) != RSA2_MAGIC)
        return std::nullopt;
    const std::size_t bits = wordAt(blob, 12);
    const std::size_t full = bits / 8;
    const std::size_t half = (full + 1) / 2;
    if (bits == 0 || bits % 8 != 0 || blob.size() != HEADER_LENGTH + 2 * full + 5 * half) return std::nullopt;
    const char* at = blob.data() + HEADER_LENGTH;
    const char* modulus = at;
    const char* primes = modulus + full;  // p, q, dp, dq, qinv
    const char* privateExponent = primes + 5 * half;
    const std::uint32_t exponent = wordAt(blob, 16);
    const char exponentBytes[4] = {static_cast<char>(exponent & 0xff), static_cast<char>((exponent >> 8) & 0xff),
                                   static_cast<char>((exponent >> 16) & 0xff), static_cast<char>(exponent >> 24)};
    std::string fields = der::write(der::INTEGER, std::string(1, '\0'));
    fields += integerOf(modulus, full) + integerOf(exponentBytes, 4) + integerOf(privateExponent, full);
    for (std::size_t i = 0; i < 5; ++i) fields += integerOf(primes + i * half, half);
    const std::string key = der::write(der::SEQUENCE, fields);
    return std::vector<char>(key.begin(), key.end());
}

std::optional<std::vector<char>> blobOfRsaPrivateKey(const std::vector<char>& rsaPrivateKey) {
    const auto key = der::readWhole(std::string(rsaPrivateKey.begin(), rsaPrivateKey.end()), der::SEQUENCE);
    if (!key) return std::nullopt;
    std::size_t position = 0;
    const auto version = der::read(key->contents, position);
    if (!version || version->tag != der::INTEGER || version->contents != std::string(1, '\0')) return std::nullopt;
    std::string numbers[FIELDS];
    for (std::string& number : numbers) {
        const auto element = der::read(key->contents, position);
        if (!element || element->tag != der::INTEGER) return std::nullopt;
        number = element->contents;
    }
    if (position != key->contents.size()) return std::nullopt;

    const auto significant = numbers[0].find_first_not_of('\0');
    if (significant == std::string::npos) return std::nullopt;
    const auto modulus = fieldOf(numbers[0], numbers[0].size() - significant);
    if (!modulus) return std::nullopt;
    const std::size_t full = modulus->size();
    const std::size_t half = (full + 1) / 2;
    const auto exponent = fieldOf(numbers[1], 4);
    if (!exponent) return std::nullopt;
    std::vector<char> blob = {static_cast<char>(PRIVATE_KEY_BLOB), static_cast<char>(encryption::pki::CUR_BLOB_VERSION),
                              0, 0};
    appendWord(blob, encryption::pki::CALG_RSA_SIGN);
    appendWord(blob, RSA2_MAGIC);
    appendWord(blob, static_cast<std::uint32_t>(full * 8));
    blob.insert(blob.end(), exponent->begin(), exponent->end());
    blob.insert(blob.end(), modulus->begin(), modulus->end());
    for (std::size_t i = 3; i < FIELDS; ++i) {
        const auto field = fieldOf(numbers[i], half);
        if (!field) return std::nullopt;
        blob.insert(blob.end(), field->begin(), field->end());
    }
    const auto privateExponent = fieldOf(numbers[2], full);
    if (!privateExponent) return std::nullopt;
    blob.insert(blob.end(), privateExponent->begin(), privateExponent->end());
    return blob;
}

}  // namespace publisher
