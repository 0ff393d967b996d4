#pragma once

#include <cstdint>
#include <span>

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

// A sum of fractions of a cent, kept exact and rounded once to the cent, halves away from zero.
class ExactCents {
public:
    // numerator / denominator cents; denominator != 0.
    void Add(__int128 numerator, __int128 denominator);
    Money Rounded() const { return Money::FromCents(DivideRoundingHalfAway(m_numerator, m_denominator)); }

private:
    __int128 m_numerator = 0;
    __int128 m_denominator = 1;
};

// The overtime hours of a month whose premiums are free of wage tax (EStG § 68 (2)) and the cap
// of those premiums: hundredths of an hour and cents (groschen before 2002).
struct TaxFreeHours {
    std::int64_t hours = 0;
    std::int64_t capCents = 0;
};
// The rule of a rule period (yyyymm), from the calculator's dated tables.
TaxFreeHours TaxFreeHoursAt(int period);

// A line of hours whose premium may be tax-free: its hours in hundredths, its premium in whole
// per cent and the hourly wage the premium is taken on, in cents as an exact fraction; a wage with
// denominator 0 is none, and its line frees no premium (a line of hours not positive frees none
// either).
struct PremiumLine {
    std::int64_t hours = 0;
    int percent = 0;
    __int128 wageNumerator = 0;
    __int128 wageDenominator = 0;
};

// The tax-free premium of § 68 (2): the premium of the first tax-free hours of the lines, taken
// in their order, each at most at 50 % of its wage, exact until it is rounded once to the cent
// (halves away from zero), and no more than the cap. A pure function of integers, so that it can
// be proven against an exact oracle at every cent.
Money TaxFreePremium(std::span<const PremiumLine> lines, const TaxFreeHours& rule);
// One line of `hours` hundredths at `percent` on the hourly wage pay over divisor (cents and
// hundredths of an hour); a divisor of 0 gives no wage.
Money TaxFreePremiumOfPay(std::int64_t payCents, std::int64_t divisorHundredths, std::int64_t hours, int percent,
                          const TaxFreeHours& rule);

}  // namespace overtime
