#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/text/Transliteration.h"

namespace platform {

// A field of an export file as the file will hold it, in UTF-8: exportText's bytes read back. A
// line joined from such fields and the program's own texts is written by fromUtf8 alone, which
// changes nothing in it, so that no field is changed after its separators were cleaned out. A text
// with a character the page cannot hold is given back as it is: its line cannot be written then.
std::string exportField(std::string_view utf8, CodePage page, std::string_view separators);

// The texts of an export file on their way into its code page, record by record, keeping what the
// user must hear of: whose texts were changed on their way (letters written as their Latin base letters,
// invisible characters left off, spaces and separators written as plain spaces), and the first
// text that cannot be written at all. An export checks every text it writes before it writes
// anything, so that a text that cannot be written stops it with the old file untouched.
class ExportTexts {
public:
    struct Unwritable {
        std::string owner, field, character;
    };

    // separators: the characters that part the file's fields; each becomes a space in a text.
    explicit ExportTexts(CodePage page, std::string separators = {}) : m_page(page), m_separators(std::move(separators)) {}

    // Checks one text as exportText writes it; owner (whose record) and field name it. False when
    // it cannot be written; the first such text is kept.
    bool check(std::string_view owner, std::string_view field, std::string_view text);

    const std::optional<Unwritable>& unwritable() const { return m_unwritable; }
    // The owners with a transliterated text, in the order met, each once.
    const std::vector<std::string>& transliterated() const { return m_transliterated; }

private:
    CodePage m_page;
    std::string m_separators;
    std::optional<Unwritable> m_unwritable;
    std::vector<std::string> m_transliterated;
};

}  // namespace platform
