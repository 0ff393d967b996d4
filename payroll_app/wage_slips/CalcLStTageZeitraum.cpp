#include "payroll_app/wage_slips/CalcLStTageZeitraum.h"

#include <algorithm>

namespace {

constexpr int kMonthLength[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

int Length(int year, int month) { return month == 2 && year % 4 == 0 ? 29 : kMonthLength[month - 1]; }

bool Valid(int month, int day) { return month >= 1 && month <= 12 && day >= 1 && day <= 31; }

}  // namespace

int CalcLStTageZeitraum(int year, int m1, int d1, int m2, int d2) {
    // Out-of-range dates come from outside files; they must not index past the month table.
    if (!Valid(m1, d1) || !Valid(m2, d2)) return 0;
    int days = d1 == 1 && m2 > m1 ? 30 : Length(year, m1) - d1 + 1;
    if (m1 == m2) {
        days = d2 - d1 + 1;
        if (days >= Length(year, m2)) days = 30;
    }
    if (m2 > m1) {
        if (d2 == Length(year, m2)) {
            days += 30;
        } else if (d2 < Length(year, m2)) {
            days += d2;
        }
    }
    if (m2 > m1 + 1) days += (m2 - m1 - 1) * 30;
    // A period that ends before it starts (or on a day its month lacks) would count negative
    // days, which the engine reads as unsigned.
    return std::max(days, 0);
}
