#include "login_lib/FinanzamtLine.h"

#include <climits>

namespace pelmora {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

// The decimal number at the start of the text; saturates instead of overflowing.
int leadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) return static_cast<int>(-value);
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

// The first `count` characters of a UTF-8 text; a byte that is no continuation byte starts one.
std::string_view firstCharacters(std::string_view text, std::size_t count) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (seen++ == count) return text.substr(0, i);
    }
    return text;
}

}  // namespace

std::optional<FinanzamtEntry> parseFinanzamtLine(std::string_view line) {
    const std::size_t first = line.find(';');
    if (first == std::string_view::npos || first == 0) return std::nullopt;
    const std::size_t second = line.find(';', first + 1);
    if (second == std::string_view::npos || second == first + 1) return std::nullopt;
    return FinanzamtEntry{leadingNumber(line.substr(0, first)),
                          std::string(firstCharacters(line.substr(first + 1, second - first - 1),
                                                      kFinanzamtNameLength))};
}

}  // namespace pelmora
