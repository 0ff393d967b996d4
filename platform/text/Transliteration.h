#pragma once

#include <string>
#include <string_view>

#include "platform/text/CodePage.h"

// Names from Central and Eastern Europe, Turkey and Scandinavia in files whose code page lacks
// their letters: such a letter is written as its Latin base letter (č as c, Ł as L, ő as o,
// ş as s, Ĳ as IJ), from a fixed table; what the table lacks has no base letter.

namespace platform {

// The base letter(s) of the code point as ASCII; nullptr when it has none.
const char* latinBaseLetters(char32_t cp);

// A combining diacritical mark (U+0300 to U+036F) that a letter may carry in decomposed text.
inline bool isCombiningMark(char32_t cp) { return cp >= 0x0300 && cp <= 0x036F; }

// A text on its way into a file that others read (exports, reports to the authorities).
struct CodePageText {
    std::string bytes;            // the text in the code page
    bool transliterated = false;  // a letter the page lacks was written as its Latin base letter
    std::string unwritable;       // UTF-8 of the first character that has neither; empty when none
};

// Like fromUtf8, but a letter the page lacks is written as its Latin base letter and a combining
// mark on a letter is left off. A character that has neither a place in the page nor a base
// letter, or malformed UTF-8, makes the text unwritable: its bytes are then not to be written.
CodePageText fromUtf8Transliterated(std::string_view utf8, CodePage page);

}  // namespace platform
