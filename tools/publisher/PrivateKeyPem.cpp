/*
 * Reads an RSA private key from a PEM in either a PKCS #8 "PRIVATE KEY" or a PKCS #1 "RSA PRIVATE
 * KEY" armour, and yields its RSAPrivateKey DER. Writing goes the other way, always producing PKCS
 * #8. On reading, the armour body is located and stripped of white space, decoded from Base64 with
 * a round-trip check, and for PKCS #8 unwrapped by reading DER elements. Both read paths end by
 * requiring one whole SEQUENCE. The written form uses version 0 and an explicit NULL algorithm
 * parameter.
 */
#include "tools/publisher/PrivateKeyPem.h"

#include <optional>

#include "tools/publisher/Der.h"
#include "update/signature/Base64.h"

namespace publisher {

namespace {

// 1.2.840.113549.1.1.1, rsaEncryption
const std::string RSA_ENCRYPTION = "\x2a\x86\x48\x86\xf7\x0d\x01\x01\x01";

const std::string PKCS8_LABEL = "PRIVATE KEY";
const std::string PKCS1_LABEL = "RSA PRIVATE KEY";
// The length of each Base64 line when writing; the last line may be shorter.
constexpr std::size_t PEM_LINE = 64;

// The RSAPrivateKey inside a PrivateKeyInfo: version 0 (or 1, which may carry a
// public key after the attributes), the algorithm, the key as an octet string.
PemKeyRead unwrapPrivateKeyInfo(const std::string& bytes, std::string& rsaPrivateKey) {
    using namespace der;
    // The PrivateKeyInfo must fill the decoded bytes exactly.
    const auto info = readWhole(bytes, SEQUENCE);
    if (!info) return PemKeyRead::NOT_PEM;
    std::size_t position = 0;
    // The three elements are read in order. A failed read yields nullopt, which the checks below
    // reject.
    const auto version = der::read(info->contents, position);
    const auto algorithm = der::read(info->contents, position);
    const auto key = der::read(info->contents, position);
    // The version must be an INTEGER whose contents are the single byte 0 or 1.
    if (!version || version->tag != INTEGER ||
        (version->contents != std::string(1, '\0') && version->contents != "\x01"))
        return PemKeyRead::NOT_PEM;
    if (!algorithm || algorithm->tag != SEQUENCE || !key || key->tag != OCTET_STRING) return PemKeyRead::NOT_PEM;
    std::size_t inAlgorithm = 0;
    const auto identifier = der::read(algorithm->contents, inAlgorithm);
    if (!identifier || identifier->tag != OBJECT_IDENTIFIER) return PemKeyRead::NOT_PEM;
    // A well-formed key of another algorithm is reported apart from bytes that are not a key at
    // all.
    if (identifier->contents != RSA_ENCRYPTION) return PemKeyRead::NOT_RSA;
    // The parameters are optional, but if present they must be an empty NULL and the last element
    // of the algorithm sequence.
    if (inAlgorithm != algorithm->contents.size()) {
        const auto parameters = der::read(algorithm->contents, inAlgorithm);
        if (!parameters || parameters->tag != NULL_TAG || !parameters->contents.empty() ||
            inAlgorithm != algorithm->contents.size())
            return PemKeyRead::NOT_PEM;
    }
    // Anything after the key octet string inside the PrivateKeyInfo is not read.
    rsaPrivateKey = key->contents;
    return PemKeyRead::RSA;
}

// The Base64 body between "-----BEGIN label-----" and "-----END label-----",
// white space removed; nothing without both lines.
std::optional<std::string> armouredBody(const std::string& pem, const std::string& label) {
    const std::string begin = "-----BEGIN " + label + "-----";
    const std::string end = "-----END " + label + "-----";
    const auto start = pem.find(begin);
    if (start == std::string::npos) return std::nullopt;
    // The END line is looked for only after the BEGIN line.
    const auto stop = pem.find(end, start + begin.size());
    if (stop == std::string::npos) return std::nullopt;
    std::string body;
    for (std::size_t i = start + begin.size(); i < stop; ++i) {
        const char c = pem[i];
        if (c != '\n' && c != '\r' && c != ' ' && c != '\t') body += c;
    }
    return body;
}

// The bytes of a Base64 body that holds nothing else.
std::optional<std::string> decodedBody(const std::string& body) {
    std::vector<char> bytes;
    // An empty body is refused, as is one that decodes but would not re-encode to the same text.
    if (body.empty() || !encryption::pki::decodeBase64(body, bytes) || encryption::pki::encodeBase64(bytes) != body)
        return std::nullopt;
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

PemKeyRead readRsaPrivateKeyPem(const std::string& pem, std::vector<char>& rsaPrivateKeyDer) {
    // Cleared first, so every failing return leaves the output empty.
    rsaPrivateKeyDer.clear();
    std::string rsaPrivateKey;
    // The PKCS #8 label is tried first; the PKCS #1 label is looked for only when it is absent.
    if (const auto body = armouredBody(pem, PKCS8_LABEL)) {
        const auto der = decodedBody(*body);
        if (!der) return PemKeyRead::NOT_PEM;
        const PemKeyRead read = unwrapPrivateKeyInfo(*der, rsaPrivateKey);
        // NOT_RSA is passed on as it is.
        if (read != PemKeyRead::RSA) return read;
    } else if (const auto rsaBody = armouredBody(pem, PKCS1_LABEL)) {
        const auto der = decodedBody(*rsaBody);
        if (!der) return PemKeyRead::NOT_PEM;
        // A PKCS #1 body is already the RSAPrivateKey.
        rsaPrivateKey = *der;
    } else {
        return PemKeyRead::NOT_PEM;
    }
    // Only the outer SEQUENCE is checked; the key's fields are not read.
    if (!der::readWhole(rsaPrivateKey, der::SEQUENCE)) return PemKeyRead::NOT_PEM;
    rsaPrivateKeyDer.assign(rsaPrivateKey.begin(), rsaPrivateKey.end());
    return PemKeyRead::RSA;
}

std::string writeRsaPrivateKeyPem(const std::vector<char>& rsaPrivateKeyDer) {
    // The algorithm identifier is written with an explicit empty NULL parameter.
    const std::string algorithm =
        der::write(der::SEQUENCE, der::write(der::OBJECT_IDENTIFIER, RSA_ENCRYPTION) + der::write(der::NULL_TAG, ""));
    const std::string key(rsaPrivateKeyDer.begin(), rsaPrivateKeyDer.end());
    const std::string info = der::write(
        der::SEQUENCE, der::write(der::INTEGER, std::string(1, '\0')) + algorithm + der::write(der::OCTET_STRING, key));
    const std::string body = encryption::pki::encodeBase64(std::vector<char>(info.begin(), info.end()));
    std::string pem = "-----BEGIN " + PKCS8_LABEL + "-----\n";
    for (std::size_t i = 0; i < body.size(); i += PEM_LINE) pem += body.substr(i, PEM_LINE) + "\n";
    return pem + "-----END " + PKCS8_LABEL + "-----\n";
}

}  // namespace publisher
