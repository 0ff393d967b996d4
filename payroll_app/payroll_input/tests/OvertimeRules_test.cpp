#include "payroll_app/payroll_input/OvertimeRules.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

constexpr double kCent = 0.005;

struct AmountCase {
    const char* name;
    double hours;
    double premium;
    double baseWage;
    overtime::KollektivLohn kollektiv;
    double amount;
};

TEST(OvertimeRules, AmountsFromHours) {
    const AmountCase cases[] = {
        {"10 h at 50 % on 20", 10, 50, 20, {}, 300.00},
        {"row 4: 8 h at 25 % on 20", 8, 25, 20, {}, 200.00},
        {"row 4 with K 15 + 20 %", 8, 25, 20, {15, 20}, 196.00},
        {"5 h at 100 % on 20", 5, 100, 20, {}, 200.00},
        {"additional hours: 10 h at 25 % on 20", 10, 25, 20, {}, 250.00},
        {"50 % on K 15 + 20 %", 10, 50, 20, {15, 20}, 290.00},
        {"K without surcharge", 2, 100, 20, {15, 0}, 70.00},
        {"no hours", 0, 50, 20, {15, 20}, 0.00},
    };
    for (const AmountCase& c : cases) {
        EXPECT_NEAR(overtime::AmountFromHours(c.hours, c.premium, c.baseWage, c.kollektiv), c.amount, kCent) << c.name;
    }
}

// n / d rounded to the whole number, halves up (n, d > 0).
long long RoundedQuotient(long long n, long long d) { return (2 * n + d) / (2 * d); }

// A quarter hour at 10,28 and 50 % is 3,855: 3,86.
TEST(OvertimeRules, HalfCentOfAnHourRoundsUp) {
    EXPECT_EQ(overtime::AmountOfHours(0.25, 50, overtime::TypedWage(10.28), {}).Cents(), 386);
    EXPECT_EQ(overtime::AmountFromHours(0.25, 50, 10.28, {}), 3.86);
    // 2.000,00 over 173 hours: 1 h at 50 % is 2000 x 1,5 / 173 = 17,3410...
    EXPECT_EQ(overtime::AmountOfHours(1, 50, overtime::WageOfPay(2000, 173), {}).Cents(), 1734);
}

// Every quarter hour to 40 h x hourly wages 10,00-29,99 in steps of 0,07 x premiums of 25, 50 and
// 100 %: h x G x (100 + p) % to the cent, halves up; with a collective-agreement wage of 12,34
// and a surcharge of 20 %, h x (G + p % x K x 120 %).
TEST(OvertimeRules, EveryQuarterHourOfEveryWageAndPremium) {
    int wrong = 0;
    for (long long quarters = 1; quarters <= 160; ++quarters) {
        const long long hundredths = 25 * quarters;
        for (long long wage = 1000; wage <= 2999; wage += 7) {
            for (const int premium : {25, 50, 100}) {
                const double hours = static_cast<double>(hundredths) / 100;
                const overtime::HourlyWage g = overtime::TypedWage(static_cast<double>(wage) / 100);
                const long long plain = RoundedQuotient(hundredths * wage * (100 + premium), 10000);
                // K 1234 cents x 120 % x p % per hour, in millionths of a cent.
                const long long kollektiv =
                    RoundedQuotient(hundredths * (wage * 1000000 + premium * 1234 * 12000), 100000000);
                const long long got = overtime::AmountOfHours(hours, premium, g, {}).Cents();
                const long long gotK = overtime::AmountOfHours(hours, premium, g, {12.34, 20}).Cents();
                if ((got != plain || gotK != kollektiv) && ++wrong <= 3) {
                    ADD_FAILURE() << hundredths << " hundredths of an hour at " << wage << " cents and " << premium
                                  << " %: " << got << " / " << gotK << ", exact " << plain << " / " << kollektiv;
                }
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(OvertimeRules, FlatRateHoursFromAmounts) {
    const struct {
        const char* name;
        double amount;
        double premium;
        double baseWage;
        double hours;
    } cases[] = {
        {"300 at 50 % on 20", 300, 50, 20, 10.00},
        {"200 at 100 % on 20", 200, 100, 20, 5.00},
        {"250 at 25 % on 20", 250, 25, 20, 10.00},
        {"base wage 0", 300, 50, 0, 0.00},
        {"premium -100 %", 300, -100, 20, 0.00},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(overtime::HoursFromAmount(c.amount, c.premium, c.baseWage), c.hours, kCent) << c.name;
    }
}

TEST(OvertimeRules, DivisorAndBaseWageNeverDivideByZero) {
    EXPECT_NEAR(overtime::PerHour(3460, 20), 173.00, kCent);
    EXPECT_NEAR(overtime::PerHour(3460, 173), 20.00, kCent);
    EXPECT_EQ(overtime::PerHour(3460, 0), 0);
}

TEST(OvertimeRules, MonthlyPayFromAnnualGrossWithoutTheOvertime) {
    const auto bezug = overtime::BezugFromJahresbrutto(42000, 14, 100, 0);
    ASSERT_TRUE(bezug.has_value());
    EXPECT_NEAR(*bezug, 2914.29, kCent);
    // Salaries count whole; additional hours come off as the overtime does.
    EXPECT_NEAR(overtime::BezugFromJahresbrutto(42000, 14.5, 0, 50).value_or(0), 2957.14, kCent);
    EXPECT_EQ(overtime::BezugFromJahresbrutto(1200, 14, 100, 0), std::nullopt) << "nothing left";
    EXPECT_EQ(overtime::BezugFromJahresbrutto(42000, 0.5, 0, 0), std::nullopt) << "no whole salary";
}

TEST(OvertimeRules, DefaultSurchargeByRulePeriod) {
    const struct {
        int period;
        double percent;
    } cases[] = {{199601, 30}, {201301, 30}, {201401, 25}, {201407, 25}, {201501, 20}, {201801, 20}};
    for (const auto& c : cases) EXPECT_EQ(overtime::DefaultKollektivZuschlag(c.period), c.percent) << c.period;
}

}  // namespace
