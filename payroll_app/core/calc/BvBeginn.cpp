#include "payroll_app/core/calc/BvBeginn.h"

#include <cstdio>

#include "shared/NumericHelpers.h"

namespace calc_legal {

namespace {

int LastDay(int year, int month) { return DaysOfMonth(month, year); }

// The same day `months` later; where that month lacks the day, invalid (day 0).
BvDate SameDayLater(const BvDate& d, int months) {
    const int index = d.year * 12 + (d.month - 1) + months;
    BvDate later{index / 12, index % 12 + 1, d.day};
    if (later.day > LastDay(later.year, later.month)) later.day = 0;
    return later;
}

}  // namespace

bool BvDate::valid() const { return month >= 1 && month <= 12 && day >= 1 && year > 0 && day <= LastDay(year, month); }

BvDate BvDateOf(const std::string& text) {
    BvDate d;
    char dot1 = 0, dot2 = 0;
    if (text.size() != 10 || std::sscanf(text.c_str(), "%2d%c%2d%c%4d", &d.day, &dot1, &d.month, &dot2, &d.year) != 5 ||
        dot1 != '.' || dot2 != '.' || !d.valid()) {
        return {};
    }
    return d;
}

std::string BvDateText(const BvDate& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", date.day % 100, date.month % 100, date.year % 10000);
    return text;
}

BvBeginnVorschlag ProposeBvBeginn(const BvDate& entry, const BvDate& lastExit) {
    BvBeginnVorschlag v;
    if (!entry.valid()) return v;
    if (lastExit.valid() && lastExit.key() < entry.key()) {
        // Within twelve months of the end: on or before the same day a year after it (the
        // year's last day of a month that lacks the day).
        BvDate limit = SameDayLater(lastExit, 12);
        if (limit.day == 0) limit.day = LastDay(limit.year, limit.month);
        if (entry.key() <= limit.key()) {
            v.ab = entry;
            v.wiedereintritt = true;
            v.grund = "Wiedereintritt innerhalb von 12 Monaten nach dem Ende des letzten Dienstverhältnisses (" +
                      BvDateText(lastExit) + "): BV-pflichtig ab dem ersten Tag";
            return v;
        }
    }
    BvDate due = SameDayLater(entry, 1);
    if (due.day == 0) due = SameDayLater(BvDate{entry.year, entry.month, 1}, 2);
    v.ab = due;
    v.grund = "Erster Monat BV-frei (Eintritt " + BvDateText(entry) + "): BV-pflichtig ab " + BvDateText(due);
    return v;
}

}  // namespace calc_legal
