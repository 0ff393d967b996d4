#include "shared/Money.h"

#include <cmath>

namespace {

std::int64_t NearestWhole(double scaled, double limit) {
    if (std::isnan(scaled)) return 0;
    if (scaled >= limit) return static_cast<std::int64_t>(limit);
    if (scaled <= -limit) return -static_cast<std::int64_t>(limit);
    return std::llround(scaled);
}

}  // namespace

std::int64_t DivideRoundingHalfAway(__int128 numerator, __int128 denominator) {
    const bool negative = numerator < 0;
    const __int128 magnitude = negative ? -numerator : numerator;
    const __int128 quotient = (2 * magnitude + denominator) / (2 * denominator);
    return static_cast<std::int64_t>(negative ? -quotient : quotient);
}

Rate Rate::FromPercent(double percent) { return Rate(NearestWhole(percent * 10000.0, 9e15)); }

Money Money::FromAmountOutOfRange(double scaled) { return Money(NearestWhole(scaled, kLimitCents)); }

Money Money::FromShare(double share) {
    ShareSum sum;
    sum.Add(share);
    return sum.Rounded();
}

Money Money::Percent(Rate rate) const {
    return Money(DivideRoundingHalfAway(static_cast<__int128>(m_cents) * rate.Millionths(), ShareSum::kUnitsPerCent));
}

Money Money::Scaled(std::int64_t numerator, std::int64_t denominator) const {
    return Money(DivideRoundingHalfAway(static_cast<__int128>(m_cents) * numerator, denominator));
}

void ShareSum::Add(double share) { m_units += NearestWhole(share * 100.0 * kUnitsPerCent, 9e18); }

Money ShareSum::Rounded() const { return Money::FromCents(DivideRoundingHalfAway(m_units, kUnitsPerCent)); }

double ShareSum::Amount() const {
    // Whole cents and the rest apart, so that the double is the nearest to the exact sum.
    const __int128 cents = m_units / kUnitsPerCent;
    const __int128 rest = m_units % kUnitsPerCent;
    return (static_cast<double>(cents) + static_cast<double>(rest) / kUnitsPerCent) / 100.0;
}
