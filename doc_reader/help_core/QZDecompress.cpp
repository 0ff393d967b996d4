#include "doc_reader/help_core/QZDecompress.h"

#include <zlib.h>

#include <algorithm>

int QZUncompress(const unsigned char* source, std::size_t sourceSize, unsigned char* destination,
                 std::size_t& destinationSize) {
    uLongf size = destinationSize;
    const int code = uncompress(destination, &size, source, sourceSize);
    destinationSize = size;
    return code;
}

std::optional<std::string> QZDecompress(std::string_view compressed) {
    if (compressed.empty()) return std::string();
    const auto* source = reinterpret_cast<const unsigned char*>(compressed.data());
    // Pages compress far below 100:1 as a rule; the few that do better take another round.
    std::size_t capacity = compressed.size() > kMaxDecompressedSize / 100 ? kMaxDecompressedSize
                                                                           : compressed.size() * 100;
    for (;;) {
        std::string text(capacity, '\0');
        std::size_t size = capacity;
        const int code = QZUncompress(source, compressed.size(), reinterpret_cast<unsigned char*>(text.data()), size);
        if (code == Z_OK) {
            text.resize(size);
            return text;
        }
        // Z_BUF_ERROR: the room was too small (a cut stream reports Z_DATA_ERROR instead).
        if (code != Z_BUF_ERROR || capacity >= kMaxDecompressedSize) return std::nullopt;
        capacity = std::min(capacity * 2, kMaxDecompressedSize);
    }
}
