#include "benefit_dialogs_lib/Nebenkosten.h"

#include <cmath>
#include <limits>

#include "shared/NumericHelpers.h"

namespace dorvani {

namespace {

constexpr double kWeeksPerYear = 52.17857142857142;
constexpr double kMonthsPerWeek = 0.23076923076923078;  // 12 months over 52 weeks
constexpr double kSixth = 0.16666666666666666;
constexpr double kWithSpecialPayments = 1.1666666666666667;
// From 2003 new contracts pay 1.53 % into a staff provision fund: a social charge, no longer a
// severance provision among the other costs.
constexpr int kProvisionFundFromYear = 2003;

constexpr double kNoResult = std::numeric_limits<double>::quiet_NaN();

// A division without a finite result gives NaN, which every value computed from it carries on.
double Divide(double numerator, double denominator) {
    return denominator > 0 ? numerator / denominator : kNoResult;
}

double Round2(double value) { return std::isfinite(value) ? RoundValue(value, 2) : kNoResult; }

// What a cell shows: the value, or 0 where a division on its way had no result.
double Shown(double value) { return std::isfinite(value) ? value : 0; }

}  // namespace

NebenkostenResult ComputeNebenkosten(const NebenkostenInput& in) {
    const NebenkostenRates& rates = in.rates;
    const double h = in.weeklyHours;
    const double w = in.monthlyWage ? Divide(in.wage, h) * kMonthsPerWeek : in.wage;
    const double uBahnPerHour = Divide(in.uBahnMonth, h) * kMonthsPerWeek;
    const double ub = Divide(uBahnPerHour, w) * 100;

    const double y = kWeeksPerYear * h;
    const double absentDays = in.otherAbsenceDays + in.leaveDays + in.sickDays + in.holidays;
    const double a = Divide(absentDays, in.daysPerWeek) * h;
    const double absence = Divide(100 * a, y - a);
    const double pl = Divide(100 * y, y - a);
    const double ps = pl * kSixth;

    const double annual = y * w;
    const double special = annual * kSixth;
    const double annualCapped = annual <= 12 * rates.maxBase ? annual : 12 * rates.maxBase;
    const double specialCapped = special <= 2 * rates.maxBase ? special : 2 * rates.maxBase;
    const double levies = rates.ks + rates.dz + rates.db;
    double rl = rates.sv * Divide(annualCapped, annual) + levies;
    double rs = rates.svsz * Divide(specialCapped, special) + levies;
    double severance = in.severance;
    if (in.year >= kProvisionFundFromYear) {
        rl += severance;
        rs += severance;
        severance = 0;
    }

    const double socialCurrent = rl * pl / 100 + ub;
    const double socialSpecial = ps * rs / 100;
    const double other = severance + in.otherSpecial;
    const double total = Round2(absence) + Round2(ps) + Round2(socialCurrent) + Round2(socialSpecial) +
                         Round2(severance) + Round2(in.otherSpecial);
    const double grossSocial = rl + rs * kSixth;
    const double grossOther = Divide(other, pl) * 100;
    const double grossTotal = RoundValue(kSpecialShareOfGross, 2) + Round2(grossSocial) + Round2(grossOther);
    const double costPerHour = total * w / 100;

    NebenkostenResult r;
    r.hourlyWage = Shown(w);
    r.uBahnPercent = Shown(ub);
    r.paidHours = Shown(y);
    r.absentHours = Shown(a);
    r.absenceShare = Shown(absence);
    r.currentShare = Shown(pl);
    r.specialShare = Shown(ps);
    r.directCost = Shown(pl * kWithSpecialPayments);
    r.socialCurrent = Shown(socialCurrent);
    r.socialSpecial = Shown(socialSpecial);
    r.otherCosts = Shown(other);
    r.total = Shown(total);
    r.grossSocial = Shown(grossSocial);
    r.grossOther = Shown(grossOther);
    r.grossTotal = Shown(grossTotal);
    r.costPerHour = Shown(costPerHour);
    r.labourCostPerHour = Shown(w + costPerHour);
    return r;
}

}  // namespace dorvani
