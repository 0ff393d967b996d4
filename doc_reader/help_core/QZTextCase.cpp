#include "doc_reader/help_core/QZTextCase.h"

#include "platform/text/CodePage.h"

#include <QChar>

namespace {

// Code points 0xDC80 to 0xDCFF stand for bytes that are not UTF-8: they are no letters, and
// encoding them gives back the byte.
constexpr char32_t kRawByte = 0xDC00;

char32_t decodeNext(std::string_view text, std::size_t& pos) {
    const auto b0 = static_cast<unsigned char>(text[pos]);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int length = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) { length = 2; cp = b0 & 0x1F; min = 0x80; }
    else if ((b0 & 0xF0) == 0xE0) { length = 3; cp = b0 & 0x0F; min = 0x800; }
    else if ((b0 & 0xF8) == 0xF0) { length = 4; cp = b0 & 0x07; min = 0x10000; }
    if (length == 0 || pos + static_cast<std::size_t>(length) > text.size()) {
        ++pos;
        return kRawByte | b0;
    }
    for (int i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(text[pos + static_cast<std::size_t>(i)]);
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return kRawByte | b0;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return kRawByte | b0;
    }
    pos += static_cast<std::size_t>(length);
    return cp;
}

bool isRawByte(char32_t cp) { return cp >= (kRawByte | 0x80) && cp <= (kRawByte | 0xFF); }

void encode(char32_t cp, std::string& out) {
    if (isRawByte(cp)) {
        out += static_cast<char>(cp & 0xFF);
    } else {
        platform::appendUtf8(out, cp);
    }
}

char32_t lower(char32_t cp) {
    if (cp < 0x80) return (cp >= 'A' && cp <= 'Z') ? cp + 0x20 : cp;
    return isRawByte(cp) ? cp : QChar::toLower(cp);
}

char32_t folded(char32_t cp) {
    if (cp < 0x80) return (cp >= 'A' && cp <= 'Z') ? cp + 0x20 : cp;
    return isRawByte(cp) ? cp : QChar::toCaseFolded(cp);
}

template <char32_t (*Map)(char32_t)>
std::string mapped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) encode(Map(decodeNext(text, pos)), out);
    return out;
}

}  // namespace

std::string QZToLower(std::string_view text) { return mapped<lower>(text); }

std::string QZFoldCase(std::string_view text) { return mapped<folded>(text); }

int QZCompareNoCase(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        const char32_t x = folded(decodeNext(a, i));
        const char32_t y = folded(decodeNext(b, j));
        if (x != y) return x < y ? -1 : 1;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}
