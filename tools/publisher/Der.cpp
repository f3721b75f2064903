/*
 * Reads and writes single DER tag-length-value elements held in std::string. read advances a
 * caller-held position, so elements can be read one after another from a sequence's contents.
 * readWhole takes only one element that fills its input exactly.
 */
#include "tools/publisher/Der.h"

namespace publisher::der {

std::optional<Element> read(const std::string& bytes, std::size_t& position) {
    // The position is checked first so that the subtraction cannot wrap. At least a tag and one
    // length byte are needed.
    if (position > bytes.size() || bytes.size() - position < 2) return std::nullopt;
    Element element;
    element.tag = static_cast<unsigned char>(bytes[position++]);
    std::size_t length = static_cast<unsigned char>(bytes[position++]);
    // In the long form, the low seven bits count the length octets. Zero (indefinite) and more
    // than four are refused.
    if (length & 0x80) {
        const std::size_t octets = length & 0x7f;
        if (octets == 0 || octets > 4 || bytes.size() - position < octets) return std::nullopt;
        length = 0;
        // Big-endian: for example, 0x82 0x01 0x00 gives 256.
        for (std::size_t i = 0; i < octets; ++i) length = (length << 8) | static_cast<unsigned char>(bytes[position++]);
    }
    // Compares against what remains rather than computing position + length, which could overflow.
    if (bytes.size() - position < length) return std::nullopt;
    element.contents = bytes.substr(position, length);
    position += length;
    return element;
}

std::optional<Element> readWhole(const std::string& bytes, unsigned char tag) {
    std::size_t position = 0;
    auto element = read(bytes, position);
    if (!element || element->tag != tag || position != bytes.size()) return std::nullopt;
    return element;
}

std::string write(unsigned char tag, const std::string& contents) {
    std::string length;
    if (contents.size() < 0x80) {
        length = std::string(1, static_cast<char>(contents.size()));
    } else {
        for (std::size_t rest = contents.size(); rest > 0; rest >>= 8)
            length.insert(length.begin(), static_cast<char>(rest & 0xff));
        length.insert(length.begin(), static_cast<char>(0x80 | length.size()));
    }
    return static_cast<char>(tag) + length + contents;
}

}  // namespace publisher::der
