#pragma once

#include <cstdint>

#include "shared/Money.h"

// Hours times an hourly wage times (100 % + premium), as the calculator and the overtime sheets
// form it: once, in integers (hundredths of hours, cents, whole per cent, the collective-agreement
// surcharge in hundredths of a per cent), rounded once to the cent, halves away from zero. No
// double product is rounded on the way: 1/4 h at 10,28 and 50 % is 3,855, so 3,86.
namespace overtime {

// The collective-agreement wage K (hourly) and its surcharge z in percent; K = 0 means none.
struct KollektivLohn {
    double wage = 0;
    double surcharge = 0;
};

// The hourly base wage in cents as an exact fraction: a typed wage is its cents over 1, the pay
// over a divisor is the pay's cents x 100 over the divisor's hundredths.
struct HourlyWage {
    std::int64_t numerator = 0;
    std::int64_t denominator = 1;
};
HourlyWage TypedWage(double wage);
// A divisor of less than a hundredth gives no wage.
HourlyWage WageOfPay(double pay, double divisor);

// h hours at premium p on base wage G: h*G plus the premium, which is taken on the
// collective-agreement wage with its surcharge when there is one, else on G.
Money AmountOfHours(double hours, int premium, HourlyWage wage, const KollektivLohn& k);

}  // namespace overtime
