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

// Why RoundValue adds a nudge of 2^-26 of the last place before it takes the floor, and why that
// makes its result the rounding of the exact decimal value of the steps behind an amount:
// - What the doubles can be off by. An amount arrives here after a handful of steps (sums, products
//   with rates, quotients by days, by 12 or 360 and by tariff slopes), each off by at most half an
//   ulp of its result. Wage tax is the deepest chain: about eight steps on the annual amount A,
//   then scaled by days / 360. For A up to 1,200,000 (a monthly pay of 100,000) half an ulp is
//   1.2e-10, so the month's tax is off by less than 8 x 1.2e-10 x 31 / 360 < 1e-10 euro, i.e.
//   1e-8 of a cent; scaling by 100 here adds at most 2^-30 of a cent below 2^24 cents. Shorter
//   chains (SV, levies, the 6 %, twelfths) at these magnitudes stay further below.
// - How near an honest value can come to a half. Each step is exact rational arithmetic on cents,
//   so the exact value is p / q cent, q built from the rates' decimals, the days, 12, 360 and the
//   tariff slopes; one that is not a half lies at least 1 / (2q) from one. Percent rates with two
//   decimals give q <= 10,000 (distance >= 5e-5 cent); the 2005 and 2009 brackets q <= 62,400 for
//   a month (>= 8e-6); the narrowest are the 2002-2003 phased credits, slope delta / 13,621 at
//   most, q <= 16,345,200 for a month: >= 3.06e-8 of a cent, and there A stays below 35,421, so the
//   error is below 1e-9 of a cent. The schilling conversion, q = 20 x 137,603, is never a half.
// - The nudge 2^-26 = 1.49e-8 of the last place lies above every error (an exact half, arriving a
//   hair low, still reaches the next step) and, with the error added, below every distance (a value
//   honestly below a half stays below it). The other precisions have the same margins in their
//   own last place. Values at or above 2^24 of the last place are rounded plainly.
namespace {
constexpr double kHalfAndNudge = 0.5 + 0x1p-26;
}  // namespace

double RoundValue(double value, int type) {
    if (value == 0.0) return 0.0;
    if (value < 0.0) return -RoundValue(-value, type);
    switch (type) {
    case 0:
        return std::floor(value + kHalfAndNudge);
    case 1:
        return std::floor(value * 10.0 + kHalfAndNudge) * 0.1;
    case 3:
        return std::floor(value * 1000.0 + kHalfAndNudge) * 0.001;
    default:
        return std::floor(value * 100.0 + kHalfAndNudge) * 0.01;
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
