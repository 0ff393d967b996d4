#include "payroll_app/payroll_input/MonthColumnSums.h"

#include <algorithm>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "shared/Money.h"
#include "shared/NumericHelpers.h"

namespace {

// Sixty days' pay replaced two average months with the rules of 2001.
constexpr int kSechzigTageAb = 200101;

// The calculator's month kept inside the column, so that a calculator that was never given a
// period cannot read past the twelve values.
int CurrentMonth(const CTarvCalc& calc) { return std::clamp(calc.Monat, 1, 12); }

// The months' amounts are whole cents (groschen in a schilling year); their sum is held exactly,
// since a year of large schilling amounts leaves the range where a double keeps the half cent.
Money SumOfMonths(const std::array<double, 12>& column, int months) {
    Money sum;
    for (int m = 0; m < months; ++m) sum += Money::FromAmount(column[static_cast<std::size_t>(m)]);
    return sum;
}

double SumBeforeCurrentMonth(const std::array<double, 12>& column, const CTarvCalc& calc) {
    return SumOfMonths(column, CurrentMonth(calc) - 1).Amount();
}

}  // namespace

double SechstelSumme(const std::array<double, 12>& column2, const CTarvCalc& calc) {
    const int months = CurrentMonth(calc);
    const Money sum = SumOfMonths(column2, months);
    // Two average months: the sum times 2 / months, rounded once on the exact value.
    if (calc.ParamZeitraum < kSechzigTageAb) return sum.Scaled(2, months).Amount();

    // A to-day of 0 stands for the month's last day, as everywhere in the calculator.
    const bool toMonthEnd = calc.Abrbis == 0 || calc.Abrbis >= DaysOfMonth(months, calc.Jahr);
    const int days = toMonthEnd ? 30 * months : 30 * (months - 1) + calc.LStTage;
    if (days <= 0) return 0.0;
    return sum.Amount() / days * 60;
}

double SummeSpalte3(const std::array<double, 12>& column3, const CTarvCalc& calc) {
    return SumBeforeCurrentMonth(column3, calc);
}

double SummeSpalte4(const std::array<double, 12>& column4, const CTarvCalc& calc) {
    return SumBeforeCurrentMonth(column4, calc);
}
