#include "platform/dao/TextCollation.h"

#include <algorithm>
#include <string>

namespace platform::dao {
namespace {

// Reads one code point; a byte that does not start valid UTF-8 becomes U+DC80 + byte, so that
// different bad bytes stay different.
char32_t nextCodePoint(std::string_view s, size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    const auto bad = [&] { ++i; return static_cast<char32_t>(0xDC80 + b0); };
    if (b0 < 0x80) { ++i; return b0; }
    int extra = 0;
    char32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) { extra = 1; cp = b0 & 0x1F; }
    else if ((b0 & 0xF0) == 0xE0) { extra = 2; cp = b0 & 0x0F; }
    else if ((b0 & 0xF8) == 0xF0) { extra = 3; cp = b0 & 0x07; }
    else return bad();
    if (i + extra >= s.size()) return bad();
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return bad();
        cp = (cp << 6) | (b & 0x3F);
    }
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return bad();
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

// Lower case of the letters the program's code page holds (Latin-1 and the few of Windows-1252
// beyond it).
char32_t lower(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    switch (c) {
    case 0x152: return 0x153;  // Œ
    case 0x160: return 0x161;  // Š
    case 0x17D: return 0x17E;  // Ž
    case 0x178: return 0xFF;   // Ÿ
    default: return c;
    }
}

// Appends the base letters of a lower-case character.
void appendBase(char32_t c, std::u32string& out) {
    if (c >= 0xE0 && c <= 0xFF) {
        // à..ÿ; 0 where the letter expands to two.
        static constexpr char32_t kBase[32] = {
            'a', 'a', 'a', 'a', 'a', 'a', 0,   'c', 'e', 'e', 'e', 'e', 'i', 'i', 'i', 'i',
            'd', 'n', 'o', 'o', 'o', 'o', 'o', 0xF7, 'o', 'u', 'u', 'u', 'u', 'y', 0,   'y'};
        const char32_t base = kBase[c - 0xE0];
        if (base != 0) { out += base; return; }
        if (c == 0xE6) { out += U"ae"; return; }
        if (c == 0xFE) { out += U"th"; return; }
    }
    switch (c) {
    case 0xDF: out += U"ss"; return;   // ß
    case 0x153: out += U"oe"; return;  // œ
    case 0x161: out += U's'; return;   // š
    case 0x17E: out += U'z'; return;   // ž
    default: out += c; return;
    }
}

struct Keys {
    std::u32string base;    // first level: letters without case or accent
    std::u32string folded;  // second level: without case only
};

Keys keysOf(std::string_view s) {
    Keys keys;
    keys.folded.reserve(s.size());
    keys.base.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const char32_t c = lower(nextCodePoint(s, i));
        keys.folded += c;
        appendBase(c, keys.base);
    }
    return keys;
}

int sign(int v) { return (v > 0) - (v < 0); }

bool isAscii(std::string_view s) {
    for (char c : s) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

int compareAsciiNoCase(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const int ca = static_cast<int>(lower(static_cast<unsigned char>(a[i])));
        const int cb = static_cast<int>(lower(static_cast<unsigned char>(b[i])));
        if (ca != cb) return sign(ca - cb);
    }
    return sign(static_cast<int>(a.size() > b.size()) - static_cast<int>(a.size() < b.size()));
}

}  // namespace

int compareGermanText(std::string_view a, std::string_view b) {
    // Plain ASCII has no accents: the case-folded text decides alone.
    if (isAscii(a) && isAscii(b)) return compareAsciiNoCase(a, b);
    const Keys ka = keysOf(a);
    const Keys kb = keysOf(b);
    if (const int c = ka.base.compare(kb.base); c != 0) return sign(c);
    return sign(ka.folded.compare(kb.folded));
}

}  // namespace platform::dao
