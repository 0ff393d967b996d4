#pragma once

// The exact tax-free overtime premium of § 68 (2) EStG in integers, for the sweeps of the
// calculator, the batch run and the engine: the tax-free hours and the monthly cap of each rule
// period as the law sets them (typed here, not read from the calculator's tables), and the premium
// of the tax-free hours, at most 50 % of the base wage, rounded once to the cent.

#include <algorithm>

namespace overtime_oracle {

// From a rule period (yyyymm): the tax-free hours in hundredths of an hour and the cap in cents
// (schilling groschen before 2002).
struct Rule {
    int from;
    long long hours;
    long long capCents;
};
inline constexpr Rule kRules[] = {
    {199601, 500, 99999999900},  // no monthly cap before May 1996 (999.999.999 S stands for none)
    {199605, 500, 59000},        // 5 hours, 590 S
    {200201, 500, 4300},         // 43,00 EUR from the euro
    {200901, 1000, 8600},        // 10 hours, 86,00 from 2009
    {202401, 1800, 20000},       // 18 hours, 200,00 in 2024 and 2025
    {202601, 1500, 17000},       // 15 hours, 170,00 from 2026
};

// The rule of a month (yyyymm) from 1996 on.
constexpr const Rule& RuleAt(int period) {
    const Rule* rule = &kRules[0];
    for (const Rule& r : kRules) {
        if (r.from <= period) rule = &r;
    }
    return *rule;
}

// The pays the sweeps run through, in cents: every `step`-th from `first` to `last`, each over a
// month of `divisor` hours.
struct PaySweep {
    long long first, last, step, divisor;
};
inline constexpr PaySweep kPays{150000, 600000, 7, 173};

// The premium of the tax-free hours of h hundredths of an hour at p % on pay cents over divisor
// hours: min(h, the rule's hours) x pay / divisor x min(p, 50) %, rounded once to the cent (halves
// up), no more than the cap. 64-bit integers hold every product of the sweeps (at most 40 h x
// 6.000,00 x 50 %).
constexpr long long TaxFreePremium(const Rule& rule, long long pay, long long divisor, long long h, int p) {
    const long long n = std::min(h, rule.hours) * pay * std::min(p, 50);
    const long long d = divisor * 10000;
    return std::min((2 * n + d) / (2 * d), rule.capCents);
}

}  // namespace overtime_oracle
