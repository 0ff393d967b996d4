#include "shared/ui/FormatNumberLocale.h"

#include "platform/text/GermanFormat.h"

#include <charconv>
#include <cmath>

namespace {

// Rounds a plain decimal text ("-12.345000") half away from zero to `digits` decimals, as the
// number formatting of the desktop rounds the printed text rather than the binary value.
std::string roundDecimalText(std::string text, int digits) {
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) text.erase(0, 1);
    std::size_t point = text.find('.');
    if (point == std::string::npos) {
        point = text.size();
        text += '.';
    }
    std::string decimals = text.substr(point + 1);
    std::string whole = text.substr(0, point);
    const bool roundUp = static_cast<int>(decimals.size()) > digits && decimals[static_cast<std::size_t>(digits)] >= '5';
    decimals.resize(static_cast<std::size_t>(digits), '0');
    std::string digitsOnly = whole + decimals;
    if (roundUp) {
        int i = static_cast<int>(digitsOnly.size()) - 1;
        for (; i >= 0; --i) {
            if (digitsOnly[static_cast<std::size_t>(i)] == '9') {
                digitsOnly[static_cast<std::size_t>(i)] = '0';
            } else {
                ++digitsOnly[static_cast<std::size_t>(i)];
                break;
            }
        }
        if (i < 0) digitsOnly.insert(0, 1, '1');
    }
    std::string result = digitsOnly.substr(0, digitsOnly.size() - decimals.size());
    if (digits > 0) result += "." + digitsOnly.substr(digitsOnly.size() - decimals.size());
    return negative ? "-" + result : result;
}

}  // namespace

std::string FormatNumberLocale(double value, int digits) {
    if (!std::isfinite(value)) return std::to_string(value);
    char buffer[400];
    const auto printed = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    const std::string plain(buffer, printed.ptr);
    if (digits < 0) digits = 6;
    const std::string rounded = roundDecimalText(plain, digits);
    double roundedValue = 0.0;
    std::from_chars(rounded.data(), rounded.data() + rounded.size(), roundedValue);
    // A machine set to English or to "C" would otherwise print "1,304.51" or "1304.51", and
    // Austrian German groups with spaces: amounts have one format on every screen and paper.
    return platform::formatGermanNumber(roundedValue, digits);
}
