#pragma once

#include <string>
#include <vector>

// Characters a clerk pastes into a name from a word processor, a web page or a mail, each between
// "Hu" and "ber", with what an export file in Windows-1252 holds of the name: what a reader of
// the file sees, never a byte no one sees, never a separator. Shared by the tests of every writer
// of such files.

namespace platform::testing {

struct PastedCharacter {
    const char* kind;
    std::string name;     // UTF-8, as typed
    std::string written;  // the name in the file (Windows-1252); empty: no file, the character is named
    bool told;            // the clerk hears whose name changed
    std::string refused;  // UTF-8 of the character the export names when it writes nothing
};

inline std::vector<PastedCharacter> pastedCharacters() {
    const auto name = [](const char* pasted) { return "Hu" + std::string(pasted) + "ber"; };
    return {
        // Format characters, the page's own soft hyphen among them.
        {"soft hyphen", name("\u00AD"), "Huber", true, ""},
        {"zero-width space", name("\u200B"), "Huber", true, ""},
        {"zero-width joiner and word joiner", name("\u200D\u2060"), "Huber", true, ""},
        {"byte order mark inside", name("\uFEFF"), "Huber", true, ""},
        // Spaces and controls, the page's own no-break space and its C1 controls among them.
        {"no-break space", name("\u00A0"), "Hu ber", true, ""},
        {"narrow no-break and ideographic space", name("\u202F\u3000"), "Hu  ber", true, ""},
        {"tab", name("\t"), "Hu ber", true, ""},
        {"line end", name("\r\n"), "Hu  ber", true, ""},
        {"C1 control at an unassigned byte of the page", name("\u0081"), "Hu ber", true, ""},
        {"next line", name("\u0085"), "Hu ber", true, ""},
        // Dashes.
        {"non-breaking hyphen", name("\u2011"), "Hu-ber", true, ""},
        {"the page's own en dash", name("\u2013"), "Hu\x96" "ber", false, ""},
        {"minus sign", name("\u2212"), "", false, "\u2212"},
        // Separators, typed or made by normalisation.
        {"semicolon", name(";"), "Hu ber", true, ""},
        {"Greek question mark, a semicolon once composed", name("\u037E"), "Hu ber", true, ""},
        {"Greek ano teleia, a middle dot once composed", name("\u0387"), "Hu\xB7" "ber", false, ""},
        {"fullwidth semicolon", name("\uFF1B"), "", false, "\uFF1B"},
        // Combining marks.
        {"a mark that composes to a letter of the page", "Hu\u0308ber", "H\xFC" "ber", false, ""},
        {"a mark that composes to a letter the page lacks", "Hu\u030Cber", "Huber", true, ""},
        {"combining grapheme joiner", name("\u034F"), "Huber", true, ""},
        {"an enclosing mark", name("\u20DD"), "Huber", true, ""},
        // Right to left.
        {"right-to-left mark", name("\u200F"), "Huber", true, ""},
        {"right-to-left override and its end", name("\u202E\u202C"), "Huber", true, ""},
        {"Arabic letter mark", name("\u061C"), "Huber", true, ""},
        {"Hebrew letter", name("\u05D0"), "", false, "\u05D0"},
        // Private use.
        {"private-use character", name("\uE000"), "", false, "\uE000"},
        // Beyond the first plane, written in UTF-16 as surrogate pairs.
        {"mathematical bold capital", name("\U0001D400"), "HuAber", true, ""},
        {"tag character", name("\U000E0041"), "Huber", true, ""},
        {"variation selector supplement", name("\U000E0100"), "Huber", true, ""},
        {"emoji", name("\U0001F600"), "", false, "\U0001F600"},
    };
}

// Whether bytes of a file in Windows-1252 hold a byte a reader of the file does not see: a control
// other than the CR LF that ends a line, a no-break space, a soft hyphen or an unassigned byte.
inline bool holdsInvisibleByte(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            ++i;
            continue;
        }
        if (b < 0x20 || b == 0x7F || b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D || b == 0xA0 ||
            b == 0xAD) {
            return true;
        }
    }
    return false;
}

}  // namespace platform::testing
