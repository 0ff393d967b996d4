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

// Why RoundValue adds a nudge of 2^-25 of the last place before it takes the floor, and where the
// result is the rounding of the exact decimal value of the steps behind an amount (figures in
// cents; the other precisions have the same margins in their own last place):
// - The exact value is a fraction on a grid of 1/q cent, q even, built from the cents, the rates'
//   decimals, 12 or 360 over the days and the tariff slopes; a value that is not a half lies at
//   least 1/q from one. Rates of two decimals: q <= 10,000 (1e-4 cent). The 2005 and 2009
//   brackets in a whole month: q <= 62,400 (1.6e-5). Narrowest, the 2002-2003 phased general
//   credit (slopes delta / 13,621 at most): q <= 16,345,200, so 6.1e-8 cent; there the annual
//   income stays below 35,421 and the doubles' error below 3e-9 cent. The schilling conversion
//   (q = 20 x 137,603) is never a half.
// - The doubles' error: each step is off by at most half an ulp of its result, and so are the
//   scaling by the last place and the addition of the half below. An amount v (in the last
//   place's units, here cents) that reaches the floor through e such roundings is off by at
//   most e x v x 2^-53. A base in cents times a rate of at most four decimals, formed from their
//   doubles as base x rate x 0.01 or base x rate / 100, takes e = 7: the two decimal inputs, the
//   product, the scaling by 0.01 (itself inexact) or by 100, and the two steps here.
// - The nudge, 2^-25 = 3.0e-8 cent, lies above that error while v < 2^28 / e cents: for a base
//   times a rate up to 383,479.22 euro. With the error added it stays below every distance 1/q
//   above, so a value truly below a half stays below. Wage tax is the deepest chain, about eight
//   steps on the annual amount A, then scaled by days / 360: for A up to 1,200,000 (monthly pay
//   up to 100,000) the month's tax is off by less than 1e-8 cent. SV, levies, the 6 % and the
//   twelfths are shorter chains on month amounts. Part months of 2002-2003 inside the phased
//   credit have a grid up to 30 times finer; there the margin is not proven.
// - Beyond the bound, and for any sum over rows, employees or months, the rounding is not exact:
//   such amounts are held in whole cents and rounded in integers (shared/Money.h). From 2^28 of
//   the last place (2,684,354.56 euro) on, the nudge is lost in the sum altogether.
namespace {
constexpr double kHalfAndNudge = 0.5 + 0x1p-25;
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
