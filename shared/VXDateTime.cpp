#include "shared/VXDateTime.h"

namespace {
constexpr int kMonday = 2;  // dayOfWeek(): 1 = Sunday

// 0 on a Monday ... 6 on a Sunday.
int DaysSinceMonday(const platform::DateTime& date) { return (date.dayOfWeek() - kMonday + 7) % 7; }
}  // namespace

VXDateTime::VXDateTime(int year, int month, int day, int hour, int minute, int second)
    : platform::DateTime(year, month, day, hour, minute, second) {}

VXDateTime::VXDateTime(const platform::DateTime& other) : platform::DateTime(other) {}

void VXDateTime::SetYear(int year) {
    if (!isValid()) return;
    setDateTime(year, month(), day(), 0, 0, 0);
}

void VXDateTime::SetHour(int hour) {
    if (!isValid()) return;
    setDateTime(year(), month(), day(), hour, minute(), second());
}

void VXDateTime::SetMinute(int minute) {
    if (!isValid()) return;
    setDateTime(year(), month(), day(), hour(), minute, second());
}

void VXDateTime::SetSecond(int second) {
    if (!isValid()) return;
    setDateTime(year(), month(), day(), hour(), minute(), second);
}

void VXDateTime::MoveToMonday() {
    if (!isValid()) return;
    // One step, not a day at a time: a Monday before the first valid day leaves the date invalid.
    addDays(-DaysSinceMonday(*this));
}

int VXDateTime::GetWeekOfYear() const {
    if (!isValid()) return 0;
    // Counted, not walked: the Monday before 1 January and the Sunday after 31 December may lie
    // outside the valid years.
    const int weekday = DaysSinceMonday(*this);
    const int daysFromFirstMonday = dayOfYear() - 1 + DaysSinceMonday(VXDateTime(year(), 1, 1));
    const int week = daysFromFirstMonday / 7 + 1;

    // Week 1 also when a 1 January falls on this week's Monday to Saturday.
    int newYearInWeek = -1;  // days from this week's Monday to that 1 January
    if (month() == 1) newYearInWeek = weekday - (day() - 1);
    if (month() == 12) newYearInWeek = weekday + 32 - day();
    if (newYearInWeek >= 0 && newYearInWeek < 6) return 1;
    return week;
}
