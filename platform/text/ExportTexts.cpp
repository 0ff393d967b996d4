#include "platform/text/ExportTexts.h"

#include <algorithm>

namespace platform {

std::string exportField(std::string_view utf8, CodePage page, std::string_view separators) {
    const CodePageText text = exportText(utf8, page, separators);
    // One that cannot be written stays as it is, so that writing its line finds the character.
    return text.unwritable.empty() ? toUtf8(text.bytes, page) : std::string(utf8);
}

bool ExportTexts::check(std::string_view owner, std::string_view field, std::string_view text) {
    const CodePageText converted = exportText(text, m_page, m_separators);
    if (!converted.unwritable.empty()) {
        if (!m_unwritable) m_unwritable = Unwritable{std::string(owner), std::string(field), converted.unwritable};
        return false;
    }
    if (converted.transliterated &&
        std::find(m_transliterated.begin(), m_transliterated.end(), owner) == m_transliterated.end()) {
        m_transliterated.emplace_back(owner);
    }
    return true;
}

}  // namespace platform
