#pragma once

// A calendar date and time held as a day count (days since 30.12.1899 0:00, the time of day as
// the fraction) plus a status, the representation the payroll data was designed around.
// Years 100 to 9999 are valid; anything else, or impossible parts, gives an invalid value.

namespace platform {

class DateTime {
public:
    enum class Status { Valid, Invalid, Null };

    // 30.12.1899 0:00, valid: the zero date.
    DateTime() = default;
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    virtual ~DateTime() = default;
    DateTime(const DateTime&) = default;
    DateTime& operator=(const DateTime&) = default;

    static DateTime fromDayCount(double days);
    static DateTime invalid();
    static DateTime currentLocal();

    // Sets all parts; impossible parts make the value invalid. Returns true when valid.
    bool setDateTime(int year, int month, int day, int hour, int minute, int second);
    bool setDate(int year, int month, int day) { return setDateTime(year, month, day, 0, 0, 0); }

    Status status() const { return status_; }
    bool isValid() const { return status_ == Status::Valid; }
    void setStatus(Status s) { status_ = s; }
    double dayCount() const { return days_; }

    // Calendar parts; -1 for an invalid value.
    int year() const;
    int month() const;
    int day() const;
    int hour() const;
    int minute() const;
    int second() const;
    // 1 = Sunday ... 7 = Saturday.
    int dayOfWeek() const;
    // 1 = 1 January.
    int dayOfYear() const;

    // Shifts by whole or fractional days; an invalid value stays invalid.
    DateTime& addDays(double days);
    // Whole and fractional days from other to this (negative when this is earlier).
    double daysSince(const DateTime& other) const;

    bool operator==(const DateTime& o) const { return status_ == o.status_ && days_ == o.days_; }
    bool operator<(const DateTime& o) const { return linear() < o.linear(); }
    bool operator<=(const DateTime& o) const { return linear() <= o.linear(); }
    bool operator>(const DateTime& o) const { return linear() > o.linear(); }
    bool operator>=(const DateTime& o) const { return linear() >= o.linear(); }

    static bool isValidDate(int year, int month, int day);

private:
    struct Parts { int year, month, day, hour, minute, second; };
    bool parts(Parts& p) const;
    // The stored count runs backwards in its fraction for dates before 1899; this is the
    // monotonic form used for comparisons and arithmetic.
    double linear() const;
    static double fromLinear(double linear);

    double days_ = 0.0;
    Status status_ = Status::Valid;
};

}  // namespace platform
