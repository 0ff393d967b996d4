#include "platform/text/CodePage.h"

#include <cstdint>

#include "platform/text/Transliteration.h"

namespace platform {
namespace {

// Unicode code points of the bytes 0x80 to 0xFF; the lower half is ASCII in both code pages.
// Windows-1252; its five unassigned bytes map to the C1 control of the same value, as Windows does.
constexpr char16_t kWindows1252[128] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 0x98
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,  // 0xA0
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,  // 0xA8
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // 0xB0
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,  // 0xB8
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,  // 0xC0
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,  // 0xC8
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,  // 0xD0
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,  // 0xD8
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,  // 0xE0
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,  // 0xE8
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,  // 0xF0
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,  // 0xF8
};

// CP850 (DOS Latin-1).
constexpr char16_t kCp850[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 0x80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 0x88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 0x90
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,  // 0x98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 0xA0
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // 0xA8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,  // 0xB0
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,  // 0xB8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,  // 0xC0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,  // 0xC8
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,  // 0xD0
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,  // 0xD8
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,  // 0xE0
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,  // 0xE8
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,  // 0xF0
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,  // 0xF8
};

char16_t codePointOf(unsigned char byte, CodePage page) {
    if (byte < 0x80) return byte;
    return (page == CodePage::Windows1252 ? kWindows1252 : kCp850)[byte - 0x80];
}

// Decodes one UTF-8 sequence at pos; returns false (and skips one byte) when it is malformed,
// overlong, a surrogate or out of range.
bool nextCodePoint(std::string_view s, std::size_t& pos, char32_t& cp) {
    const auto b0 = static_cast<unsigned char>(s[pos]);
    int length = 0;
    char32_t min = 0;
    if (b0 < 0x80) { cp = b0; ++pos; return true; }
    if ((b0 & 0xE0) == 0xC0) { length = 2; cp = b0 & 0x1F; min = 0x80; }
    else if ((b0 & 0xF0) == 0xE0) { length = 3; cp = b0 & 0x0F; min = 0x800; }
    else if ((b0 & 0xF8) == 0xF0) { length = 4; cp = b0 & 0x07; min = 0x10000; }
    else { ++pos; return false; }
    if (pos + length > s.size()) { ++pos; return false; }
    for (int i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(s[pos + i]);
        if ((b & 0xC0) != 0x80) { ++pos; return false; }
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) { ++pos; return false; }
    pos += length;
    return true;
}

// The byte of the code point in the page's upper half; -1 when the page lacks it.
int upperByteOf(char32_t cp, const char16_t* table) {
    for (int i = 0; i < 128; ++i) {
        if (table[i] == cp) return 0x80 + i;
    }
    return -1;
}

// U+0100 to U+017F (Latin Extended-A), in code-point order.
constexpr const char* kExtendedA[128] = {
    "A", "a", "A", "a", "A", "a", "C", "c", "C", "c", "C", "c", "C", "c", "D", "d",    // 0100 ĀāĂăĄąĆćĈĉĊċČčĎď
    "D", "d", "E", "e", "E", "e", "E", "e", "E", "e", "E", "e", "G", "g", "G", "g",    // 0110 ĐđĒēĔĕĖėĘęĚěĜĝĞğ
    "G", "g", "G", "g", "H", "h", "H", "h", "I", "i", "I", "i", "I", "i", "I", "i",    // 0120 ĠġĢģĤĥĦħĨĩĪīĬĭĮį
    "I", "i", "IJ", "ij", "J", "j", "K", "k", "k", "L", "l", "L", "l", "L", "l", "L",  // 0130 İıĲĳĴĵĶķĸĹĺĻļĽľĿ
    "l", "L", "l", "N", "n", "N", "n", "N", "n", "n", "N", "n", "O", "o", "O", "o",    // 0140 ŀŁłŃńŅņŇňŉŊŋŌōŎŏ
    "O", "o", "OE", "oe", "R", "r", "R", "r", "R", "r", "S", "s", "S", "s", "S", "s",  // 0150 ŐőŒœŔŕŖŗŘřŚśŜŝŞş
    "S", "s", "T", "t", "T", "t", "T", "t", "U", "u", "U", "u", "U", "u", "U", "u",    // 0160 ŠšŢţŤťŦŧŨũŪūŬŭŮů
    "U", "u", "U", "u", "W", "w", "Y", "y", "Y", "Z", "z", "Z", "z", "Z", "z", "s",    // 0170 ŰűŲųŴŵŶŷŸŹźŻżŽžſ
};

// Letters of Latin Extended-B that Romanian, Croatian transcriptions, pinyin and Vietnamese names use.
struct Letter {
    char32_t cp;
    const char* base;
};
constexpr Letter kExtendedB[] = {
    {0x0180, "b"}, {0x0189, "D"}, {0x01A0, "O"}, {0x01A1, "o"}, {0x01AF, "U"}, {0x01B0, "u"},
    {0x01B5, "Z"}, {0x01B6, "z"}, {0x01C4, "DZ"}, {0x01C5, "Dz"}, {0x01C6, "dz"}, {0x01C7, "LJ"},
    {0x01C8, "Lj"}, {0x01C9, "lj"}, {0x01CA, "NJ"}, {0x01CB, "Nj"}, {0x01CC, "nj"}, {0x01CD, "A"},
    {0x01CE, "a"}, {0x01CF, "I"}, {0x01D0, "i"}, {0x01D1, "O"}, {0x01D2, "o"}, {0x01D3, "U"},
    {0x01D4, "u"}, {0x01D5, "U"}, {0x01D6, "u"}, {0x01D7, "U"}, {0x01D8, "u"}, {0x01D9, "U"},
    {0x01DA, "u"}, {0x01DB, "U"}, {0x01DC, "u"}, {0x01E6, "G"}, {0x01E7, "g"}, {0x01E8, "K"},
    {0x01E9, "k"}, {0x01EA, "O"}, {0x01EB, "o"}, {0x01F0, "j"}, {0x01F4, "G"}, {0x01F5, "g"},
    {0x01F8, "N"}, {0x01F9, "n"}, {0x0218, "S"}, {0x0219, "s"}, {0x021A, "T"}, {0x021B, "t"},
    {0x0237, "j"}, {0x1E9E, "SS"},
};

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string toUtf8(std::string_view bytes, CodePage page) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) appendUtf8(out, codePointOf(static_cast<unsigned char>(c), page));
    return out;
}

std::string fromUtf8(std::string_view utf8, CodePage page, bool* lossy) {
    const char16_t* table = page == CodePage::Windows1252 ? kWindows1252 : kCp850;
    std::string out;
    out.reserve(utf8.size());
    bool replaced = false;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        char32_t cp = 0;
        if (!nextCodePoint(utf8, pos, cp)) {
            out += '?';
            replaced = true;
            continue;
        }
        if (cp < 0x80) {
            out += static_cast<char>(cp);
            continue;
        }
        const int byte = upperByteOf(cp, table);
        if (byte < 0) {
            out += '?';
            replaced = true;
        } else {
            out += static_cast<char>(byte);
        }
    }
    if (lossy) *lossy = replaced;
    return out;
}

const char* latinBaseLetters(char32_t cp) {
    if (cp >= 0x0100 && cp <= 0x017F) return kExtendedA[cp - 0x0100];
    for (const Letter& letter : kExtendedB) {
        if (letter.cp == cp) return letter.base;
    }
    return nullptr;
}

CodePageText fromUtf8Transliterated(std::string_view utf8, CodePage page) {
    const char16_t* table = page == CodePage::Windows1252 ? kWindows1252 : kCp850;
    CodePageText text;
    text.bytes.reserve(utf8.size());
    // Whether the last character written was a letter, which a combining mark may follow.
    bool afterLetter = false;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const std::size_t start = pos;
        char32_t cp = 0;
        if (!nextCodePoint(utf8, pos, cp)) {
            if (text.unwritable.empty()) text.unwritable = "\uFFFD";
            text.bytes += '?';
            afterLetter = false;
            continue;
        }
        if (cp < 0x80) {
            text.bytes += static_cast<char>(cp);
            afterLetter = isAsciiLetter(static_cast<char>(cp));
            continue;
        }
        if (const int byte = upperByteOf(cp, table); byte >= 0) {
            text.bytes += static_cast<char>(byte);
            // The letters of the pages' upper halves; their marks and signs take no combining mark.
            afterLetter = cp >= 0xC0 && cp < 0x2000 && cp != 0xD7 && cp != 0xF7;
            continue;
        }
        if (const char* base = latinBaseLetters(cp)) {
            text.bytes += base;
            text.transliterated = true;
            afterLetter = true;
            continue;
        }
        if (isCombiningMark(cp) && afterLetter) {
            text.transliterated = true;
            continue;
        }
        if (text.unwritable.empty()) text.unwritable = std::string(utf8.substr(start, pos - start));
        text.bytes += '?';
        afterLetter = false;
    }
    return text;
}

}  // namespace platform
