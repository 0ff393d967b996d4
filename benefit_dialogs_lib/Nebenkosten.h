#pragma once

// What a wage or salary costs the employer on top of the pay: the pay for absent time, the
// special payments, social charges, levies and other costs, as shares of the attendance pay and
// of the gross monthly pay, and as an hourly labour cost. Plain arithmetic: the incidental
// wage-cost dialog reads its fields and the calculator's rates into NebenkostenInput and shows
// what ComputeNebenkosten returns. A value whose division has no finite result (no paid hours
// left after the absences, 0 weekly hours, working days or wage) comes back as 0.

namespace dorvani {

// The rates of the period and SV symbol, in percent, and the maximum monthly base.
struct NebenkostenRates {
    double db = 0;    // employer's family-fund contribution
    double dz = 0;    // its surcharge of the federal state
    double ks = 0;    // municipal tax
    double sv = 0;    // employer SV on current pay
    double svsz = 0;  // employer SV on special payments
    double maxBase = 0;
};

struct NebenkostenInput {
    int year = 2018;
    bool monthlyWage = false;  // else the wage is an hourly wage
    double wage = 10;
    double weeklyHours = 38.5;
    double daysPerWeek = 5;
    double leaveDays = 25;
    double holidays = 11.2;
    double sickDays = 0;
    double otherAbsenceDays = 0;
    double severance = 1.53;    // %
    double otherSpecial = 0;    // other special payment and voluntary social expense, %
    double uBahnMonth = 0;      // the Vienna underground levy of the month
    NebenkostenRates rates;
};

struct NebenkostenResult {
    double hourlyWage = 0;
    double uBahnPercent = 0;   // of the hourly wage
    double paidHours = 0;      // a year
    double absentHours = 0;    // a year
    // Shares of the attendance pay (100 %).
    double absenceShare = 0;
    double currentShare = 0;
    double specialShare = 0;
    double directCost = 0;
    double socialCurrent = 0;
    double socialSpecial = 0;
    double otherCosts = 0;
    double total = 0;          // of rounded terms
    // Shares of the gross monthly pay (100 %).
    double grossSocial = 0;
    double grossOther = 0;
    double grossTotal = 0;     // of rounded terms
    // The hourly rate.
    double costPerHour = 0;
    double labourCostPerHour = 0;
};

// The special payments on top of twelve monthly salaries: two more, a sixth of the year's pay.
inline constexpr double kSpecialShareOfGross = 16.666666666666664;
inline constexpr double kDirectShareOfGross = 116.66666666666666;

NebenkostenResult ComputeNebenkosten(const NebenkostenInput& input);

}  // namespace dorvani
