#include "platform/text/GermanFormat.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>

namespace platform {
namespace {

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Inserts a dot every three digits to the left of `end` (exclusive) while a digit stands left of
// the insertion point; a leading minus sign is not a digit and gets no dot after it.
void groupDigits(std::string& text, std::size_t end) {
    for (std::size_t pos = end; pos > 3; pos -= 3) {
        if (!isDigit(text[pos - 4])) break;
        text.insert(pos - 3, 1, '.');
    }
}

// The text of `units` whole units of the last place (a minus sign before it when `negative`), its
// last `decimals` digits after the comma: what "%.Nf" prints for a value of that many units.
std::string composeGerman(bool negative, std::uint64_t units, int decimals, bool groupThousands) {
    char buffer[48];
    char* at = buffer + sizeof buffer;
    for (int d = 0; d < decimals; ++d) {
        *--at = static_cast<char>('0' + units % 10);
        units /= 10;
    }
    if (decimals > 0) *--at = ',';
    int digits = 0;
    do {
        if (groupThousands && digits > 0 && digits % 3 == 0) *--at = '.';
        *--at = static_cast<char>('0' + units % 10);
        units /= 10;
        ++digits;
    } while (units != 0);
    if (negative) *--at = '-';
    return std::string(at, static_cast<std::size_t>(buffer + sizeof buffer - at));
}

}  // namespace

std::string formatGermanNumber(double value, int decimals, bool groupThousands) {
    if (decimals < 0) decimals = 0;
    if (!std::isfinite(value)) return value != value ? "NaN" : (value < 0 ? "-Inf" : "Inf");
    // Every amount of a list and a log passes here, most of them whole units of their last place.
    // Below 2^40 units the scaled value is within 2^-13 of the exact product of the value and the
    // power of ten (which is exact), so when it lies within 0.499 of a whole number, that number
    // is the exact product's nearest, which "%.Nf" prints. A value near half-way between two, or
    // a larger one, takes the exact conversion below.
    static constexpr double kScale[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    if (decimals < static_cast<int>(std::size(kScale))) {
        const double scaled = value * kScale[decimals];
        if (std::fabs(scaled) < 0x1p40) {
            const double whole = std::nearbyint(scaled);
            if (std::fabs(scaled - whole) <= 0.499) {
                return composeGerman(std::signbit(value), static_cast<std::uint64_t>(std::fabs(whole)), decimals,
                                     groupThousands);
            }
        }
    }
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    std::string text(buffer, result.ec == std::errc{} ? result.ptr : buffer);
    std::size_t point = text.find('.');
    if (point != std::string::npos) text[point] = ',';
    else point = text.size();
    if (groupThousands) groupDigits(text, point);
    return text;
}

std::string formatGermanInteger(long long value) {
    std::string text = std::to_string(value);
    groupDigits(text, text.size());
    return text;
}

std::optional<double> parseGermanNumber(std::string_view text) {
    text = trimBlanks(text);
    std::string plain;
    std::size_t pos = 0;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
        if (text[pos] == '-') plain += '-';
        ++pos;
    }
    // Integer part, with optional thousands dots between groups of exactly three digits.
    std::size_t groupLength = 0;
    std::size_t digits = 0;
    bool grouped = false;
    for (; pos < text.size() && text[pos] != ','; ++pos) {
        const char c = text[pos];
        if (isDigit(c)) {
            plain += c;
            ++groupLength;
            ++digits;
        } else if (c == '.') {
            if (groupLength == 0 || (grouped ? groupLength != 3 : groupLength > 3)) return std::nullopt;
            grouped = true;
            groupLength = 0;
        } else {
            return std::nullopt;
        }
    }
    if (grouped && groupLength != 3) return std::nullopt;
    std::size_t fractionDigits = 0;
    if (pos < text.size()) {  // the comma
        plain += '.';
        for (++pos; pos < text.size(); ++pos) {
            if (!isDigit(text[pos])) return std::nullopt;
            plain += text[pos];
            ++fractionDigits;
        }
    }
    if (digits + fractionDigits == 0) return std::nullopt;
    double value = 0.0;
    const char* first = plain.data();
    const char* last = plain.data() + plain.size();
    const auto result = std::from_chars(first, last, value);
    if (result.ec != std::errc{} || result.ptr != last) return std::nullopt;
    return value;
}

std::string formatGermanDate(const DateTime& date) {
    if (!date.isValid()) return {};
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d.%02d.%04d", date.day(), date.month(), date.year());
    return buffer;
}

std::optional<DateTime> parseGermanDate(std::string_view text) {
    text = trimBlanks(text);
    int parts[3] = {0, 0, 0};
    const std::size_t maxDigits[3] = {2, 2, 4};
    const std::size_t minDigits[3] = {1, 1, 4};
    std::size_t pos = 0;
    for (int i = 0; i < 3; ++i) {
        std::size_t count = 0;
        while (pos < text.size() && isDigit(text[pos]) && count < maxDigits[i]) {
            parts[i] = parts[i] * 10 + (text[pos] - '0');
            ++pos;
            ++count;
        }
        if (count < minDigits[i]) return std::nullopt;
        if (i < 2) {
            if (pos >= text.size() || text[pos] != '.') return std::nullopt;
            ++pos;
        }
    }
    if (pos != text.size()) return std::nullopt;
    DateTime date;
    if (!date.setDate(parts[2], parts[1], parts[0])) return std::nullopt;
    return date;
}

}  // namespace platform
