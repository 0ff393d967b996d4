#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Decompression of the zlib streams (RFC 1950, as zlib's compress writes them) that the help
// database stores.

// No stored text may decompress to more than this; larger texts are refused.
inline constexpr std::size_t kMaxDecompressedSize = std::size_t{64} << 20;

// The decompressed bytes of a whole, undamaged stream; none when zlib reports an error or the
// text would exceed kMaxDecompressedSize. An empty input holds an empty text. The first buffer
// is 100 times the stored size; it grows until the text fits.
std::optional<std::string> QZDecompress(std::string_view compressed);

// zlib's uncompress: destinationSize gives the room and receives the bytes written. Returns
// zlib's result code.
int QZUncompress(const unsigned char* source, std::size_t sourceSize, unsigned char* destination,
                 std::size_t& destinationSize);
