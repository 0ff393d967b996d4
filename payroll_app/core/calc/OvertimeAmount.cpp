#include "payroll_app/core/calc/OvertimeAmount.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "payroll_app/core/calc/CalcLegalTables.h"

namespace overtime {

namespace {

__int128 Gcd(__int128 a, __int128 b) {
    while (b != 0) a = std::exchange(b, a % b);
    return a == 0 ? 1 : a;
}

// § 68 (2) EStG frees overtime premiums only "im Ausmaß von höchstens 50 % des Grundlohnes".
constexpr int kHoechsterFreierZuschlag = 50;

}  // namespace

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

void ExactCents::Add(__int128 numerator, __int128 denominator) {
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    if (numerator == 0) return;
    // A first term, or one over the same denominator (the lines of one wage), needs no common
    // denominator: the sweeps of every cent take this way.
    if (m_numerator == 0) {
        m_numerator = numerator;
        m_denominator = denominator;
        return;
    }
    if (denominator == m_denominator) {
        m_numerator += numerator;
        return;
    }
    const __int128 common = Gcd(numerator < 0 ? -numerator : numerator, denominator);
    numerator /= common;
    denominator /= common;
    m_numerator = m_numerator * denominator + numerator * m_denominator;
    m_denominator *= denominator;
    const __int128 divisor = Gcd(m_numerator < 0 ? -m_numerator : m_numerator, m_denominator);
    m_numerator /= divisor;
    m_denominator /= divisor;
}

TaxFreeHours TaxFreeHoursAt(int period) {
    return {std::llround(calc_legal::ValueAt(calc_legal::kUeberstundenFreiAnzahl, period) * 100),
            Money::FromAmount(calc_legal::ValueAt(calc_legal::kUeberstundenFreiBetrag, period)).Cents()};
}

Money TaxFreePremium(std::span<const PremiumLine> lines, const TaxFreeHours& rule) {
    ExactCents sum;
    std::int64_t taken = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const PremiumLine& line = lines[i];
        // Each line only the hours still free; a line of hours taken back (negative) counts as
        // none, so that it frees no hours for the lines after it.
        const std::int64_t part = std::max<std::int64_t>(std::min(rule.hours - taken, line.hours), 0);
        taken += part;
        if (part <= 0 || line.wageDenominator == 0) continue;
        // part/100 h x counted/100 x numerator/denominator cents
        const int counted = std::min(line.percent, kHoechsterFreierZuschlag);
        sum.Add(static_cast<__int128>(part) * counted * line.wageNumerator, line.wageDenominator * 10000);
    }
    return std::min(sum.Rounded(), Money::FromCents(rule.capCents));
}

Money TaxFreePremiumOfPay(std::int64_t payCents, std::int64_t divisorHundredths, std::int64_t hours, int percent,
                          const TaxFreeHours& rule) {
    const PremiumLine line{hours, percent, static_cast<__int128>(payCents) * 100, divisorHundredths};
    return TaxFreePremium({&line, 1}, rule);
}

}  // namespace overtime
