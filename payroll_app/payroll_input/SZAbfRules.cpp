/*
 * Computes severance claims and the pay for untaken leave, and writes both pages' figures as
 * tab-separated text for the clipboard. The functions keep no state: the caller passes plain
 * values and gets a result struct or string back. ComputeErsatz is the centre; it picks old or new
 * treatment by the exit date, turns leave into days and days into amounts. SplitAgainstQuarter can
 * then divide such a total at the quarter base. The text builders format the values handed to them
 * and recompute nothing.
 */
#include "payroll_app/payroll_input/SZAbfRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "shared/AmountFormat.h"
#include "shared/NumericHelpers.h"

namespace {

// § 23 AngG: monthly pays by completed years of service, highest bound first.
constexpr std::array<std::pair<double, int>, 6> kAbfertigungStufen{
    {{25, 12}, {20, 9}, {15, 6}, {10, 4}, {5, 3}, {3, 2}}};

// Cents were introduced with the euro in 2002; schilling claims were whole units.
constexpr int kCentAbJahr = 2002;

// Days of work in a month for 1 to 7 working days a week.
constexpr std::array<int, 7> kTageteiler{4, 9, 13, 17, 22, 26, 30};

// § 67 (6) EStG old treatment ended with 2000; 2001 exits before the new holiday year stay old.
constexpr int kNeuAbJahr = 2001;

std::string Betrag(double value) { return FormatBetrag(value); }

// Days by which a monthly amount is divided to get a daily rate. None gives 0, which ComputeErsatz
// tests before it divides.
double Divisor(ErsatzUnit unit, int daysAWeek) {
    switch (unit) {
    case ErsatzUnit::Werktage: return 26;
    case ErsatzUnit::Arbeitstage: return 22;
    // The clamp keeps the index inside the table: 5 days a week reads entry 4, which is 22.
    case ErsatzUnit::Wochentage: return kTageteiler[ClampWochentage(daysAWeek) - 1];
    case ErsatzUnit::None: break;
    }
    return 0;
}

// Calendar days from the start of the current holiday year to the exit, both counted; 0 when a
// date is missing.
double DaysInHolidayYear(const platform::DateTime& exit, const platform::DateTime& start) {
    if (!exit.isValid() || !start.isValid()) return 0;
    platform::DateTime current = start;
    // Before this year's start date the holiday year began a year earlier (28 February for a 29th).
    if (exit.daysSince(start) < 0 && !current.setDate(exit.year() - 1, start.month(), start.day())) {
        // Reached when setDate refused the day, as for 29 February in a year without one.
        current.setDate(exit.year() - 1, start.month(), 28);
    }
    // The floor drops a part of a day, and the 1 counts the first day too: an exit on the start
    // date gives 1.
    return std::floor(exit.daysSince(current)) + 1;
}

// Stretches working days to calendar days by adding the free days of each full working week. With
// 5 days a week, 12.5 days give 2 × 2 + 12 = 16; the begun third week adds no free days and the
// half day is dropped.
int SVTage(double days, int daysAWeek) {
    const int d = static_cast<int>(days);
    switch (ClampWochentage(daysAWeek)) {
    case 1: return 6 * d + d;
    case 2: return 5 * static_cast<int>(days / 2) + d;
    case 3: return 4 * static_cast<int>(days / 3) + d;
    case 4: return 3 * static_cast<int>(days / 4) + d;
    case 5: return 2 * static_cast<int>(days / 5) + d;
    case 6: return static_cast<int>(days / 6) + d;
    default: return d;
    }
}

std::string DateParts(const platform::DateTime& date) {
    char text[48];
    std::snprintf(text, sizeof text, "%i.%i.%i", date.day(), date.month(), date.year());
    return text;
}

}  // namespace

int AbfertigungMonate(double years) {
    // The first bound reached wins, so the table must stay sorted from the highest down: 12.5
    // years pass 25, 20 and 15 and stop at 10, which gives 4.
    for (const auto& [bound, months] : kAbfertigungStufen) {
        if (years >= bound) return months;
    }
    return 0;
}

double AbfertigungAnspruch(double monthlyPay, int months, int billingYear) {
    return RoundValue(monthlyPay * months, billingYear < kCentAbJahr ? 0 : 2);
}

namespace {

// The three yearly special payments, each with its twelfth.
std::string SpecialPaymentLines(const SZBaseAmounts& b, const char* christmasLabel) {
    // Four columns: label, yearly amount, "davon 1/12", twelfth. Other lines of the copy texts use
    // one TAB to reach the yearly column and three to reach the twelfth's, so a changed TAB count
    // shifts amounts out of line.
    const auto line = [](const std::string& label, double yearly, double twelfth) {
        return label + "\t" + Betrag(yearly) + "\tdavon 1/12\t" + Betrag(twelfth) + "\n";
    };
    return line("Urlaubszuschuß jährlich", b.uz, b.uzZwoelftel) + line(christmasLabel, b.wr, b.wrZwoelftel) +
           line("Sonstige Sonderzahlung jährlich", b.sonstSZ, b.sonstSZZwoelftel);
}

}  // namespace

std::string AbfCopyText(const AbfCopyValues& v) {
    std::string t = "Abfertigung\n\nBezüge\n";
    t += "lfd. Bezug monatl. (Basis für Abfertigung bzw. Vervielfacher)\t\t\t" + Betrag(v.base.lfdBezug) + "\n";
    t += "Sachbezug monatlich\t\t\t" + Betrag(v.base.sachbezug) + "\n";
    t += SpecialPaymentLines(v.base, "Weihnachtsremuneration jährlich");
    t += "Überstunden (Durchschnitt aus den letzten 3 bis 12 Monaten)\t\t\t" + Betrag(v.ueberstunden) + "\n";
    t += "Zulagen (Durchschnitt aus 12 Monaten)\t\t\t" + Betrag(v.zulagen) + "\n";
    t += "Provisionen (Durchschnitt aus 12 Monaten)\t\t\t" + Betrag(v.provision) + "\n";
    t += "Andere laufende Bezüge (Durchschnitt aus 12 Monaten)\t\t\t" + Betrag(v.andererBezug) + "\n\n";
    t += "Jahre aus dem aktuellen Dienstverhältnis\t\t\t" + Betrag(v.jahreAktuell) + "\n";
    t += "Jahre aus Vordienstzeiten\t\t\t" + Betrag(v.jahreBisher) + "\n";
    t += "Abfertigung aus Vordienstzeiten\t\t\t" + Betrag(v.erhalteneAbfertigung) + "\n";
    t += "Jahresviertel gem § 67 (6) 1. Satz EStG\t\t\t" + Betrag(v.jahresviertel) + "\n\n";
    t += "Höhe des Monatsentgelts\t\t\t" + Betrag(v.monatsentgelt) + "\n";
    t += "Anzahl der Monatsentgelte\t\t\t" + Betrag(v.monatsentgelte) + "\n";
    t += "Gesetzlicher Abfertigungsanspruch\t\t\t" + Betrag(v.anspruch) + "\n";
    t += "Bezahlte Abfertigung (gesetzlich und freiwillig)\t\t\t" + Betrag(v.bezahlt) + "\n";
    return t;
}

int ClampWochentage(int daysAWeek) { return std::clamp(daysAWeek, 1, 7); }

bool ErsatzNewTreatment(const platform::DateTime& exit, const platform::DateTime& holidayYearStart) {
    if (!exit.isValid()) return false;
    if (exit.year() > kNeuAbJahr) return true;
    // In 2001 itself an exit on the very first day of the new holiday year already counts as new;
    // without a valid start date the year stays old.
    return exit.year() == kNeuAbJahr && holidayYearStart.isValid() && exit.daysSince(holidayYearStart) >= 0;
}

// Leave is split into this year's entitlement and what was carried over, the current year is
// reduced to the part worked, and the resulting days are multiplied by the daily rates. Without a
// unit the rates are 0, so days still come out but no amounts.
ErsatzResult ComputeErsatz(const ErsatzInput& in) {
    ErsatzResult r;
    r.newTreatment = ErsatzNewTreatment(in.exit, in.holidayYearStart);
    const double divisor = Divisor(in.unit, in.daysAWeek);
    const double currentRate = divisor > 0 ? in.monthlyCurrent / divisor : 0.0;
    const double specialRate = divisor > 0 ? in.monthlySpecial / divisor : 0.0;

    const double e = std::trunc(in.entitlement);
    // Leave beyond one yearly entitlement is carried over; a shortfall means days already used
    // this year. With an entitlement of 25, a remainder of 30 carries 5, and a remainder of 20
    // means 5 used. At most one of the two is above 0.
    double carried = in.remaining - e;
    double used = 0;
    if (carried < 0) {
        used = -carried;
        carried = 0;
    }
    const double span = DaysInHolidayYear(in.exit, in.holidayYearStart);
    if (r.newTreatment) {
        // 146 days into the year an entitlement of 25 has earned 146 × 25 / 365 = 10 days; with 5
        // carried over that makes 15, with 5 used it makes 5.
        r.days = span * e / 365 + carried - used;
        r.paidDays = RoundValue(r.days, in.rounding ? 0 : 2);
    } else if (in.abfindung) {
        // Full weeks count here: 146 days are 20 weeks, so an entitlement of 26 gives 20 × 26 / 52
        // = 10 days before the carried ones.
        r.weeks = static_cast<int>(span / 7);
        r.days = r.weeks * e / 52 + carried;
        r.paidDays = RoundValue(r.days, 0);
    } else {
        r.days = in.remaining;
        r.paidDays = RoundValue(in.remaining, 0);
    }
    // More leave used than earned would make the days negative; it pays nothing instead of
    // producing a deduction.
    r.days = std::max(r.days, 0.0);
    r.paidDays = std::max(r.paidDays, 0.0);

    // Amounts follow the rounded paidDays, while svDays below starts from the unrounded days. The
    // total adds the two rounded parts, so it agrees with them as displayed.
    r.current = RoundValue(r.paidDays * currentRate, 2);
    r.special = RoundValue(r.paidDays * specialRate, 2);
    r.total = r.current + r.special;
    r.sixth = r.current / 6;
    r.svDays = SVTage(r.days, in.daysAWeek);
    return r;
}

QuarterSplit SplitAgainstQuarter(double quarterBase, double total, double specialPart) {
    QuarterSplit s;
    if (quarterBase < total) {
        s.excess = total - quarterBase;
    } else {
        s.rest = quarterBase - total;
    }
    // The special part is shared in proportion to the excess. A base of 3000 against a total of
    // 4000 with 800 special leaves an excess of 1000, so 1000 / 4000 × 800 = 200 falls in the
    // excess and 600 stays within.
    const double specialInExcess = s.excess > 0 ? s.excess / total * specialPart : 0.0;
    s.withinSz = specialPart - specialInExcess;
    s.excessSz = specialInExcess;
    s.within = total - s.excess;
    return s;
}

std::string ErsatzDaysLine(double paidDays) {
    // Written as a negated comparison so that NaN also yields the empty line.
    if (!(paidDays > 0)) return {};
    return "auszuzahlende Urlaubstage: " + Betrag(paidDays);
}

std::string ErsatzCopyText(const ErsatzCopyValues& v) {
    std::string unit;
    if (v.unit == ErsatzUnit::Werktage) unit = "Werktagen";
    if (v.unit == ErsatzUnit::Arbeitstage) unit = "Arbeitstagen";
    if (v.unit == ErsatzUnit::Wochentage) unit = std::to_string(v.daysAWeek) + " Wochentage";
    std::string t = "Ersatzleistung UA/UE\n\nUrlaub in " + unit + "\t\t";
    if (v.choice == 1) t += "§ 67 (6) EStG Urlaubsabfindung";
    if (v.choice == 2) t += "§ 67 (6) EStG Urlaubsentschädigung";
    t += "\n\n";
    t += "Austrittsdatum\t" + DateParts(v.exit) + "\n";
    t += "Beginn des neuen Urlaubsjahres\t" + DateParts(v.holidayYearStart) + "\n";
    t += "Ges. Urlaubsanspruch für das lfd. Urlaubsjahr in Tagen (nicht aliquotiert)\t" + Betrag(v.entitlement) + "\n";
    t += "Resturlaub bei Austritt in Tagen (nicht aliquotiert)\t" + Betrag(v.remaining) + "\n\n";
    t += "Laufender Bezug monatlich\t" + Betrag(v.base.lfdBezug) + "\n";
    t += "Sachbezug monatlich\t" + Betrag(v.base.sachbezug) + "\n";
    t += SpecialPaymentLines(v.base, "Weihnachtsremuneration");
    t += "Überstunden (Durchschnitt aus 13 Wochen)\t\t\t" + Betrag(v.ueberstunden) + "\n";
    t += "Zulagen (Durchschnitt aus 13 Wochen)\t\t\t" + Betrag(v.zulagen) + "\n";
    t += "Jahresviertel gem § 67 (6) 1. Satz EStG (bis inkl. 2000)\t\t\t" + Betrag(v.jahresviertel) + "\n\n";
    t += "Ersatzleistung (UA/UE) gesamt\t" + Betrag(v.total) + "\tlfd\t" + Betrag(v.current) + "\n";
    t += "\t\tdavon Anteil Sonderzahlung\t" + Betrag(v.special) + "\n";
    // daysLine fills the first column; when it is empty, the TABs still keep the SV days in their
    // place.
    t += v.daysLine + "\t\tSV Tage\t" + Betrag(v.svDays) + "\n";
    return t;
}

std::array<std::string, 12> JahresviertelMonate(int billingMonth, int billingYear) {
    static constexpr std::array<const char*, 12> kMonate{"Jänner", "Februar", "März",     "April",
                                                        "Mai",    "Juni",    "Juli",     "August",
                                                        "September", "Oktober", "November", "Dezember"};
    std::array<std::string, 12> rows;
    for (int k = 0; k < 12; ++k) {
        // row 11 - k is k months before the billing month
        int month = billingMonth - k;
        int year = billingYear;
        // A month below 1 belongs to the year before: for May 2005, k = 5 gives 0, which becomes
        // December 2004. A billing month from 1 to 12 needs this step at most once and keeps the
        // name index in range.
        if (month < 1) {
            month += 12;
            --year;
        }
        rows[11 - k] = std::string(kMonate[month - 1]) + " " + std::to_string(year);
    }
    return rows;
}
