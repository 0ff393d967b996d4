#include "platform/text/SpreadsheetText.h"

#include <cctype>

namespace platform {

namespace {

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// "-" then whole euros (groups of three after the first, parted by points, or no points at all),
// a comma and two cents.
bool isNegativeAmount(std::string_view text) {
    if (text.size() < 5 || text.front() != '-') return false;
    const std::string_view cents = text.substr(text.size() - 3);
    if (cents[0] != ',' || !isDigit(cents[1]) || !isDigit(cents[2])) return false;
    const std::string_view euros = text.substr(1, text.size() - 4);
    if (euros.empty()) return false;
    if (euros.find('.') == std::string_view::npos) {
        for (const char c : euros) {
            if (!isDigit(c)) return false;
        }
        return true;
    }
    std::size_t at = 0;
    std::size_t group = 0;
    while (at < euros.size()) {
        const std::size_t point = euros.find('.', at);
        const std::string_view digits = euros.substr(at, point == std::string_view::npos ? point : point - at);
        if (digits.empty() || (group == 0 ? digits.size() > 3 : digits.size() != 3)) return false;
        for (const char c : digits) {
            if (!isDigit(c)) return false;
        }
        ++group;
        if (point == std::string_view::npos) break;
        at = point + 1;
        if (at == euros.size()) return false;  // a trailing point
    }
    return true;
}

}  // namespace

bool readAsFormula(std::string_view cell) {
    if (cell.empty()) return false;
    switch (cell.front()) {
    case '=': case '+': case '@': case '\t': case '\r': return true;
    case '-': return !isNegativeAmount(cell);
    default: return false;
    }
}

std::string spreadsheetCell(std::string_view cell) {
    return readAsFormula(cell) ? "'" + std::string(cell) : std::string(cell);
}

}  // namespace platform
