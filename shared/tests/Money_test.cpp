#include "shared/Money.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// The oracle: a / b rounded half away from zero, worked on exact integers.
std::int64_t OracleRound(__int128 a, __int128 b) {
    const bool negative = (a < 0) != (b < 0);
    __int128 x = a < 0 ? -a : a;
    const __int128 y = b < 0 ? -b : b;
    __int128 q = x / y;
    if (2 * (x % y) >= y) ++q;
    return static_cast<std::int64_t>(negative ? -q : q);
}

TEST(Money, ARateTimesABaseRoundsTheExactHalfAwayFromZero) {
    struct Case {
        const char* name;
        std::int64_t cents;
        double percent;
        std::int64_t expected;
    };
    const Case cases[] = {
        // 600 x 4.025,01 at 37.75 %: 911.664,765 exactly.
        {"group line of 600", 241500600, 37.75, 91166477},
        // 750 x 4.025,01 at 1 %: 30.187,575.
        {"levy line of 750", 301875750, 1.0, 3018758},
        {"a half below", 301875749, 1.0, 3018757},
        {"negative half", -301875750, 1.0, -3018758},
        {"four decimals", 10000, 0.0725, 7},
        {"zero rate", 12345, 0.0, 0},
        // 10^10 euro at 0,35 %: no overflow.
        {"large", 1000000000000, 0.35, 3500000000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Money::FromCents(c.cents).Percent(Rate::FromPercent(c.percent)).Cents(), c.expected) << c.name;
    }
}

TEST(Money, PercentAgreesWithTheOracleOverBasesAndRates) {
    const double rates[] = {0.5, 0.75, 1, 1.2, 1.4, 3.35, 3.7, 0.35, 21.48, 37.75, 39.35, 17.65, 0.0725};
    for (const double percent : rates) {
        const Rate rate = Rate::FromPercent(percent);
        for (std::int64_t cents = -500000; cents <= 2500000000000; cents = cents < 0 ? cents + 997 : cents * 3 / 2 + 1) {
            ASSERT_EQ(Money::FromCents(cents).Percent(rate).Cents(),
                      OracleRound(static_cast<__int128>(cents) * rate.Millionths(), 1000000))
                << cents << " at " << percent;
        }
    }
}

TEST(Money, ScaledAndSharesRoundOnceOnTheExactValue) {
    // Two average months of a schilling year: 6.298.580,31 x 2 / 12 = 1.049.763,385.
    EXPECT_EQ(Money::FromCents(629858031).Scaled(2, 12).Cents(), 104976339);
    EXPECT_EQ(Money::FromCents(-629858031).Scaled(2, 12).Cents(), -104976339);
    // Two unrounded employer shares at 21,48 %: 429,615036 + 652,439964 = 1.082,055.
    ShareSum shares;
    shares.Add(2000.07 * 21.48 / 100);
    shares.Add(3037.43 * 21.48 / 100);
    EXPECT_EQ(shares.Rounded().Cents(), 108206);
    ShareSum exact;
    exact.AddShare(Money::FromCents(200007), Rate::FromPercent(21.48));
    exact.AddShare(Money::FromCents(303743), Rate::FromPercent(21.48));
    EXPECT_EQ(exact.Rounded().Cents(), 108206);
    EXPECT_DOUBLE_EQ(exact.Amount(), 1082.055);
    // Less the rounded amount, half a cent short: away from zero as well.
    exact.Add(Money::FromCents(-108206));
    EXPECT_EQ(exact.Rounded().Cents(), -1);
}

TEST(Money, AmountsInDoublesComeInToTheNearestCent) {
    // Every cent up to 10^10 euro reads back as itself, and sums stay exact where doubles drift.
    for (std::int64_t cents = 1; cents <= 1000000000000; cents = cents * 7 / 3 + 1) {
        ASSERT_EQ(Money::FromAmount(static_cast<double>(cents) / 100.0).Cents(), cents);
        ASSERT_EQ(Money::FromAmount(-static_cast<double>(cents) / 100.0).Cents(), -cents);
    }
    Money sum;
    double doubles = 0;
    for (int i = 0; i < 1000; ++i) {
        sum += Money::FromAmount(0.1);
        doubles += 0.1;
    }
    EXPECT_EQ(sum, Money::FromCents(10000));
    EXPECT_NE(doubles, 100.0);
    EXPECT_EQ(Money::FromAmount(1e300).Cents(), Money::FromAmount(1e301).Cents());
    EXPECT_EQ(Money::FromAmount(-1e300).Cents(), -Money::FromAmount(1e300).Cents());
}

}  // namespace
