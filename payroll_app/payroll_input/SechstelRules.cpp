/*
 * Works out day counts of the billing period and how far earlier special payments exceed the
 * annual sixth, with the contributions on the part inside it. ContributionInsideSixth starts from
 * totals, OverhangFromGrid from monthly rows. The rest checks and prints the amounts of the UZ/WR
 * page.
 */
#include "payroll_app/payroll_input/SechstelRules.h"

#include <algorithm>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "shared/AmountFormat.h"
#include "shared/NumericHelpers.h"

SpanWeeks WeeksOfDays(int days) {
    // The remaining days are shown also for a span shorter than a week.
    return {days, days / 7, days % 7};
}

int BillingToDay(const CTarvCalc& calc) {
    return calc.Abrbis != 0 ? calc.Abrbis : DaysOfMonth(calc.Monat, calc.Jahr);
}

// For 15 March 2004 the sum is 15 + 31 + 29 = 75; the year is passed on so that February has its
// right length.
int DaysSinceYearStart(const CTarvCalc& calc) {
    int days = BillingToDay(calc);
    for (int month = 1; month < calc.Monat; ++month) days += DaysOfMonth(month, calc.Jahr);
    return days;
}

double ContributionInsideSixth(double svBaseEarlier, double szEarlier, double overhangEarlier,
                               double hoechstbeitragsgrundlage, double svSZPercent) {
    // The smallest limit counts: a base of 5000, a cap of 2 × 3000 and payments of 4000 less 500
    // overhang give 3500.
    const double base = std::min({svBaseEarlier, 2 * hoechstbeitragsgrundlage, szEarlier - overhangEarlier});
    return svSZPercent * base * 0.01;
}

OverhangAndContribution OverhangFromGrid(const SixthGrid& grid, int billingMonth, double hoechstbeitragsgrundlage,
                                         double svSZPercent, double svPercent) {
    OverhangAndContribution result;
    double paySum = 0;
    double szSum = 0;
    double usedBase = 0;
    // The billing month itself is left out, so January runs no round and returns zeros.
    const int months = std::clamp(billingMonth - 1, 0, 11);
    for (int m = 0; m < months; ++m) {
        const int k = m + 1;
        // Added before the skip below, because months without a special payment still count in the
        // average pay.
        paySum += grid.pay[m];
        const double s = grid.szLSt[m];
        if (s <= 0) continue;
        // Twice the average monthly pay so far is the sixth, less the special payments already
        // made. As szSum holds those in full, the new value includes earlier overhang and replaces
        // it rather than adding to it. At 2000 a month, 5000 in February leaves 1000 over; another
        // 2000 in June gives 2000 - (4000 - 5000) = 3000.
        result.overhang = std::max(0.0, s - (paySum / k * 2 - szSum));
        szSum += s;
        double within = s - result.overhang;
        if (within <= 0) continue;

        const double g = grid.szSVSZ[m];
        if (g > 0) {
            double part = std::min(g, within);
            // Taken off before the cap, so an amount above the cap does not slip into the
            // current-pay rate below. With a cap of 6000 and 4000 used, a part of 3000 is charged
            // on 2000.
            within -= part;
            part = std::min(part, 2 * hoechstbeitragsgrundlage - usedBase);
            if (part > 0) result.contribution += svSZPercent * part * 0.01;
            usedBase += g;
        }
        const double l = grid.szSVLfd[m];
        if (within > 0 && l > 0) {
            // This cap applies to each month afresh, unlike the yearly one tracked in usedBase.
            const double part = std::min({within, l, hoechstbeitragsgrundlage});
            result.contribution += svPercent * part * 0.01;
        }
    }
    return result;
}

bool LacksAnnualSixth(const UZWRAmounts& a) {
    // Tests for unequal to 0, so a negative correction counts as a payment too.
    const bool anyPayment = a.urlaubsgeld != 0 || a.weihnachtsremuneration != 0 || a.sonderzahlung != 0 ||
                            a.einmaligSVLfd != 0 || a.einmaligSVFrei != 0 || a.praemien != 0;
    return anyPayment && a.jahressechstel == 0;
}

std::string UZWRCopyText(const UZWRAmounts& a) {
    const auto line = [](const char* label, double amount, const char* end = "\n") {
        return std::string(label) + "\t" + FormatBetrag(amount) + end;
    };
    std::string text = "UZ/WR\n\n";
    text += "Sonderzahlung § 67 (1,2) EStG (SV als SZ)\n";
    text += line("Urlaubsgeld", a.urlaubsgeld);
    text += line("Weihnachtsremuneration", a.weihnachtsremuneration);
    // The label is text carried in the amounts; the double line end closes the block.
    text += line(a.sonderzahlungstext.c_str(), a.sonderzahlung, "\n\n");
    text += line("Altersteilzeit 25% Sonderzahlung", a.altersteilzeit);
    text += line("SZ einmalig (LSt gem § 67 (1,2), SV lfd)", a.einmaligSVLfd);
    text += line("SZ einmalig (LSt gem § 67 (1,2), SV frei)", a.einmaligSVFrei);
    text += line("Prämien für Verbesserung, Erfindungen", a.praemien, "\n\n");
    text += line("Jahressechstel", a.jahressechstel);
    text += line("Jahressechstel aus Ersatzleistung laufend (wird berechnet)", a.ersatzSechstel);
    text += line("SZ aus Vormonaten für LSt Berechnung", a.szVormonate);
    text += line("Jahressechstelüberhang in den Vormonaten", a.ueberhangVormonate);
    text += line("SV Bemessung aus SZ in den Vormonaten", a.svBemessungVormonate);
    text += line("SV Beitrag im Jahressechstel", a.svBeitragSechstel);
    return text;
}
