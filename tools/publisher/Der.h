#pragma once
// The few DER elements the private key file is made of: reading one element with
// its definite length, writing one with its shortest length.

#include <cstddef>
#include <optional>
#include <string>

namespace publisher::der {

constexpr unsigned char INTEGER = 0x02;
constexpr unsigned char OCTET_STRING = 0x04;
constexpr unsigned char NULL_TAG = 0x05;
constexpr unsigned char OBJECT_IDENTIFIER = 0x06;
constexpr unsigned char SEQUENCE = 0x30;

struct Element {
    unsigned char tag = 0;
    std::string contents;
};

// The element at position of bytes, position moved past it; nothing when it does
// not fit in bytes or its length is not definite.
std::optional<Element> read(const std::string& bytes, std::size_t& position);

// The one element that bytes holds, with that tag; nothing for anything else.
std::optional<Element> readWhole(const std::string& bytes, unsigned char tag);

std::string write(unsigned char tag, const std::string& contents);

}  // namespace publisher::der
