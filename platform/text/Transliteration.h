#pragma once

#include <string>
#include <string_view>

#include "platform/text/CodePage.h"

// Names in files whose code page lacks their letters: such a letter is written as its Latin base
// letter (č as c, ễ as e, Ł as L, Ĳ as IJ), the one its decomposition begins with, or for the few
// letters no decomposition writes (a stroke, a bar) from a small table. A letter of another
// script has no Latin base letter. A space, a format character or a dash the page lacks is
// written as a space, left off or written as "-".

namespace platform {

// The base letter(s) of the code point as ASCII; empty when it has none.
std::string latinBaseLetters(char32_t cp);

// A text on its way into a file that others read (exports, reports to the authorities).
struct CodePageText {
    std::string bytes;            // the text in the code page
    bool transliterated = false;  // a character the page lacks was written otherwise or left off
    std::string unwritable;       // UTF-8 of the first character that has neither; empty when none
};

// Like fromUtf8, but the text is composed first (a letter and its marks that the page has as one
// letter stay that letter), a letter the page lacks is written as its Latin base letter and a
// combining mark that composes with nothing is left off its letter. A character that has neither a place in the page nor a base
// letter, or malformed UTF-8, makes the text unwritable: its bytes are then not to be written.
CodePageText fromUtf8Transliterated(std::string_view utf8, CodePage page);

// One text of an export file, as a reader of the file (a clerk, an authority's program) will see
// it: like fromUtf8Transliterated, but first of all every space is a plain space, a format
// character (a soft hyphen, a zero-width space, a direction mark) is left off and a control is a
// space, even where the page has them; and last a separator, CR or LF is a space, so that the text
// stays one field of one line. Every such change counts as transliterated.
CodePageText exportText(std::string_view utf8, CodePage page, std::string_view separators);

// Whether a text shows nothing: it holds no character but spaces, controls, format characters
// (zero-width ones, direction marks, a soft hyphen) and the other characters that are drawn as
// nothing (variation selectors, the Hangul fillers, the blank Braille pattern). A required name
// made only of these is no name.
bool showsNothing(std::string_view utf8);

// A character for a message: in quotes and by its code point, "\"Ж\" (U+0416)", so that one the
// clerk cannot see (a zero-width or a narrow space) can still be found.
std::string namedCharacter(std::string_view utf8);

}  // namespace platform
