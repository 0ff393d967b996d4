#include "export_lib/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace quembra {
namespace {

bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t skipSpace(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i])) ++i;
    return i;
}

// Order of magnitude of a number literal that from_chars found out of range: above 0 means it
// overflowed. `mantissa` is digits with at most one point, `exponent` the part after the 'e'.
std::int64_t magnitudeOf(std::string_view mantissa, std::string_view exponent) {
    std::int64_t order = 0;
    bool seenPoint = false, seenNonZero = false;
    for (char c : mantissa) {
        if (c == '.') { seenPoint = true; continue; }
        if (!seenNonZero && c == '0') {
            if (seenPoint) --order;
            continue;
        }
        seenNonZero = true;
        if (!seenPoint) ++order;
    }
    std::int64_t exp = 0;
    bool negative = false;
    for (char c : exponent) {
        if (c == '-') negative = true;
        if (isDigit(c) && exp < 100000) exp = exp * 10 + (c - '0');
    }
    return order + (negative ? -exp : exp);
}

}  // namespace

std::int32_t leadingInt(std::string_view text) {
    std::size_t i = skipSpace(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::int64_t value = 0;
    constexpr std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        if (value < limit) value = value * 10 + (text[i] - '0');
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

double leadingDouble(std::string_view text) {
    std::size_t i = skipSpace(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const std::size_t start = i;
    std::size_t digits = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        for (; i < text.size() && isDigit(text[i]); ++i) ++digits;
    }
    if (digits == 0) return 0.0;
    const std::size_t mantissaEnd = i;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j])) ++j;
            i = j;
        }
    }
    const char* first = text.data() + start;
    const char* last = text.data() + i;
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        const std::string_view mantissa(first, mantissaEnd - start);
        const std::string_view exponent(text.data() + mantissaEnd, i - mantissaEnd);
        value = magnitudeOf(mantissa, exponent) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (ec != std::errc()) {
        value = 0.0;
    }
    return negative ? -value : value;
}

namespace {

constexpr int kExactDigits = 36;

__int128 powerOfTen(int n) {
    __int128 p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

}  // namespace

ExactNumber leadingExact(std::string_view text) {
    std::size_t i = skipSpace(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    __int128 digits = 0;
    int significant = 0;
    std::int64_t scale = 0;  // decimals of `digits`; below 0 for whole digits left out
    bool any = false;
    // Digits past the 36th significant one are left out (the value is cut toward 0 there): they
    // lie too far below the first digit to move any threshold of a field.
    const auto take = [&](char c, bool afterPoint) {
        any = true;
        if (digits == 0 && c == '0') {
            if (afterPoint) ++scale;
            return;
        }
        if (significant == kExactDigits) {
            if (!afterPoint) --scale;
            return;
        }
        ++significant;
        digits = digits * 10 + (c - '0');
        if (afterPoint) ++scale;
    };
    for (; i < text.size() && isDigit(text[i]); ++i) take(text[i], false);
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && isDigit(text[i]); ++i) take(text[i], true);
    }
    ExactNumber n;
    if (!any || digits == 0) return n;
    std::int64_t exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        bool negativeExponent = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) negativeExponent = text[j++] == '-';
        for (; j < text.size() && isDigit(text[j]); ++j) {
            if (exponent < 100000) exponent = exponent * 10 + (text[j] - '0');
        }
        if (negativeExponent) exponent = -exponent;
    }
    // value = digits x 10^(exponent - scale), digits below 10^36
    const std::int64_t shift = exponent - scale;
    if (shift + significant > kExactDigits) {
        n.magnitude = ExactNumber::Magnitude::Huge;
    } else if (shift + significant < -kExactDigits) {
        n.magnitude = ExactNumber::Magnitude::Tiny;
    } else if (shift >= 0) {
        n.numerator = digits * powerOfTen(static_cast<int>(shift));
    } else if (-shift <= kExactDigits) {
        n.numerator = digits;
        n.denominator = powerOfTen(static_cast<int>(-shift));
    } else {
        // More decimals than the denominator holds: the digits past the 36th decimal go.
        n.numerator = digits / powerOfTen(static_cast<int>(-shift - kExactDigits));
        n.denominator = powerOfTen(kExactDigits);
        if (n.numerator == 0) n.magnitude = ExactNumber::Magnitude::Tiny;
    }
    n.negative = negative;
    if (negative) n.numerator = -n.numerator;
    return n;
}

ExactNumber exactOfDouble(double value) {
    ExactNumber n;
    if (!std::isfinite(value)) {
        n.magnitude = ExactNumber::Magnitude::Huge;
        n.negative = value < 0;
        return n;
    }
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) return n;
    // The shortest form has at most 17 significant digits.
    return leadingExact(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
}

std::string printSixDecimals(double value) {
    // The largest double has 309 digits before the point.
    char buffer[400];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    if (ec != std::errc()) return {};
    return std::string(buffer, end);
}

std::string printSignificant(double value, int digits) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
    if (ec != std::errc()) return {};
    return std::string(buffer, end);
}

std::optional<double> wholeDouble(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    // from_chars would also take "inf" and "nan", and refuses a leading "+".
    if (text.find_first_not_of("0123456789.eE+-") != std::string_view::npos) return std::nullopt;
    if (text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '+' || text.front() == '-')) return std::nullopt;
    }
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace quembra
