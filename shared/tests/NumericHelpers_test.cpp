#include "shared/NumericHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(RoundValue, RoundsHalvesAwayFromZero) {
    struct Case { double value; int type; double expected; };
    const Case cases[] = {
        {2.675, 2, 2.68},   {0.125, 2, 0.13},   {1.25, 1, 1.3},    {-0.5, 0, -1.0},
        {2.345, 2, 2.35},   {2.344, 2, 2.34},   {-2.345, 2, -2.35}, {-2.344, 2, -2.34},
        {-1.235, 2, -1.24}, {-1.234, 2, -1.23}, {-1.0, 2, -1.0},    {0.5, 0, 1.0},
        {1.2346, 3, 1.235}, {1.2344, 3, 1.234}, {7.45, 1, 7.5},     {2.675, 9, 2.68},
        {0.0, 0, 0.0},      {0.0, 3, 0.0},      {-0.0, 2, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(RoundValue(c.value, c.type), c.expected, 1e-9) << c.value << " type " << c.type;
    }
    EXPECT_FALSE(std::signbit(RoundValue(-0.0, 2)));
}

// Steps in doubles hand an exact half over a hair low (91.725 arrives as 91.72499...); the
// rounding still takes it up, while a value truly below a half, however near, stays below.
TEST(RoundValue, RoundsTheExactHalfBehindADoubleStep) {
    const double annual = 1432.90 / 30 * 360 - (132 + 60);
    const double tax = ((annual - 11000) * 0.25 - 400) * 30 / 360;
    ASSERT_LT(tax, 91.725);
    EXPECT_NEAR(RoundValue(tax, 2), 91.73, 1e-9);
    EXPECT_NEAR(RoundValue(-tax, 2), -91.73, 1e-9);
    ASSERT_LT(0.3 * 1.5, 0.45);
    EXPECT_NEAR(RoundValue(0.3 * 1.5, 1), 0.5, 1e-9);
    EXPECT_NEAR(RoundValue(2.34499999, 2), 2.34, 1e-9);
    EXPECT_NEAR(RoundValue(1.2344999, 3), 1.234, 1e-9);
    EXPECT_NEAR(RoundValue(91.724999, 2), 91.72, 1e-9);
}

// The bound the rounding holds: a base in cents times a rate of two decimals, formed from their
// doubles as the calculator forms it, rounds its exact half up for every amount below
// 383.479,22 (2^28 / 7 cents). Bases are taken on every half-cent product, thinned out
// geometrically and dense at the top.
TEST(RoundValue, ABaseTimesARateRoundsItsExactHalfUpToTheStatedBound) {
    constexpr long long kBoundCents = 38347922;
    int halves = 0, wrong = 0;
    for (const long long rate : {3775LL, 100LL, 50LL, 2148LL, 335LL, 35LL, 75LL, 1765LL, 1812LL, 3935LL, 1LL}) {
        // b x rate / 10,000 cents is an exact half when b x rate = 5,000 (mod 10,000).
        long long first = 0;
        for (long long b = 1; b <= 20000; ++b) {
            if (b * rate % 10000 == 5000) {
                first = b;
                break;
            }
        }
        if (first == 0) continue;
        long long step = 1;  // bases between two half-cent products
        while ((first + step) * rate % 10000 != 5000) ++step;
        const long long last = kBoundCents * 10000 / rate;
        for (long long b = first; b <= last; b += step * (1 + (last - b > 2000000 * step ? (b / step) / 2000 : 0))) {
            const double base = static_cast<double>(b) / 100, percent = static_cast<double>(rate) / 100;
            const long long exact = (b * rate + 5000) / 10000;
            ++halves;
            if (std::llround(RoundValue(base * percent * 0.01, 2) * 100) != exact ||
                std::llround(RoundValue(base * percent / 100, 2) * 100) != exact) {
                ++wrong;
            }
        }
    }
    EXPECT_EQ(wrong, 0) << "of " << halves << " exact halves";
    EXPECT_GT(halves, 100000);
}

TEST(AtsToEuro, ConvertsAtTheFixedRate) {
    EXPECT_NEAR(AtsToEuro(13.7603), 1.00, 1e-9);
    EXPECT_NEAR(AtsToEuro(100), 7.27, 1e-9);
    EXPECT_NEAR(AtsToEuro(0), 0.0, 1e-9);
    EXPECT_NEAR(AtsToEuro(-137.603), -10.00, 1e-9);
}

// Every schilling amount to the groschen over two ranges: the euro amount against the exact
// quotient by 13.7603 plus the conversion's 0.0005, rounded half away from zero, worked out in
// integers.
TEST(AtsToEuro, EveryGroschenToTheCentOfTheExactQuotient) {
    int wrong = 0;
    for (const long long from : {1LL, 100000000LL}) {
        for (long long groschen = from; groschen < from + 20000; ++groschen) {
            // euro cents = groschen x 10,000 / 137,603 + 0.05; halves up: + 0.5, floored.
            const long long cents = (groschen * 200000 + 11 * 137603) / (20 * 137603);
            const double euro = AtsToEuro(static_cast<double>(groschen) / 100);
            if (std::llround(euro * 100) != cents || std::abs(euro * 100 - static_cast<double>(cents)) > 1e-6) {
                if (++wrong <= 3) ADD_FAILURE() << groschen << " groschen: " << euro << ", exact " << cents << " cents";
            }
        }
    }
    EXPECT_EQ(wrong, 0) << "of 40000";
}

TEST(Calendar, LeapYearsAndMonthLengths) {
    struct LeapCase { int year; int leap; };
    for (const LeapCase c : {LeapCase{2000, 1}, {2004, 1}, {1900, 1}, {2100, 1}, {2003, 0}, {-4, 1}, {-3, 0}}) {
        EXPECT_EQ(IsLeapYear(c.year), c.leap) << c.year;
    }
    struct DaysCase { int month, year, days; };
    for (const DaysCase c : {DaysCase{2, 2008, 29}, {2, 2009, 28}, {0, 2009, 31}, {-3, 2009, 31}, {1, 2009, 31},
                             {4, 2009, 30}, {12, 2009, 31}}) {
        EXPECT_EQ(DaysOfMonth(c.month, c.year), c.days) << c.month << '/' << c.year;
    }
}

TEST(Calendar, DaysBetweenDatesOfOneYear) {
    struct Case {
        const char* name;
        int year, fromMonth, fromDay, toMonth, toDay, days;
    };
    const Case cases[] = {
        {"same day", 2018, 3, 15, 3, 15, 0},
        {"within a month", 2018, 3, 15, 3, 31, 16},
        {"1 March to 31 December", 2018, 3, 1, 12, 31, 305},
        {"15 March to 30 September", 2018, 3, 15, 9, 30, 199},
        {"whole year", 2018, 1, 1, 12, 31, 364},
        {"whole leap year", 2016, 1, 1, 12, 31, 365},
        {"over February of a leap year", 2016, 2, 28, 3, 1, 2},
        {"over February of another year", 2018, 2, 28, 3, 1, 1},
        {"second date first", 2018, 12, 31, 1, 1, -364},
        {"month 13 counts as December", 2018, 12, 1, 13, 31, 30},
        {"month 0 counts as January", 2018, 0, 1, 1, 31, 30},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DaysBetweenDates(c.year, c.fromMonth, c.fromDay, c.toMonth, c.toDay), c.days) << c.name;
    }
}

TEST(ParseDateString, ReadsDayMonthYearByPosition) {
    platform::DateTime date;
    ParseDateString(date, "05.03.2010");
    ASSERT_TRUE(date.isValid());
    EXPECT_EQ(date.day(), 5);
    EXPECT_EQ(date.month(), 3);
    EXPECT_EQ(date.year(), 2010);
    EXPECT_EQ(date.hour(), 0);
}

TEST(ParseDateString, EmptyTextLeavesTheDate) {
    platform::DateTime date(2001, 2, 3, 4, 5, 6);
    const platform::DateTime before = date;
    ParseDateString(date, "");
    EXPECT_EQ(date, before);
}

TEST(ParseDateString, ShortOrBrokenTextsGiveAnInvalidDate) {
    // Each text is copied to a buffer of exactly its length, so a read past the end shows
    // under the address sanitizer.
    for (const char* text : {"05.0", "0", "05.03.", "31.02.2009", "xx.yy.zzzz", "05.03.-2010"}) {
        const std::string_view view(text);
        std::vector<char> exact(view.begin(), view.end());
        platform::DateTime date(2001, 1, 1);
        ParseDateString(date, std::string_view(exact.data(), exact.size()));
        EXPECT_FALSE(date.isValid()) << text;
    }
}
