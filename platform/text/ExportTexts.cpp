#include "platform/text/ExportTexts.h"

#include <algorithm>

namespace platform {

bool ExportTexts::check(std::string_view owner, std::string_view field, std::string_view text) {
    const CodePageText converted = fromUtf8Transliterated(text, m_page);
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
