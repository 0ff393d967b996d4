#pragma once

#include <functional>

#include "tax_engine/Ranvold.h"

namespace dorvani {

// The engine request of one calculator run. The engine's request is not virtual, so the
// calculators take it as a function: the engine's in the program, a recorder in tests.
using TaxRequest = std::function<void(CQELBerechnung& calculation, CQELLohn& taxCase)>;

// The engine's own request for the wage tax (income tax when the case asks for it).
void RequestTaxFromEngine(CQELBerechnung& calculation, CQELLohn& taxCase);

// What one calculator run passes to the engine; counts are whole numbers already.
struct TaxRunInput {
    int year = 0;
    int month = 0;
    int days = 0;  // wage-tax days
    int children = 0;
    double base = 0;
    bool incomeTax = false;
    bool pension = false;
    // Wage tax only: the commuter euro and the monthly allowance.
    int commuterKm = 0;
    int commuterSteps = -1;  // index of the trips entry, -1 when none
    double monthlyAllowance = 0;
};

// The children for the Familienbonus Plus as the payroll's calculation page takes them: how many
// under 18 and from 18, claimed in full (percent 100) or half (50).
struct FamilienbonusKinder {
    int under18 = 0;
    int from18 = 0;
    int percent = 100;
};

// The Familienbonus Plus of the children over the wage-tax days of a period, in cents: the
// payroll's rule (a whole month in full, fewer days the month's amount x days / 30 rounded once).
double FamilienbonusOfPeriod(int year, int month, int days, const FamilienbonusKinder& children);
// The year's Familienbonus Plus of the children, month by month, for the income tax.
double FamilienbonusOfYear(int year, const FamilienbonusKinder& children);
// The tax less the Familienbonus Plus, never below 0.
double LessFamilienbonus(double tax, double bonus);

// Sets up the case for one run from scratch, with or without the sole-earner deduction, asks
// through request and returns the tax the case then holds.
double RunTax(CQELBerechnung& calculation, CQELLohn& taxCase, const TaxRunInput& input, bool soleEarner,
              const TaxRequest& request);

}  // namespace dorvani
