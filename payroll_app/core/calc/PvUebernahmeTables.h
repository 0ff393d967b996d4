#pragma once

#include <cstdio>
#include <span>
#include <string>
#include <string_view>

// The working pensioner's pension-insurance share taken over by the state: for an employee past
// the statutory pension age who draws an old-age pension, the employee's PV share on current pay
// up to a multiple of the marginal-earnings limit is not withheld; only the pay above it carries
// the share. Special payments and the employer's share stay as they are. A row holds from its
// month (yyyymm) until the next one; a row with rate 0 says there is no such relief then.
namespace calc_legal {

struct PvUebernahmeRow {
    int from;              // yyyymm
    double prozent;        // the employee's PV share the state takes over, % of the base up to the limit
    double grenzeFaktor;   // the limit as a multiple of the month's marginal-earnings limit
    std::string_view source;
    std::string_view mark;  // how sure: L law, M ministry/carrier, J journal, P portal, D derived, O own
};

inline constexpr PvUebernahmeRow kPvUebernahmeRows[] = {
    {199601, 0, 0, "no take-over of the employee's PV share before 2024", "M/P"},
    {202401, 10.25, 2,
     "Sozialrechts-Änderungsgesetz 2023: PV share up to twice the marginal limit paid by the state, current pay only "
     "(pv.at/web/pension/pension-erhoehen; grantthornton.at 2024; stb-reisner.at)",
     "M/P"},
    {202601, 0, 0, "ended with 2025 (pv.at: \"befristet bis 2025\")", "M/P"},
};

// The row for a month (yyyymm); the first row before it.
constexpr const PvUebernahmeRow& PvUebernahmeRowAt(int yearMonth) {
    const PvUebernahmeRow* row = &kPvUebernahmeRows[0];
    for (const PvUebernahmeRow& r : kPvUebernahmeRows) {
        if (r.from > yearMonth) break;
        row = &r;
    }
    return *row;
}

// A date "DD.MM.YYYY" of the master data as yyyymmdd; 0 when it cannot be read.
inline int PensionerPvDateKey(const std::string& text) {
    int day = 0, m = 0, y = 0;
    char dot1 = 0, dot2 = 0;
    if (text.size() != 10 || std::sscanf(text.c_str(), "%2d%c%2d%c%4d", &day, &dot1, &m, &dot2, &y) != 5 ||
        dot1 != '.' || dot2 != '.' || m < 1 || m > 12 || day < 1 || day > 31 || y < 1) {
        return 0;
    }
    return y * 10000 + m * 100 + day;
}

// The first month (yyyymm) of the relief for the day the statutory pension age is reached: the
// first of the month after it, or that month when the day is its first (an age is completed at
// the end of the day before the birthday). ASVG § 54b (1): "ab dem Monatsersten nach Erreichung
// des Regelpensionsalters". 0 when the date cannot be read.
inline int PensionerPvReliefFirstMonth(const std::string& reached) {
    const int key = PensionerPvDateKey(reached);
    if (key == 0) return 0;
    const int year = key / 10000, month = key / 100 % 100, day = key % 100;
    if (day == 1) return year * 100 + month;
    return month == 12 ? (year + 1) * 100 + 1 : year * 100 + month + 1;
}

// The first month (yyyymm) from `first` on in which the law grants the relief; 0 when no later
// row grants it.
constexpr int PvUebernahmeStartFrom(int first) {
    const std::span<const PvUebernahmeRow> rows(kPvUebernahmeRows);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].prozent <= 0) continue;
        const bool last = i + 1 == rows.size();
        if (last || first < rows[i + 1].from) return first > rows[i].from ? first : rows[i].from;
    }
    return 0;
}

// What the master-data sheet shows beside the date: the first month the share is not withheld,
// "Entfall ab 01.MM.JJJJ (...)": the month after the date, or the relief's first month for a
// pension age reached before the relief existed; when the month after lies past the relief's end,
// that none applies. Empty when the date cannot be read.
inline std::string PensionerPvReliefText(const std::string& reached) {
    const int first = PensionerPvReliefFirstMonth(reached);
    if (first == 0) return {};
    const int start = PvUebernahmeStartFrom(first);
    char text[64];
    if (start == 0) {
        // The span the law granted it: the last granting row up to the month before its successor.
        int from = 0, to = 0;
        const std::span<const PvUebernahmeRow> rows(kPvUebernahmeRows);
        for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
            if (rows[i].prozent <= 0) continue;
            from = rows[i].from;
            const int next = rows[i + 1].from;
            to = next % 100 == 1 ? (next / 100 - 1) * 100 + 12 : next - 1;
        }
        if (from == 0) return "Kein Entfall (keine Übernahme des PV-Anteils)";
        std::snprintf(text, sizeof text, "%02d.%04d bis %02d.%04d", from % 100, from / 100, to % 100, to / 100);
        return std::string("Kein Entfall (Übernahme des PV-Anteils nur ") + text + ")";
    }
    std::snprintf(text, sizeof text, "01.%02d.%04d", start % 100, start / 100);
    return std::string("Entfall ab ") + text +
           (start == first ? " (ab dem Monatsersten nach Erreichung des Regelpensionsalters)"
                           : " (ab Beginn der Übernahme des PV-Anteils)");
}

// Whether the relief is claimed for the month (yyyy, m) by an employee whose master data hold
// the flag, the day the statutory pension age is reached (from) and an end (to), dates
// "DD.MM.YYYY": from the month PensionerPvReliefFirstMonth gives to the month of the end. An empty
// date is open; a date that cannot be read claims nothing. The table's rows then say whether the
// law grants it in that month.
inline bool PensionerPvReliefClaimed(int flag, const std::string& from, const std::string& to, int year, int month) {
    if (flag == 0) return false;
    const int key = year * 100 + month;
    int first = 0;
    if (!from.empty()) {
        first = PensionerPvReliefFirstMonth(from);
        if (first == 0) return false;
    }
    int last = 0;
    if (!to.empty()) {
        last = PensionerPvDateKey(to) / 100;
        if (last == 0) return false;
    }
    return (first == 0 || first <= key) && (last == 0 || key <= last);
}

}  // namespace calc_legal
