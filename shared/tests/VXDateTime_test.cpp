#include "shared/VXDateTime.h"

#include <gtest/gtest.h>

TEST(VXDateTime, WeekOfYear) {
    struct Case { const char* name; int y, m, d; int week; };
    const Case cases[] = {
        {"Monday after a Friday 1 January", 2010, 1, 4, 2},
        {"December day in the week of 1 January", 2009, 12, 31, 1},
        {"Sunday closing the first week", 2010, 1, 3, 1},
        {"1 January on a Friday", 2010, 1, 1, 1},
        {"Thursday before a Saturday 1 January", 2004, 12, 30, 1},
        {"1 January on a Sunday", 2006, 1, 1, 1},
        {"December before a Sunday 1 January keeps its week", 2005, 12, 31, 53},
        {"first full week after a Sunday 1 January", 2006, 1, 2, 2},
        {"mid year", 2010, 6, 15, 25},
        // The ends of the valid years: the week's Monday or Sunday lies outside them.
        {"last Sunday before the final week", 9999, 12, 26, 52},
        {"27.12.9999: its week holds the Saturday 1 January 10000", 9999, 12, 27, 1},
        {"31.12.9999, the last valid day", 9999, 12, 31, 1},
        {"1 January 100 on a Friday", 100, 1, 1, 1},
        {"01.03.0100: the first Monday lies in the year 99", 100, 3, 1, 10},
    };
    for (const Case& c : cases) EXPECT_EQ(VXDateTime(c.y, c.m, c.d).GetWeekOfYear(), c.week) << c.name;
}

TEST(VXDateTime, MoveToMonday) {
    VXDateTime sunday(2010, 1, 3, 15, 30, 0);
    sunday.MoveToMonday();
    EXPECT_EQ(sunday.day(), 28);
    EXPECT_EQ(sunday.month(), 12);
    EXPECT_EQ(sunday.year(), 2009);
    EXPECT_EQ(sunday.hour(), 15);

    VXDateTime monday(2010, 1, 4);
    monday.MoveToMonday();
    EXPECT_EQ(monday.day(), 4);

    // The Monday before the first valid day does not exist.
    VXDateTime first(100, 1, 3);
    first.MoveToMonday();
    EXPECT_FALSE(first.isValid());
}

TEST(VXDateTime, PartSetters) {
    VXDateTime date(2008, 2, 29, 10, 20, 30);
    date.SetHour(7);
    EXPECT_EQ(date.hour(), 7);
    EXPECT_EQ(date.minute(), 20);
    date.SetMinute(5);
    date.SetSecond(9);
    EXPECT_EQ(date.minute(), 5);
    EXPECT_EQ(date.second(), 9);
    EXPECT_EQ(date.day(), 29);

    date.SetYear(2012);
    EXPECT_TRUE(date.isValid());
    EXPECT_EQ(date.year(), 2012);
    EXPECT_EQ(date.hour(), 0);  // the time of day goes

    date.SetYear(2013);  // 29 February 2013 does not exist
    EXPECT_FALSE(date.isValid());
    date.SetYear(2016);
    EXPECT_FALSE(date.isValid());

    VXDateTime hours(2010, 1, 1);
    hours.SetHour(25);
    EXPECT_FALSE(hours.isValid());
}
