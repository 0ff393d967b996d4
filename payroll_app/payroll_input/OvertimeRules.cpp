/*
 * Converts between overtime hours and amounts, and works the monthly pay back out of an annual
 * gross, as functions that keep no state and guard their divisions.
 */
#include "payroll_app/payroll_input/OvertimeRules.h"

#include <cmath>

namespace overtime {

double DefaultKollektivZuschlag(int rulePeriod) { return calc_legal::ValueAt(kKollektivZuschlagStandard, rulePeriod); }

double AmountFromHours(double hours, double premium, double baseWage, const KollektivLohn& k) {
    return AmountOfHours(hours, static_cast<int>(std::lround(premium)), TypedWage(baseWage), k).Amount();
}

double HoursFromAmount(double amount, double premium, double baseWage) {
    // A premium of -100 % or less would pay nothing per hour: no hours follow from it.
    if (baseWage == 0 || premium + 100 <= 0) return 0;
    // 300 at premium 50 and base wage 20: 300 / 150 * 100 / 20 = 10 hours.
    return amount / (premium + 100) * 100 / baseWage;
}

double PerHour(double pay, double denominator) { return denominator == 0 ? 0 : pay / denominator; }

std::optional<double> BezugFromJahresbrutto(double jahresbrutto, double salaries, double overtimeTotal,
                                            double additionalTotal) {
    // A fraction is cut off, so 14.5 salaries count as 14 and 0.9 gives no result.
    const double whole = std::trunc(salaries);
    if (whole == 0) return std::nullopt;
    const double bezug = (jahresbrutto - 12 * overtimeTotal - 12 * additionalTotal) / whole;
    // The negated test also turns away a NaN, which a plain bezug <= 0 would let through.
    if (!(bezug > 0)) return std::nullopt;
    return bezug;
}

}  // namespace overtime
