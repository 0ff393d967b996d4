#include "shared/VXDateTime.h"

#include <cmath>

namespace {
constexpr int kMonday = 2;  // dayOfWeek(): 1 = Sunday
constexpr int kSunday = 1;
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
    while (dayOfWeek() != kMonday) addDays(-1);
}

int VXDateTime::GetWeekOfYear() const {
    if (!isValid()) return 0;
    VXDateTime firstMonday(year(), 1, 1);
    firstMonday.MoveToMonday();
    const VXDateTime date(year(), month(), day());
    const int days = static_cast<int>(std::trunc(date.daysSince(firstMonday)));
    const int week = days / 7 + 1;

    if (date.month() == 12 || date.month() == 1) {
        VXDateTime probe = date;
        probe.MoveToMonday();
        while (probe.dayOfWeek() != kSunday) {
            if (probe.month() == 1 && probe.day() == 1) return 1;
            probe.addDays(1);
        }
    }
    return week;
}
