#include "payroll_app/payroll_input/MonthColumnSums.h"

#include <gtest/gtest.h>

#include <cmath>

#include "payroll_app/core/calc/CTarvCalc.h"

namespace {

constexpr double kCent = 0.005;

// The program calculator as the special-payments pages find it: only the period fields the sums
// read are set.
CTarvCalc MakeCalc(int year, int month, int toDay, int lstTage) {
    CTarvCalc calc;
    calc.Jahr = year;
    calc.Monat = month;
    calc.ParamZeitraum = year * 100 + month;
    calc.Abrbis = toDay;
    calc.LStTage = lstTage;
    return calc;
}

}  // namespace

TEST(SechstelSumme, SixtyDaysPayFrom2001TwoAverageMonthsBefore) {
    const std::array<double, 12> pay{2000, 2000, 2200, 9999, 9999, 9999, 9999, 9999, 9999, 9999, 9999, 9999};
    const std::array<double, 12> unchanging{3000, 3000, 3000, 3000, 3000, 3000, 3000, 3000, 3000, 3000, 3000, 3000};
    const struct {
        const char* name;
        const std::array<double, 12>& column;
        int year, month, toDay, lstTage;
        double expected;
    } cases[] = {
        {"March 2005 to the 31st: d = 90", pay, 2005, 3, 31, 30, 6200.0 / 90 * 60},
        // d = 60 + 15 = 75; with d = 90 it would be 4133.33.
        {"March 2005 to the 15th with 15 wage-tax days: d = 75", pay, 2005, 3, 15, 15, 6200.0 / 75 * 60},
        {"to-day 0 stands for the month's end", pay, 2005, 3, 0, 12, 6200.0 / 90 * 60},
        {"February of a leap year ends on the 29th", pay, 2004, 2, 29, 20, 4000.0 / 60 * 60},
        {"February 2004 to the 28th is a part month", pay, 2004, 2, 28, 28, 4000.0 / 58 * 60},
        {"January part month without wage-tax days", pay, 2005, 1, 10, 0, 0},
        {"a whole year of the same pay is two months' pay", unchanging, 2010, 12, 31, 30, 6000},
        {"March 2000: two average months, rounded", pay, 2000, 3, 31, 30, 4133.33},
        {"before 2001 the part month does not count", pay, 2000, 3, 15, 15, 4133.33},
        {"January 2000", pay, 2000, 1, 31, 30, 4000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(SechstelSumme(c.column, MakeCalc(c.year, c.month, c.toDay, c.lstTage)), c.expected, kCent);
    }
}

TEST(SechstelSumme, RoundsToCentsOnlyBefore2001) {
    const std::array<double, 12> pay{2000, 2000, 2200};
    EXPECT_DOUBLE_EQ(SechstelSumme(pay, MakeCalc(2000, 3, 31, 30)), 4133.33);
    EXPECT_GT(SechstelSumme(pay, MakeCalc(2005, 3, 31, 30)), 4133.333);
}

TEST(SummeSpalte, SumsTheMonthsBeforeTheCurrentOne) {
    const std::array<double, 12> column{100, 20, 3, 0.5, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000};
    const struct {
        const char* name;
        int month;
        double expected;
    } cases[] = {
        {"January", 1, 0},
        {"March: January and February", 3, 120},
        {"May", 5, 123.5},
        {"December", 12, 7123.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CTarvCalc calc = MakeCalc(2010, c.month, 31, 30);
        EXPECT_NEAR(SummeSpalte4(column, calc), c.expected, kCent);
        EXPECT_NEAR(SummeSpalte3(column, calc), c.expected, kCent);
    }
}

namespace {

// The oracle: a / b to the nearest whole number, a half away from zero, on exact integers.
long long DivideRounding(long long a, long long b) { return (2 * a + b) / (2 * b); }

}  // namespace

// A schilling year of large amounts: 11 months of 524.881,69 ATS and December 524.881,72 are
// 6.298.580,31, of which two average months are 1.049.763,385 exactly.
TEST(SechstelSumme, TwoAverageMonthsOfLargeSchillingAmountsRoundTheExactHalfUp) {
    std::array<double, 12> pay{};
    pay.fill(524881.69);
    pay[11] = 524881.72;
    EXPECT_DOUBLE_EQ(SechstelSumme(pay, MakeCalc(2000, 12, 31, 30)), 1049763.39);
}

// Every month of a schilling year and monthly amounts up to 10.000.000 ATS: the months but the
// last on one amount, the last a few groschen off it; two average months against the exact
// value worked in groschen, and the column sums to the groschen.
TEST(SechstelSumme, TwoAverageMonthsUpToTenMillionSchillingAreTheExactValueRounded) {
    int checks = 0, halves = 0, wrong = 0, wrongHalves = 0, wrongSums = 0;
    for (int month = 1; month <= 12; ++month) {
        const CTarvCalc calc = MakeCalc(2000, month, 31, 30);
        for (long long groschen = 1; groschen <= 1000000000; groschen = groschen < 100000 ? groschen + 997 : groschen * 1001 / 1000 + 13) {
            for (long long last = 0; last < 6; ++last) {
                std::array<double, 12> pay{};
                for (int m = 0; m < month; ++m) pay[static_cast<std::size_t>(m)] = static_cast<double>(groschen) / 100;
                pay[static_cast<std::size_t>(month - 1)] = static_cast<double>(groschen + last) / 100;
                const long long sum = groschen * month + last;
                const bool half = (2 * sum) % month != 0 && 2 * ((2 * sum) % month) == month;
                ++checks;
                halves += half;
                if (std::llround(SechstelSumme(pay, calc) * 100) != DivideRounding(2 * sum, month)) {
                    ++wrong;
                    wrongHalves += half;
                }
                if (std::llround(SummeSpalte3(pay, calc) * 100) != groschen * (month - 1)) ++wrongSums;
            }
        }
    }
    EXPECT_EQ(wrong, 0) << "of " << checks << "; exact halves " << halves << ", of them wrong " << wrongHalves;
    EXPECT_EQ(wrongSums, 0);
    EXPECT_GT(halves, 1000);
}
