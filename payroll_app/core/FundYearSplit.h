#pragma once

#include <cmath>
#include <cstdint>

#include "shared/Money.h"

// The staff-provision fund's year split where holiday or notice compensation runs into January:
// the part of the next year is formed once in cents, its contribution is that base times the rate
// rounded once, and the year's own line keeps the year's cents less them, so that the two lines of
// an employee add up to the year.
struct FundYearSplit {
    Money thisBase, nextBase, thisContribution, nextContribution;
};

// The next year's part of an amount paid for `shared` days of which `days` lie in the next year,
// rounded once to the cent; nothing without days to share. Days count to the hundredth.
inline Money NextYearPart(double amount, double days, double shared) {
    const std::int64_t whole = std::llround(shared * 100);
    if (whole <= 0) return {};
    return Money::FromAmount(amount).Scaled(std::llround(days * 100), whole);
}

inline FundYearSplit SplitFundYear(Money yearBase, Money yearContribution, Money nextBase, double ratePercent) {
    const Money nextContribution = nextBase.Percent(Rate::FromPercent(ratePercent));
    return {yearBase - nextBase, nextBase, yearContribution - nextContribution, nextContribution};
}
