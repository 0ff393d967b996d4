#include "platform/text/DateTime.h"

#include <cmath>
#include <ctime>

namespace platform {
namespace {

// Day 0 of the stored count, 30.12.1899, counted from 1.1.1970.
constexpr long kEpochOffsetFrom1970 = -25569;
constexpr double kSecondsPerDay = 86400.0;

// Days since 1.1.1970 of a proleptic Gregorian date.
long daysFromCivil(long y, unsigned m, unsigned d) {
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long>(doe) - 719468;
}

void civilFromDays(long z, int& year, int& month, int& day) {
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long y = static_cast<long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2));
}

bool isGregorianLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

constexpr double kFirstValid = -657434.0;   // 1.1.100
constexpr double kLastValid = 2958465.99999; // 31.12.9999 23:59:59

}  // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second) {
    setDateTime(year, month, day, hour, minute, second);
}

DateTime DateTime::fromDayCount(double days) {
    DateTime d;
    d.days_ = days;
    d.status_ = (std::isfinite(days) && days >= kFirstValid && days <= kLastValid) ? Status::Valid
                                                                                   : Status::Invalid;
    return d;
}

DateTime DateTime::invalid() {
    DateTime d;
    d.status_ = Status::Invalid;
    return d;
}

DateTime DateTime::currentLocal() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) return invalid();
    return DateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                    local.tm_sec);
}

bool DateTime::isValidDate(int year, int month, int day) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    const int last = (month == 2 && isGregorianLeap(year)) ? 29 : kDays[month - 1];
    return day <= last;
}

bool DateTime::setDateTime(int year, int month, int day, int hour, int minute, int second) {
    if (!isValidDate(year, month, day) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59) {
        days_ = 0.0;
        status_ = Status::Invalid;
        return false;
    }
    const long dayNumber = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
                           kEpochOffsetFrom1970;
    const double time = (hour * 3600.0 + minute * 60.0 + second) / kSecondsPerDay;
    days_ = fromLinear(static_cast<double>(dayNumber) + time);
    status_ = Status::Valid;
    return true;
}

double DateTime::linear() const {
    if (days_ >= 0.0) return days_;
    const double whole = std::trunc(days_);
    return whole + (whole - days_);
}

double DateTime::fromLinear(double linear) {
    if (linear >= 0.0) return linear;
    const double whole = std::floor(linear);
    const double time = linear - whole;
    return whole - time;
}

bool DateTime::parts(Parts& p) const {
    if (status_ != Status::Valid) return false;
    const double l = linear();
    long dayNumber = static_cast<long>(std::floor(l));
    long secs = std::lround((l - std::floor(l)) * kSecondsPerDay);
    if (secs >= 86400) {
        ++dayNumber;
        secs -= 86400;
    }
    civilFromDays(dayNumber + kEpochOffsetFrom1970, p.year, p.month, p.day);
    p.hour = static_cast<int>(secs / 3600);
    p.minute = static_cast<int>(secs / 60 % 60);
    p.second = static_cast<int>(secs % 60);
    return true;
}

int DateTime::year() const { Parts p; return parts(p) ? p.year : -1; }
int DateTime::month() const { Parts p; return parts(p) ? p.month : -1; }
int DateTime::day() const { Parts p; return parts(p) ? p.day : -1; }
int DateTime::hour() const { Parts p; return parts(p) ? p.hour : -1; }
int DateTime::minute() const { Parts p; return parts(p) ? p.minute : -1; }
int DateTime::second() const { Parts p; return parts(p) ? p.second : -1; }

int DateTime::dayOfWeek() const {
    Parts p;
    if (!parts(p)) return -1;
    // 30.12.1899 was a Saturday (7).
    const long dayNumber = static_cast<long>(std::floor(linear()));
    const long w = ((dayNumber % 7) + 7 + 6) % 7;  // 0 = Sunday
    return static_cast<int>(w) + 1;
}

int DateTime::dayOfYear() const {
    Parts p;
    if (!parts(p)) return -1;
    return static_cast<int>(daysFromCivil(p.year, static_cast<unsigned>(p.month), static_cast<unsigned>(p.day)) -
                            daysFromCivil(p.year, 1, 1)) + 1;
}

DateTime& DateTime::addDays(double days) {
    if (status_ != Status::Valid) return *this;
    *this = fromDayCount(fromLinear(linear() + days));
    return *this;
}

double DateTime::daysSince(const DateTime& other) const { return linear() - other.linear(); }

}  // namespace platform
