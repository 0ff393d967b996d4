#pragma once

#include "platform/text/DateTime.h"

// The calculator's date: a plain date-time with part setters and the week numbering that the
// U-Bahn levy counts by (weeks run Monday to Sunday).
class VXDateTime : public platform::DateTime {
public:
    VXDateTime() = default;
    VXDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    VXDateTime(const platform::DateTime& other);
    ~VXDateTime() override = default;
    VXDateTime(const VXDateTime&) = default;
    VXDateTime& operator=(const VXDateTime&) = default;

    // Each rebuilds the date with one part replaced. SetYear also resets the time to 0:00:00.
    // An invalid date stays invalid.
    void SetYear(int year);
    void SetHour(int hour);
    void SetMinute(int minute);
    void SetSecond(int second);

    // Back to the nearest Monday (itself when it is one). Does nothing to an invalid date.
    void MoveToMonday();

    // Week 1 is the week that holds 1 January, unless 1 January is that week's Sunday; the
    // December days of that week count as week 1 too. 0 for an invalid date.
    int GetWeekOfYear() const;
};
