#pragma once

#include <span>
#include <vector>

#include "payroll_app/core/calc/SvRateTables.h"

// The group of a family that holds for a rule period. A code outside the list of rule periods
// (0 for years without rules) takes the newest group.
const calc_legal::SvRateGroup& SvRateGroupAt(calc_legal::SvRateFamily family, int period);

// The array of that group: as kept, or composed from the employer components.
std::span<const double> SvRatesAt(calc_legal::SvRateFamily family, int period);

// The percentage at a row; a row the array does not have (e.g. row 38 in 2005) gives 0.
double SvRateAt(calc_legal::SvRateFamily family, int period, int row);

// The employer rates that the components give for a period, first `rows` rows of its map.
std::vector<double> ComposeDgRates(int period, int rows, bool sonderzahlung, bool neuFoeg);

// The reduction thresholds of a billing month: the month counts within its rule period's year.
const calc_legal::AVMinderungStufen& AVMinderungStufenAt(int period, int month);
