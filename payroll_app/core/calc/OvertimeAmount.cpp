#include "payroll_app/core/calc/OvertimeAmount.h"

#include <cmath>

namespace overtime {

HourlyWage TypedWage(double wage) { return {Money::FromAmount(wage).Cents(), 1}; }

HourlyWage WageOfPay(double pay, double divisor) {
    const std::int64_t hundredths = std::llround(divisor * 100);
    if (hundredths == 0) return {};
    const std::int64_t cents = Money::FromAmount(pay).Cents() * 100;
    return hundredths < 0 ? HourlyWage{-cents, -hundredths} : HourlyWage{cents, hundredths};
}

Money AmountOfHours(double hours, int premium, HourlyWage wage, const KollektivLohn& k) {
    const __int128 hundredths = std::llround(hours * 100);
    const __int128 gn = wage.numerator;
    const __int128 gd = wage.denominator;
    if (k.wage == 0) {
        // hours/100 x G x (100 + p)/100
        return Money::FromCents(DivideRoundingHalfAway(hundredths * gn * (100 + premium), gd * 10000));
    }
    // hours/100 x (G + p/100 x K x (10000 + z)/10000), K in cents and z in hundredths of a per cent
    const __int128 kc = Money::FromAmount(k.wage).Cents();
    const __int128 z = std::llround(k.surcharge * 100);
    const __int128 perHour = gn * 1000000 + static_cast<__int128>(premium) * kc * (10000 + z) * gd;
    return Money::FromCents(DivideRoundingHalfAway(hundredths * perHour, gd * 100000000));
}

}  // namespace overtime
