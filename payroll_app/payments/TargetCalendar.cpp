#include "payroll_app/payments/TargetCalendar.h"

namespace payments {

QDate EasterSunday(int year) {
    const int a = year % 19;
    const int b = year / 100;
    const int c = year % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int month = (h + l - 7 * m + 114) / 31;
    const int day = (h + l - 7 * m + 114) % 31 + 1;
    return QDate(year, month, day);
}

std::string TargetHolidayName(const QDate& date) {
    const int m = date.month();
    const int d = date.day();
    if (m == 1 && d == 1) return "Neujahr";
    if (m == 5 && d == 1) return "Tag der Arbeit";
    if (m == 12 && d == 25) return "Christtag";
    if (m == 12 && d == 26) return "Stefanitag";
    const QDate easter = EasterSunday(date.year());
    if (date == easter.addDays(-2)) return "Karfreitag";
    if (date == easter.addDays(1)) return "Ostermontag";
    return {};
}

bool IsTargetBusinessDay(const QDate& date) {
    return date.dayOfWeek() < 6 && TargetHolidayName(date).empty();
}

QDate NextTargetBusinessDay(const QDate& day) {
    QDate next = day.addDays(1);
    while (!IsTargetBusinessDay(next)) next = next.addDays(1);
    return next;
}

std::string ExecutionDateRefusal(const QDate& date, const QDate& today) {
    const std::string shown = date.toString("dd.MM.yyyy").toStdString();
    if (!date.isValid()) return "Bitte geben Sie ein gültiges Ausführungsdatum ein.";
    if (date < today) return "Der " + shown + " liegt in der Vergangenheit.";
    if (date.dayOfWeek() == 6) return "Der " + shown + " ist ein Samstag: an ihm wird nicht überwiesen.";
    if (date.dayOfWeek() == 7) return "Der " + shown + " ist ein Sonntag: an ihm wird nicht überwiesen.";
    const std::string holiday = TargetHolidayName(date);
    if (!holiday.empty()) {
        return "Der " + shown + " (" + holiday + ") ist ein Schließtag des Zahlungsverkehrs (TARGET): an ihm wird nicht überwiesen.";
    }
    return {};
}

}  // namespace payments
