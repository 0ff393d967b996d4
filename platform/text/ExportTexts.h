#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/Transliteration.h"

namespace platform {

// The texts of an export file on their way into its code page, record by record, keeping what the
// user must hear of: whose texts had letters written as their Latin base letters, and the first
// text that cannot be written at all. An export checks every text it writes before it writes
// anything, so that a text that cannot be written stops it with the old file untouched.
class ExportTexts {
public:
    struct Unwritable {
        std::string owner, field, character;
    };

    explicit ExportTexts(CodePage page) : m_page(page) {}

    // Checks one text; owner (whose record) and field name it. False when it cannot be written;
    // the first such text is kept.
    bool check(std::string_view owner, std::string_view field, std::string_view text);

    const std::optional<Unwritable>& unwritable() const { return m_unwritable; }
    // The owners with a transliterated text, in the order met, each once.
    const std::vector<std::string>& transliterated() const { return m_transliterated; }

private:
    CodePage m_page;
    std::optional<Unwritable> m_unwritable;
    std::vector<std::string> m_transliterated;
};

}  // namespace platform
