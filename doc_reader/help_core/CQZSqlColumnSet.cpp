#include "doc_reader/help_core/CQZSqlColumnSet.h"

#include <algorithm>
#include <cctype>

namespace {

// Column names are ASCII in practice; upper-casing only ASCII keeps the lookup independent of
// the process locale.
std::string upperAscii(std::string_view name) {
    std::string upper(name);
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) {
        return static_cast<char>(c < 0x80 ? std::toupper(c) : c);
    });
    return upper;
}

}  // namespace

bool CQZSqlColumnSet::Add(std::unique_ptr<CQZSqlColumn> column) {
    std::string key = upperAscii(column->GetName());
    if (m_columns.contains(key)) return false;
    m_names.push_back(key);
    m_columns.emplace(std::move(key), std::move(column));
    return true;
}

CQZSqlColumn* CQZSqlColumnSet::FindByName(std::string_view name) const {
    const auto it = m_columns.find(upperAscii(name));
    return it == m_columns.end() ? nullptr : it->second.get();
}

CQZSqlColumn* CQZSqlColumnSet::At(std::size_t position) const {
    return position < m_names.size() ? FindByName(m_names[position]) : nullptr;
}

std::optional<std::size_t> CQZSqlColumnSet::PositionOf(std::string_view name) const {
    const auto it = std::find(m_names.begin(), m_names.end(), upperAscii(name));
    if (it == m_names.end()) return std::nullopt;
    return static_cast<std::size_t>(it - m_names.begin());
}
