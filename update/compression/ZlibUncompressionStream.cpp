#include "update/compression/ZlibUncompressionStream.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>

#include <zlib.h>

#include "platform/failure/LastError.h"
#include "platform/failure/SystemErrors.h"
#include "update/compression/CompressionException.h"
#include "update/compression/ContainerSizeField.h"

namespace compression {

namespace {

// The output buffer of the size field's length is reserved once, and the stream
// inflates through a small piece of scratch room that is appended to it: the
// reserved pages are touched only as the stream fills them, so a container that
// announces much and yields little costs little, and one that yields more than
// it announced fails as soon as the excess appears, never having held more than
// the announced size.
constexpr std::size_t PIECE = 64 * 1024;
constexpr uInt LARGEST_STEP = std::numeric_limits<uInt>::max();

CompressionException allocationFailure(const std::vector<char>& data, unsigned long maxSize, std::uint32_t bufSize) {
    return CompressionException("Error allocating memory buffer to decompress data.\nCompressed data size: " +
                                std::to_string(data.size()) + ".\nMax allowed data size: " + std::to_string(maxSize) +
                                ".\nTrying to allocate " + std::to_string(bufSize) +
                                " bytes.\nThe first bytes in the compressed data:\n" + quotedLead(data));
}

CompressionException inflateFailure(int result) {
    return CompressionException("Error decompressing data using the 'uncompress' call.\nError code: " +
                                std::to_string(result) + "\n");
}

// Owns an inflate stream from a successful init to its end.
class Inflater {
public:
    Inflater() {
        const int result = inflateInit(&_stream);
        if (result != Z_OK) throw inflateFailure(result);
    }
    ~Inflater() { inflateEnd(&_stream); }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;
    z_stream& stream() { return _stream; }

private:
    z_stream _stream{};
};

void reserveOutput(std::vector<char>& output, const std::vector<char>& data, unsigned long maxSize,
                   std::uint32_t bufSize) {
    try {
        output.reserve(bufSize);
    } catch (const std::bad_alloc&) {
        throw allocationFailure(data, maxSize, bufSize);
    } catch (const std::length_error&) {
        throw allocationFailure(data, maxSize, bufSize);
    }
}

// Inflates the stream behind the size field into at most bufSize bytes. Each step
// gives inflate the room left in the buffer, at most a piece; when that is all
// that is left, one byte more: a byte written into that one proves that the stream needs more room than
// announced (Z_BUF_ERROR), while no progress with room to spare means corrupt or
// truncated data (Z_DATA_ERROR).
std::vector<char> inflateContainer(const std::vector<char>& data, unsigned long maxSize, std::uint32_t bufSize) {
    std::vector<char> output;
    reserveOutput(output, data, maxSize, bufSize);
    std::vector<Bytef> piece(PIECE + 1);

    Inflater inflater;
    z_stream& stream = inflater.stream();
    const Bytef* input = reinterpret_cast<const Bytef*>(data.data() + SIZE_FIELD_LENGTH);
    std::size_t inputLeft = data.size() - SIZE_FIELD_LENGTH;
    int result = Z_OK;
    do {
        if (stream.avail_in == 0 && inputLeft > 0) {
            stream.next_in = const_cast<Bytef*>(input);
            stream.avail_in = static_cast<uInt>(std::min<std::size_t>(inputLeft, LARGEST_STEP));
            input += stream.avail_in;
            inputLeft -= stream.avail_in;
        }
        const std::size_t left = bufSize - output.size();
        const std::size_t room = std::min(left, PIECE);
        const std::size_t given = room == left ? room + 1 : room;
        stream.next_out = piece.data();
        stream.avail_out = static_cast<uInt>(given);
        result = inflate(&stream, Z_NO_FLUSH);
        const std::size_t produced = given - stream.avail_out;
        if (produced > room) throw inflateFailure(Z_BUF_ERROR);
        output.insert(output.end(), piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(produced));
    } while (result == Z_OK);

    if (result == Z_STREAM_END) return output;
    // Without progress and with room to spare the input ran out: the stream is cut short.
    if (result == Z_NEED_DICT || result == Z_BUF_ERROR) throw inflateFailure(Z_DATA_ERROR);
    throw inflateFailure(result);
}

}  // namespace

std::vector<char> ZlibUncompressionStream::uncompress(const std::vector<char>& data, unsigned long maxSize) {
    try {
        if (data.size() < SIZE_FIELD_LENGTH)
            throw CompressionException(
                "Error decompressing data in 'ZlibUncompressionStream::uncompress'.\nThe compressed data size is "
                "too small.\n");
        const std::uint32_t bufSize = readSizeField(data);
        if (bufSize > maxSize) throw allocationFailure(data, maxSize, bufSize);
        return inflateContainer(data, maxSize, bufSize);
    } catch (const CompressionException&) {
        throw;
    } catch (...) {
        throw exceptions::UnexpectedException(
            "Unexpected ... exception in 'ZlibUncompressionStream::uncompress'.\n" +
            SystemErrors::map(platform::getLastError()));
    }
}

}  // namespace compression
