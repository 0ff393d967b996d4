#include "shared/NumericHelpers.h"

#include <algorithm>
#include <cmath>

namespace {

// The leading integer of a text as C's atoi reads it: blanks, a sign, digits; 0 when none.
int leadingInteger(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) negative = text[pos++] == '-';
    long long value = 0;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
        value = value * 10 + (text[pos] - '0');
        if (value > 1000000000LL) break;  // far beyond any date part; keeps the int in range
    }
    return static_cast<int>(negative ? -value : value);
}

std::string_view slice(std::string_view text, std::size_t from, std::size_t count) {
    if (from >= text.size()) return {};
    return text.substr(from, count);
}

}  // namespace

double RoundValue(double value, int type) {
    if (value == 0.0) return 0.0;
    if (value < 0.0) return -RoundValue(-value, type);
    switch (type) {
    case 0:
        return std::floor(value + 0.5);
    case 1:
        return std::floor((value + 0.05) * 10.0) * 0.1;
    case 3:
        return std::floor((value + 0.0005) * 1000.0) * 0.001;
    default:
        return std::floor((value + 0.005) * 100.0) * 0.01;
    }
}

double AtsToEuro(double amount) {
    // 1 / 13.7603; the added 0.0005 belongs to the conversion as the payroll has always done it.
    const double euro = amount * 0.0726728341678597 + 0.0005;
    if (euro == 0.0) return 0.0;
    return RoundValue(euro, 2);
}

int IsLeapYear(int year) { return year % 4 == 0 ? 1 : 0; }

int DaysOfMonth(int month, int year) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month <= 0 || month > 12) return 31;
    if (month == 2 && IsLeapYear(year)) return 29;
    return kDays[month - 1];
}

namespace {

// Days before the first of the month in the year, by the same leap rule as IsLeapYear.
int DaysBeforeMonth(int month, int year) {
    int days = 0;
    for (int m = 1; m < std::min(month, 12); ++m) days += DaysOfMonth(m, year);
    return days;
}

}  // namespace

int DaysBetweenDates(int year, int fromMonth, int fromDay, int toMonth, int toDay) {
    return DaysBeforeMonth(toMonth, year) + toDay - DaysBeforeMonth(fromMonth, year) - fromDay;
}

void ParseDateString(platform::DateTime& date, std::string_view text) {
    if (text.empty()) return;
    const int day = leadingInteger(slice(text, 0, 2));
    const int month = leadingInteger(slice(text, 3, 2));
    const int year = leadingInteger(slice(text, 6, std::string_view::npos));
    date.setDateTime(year, month, day, 0, 0, 0);
}
