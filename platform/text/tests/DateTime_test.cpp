#include "platform/text/DateTime.h"

#include <gtest/gtest.h>

using platform::DateTime;

TEST(DateTime, ZeroDateAndDayCounts) {
    const DateTime zero;
    EXPECT_TRUE(zero.isValid());
    EXPECT_EQ(zero.year(), 1899);
    EXPECT_EQ(zero.month(), 12);
    EXPECT_EQ(zero.day(), 30);
    EXPECT_EQ(DateTime(1900, 1, 1).dayCount(), 2.0);
    EXPECT_EQ(DateTime(2010, 3, 5).dayCount(), 40242.0);
    EXPECT_DOUBLE_EQ(DateTime(2010, 3, 5, 18, 0, 0).dayCount(), 40242.75);
}

TEST(DateTime, PartsSurviveTheDayCount) {
    struct Case { int y, mo, d, h, mi, s; };
    const Case cases[] = {
        {1899, 12, 29, 6, 0, 0},  // before the zero date: negative count, time stored forward
        {1800, 1, 1, 12, 30, 15},
        {2000, 2, 29, 23, 59, 59},
        {2018, 12, 31, 0, 0, 0},
        {100, 1, 1, 0, 0, 0},
        {9999, 12, 31, 23, 59, 59},
    };
    for (const Case& c : cases) {
        const DateTime dt(c.y, c.mo, c.d, c.h, c.mi, c.s);
        ASSERT_TRUE(dt.isValid());
        EXPECT_EQ(dt.year(), c.y);
        EXPECT_EQ(dt.month(), c.mo);
        EXPECT_EQ(dt.day(), c.d);
        EXPECT_EQ(dt.hour(), c.h);
        EXPECT_EQ(dt.minute(), c.mi);
        EXPECT_EQ(dt.second(), c.s);
    }
    EXPECT_DOUBLE_EQ(DateTime(1899, 12, 29, 6, 0, 0).dayCount(), -1.25);
}

TEST(DateTime, ImpossiblePartsGiveAnInvalidValue) {
    const int bad[][3] = {{2009, 2, 29}, {1900, 2, 29}, {2010, 13, 1}, {2010, 0, 1}, {2010, 4, 31}, {99, 1, 1}, {10000, 1, 1}, {0, 0, 0}};
    for (const auto& b : bad) {
        const DateTime dt(b[0], b[1], b[2]);
        EXPECT_FALSE(dt.isValid()) << b[0] << '-' << b[1] << '-' << b[2];
        EXPECT_EQ(dt.year(), -1);
    }
    EXPECT_FALSE(DateTime(2010, 1, 1, 24, 0, 0).isValid());
}

TEST(DateTime, WeekdaysArithmeticAndOrder) {
    EXPECT_EQ(DateTime(2010, 1, 4).dayOfWeek(), 2);   // Monday
    EXPECT_EQ(DateTime(2010, 1, 3).dayOfWeek(), 1);   // Sunday
    EXPECT_EQ(DateTime(1899, 12, 30).dayOfWeek(), 7); // Saturday
    EXPECT_EQ(DateTime(1899, 12, 24).dayOfWeek(), 1); // Sunday, before the zero date
    EXPECT_EQ(DateTime(2008, 12, 31).dayOfYear(), 366);

    DateTime dt(1899, 12, 31, 6, 0, 0);
    dt.addDays(-1);
    EXPECT_EQ(dt.day(), 30);
    EXPECT_EQ(dt.hour(), 6);
    dt.addDays(-1);
    EXPECT_EQ(dt.day(), 29);
    EXPECT_EQ(dt.hour(), 6);
    EXPECT_LT(DateTime(1899, 12, 29, 6, 0, 0), DateTime(1899, 12, 29, 7, 0, 0));
    EXPECT_DOUBLE_EQ(DateTime(2010, 3, 1).daysSince(DateTime(2010, 2, 1)), 28.0);
}
