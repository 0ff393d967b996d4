#pragma once

#include <array>
#include <string>

class CTarvCalc;

// The arithmetic of the holiday and Christmas pay page and its annual-sixth dialog, apart from
// the widgets: week displays, the social-insurance contribution inside the annual sixth, the
// overhang of earlier months worked from the month grid, the check for special payments without
// an annual sixth, and the page's clipboard text.

// Days of a span as whole weeks and the days left over.
struct SpanWeeks {
    int days = 0;
    int fullWeeks = 0;
    int remainingDays = 0;
    bool operator==(const SpanWeeks&) const = default;
};
SpanWeeks WeeksOfDays(int days);

// The last day of the calculator's billing period: Abrbis, or the month's last day when it is 0.
int BillingToDay(const CTarvCalc& calc);
// Days from 1 January of the billing year to the end of the billing period, both counted.
int DaysSinceYearStart(const CTarvCalc& calc);

// The employee's SV inside the annual sixth for special payments of earlier months: the SV base
// they used, at most two monthly maximum bases and at most what of them stayed inside the sixth
// (wage-tax amount less the overhang), times the SV percentage on special payments. Not rounded:
// the calculator carries it on as it is.
double ContributionInsideSixth(double svBaseEarlier, double szEarlier, double overhangEarlier,
                               double hoechstbeitragsgrundlage, double svSZPercent);

// The month grid of the annual-sixth dialog: its columns 2 to 5, index 0 = January.
struct SixthGrid {
    std::array<double, 12> pay{};     // current pay that counts for the sixth
    std::array<double, 12> szLSt{};   // special payments for the wage tax
    std::array<double, 12> szSVSZ{};  // special payments liable to SV as special payments
    std::array<double, 12> szSVLfd{}; // special payments liable to SV as current pay
};

struct OverhangAndContribution {
    double overhang = 0;      // of the last earlier month with special payments
    double contribution = 0;  // employee SV on what stayed inside the running sixth
};

// Runs over January to the month before billingMonth. Each month's special payments above the
// running sixth (two average months of the pay so far, less the special payments before) are
// overhang; of the rest, the part liable as special payments pays the SV percentage on special
// payments up to two maximum bases in all, and what is left, liable as current pay, the current
// percentage up to one maximum base.
OverhangAndContribution OverhangFromGrid(const SixthGrid& grid, int billingMonth, double hoechstbeitragsgrundlage,
                                         double svSZPercent, double svPercent);

// The amounts of the holiday and Christmas pay page.
struct UZWRAmounts {
    double urlaubsgeld = 0;             // 1273
    double weihnachtsremuneration = 0;  // 1274
    std::string sonderzahlungstext;     // 1275
    double sonderzahlung = 0;           // 1276
    double altersteilzeit = 0;          // 5050
    double einmaligSVLfd = 0;           // 5464
    double einmaligSVFrei = 0;          // 5466
    double praemien = 0;                // 5468
    double jahressechstel = 0;          // 5446
    double ersatzSechstel = 0;          // 1280
    double szVormonate = 0;             // 5449
    double ueberhangVormonate = 0;      // 5452
    double svBemessungVormonate = 0;    // 5456
    double svBeitragSechstel = 0;       // 5457
};

// Special payments taxed at the fixed rate need an annual sixth; the part-time surcharge does not.
bool LacksAnnualSixth(const UZWRAmounts& amounts);

// The page's summary for the clipboard: label TAB amount lines, blank lines between groups.
std::string UZWRCopyText(const UZWRAmounts& amounts);
