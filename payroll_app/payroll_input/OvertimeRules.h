#pragma once

#include <cstdint>
#include <optional>

#include "payroll_app/core/calc/CalcLegalTables.h"
#include "payroll_app/core/calc/OvertimeAmount.h"
#include "shared/Money.h"

// The arithmetic of the overtime and additional-hours sheet besides the amounts of hours, which it
// forms as the calculator does (OvertimeAmount.h): hours from flat-rate amounts, the divisor and
// the hourly base wage from the monthly pay, and the monthly pay that an annual gross leaves once
// the overtime is taken out. Plain functions over numbers.
namespace overtime {

// The surcharge on the collective-agreement wage that the sheet offers when none is stored.
inline constexpr calc_legal::DatedValue kKollektivZuschlagStandard[] = {
    {199601, 30, "authored from the program's own defaults"},
    {201401, 25, "authored from the program's own defaults"},
    {201501, 20, "authored from the program's own defaults"},
};
double DefaultKollektivZuschlag(int rulePeriod);

// The same on a typed base wage, as an amount.
double AmountFromHours(double hours, double premium, double baseWage, const KollektivLohn& k);
// The hours that a flat amount pays at premium p on base wage G; 0 without a base wage.
double HoursFromAmount(double amount, double premium, double baseWage);
// pay / divisor or pay / base wage; a zero denominator gives 0, not a division by zero.
double PerHour(double pay, double denominator);
// The monthly pay of an annual gross over the salaries (whole ones), after twelve months of
// overtime and additional hours; nothing when that is not a positive pay.
std::optional<double> BezugFromJahresbrutto(double jahresbrutto, double salaries, double overtimeTotal,
                                            double additionalTotal);

}  // namespace overtime
