/*
 * Normalises sheet cells into lookup keys and amounts. Both start from the trimmed text, and
 * amounts are brought to a plain number with a decimal point before parsing.
 */
#include "payroll_app/wage_slips/DGMSheetKeys.h"

#include <charconv>
#include <cmath>

namespace {

constexpr std::string_view kBlanks = " \t\r\n";

double LeadingNumber(std::string_view text) {
    std::size_t at = 0;
    // std::from_chars accepts no leading plus sign.
    if (at < text.size() && text[at] == '+') ++at;
    double number = 0.0;
    const auto result = std::from_chars(text.data() + at, text.data() + text.size(), number);
    // Trailing text is ignored ("12.5 EUR" gives 12.5); out-of-range values and the words "inf"
    // and "nan" give 0.
    return result.ec == std::errc{} && std::isfinite(number) ? number : 0.0;
}

}  // namespace

std::string DGMTrimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(kBlanks);
    return std::string(text.substr(first, last - first + 1));
}

std::string DGMSheetKey(std::string_view text) {
    std::string key = DGMTrimmed(text);
    const std::size_t blank = key.find(' ');
    if (blank != std::string::npos) key.erase(blank, 1);
    return key;
}

double DGMSheetAmount(std::string_view text) {
    const std::string trimmed = DGMTrimmed(text);
    if (trimmed.find(',') == std::string::npos) return LeadingNumber(trimmed);
    // German format: points group the thousands, the comma is the decimal point.
    std::string plain;
    // "1.234,56" becomes "1234.56". Without a comma this step is not reached, and "1.234" stays
    // 1.234.
    for (char c : trimmed) {
        if (c == '.') continue;
        plain += c == ',' ? '.' : c;
    }
    return LeadingNumber(plain);
}
