#include "doc_reader/help_core/CQZTokenizer.h"

CQZTokenizer::CQZTokenizer(std::string_view text, std::string_view separators) : m_text(text) {
    for (const char c : separators) m_separators.set(static_cast<unsigned char>(c));
}

bool CQZTokenizer::NextToken(std::string& word) {
    word.clear();
    const auto isSeparator = [this](std::size_t at) { return m_separators[static_cast<unsigned char>(m_text[at])]; };
    while (m_position < m_text.size() && isSeparator(m_position)) ++m_position;
    if (m_position >= m_text.size()) return false;
    const std::size_t start = m_position;
    while (m_position < m_text.size() && !isSeparator(m_position)) ++m_position;
    word.assign(m_text, start, m_position - start);
    return true;
}
