#include "doc_reader/help_core/CQZSqlColumn.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

std::string lowerAscii(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// The codes 1 to 8.
int plainTypeCode(std::string_view type) {
    if (type == "text" || type == "char" || type == "varchar") return 1;
    if (type.starts_with("bool")) return 2;
    if (type.starts_with("int")) return 3;
    constexpr std::array<std::string_view, 5> exact = {"float", "double", "date", "time", "datetime"};
    for (std::size_t i = 0; i < exact.size(); ++i) {
        if (type == exact[i]) return static_cast<int>(i) + 4;
    }
    return 0;
}

}  // namespace

CQZSqlColumn::CQZSqlColumn(std::string name) : m_name(std::move(name)) {}

int CQZSqlColumn::TypeCodeOf(std::string_view declaredType) {
    const std::string type = lowerAscii(declaredType);
    if (!type.starts_with("blob")) return plainTypeCode(type);
    if (type == "blob") return 9;
    std::string_view rest = std::string_view(type).substr(4);
    while (rest.starts_with('_')) rest.remove_prefix(1);
    const int code = plainTypeCode(rest);
    return code == 0 ? 0 : code + 9;
}

bool CQZSqlColumn::IsBlobType(std::string_view declaredType) {
    return declaredType.size() >= 4 && lowerAscii(declaredType.substr(0, 4)) == "blob";
}

void CQZSqlColumn::SetDeclaredType(std::string declaredType) {
    m_typeCode = TypeCodeOf(declaredType);
    m_declaredType = std::move(declaredType);
}

void CQZSqlColumn::SetValue(const char* value, int size) {
    m_value = value;
    m_valueSize = value ? size : 0;
}
