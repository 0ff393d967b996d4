#pragma once

#include <array>
#include <string>

#include "platform/text/DateTime.h"

// The arithmetic of the severance page, the holiday-compensation page and the quarter-bases
// dialog, apart from their widgets.

// ---- Severance ----

// Monthly pays of the statutory severance by the years of the current employment, tested with
// their decimals (2.99 years give 0).
int AbfertigungMonate(double years);

// The statutory claim: monthly pay × months, to whole units before 2002 (schilling amounts were
// paid without cents), to cents from then on.
double AbfertigungAnspruch(double monthlyPay, int months, int billingYear);

// The base amounts that the severance and holiday-compensation pages keep equal.
struct SZBaseAmounts {
    double lfdBezug = 0, sachbezug = 0, uz = 0, uzZwoelftel = 0, wr = 0, wrZwoelftel = 0, sonstSZ = 0,
           sonstSZZwoelftel = 0;
};

struct AbfCopyValues {
    SZBaseAmounts base;
    double ueberstunden = 0, zulagen = 0, provision = 0, andererBezug = 0,
           jahreAktuell = 0, jahreBisher = 0, erhalteneAbfertigung = 0, jahresviertel = 0,
           monatsentgelt = 0, monatsentgelte = 0, anspruch = 0, bezahlt = 0;
};
std::string AbfCopyText(const AbfCopyValues& v);

// ---- Holiday compensation ----

enum class ErsatzUnit { None, Werktage, Arbeitstage, Wochentage };

// A typed number of days a week outside 1..7 would divide by zero; it becomes the nearest bound.
int ClampWochentage(int daysAWeek);

// From 2001 on (and in 2001 from the start of the new holiday year) untaken leave is paid as
// current pay; before, as settlement or compensation against the quarter base. No valid exit
// date counts as before.
bool ErsatzNewTreatment(const platform::DateTime& exit, const platform::DateTime& holidayYearStart);

struct ErsatzInput {
    ErsatzUnit unit = ErsatzUnit::Werktage;
    int daysAWeek = 6;
    bool abfindung = false;  // old treatment: "Urlaubsabfindung" (else "Urlaubsentschädigung")
    bool rounding = true;
    platform::DateTime exit = platform::DateTime::invalid();
    platform::DateTime holidayYearStart = platform::DateTime::invalid();
    double entitlement = 0;  // yearly, whole days
    double remaining = 0;    // at exit, old and new
    double monthlyCurrent = 0;
    double monthlySpecial = 0;
};

struct ErsatzResult {
    bool newTreatment = false;
    int weeks = -1;  // weeks of the settlement; -1 when it did not run
    double days = 0;     // D
    double paidDays = 0; // P
    double current = 0, special = 0, total = 0;
    double sixth = 0;
    int svDays = 0;
};
ErsatzResult ComputeErsatz(const ErsatzInput& in);

// Before 2001: the compensation against the quarter base; the excess is taxed by tariff.
struct QuarterSplit {
    double within = 0, excess = 0, withinSz = 0, excessSz = 0, rest = 0;
};
QuarterSplit SplitAgainstQuarter(double quarterBase, double total, double specialPart);

struct ErsatzCopyValues {
    ErsatzUnit unit = ErsatzUnit::Werktage;
    int daysAWeek = 6;
    int choice = 0;  // 1 settlement, 2 compensation, 0 none
    platform::DateTime exit = platform::DateTime::invalid();
    platform::DateTime holidayYearStart = platform::DateTime::invalid();
    SZBaseAmounts base;
    double entitlement = 0, remaining = 0, ueberstunden = 0, zulagen = 0, jahresviertel = 0,
           total = 0, current = 0, special = 0, svDays = 0;
    std::string daysLine;
};
std::string ErsatzCopyText(const ErsatzCopyValues& v);

// "auszuzahlende Urlaubstage: 6,16", empty when no day is paid.
std::string ErsatzDaysLine(double paidDays);

// ---- Quarter bases ----

// The twelve months up to the billing month, oldest first: "Juni 2004" … "Mai 2005".
std::array<std::string, 12> JahresviertelMonate(int billingMonth, int billingYear);
