#pragma once

#include <array>

class CTarvCalc;

// Sums over one column of a special-payments month grid, given as that column's twelve values
// (index 0 = January). calc is the program's calculator (g_Calc); its month is the current one.

// The annual-sixth base of column 2 (the months' pay) over January up to the current month:
// before rule period 200101 two average months, rounded to cents; from then on sixty days' pay,
// unrounded, where every earlier month counts 30 days and the current month its wage-tax days
// (30 when the billing period runs to the month's last day). 0 when there are no such days.
double SechstelSumme(const std::array<double, 12>& column2, const CTarvCalc& calc);

// The sum of column 3 or 4 over the months before the current one; 0 in January.
double SummeSpalte3(const std::array<double, 12>& column3, const CTarvCalc& calc);
double SummeSpalte4(const std::array<double, 12>& column4, const CTarvCalc& calc);
